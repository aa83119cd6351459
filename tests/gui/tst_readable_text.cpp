// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/boltzmann_validity.h"
#include "gui/about/about_box.h"
#include "gui/charts/form_probe.h"
#include "gui/main_window.h"
#include "gui/settings/settings_controls.h"
#include "gui/toolkit/hints.h"
#include "gui/toolkit/status_bar.h"
#include "gui/toolkit/text_conversion.h"
#include "gui/window_shell.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGlyphRun>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <functional>

using namespace quorvane;
using namespace quorvane::test;

namespace {

// What a reader sees of `widget`: its rectangle less whatever its ancestors cut off, in the
// widget's own coordinates.
QRect shownPart(const QWidget *widget)
{
    // Each ancestor can only shrink this rectangle, so a widget scrolled or laid out wholly
    // outside one of them ends up with an empty shown part.
    QRect shown = widget->rect();
    const QWidget *window = widget->window();
    // Both positions are taken in window coordinates, so their difference places an ancestor in
    // the widget's own coordinates. With the widget at (10, 5) and an ancestor 50 wide at (4, 5),
    // the ancestor spans x from -6 to 43, and a widget 60 wide keeps 44 pixels.
    const QPoint origin = widget->mapTo(window, QPoint());
    for (const QWidget *ancestor = widget->parentWidget(); ancestor;
         ancestor = ancestor->parentWidget()) {
        const QPoint at = ancestor == window ? QPoint() : ancestor->mapTo(window, QPoint());
        shown &= QRect(at - origin, ancestor->size());
        // The walk must end at the window: a dialog can itself have a parent widget, but that
        // parent does not clip it.
        if (ancestor == window)
            break;
    }
    return shown;
}

// Names a widget in a failure message by its class and accessible name, falling back on the object
// name; with neither, the class stands alone.
QString describe(const QWidget *widget)
{
    QString name = widget->accessibleName();
    if (name.isEmpty())
        name = widget->objectName();
    return QStringLiteral("%1%2").arg(QString::fromLatin1(widget->metaObject()->className()),
                                      name.isEmpty() ? QString() : QStringLiteral(" ") + name);
}

// The characters of `text` that no installed font has: Qt draws each as an empty box.
QString boxedCharacters(const QString &text, const QFont &font)
{
    QString boxed;
    // Going through UCS-4 keeps a character outside the basic plane whole, where UTF-16 would
    // split it into two surrogates that no font can draw.
    for (const char32_t character : text.toUcs4()) {
        // Spaces and control characters have no visible glyph, so they cannot count as missing.
        if (QChar::isSpace(character) || !QChar::isPrint(character))
            continue;
        const QString one = QString::fromUcs4(&character, 1);
        // QTextLayout falls back on other fonts as painting does, so a character is reported only
        // when the fallback fonts lack it too, not just the requested one.
        QTextLayout layout(one, font);
        layout.beginLayout();
        // Glyph runs exist only for lines that were laid out; without this line the loop below
        // would find nothing and report nothing.
        layout.createLine();
        layout.endLayout();
        for (const QGlyphRun &run : layout.glyphRuns()) {
            // Glyph index 0 is the "missing glyph" entry of TrueType and OpenType fonts.
            if (run.glyphIndexes().contains(0))
                boxed += one;
        }
    }
    return boxed;
}

// Collects every text of a window that a reader cannot read: cut off, or drawn as boxes.
class UnreadableTextFinder
{
public:
    // Grows over all checks made with one finder and is never cleared, so a test can walk a window
    // in several states and report every fault at once.
    QStringList faults;

    // `needed` is the text's size, `room` the part of `widget` the style draws it in.
    void check(const QWidget *widget, const QString &text, const QSize &needed, const QRect &room)
    {
        // A missing glyph does not end the check, so one text can add two faults: one for its
        // characters and one for its size.
        const QString boxed = boxedCharacters(text, widget->font());
        if (!boxed.isEmpty())
            faults.append(
                QStringLiteral("%1 \"%2\": no font has \"%3\"").arg(describe(widget), text, boxed));
        // Both rectangles must be in the coordinates of `widget`. Callers that measure inside a
        // viewport therefore pass the viewport, not the view around it.
        const QRect shown = room & shownPart(widget);
        // Only sizes are compared, and an exact fit passes. Where `room` and the shown part do not
        // meet, the intersection is 0 x 0 and any text with a width fails.
        if (needed.width() <= shown.width() && needed.height() <= shown.height())
            return;
        faults.append(QStringLiteral("%1 \"%2\": needs %3 x %4, has %5 x %6")
                          .arg(describe(widget), text)
                          .arg(needed.width())
                          .arg(needed.height())
                          .arg(shown.width())
                          .arg(shown.height()));
    }

    void walk(QWidget *window)
    {
        // This finds descendants at any depth but not `window` itself.
        const QList<QWidget *> widgets = window->findChildren<QWidget *>();
        for (QWidget *widget : widgets) {
            // A widget on a tab page that is not current counts as invisible, so one walk covers
            // only the page on show. That is why the tests choose a page before walking.
            if (!widget->isVisible())
                continue;
            if (auto *label = qobject_cast<QLabel *>(widget))
                checkLabel(label, label->text());
            else if (auto *button = qobject_cast<QAbstractButton *>(widget))
                checkButton(button);
            else if (auto *box = qobject_cast<QGroupBox *>(widget))
                checkGroupBox(box);
            else if (auto *tabs = qobject_cast<QTabBar *>(widget))
                checkTabs(tabs);
            else if (auto *header = qobject_cast<QHeaderView *>(widget))
                checkHeader(header);
            else if (auto *table = qobject_cast<QTableView *>(widget))
                checkCells(table);
            else if (auto *edit = qobject_cast<QLineEdit *>(widget))
                checkLineEdit(edit, edit->text());
            else if (auto *memo = qobject_cast<QPlainTextEdit *>(widget))
                checkMemo(memo);
            // An editable combo box shows its entries in its line edit, so every entry is measured
            // there, not just the current one. The line edit is also a child widget, so the walk
            // checks its present text separately.
            if (auto *combo = qobject_cast<QComboBox *>(widget); combo && combo->lineEdit()) {
                for (int item = 0; item < combo->count(); ++item)
                    checkLineEdit(combo->lineEdit(), combo->itemText(item));
            } else if (combo) {
                checkComboItems(combo);
            }
        }
    }

    // The text comes as a parameter so that a text can be tried in a label without showing it; the
    // hints of a run are checked that way.
    void checkLabel(const QLabel *label, const QString &text)
    {
        if (text.isEmpty())
            return;
        // QLabel does not count its margin in contentsRect(), so it is taken off here.
        const int margin = label->margin();
        const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
        // Follows QLabel's own choice for AutoText. Judged as plain text, markup would be measured
        // with its tags and come out far too wide.
        const bool rich = label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        // With wrapping, too much text shows up as height and a word longer than the room as
        // width. A text 250 pixels long in a room 100 wide needs at least three lines, and fails
        // if the room holds only two.
        if (!rich) {
            // A wrapping label is read line by line within its width.
            const QSize needed = label->wordWrap()
                ? label->fontMetrics().boundingRect(room, Qt::TextWordWrap, text).size()
                : label->fontMetrics().size(0, text);
            check(label, text, needed, room);
            return;
        }
        QTextDocument document;
        // A document does not know the label's font, and by default it keeps a margin that would
        // be added to the measured size; both are set to match the label before the HTML is laid
        // out.
        document.setDefaultFont(label->font());
        document.setDocumentMargin(0);
        document.setHtml(text);
        // The plain text is passed on so that the glyph check and the message leave out the tags.
        // No text width was set, so the size is that of unwrapped paragraphs.
        check(label, document.toPlainText(), document.size().toSize(), room);
    }

    void checkButton(const QAbstractButton *button)
    {
        const QString text = button->text();
        if (text.isEmpty())
            return;
        // The style computes the text's place from this option alone, so it has to describe the
        // button as it would be painted: initFrom() supplies rectangle, state and font metrics,
        // the lines below the rest.
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = text;
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        // For check boxes and radio buttons the contents exclude the indicator, which would
        // otherwise count as room for the text.
        if (qobject_cast<const QCheckBox *>(button)) {
            contents = QStyle::SE_CheckBoxContents;
        } else if (qobject_cast<const QRadioButton *>(button)) {
            contents = QStyle::SE_RadioButtonContents;
        } else if (auto *push = qobject_cast<const QPushButton *>(button)) {
            // A style may set space aside for the default-button frame, which leaves less room for
            // the text.
            if (push->autoDefault() || push->isDefault())
                option.features |= QStyleOptionButton::AutoDefaultButton;
        } else {
            // Any other kind of button gets its whole contents rectangle. TextShowMnemonic
            // measures "&Open" as "Open", since the ampersand only marks the underlined letter.
            check(button, text, button->fontMetrics().size(Qt::TextShowMnemonic, text),
                  button->contentsRect());
            return;
        }
        const QRect room = button->style()->subElementRect(contents, &option, button);
        check(button, text, button->fontMetrics().size(Qt::TextShowMnemonic, text), room);
    }

    void checkGroupBox(const QGroupBox *box)
    {
        if (box->title().isEmpty())
            return;
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.lineWidth = 1;
        // The alignment decides where along the top edge the style puts the title.
        option.textAlignment = Qt::Alignment(box->alignment());
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (box->isFlat())
            option.features |= QStyleOptionFrame::Flat;
        // A style may size the label from the title rather than from the box, so the result is cut
        // to the box before it counts as room.
        const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                         QStyle::SC_GroupBoxLabel, box);
        check(box, box->title(), box->fontMetrics().size(Qt::TextShowMnemonic, box->title()),
              label & box->rect());
    }

    void checkTabs(const QTabBar *tabs)
    {
        for (int index = 0; index < tabs->count(); ++index) {
            QStyleOptionTab option;
            option.initFrom(tabs);
            // Tab rectangles are in the bar's coordinates and can run past its end when the tabs
            // do not fit; the intersection with the bar's rectangle below turns that into a fault.
            option.rect = tabs->tabRect(index);
            option.text = tabs->tabText(index);
            option.shape = tabs->shape();
            const QRect room
                = tabs->style()->subElementRect(QStyle::SE_TabBarTabText, &option, tabs);
            check(tabs, option.text, tabs->fontMetrics().size(Qt::TextShowMnemonic, option.text),
                  room & tabs->rect());
        }
    }

    void checkHeader(const QHeaderView *header)
    {
        // Sections are painted on the viewport, so their rectangles and the check both use its
        // coordinates.
        const QWidget *viewport = header->viewport();
        for (int section = 0; section < header->count(); ++section) {
            // A hidden section has no size and would be reported as cut off.
            if (header->isSectionHidden(section))
                continue;
            QStyleOptionHeader option;
            option.initFrom(header);
            option.section = section;
            option.orientation = header->orientation();
            option.textAlignment = header->defaultAlignment();
            option.text = header->model()->headerData(section, header->orientation()).toString();
            // The position already includes scrolling. A horizontal section takes the viewport's
            // full height, a vertical one its full width. Unlike a table cell, a section partly
            // out of the viewport is not skipped but counts as cut off.
            option.rect = header->orientation() == Qt::Horizontal
                ? QRect(header->sectionViewportPosition(section), 0, header->sectionSize(section),
                        viewport->height())
                : QRect(0, header->sectionViewportPosition(section), viewport->width(),
                        header->sectionSize(section));
            if (option.text.isEmpty())
                continue;
            const QRect room
                = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header);
            QSize needed = header->fontMetrics().size(0, option.text);
            // The rectangle handed to the font metrics is 65536 high, so wrapped text can take as
            // many lines as it needs; whether they fit is decided by check() against the real
            // room.
            if (option.textAlignment & Qt::TextWordWrap) {
                // Wrapped at the room's width; a word longer than the room still sticks out.
                needed = header->fontMetrics()
                             .boundingRect(QRect(0, 0, room.width(), 1 << 16),
                                           int(option.textAlignment), option.text)
                             .size();
            }
            check(viewport, option.text, needed, room);
        }
    }

    void checkCells(const QTableView *table)
    {
        const QWidget *viewport = table->viewport();
        const QAbstractItemModel *model = table->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            for (int column = 0; column < model->columnCount(); ++column) {
                const QModelIndex index = model->index(row, column);
                const QString text = index.data().toString();
                // A hidden cell gives an empty rectangle, which the viewport does not contain, so
                // it is skipped together with the scrolled ones.
                const QRect cell = table->visualRect(index);
                // Rows and columns partly scrolled out of view are read by scrolling.
                if (text.isEmpty() || !viewport->rect().contains(cell))
                    continue;
                // A cell keeps a margin of one pixel more than the focus frame at each side.
                const int margin
                    = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
                // Only the width loses the margin: with a focus frame margin of 2, a cell 60 wide
                // leaves 54 for the text.
                check(viewport, text, table->fontMetrics().size(0, text),
                      cell.adjusted(margin, 0, -margin, 0));
            }
        }
    }

    void checkLineEdit(const QLineEdit *edit, const QString &text)
    {
        if (text.isEmpty())
            return;
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.rect = edit->rect();
        // A frameless line edit must pass 0, or the style would take off a frame that is not
        // drawn.
        option.lineWidth = edit->hasFrame()
            ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
            : 0;
        // A line edit keeps two pixels free at each side and one above and below the text.
        const QRect room = edit->style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                               .marginsRemoved(edit->textMargins())
                               .adjusted(2, 1, -2, -1);
        check(edit, text, edit->fontMetrics().size(0, text), room);
    }

    // A list to choose from shows the chosen entry in its field: each may be chosen.
    void checkComboItems(const QComboBox *combo)
    {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        // With `editable` false the style returns the field of a plain selection list, which
        // leaves out the arrow.
        option.editable = false;
        option.frame = combo->hasFrame();
        const QRect room = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                          QStyle::SC_ComboBoxEditField, combo);
        for (int item = 0; item < combo->count(); ++item) {
            const QString text = combo->itemText(item);
            if (!text.isEmpty())
                check(combo, text, combo->fontMetrics().size(0, text), room);
        }
    }

    void checkMemo(const QPlainTextEdit *memo)
    {
        const QWidget *viewport = memo->viewport();
        const int margin = int(memo->document()->documentMargin());
        const QRect room = viewport->rect().adjusted(margin, 0, -margin, 0);
        // A block is a whole paragraph and is measured unwrapped, so a line that fits only by
        // wrapping is a fault.
        for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) {
            const QString line = block.text();
            if (line.isEmpty())
                continue;
            // Lines are read by scrolling down, never sideways: only the width counts.
            check(viewport, line, QSize(memo->fontMetrics().size(0, line).width(), 0), room);
        }
    }
};

void settle()
{
    // Handling one event can post another, such as a new layout request after a resize, so a
    // single pass may leave the geometry unfinished.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
}

// The About box the window makes for Help > Version.
AboutBox *aboutBoxOf(const MainWindow &form)
{
    // The box is found as a child of the window, so it need not have been shown. qFatal() ends the
    // program, so callers never get null.
    AboutBox *box = form.findChild<AboutBox *>();
    if (!box)
        qFatal("The window has no About box");
    return box;
}

// The About box's label that shows `text`.
QFont aboutBoxLabelFont(const MainWindow &form, const QString &text)
{
    // The whole text must match exactly; the first label that does supplies the font.
    for (const QLabel *label : aboutBoxOf(form)->findChildren<QLabel *>()) {
        if (label->text() == text)
            return label->font();
    }
    qFatal("The About box has no such label");
}

// The rows of a test run at the system font and at that font a quarter larger.
void addFontScaleRows()
{
    // The column name and type must match the QFETCH(double, scale) of the tests that use these
    // rows.
    QTest::addColumn<double>("scale");
    QTest::newRow("system font") << 1.0;
    QTest::newRow("font +25%") << 1.25;
}

// Shows `widget`'s window with everything laid out.
void showLaidOut(QWidget *window)
{
    window->show();
    // Sizes are final only once the window is on screen, so measuring has to wait for this.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    settle();
}

} // namespace

// Every label, caption, header and button of both windows shows its whole text, at the
// system font and with that font a quarter larger, in faces that have all its characters.
class TestReadableText : public QObject
{
    Q_OBJECT

private slots:
    // Saved once, before any test changes the application font; cleanup() puts it back after every
    // data row, so no scaling reaches the next one.
    void initTestCase() { m_systemFont = QApplication::font(); }
    void cleanup() { QApplication::setFont(m_systemFont); }

    // The designed faces where a machine has them, else the free faces set up beside them.
    void designedFacesOrTheirSubstitutes_data()
    {
        QTest::addColumn<std::function<QFont(MainWindow &)>>("fontOf");
        QTest::addColumn<QStringList>("faces");
        // Any name in the list passes, whatever its order. The first two are the Japanese and the
        // Latin name of one face, as a system may report either.
        const QStringList mincho {QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("MS PMincho"),
                                  QStringLiteral("IPAPMincho")};
        const QStringList century {QStringLiteral("Century"), QStringLiteral("Century Schoolbook"),
                                   QStringLiteral("C059")};
        auto row = [](const char *name, std::function<QFont(MainWindow &)> fontOf,
                      const QStringList &faces) {
            QTest::newRow(name) << fontOf << faces;
        };
        // A label by its text, as a reader sees it: the donor's ionization-energy caption.
        row(
            "main window label",
            [](MainWindow &f) {
                for (const QLabel *label : f.findChildren<QLabel *>()) {
                    if (label->text() == QStringLiteral("Ionization energy:⊿"))
                        return label->font();
                }
                return QFont();
            },
            mincho);
        row(
            "main window status", [](MainWindow &f) { return statusMessage(&f)->font(); }, mincho);
        row(
            "About box list",
            [](MainWindow &f) {
                return control<QPlainTextEdit>(aboutBoxOf(f), "Changes of this version")->font();
            },
            mincho);
        // The label is looked up by its full text, so a change of the version number has to be
        // made here as well; otherwise the lookup ends the run.
        row(
            "About box version",
            [](MainWindow &f) { return aboutBoxLabelFont(f, QStringLiteral("Version: 1.10")); },
            mincho);
        row(
            "About box title",
            [](MainWindow &f) { return aboutBoxLabelFont(f, QStringLiteral("Quorvane")); },
            century);
        row(
            "About box picture",
            [](MainWindow &f) { return aboutBoxLabelFont(f, QStringLiteral("Printing")); },
            century);
    }
    void designedFacesOrTheirSubstitutes()
    {
        // The lambda returns the font the widget asks for; QFontInfo then tells which face the
        // system really matched, and that face is compared.
        QFETCH(std::function<QFont(MainWindow &)>, fontOf);
        QFETCH(QStringList, faces);
        MainWindow form;
        // Without the foundry that fontconfig may add ("C059 [UKWN]").
        const QString face = QFontInfo(fontOf(form)).family().section(QStringLiteral(" ["), 0, 0);
        QVERIFY2(faces.contains(face), qPrintable(face));
    }

    void mainWindow_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("advancedMode");
        QTest::addColumn<int>("chartPage");
        // Six rows for each font, twelve in all. The chart number varies only on page 1, and the
        // other rows pass 0.
        for (const double scale : {1.0, 1.25}) {
            const QByteArray font = scale == 1.0 ? "system font" : "font +25%";
            QTest::newRow(font + ", Settings") << scale << 0 << false << 0;
            QTest::newRow(font + ", Settings, Advanced mode") << scale << 0 << true << 0;
            for (int chart = 0; chart < 3; ++chart)
                QTest::newRow(font + ", figures, chart " + QByteArray::number(chart))
                    << scale << 1 << false << chart;
            QTest::newRow(font + ", Data") << scale << 2 << false << 0;
        }
    }
    void mainWindow()
    {
        QFETCH(double, scale);
        QFETCH(int, page);
        QFETCH(bool, advancedMode);
        QFETCH(int, chartPage);
        // The font is set before the window is built, so that whatever the constructor sizes by
        // the font already uses the scaled one.
        useFontScaled(scale);
        MainWindow form;
        // Mode, page and chart are chosen before showing, so the layout that is measured is the
        // one for this row.
        form.materialPanel().setAdvancedMode(advancedMode);
        pageTabs(&form)->setCurrentIndex(page);
        showChartPage(form, chartPage);
        showLaidOut(&form);

        UnreadableTextFinder finder;
        finder.walk(&form);
        QVERIFY2(finder.faults.isEmpty(), qPrintable(finder.faults.join(QLatin1Char('\n'))));
    }

    // The texts the program writes while and after it runs: the status panels, the carrier
    // boxes and every long hint the status line may show.
    void mainWindowTextsOfARun_data() { addFontScaleRows(); }
    void mainWindowTextsOfARun()
    {
        QFETCH(double, scale);
        useFontScaled(scale);
        MainWindow form;
        showPage(&form, QStringLiteral("Data"));
        showLaidOut(&form);

        UnreadableTextFinder finder;
        QLabel *message = statusMessage(&form);
        // Widgets and actions can both carry hints, so both are gathered as plain objects.
        QList<QObject *> hinted;
        for (QWidget *widget : form.findChildren<QWidget *>())
            hinted.append(widget);
        for (QAction *action : form.findChildren<QAction *>())
            hinted.append(action);
        // Each hint is measured against the status label at its present size without being
        // displayed; objects with an empty hint drop out in checkLabel().
        for (QObject *object : std::as_const(hinted))
            finder.checkLabel(message, quorvane::longHint(quorvane::hint(object)));

        // The sweep's first changes are made before the trigger returns; the next ones need
        // the event loop, so this is the window as it looks while the sweep runs.
        form.menuActions().defaultSetting->trigger();
        // Makes sure the next walk really sees a running sweep and not one that has already ended
        // or never began.
        QCOMPARE(form.runController()->state(), RunState::Running);
        finder.walk(&form);
        // Runs the event loop until the sweep ends, for at most 60 seconds; the second walk then
        // reads the texts left by the finished run.
        QTRY_COMPARE_WITH_TIMEOUT(form.runController()->state(), RunState::Idle, 60000);
        settle();
        finder.walk(&form);

        // The longest message a run writes names where Boltzmann statistics fails; the status
        // line grows a line where the window's width is not enough.
        auto *panel = qobject_cast<StatusPanel *>(message);
        QVERIFY(panel);
        // One range gives a short message, three ranges with fractional bounds a much longer one,
        // so the status line is tried at different heights.
        for (const auto &ranges : std::vector<std::vector<TemperatureRange>> {
                 {{250, 800}}, {{5.5, 40.25}, {250, 800}, {1200, 1500}}}) {
            panel->setText(fromStd(
                joinedRunMessages(boltzmannValidityMessage(ranges), intrinsicFormulaMessage())));
            // The status line changes its height through the layout, so events must run before its
            // room is measured.
            settle();
            finder.checkLabel(message, message->text());
            // The tool tip has to repeat the message in full.
            QCOMPARE(message->toolTip(), message->text());
        }
        QVERIFY2(finder.faults.isEmpty(), qPrintable(finder.faults.join(QLatin1Char('\n'))));
    }

    // The doping page with the levels of the "defult" example in its list.
    void dopingPage_data() { addFontScaleRows(); }
    void dopingPage()
    {
        QFETCH(double, scale);
        useFontScaled(scale);
        MainWindow form;
        // The levels are set before the page is shown, so that the list of levels already holds
        // them when it is measured.
        form.donorPanel().setLevels({{"Sb", "39", "1E16"}});
        form.acceptorPanel().setLevels({{"B", "45", "1E10"}});
        showPage(&form, QStringLiteral("Fig.(Doping dependence)"));
        showLaidOut(&form);
        const auto *levels = control<QComboBox>(&form, QStringLiteral("Level to sweep"));
        // Proves that the levels reached the list; without them the walk would pass without
        // measuring their entries.
        QCOMPARE(levels->itemText(levels->count() - 1), QStringLiteral("Acceptor 1: B"));

        UnreadableTextFinder finder;
        finder.walk(&form);
        QVERIFY2(finder.faults.isEmpty(), qPrintable(finder.faults.join(QLatin1Char('\n'))));
    }

    void aboutBox_data() { addFontScaleRows(); }
    void aboutBox()
    {
        QFETCH(double, scale);
        useFontScaled(scale);
        // The box is built here without a main window, so it is a window of its own and can be
        // walked directly.
        AboutBox box;
        showLaidOut(&box);

        UnreadableTextFinder finder;
        finder.walk(&box);
        QVERIFY2(finder.faults.isEmpty(), qPrintable(finder.faults.join(QLatin1Char('\n'))));
    }

private:
    void useFontScaled(double scale)
    {
        QFont font = m_systemFont;
        // A font is sized in points or in pixels, and the unused measure reads -1. Points keep
        // fractions, so 9 becomes 11.25; pixel sizes are whole numbers, so 13 becomes 16.25 and is
        // rounded to 16.
        if (font.pointSizeF() > 0)
            font.setPointSizeF(font.pointSizeF() * scale);
        else
            font.setPixelSize(qRound(font.pixelSize() * scale));
        QApplication::setFont(font);
    }

    // The unscaled font that every scaling starts from, so factors never multiply over the rows.
    QFont m_systemFont;
};

// Supplies main() with the QApplication that the widgets and fonts need. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestReadableText)
#include "tst_readable_text.moc"
