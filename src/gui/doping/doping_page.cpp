// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/doping/doping_page.h"

#include "gui/charts/chart_table.h"
#include "gui/doping/doping_charts.h"
#include "gui/doping/doping_result_model.h"
#include "gui/results/result_copy.h"
#include "gui/toolkit/text_conversion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace quorvane;

namespace {

// Builds the page around one results model, which the charts and the table both read, so they show
// the same rows. The page starts no sweep itself: Run is passed on as a signal, and sweepTexts()
// gives the fields as typed. Each entry in the list of levels carries its kind and index, packed
// by choiceData(). setLevels() finds the earlier choice again by that pair, and sweepTexts()
// unpacks it, so a change to its layout has to be made in all of these places.
QLineEdit *addField(QGridLayout *grid, int row, int column, const QString &label,
                    const QString &accessibleName, const QString &text, QWidget *parent)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setAccessibleName(accessibleName);
    auto *caption = new QLabel(label, parent);
    caption->setBuddy(edit);
    grid->addWidget(caption, row, column);
    // A field takes two grid columns, its caption and its edit, which is why the callers pass 0, 2
    // or 4.
    grid->addWidget(edit, row, column + 1);
    return edit;
}

// A level's place in its table, kept with its entry in the list.
QVariant choiceData(ImpurityKind kind, std::size_t index)
{
    // Plain numbers in a list can be compared by value, which findData() needs in setLevels(). The
    // third donor is stored as its kind and 2, as the index counts from 0.
    return QVariantList {int(kind), qulonglong(index)};
}

} // namespace

// The model is made in the initialiser list because the charts, the table and the copier below are
// all given it.
DopingPage::DopingPage(QWidget *parent)
    : QWidget(parent)
    , m_model(new DopingResultModel(this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    auto *fields = new QGridLayout;
    column->addLayout(fields);

    m_levelList = new QComboBox(this);
    m_levelList->setAccessibleName(QStringLiteral("Level to sweep"));
    // The entries are replaced whenever setLevels() runs, so the size has to follow them and not
    // the first set shown.
    m_levelList->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto *levelCaption = new QLabel(QStringLiteral("Level"), this);
    levelCaption->setBuddy(m_levelList);
    fields->addWidget(levelCaption, 0, 0);
    fields->addWidget(m_levelList, 0, 1);
    const char *const cm3 = "[cm^-3]";
    m_fromEdit = addField(fields, 0, 2, QStringLiteral("From") + QLatin1String(cm3),
                          QStringLiteral("From density"), QStringLiteral("1E14"), this);
    m_toEdit = addField(fields, 0, 4, QStringLiteral("To") + QLatin1String(cm3),
                        QStringLiteral("To density"), QStringLiteral("1E20"), this);
    m_perDecadeEdit = addField(fields, 1, 0, QStringLiteral("Points per decade"),
                               QStringLiteral("Points per decade"), QStringLiteral("20"), this);
    m_temperatureEdit
        = addField(fields, 1, 2, QStringLiteral("Temperature[K]"),
                   QStringLiteral("Doping sweep temperature"), QStringLiteral("300"), this);
    m_levelsCheck = new QCheckBox(QStringLiteral("Bands and levels"), this);
    m_levelsCheck->setAccessibleName(QStringLiteral("Levels on the doping chart"));
    fields->addWidget(m_levelsCheck, 1, 4);
    m_runButton = new QPushButton(QStringLiteral("Run"), this);
    m_runButton->setAccessibleName(QStringLiteral("Run doping sweep"));
    fields->addWidget(m_runButton, 1, 5);

    m_views = new QTabWidget(this);
    m_views->setAccessibleName(QStringLiteral("Doping views"));
    // The tab widget is the charts' parent widget, while the page owns the object that drives
    // them.
    m_charts = new DopingCharts(*m_model, m_views, this);
    const std::vector<ChartDescription> &chartTable = dopingChartTable();
    // The tabs follow the rows of the chart table, and the index is cast to the page. The Table
    // tab is added after them, so it doesn't shift their places.
    for (std::size_t page = 0; page < chartTable.size(); ++page)
        m_views->addTab(&m_charts->chart(DopingChartPage(page)), pageCaption(chartTable[page]));
    m_table = new QTableView(m_views);
    m_table->setAccessibleName(QStringLiteral("Doping sweep table"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->setVisible(false);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_views->addTab(m_table, QStringLiteral("Table"));
    column->addWidget(m_views, 1);

    // Copied as the Data page's table is: a slice of rows at a time.
    auto *copier = new ResultCopier(
        m_table, m_model,
        [model = m_model](QString &text, int row) {
            for (int column = 0; column < model->columnCount(); ++column) {
                // A tab goes before each cell but the first, so a row has no tab at its end. The
                // text is appended to, not replaced, which lets the copier gather many rows in one
                // string.
                if (column > 0)
                    text += QLatin1Char('\t');
                text += model->cellText(row, column);
            }
            text += QLatin1Char('\n');
        },
        QStringLiteral("Save them all with Save As > Doping sweep (CSV)."));
    // Signal to signal: the page passes the copier's progress and end on, so a listener needs to
    // know only the page.
    connect(copier, &ResultCopier::progressed, this, &DopingPage::copyProgressed);
    connect(copier, &ResultCopier::ended, this, &DopingPage::copyEnded);

    connect(m_runButton, &QPushButton::clicked, this, &DopingPage::runRequested);
    // A check box set from code runs this too; its state is kept for the next start.
    connect(m_levelsCheck, &QCheckBox::toggled, m_charts, &DopingCharts::setLevelsShown);
    connect(m_levelsCheck, &QCheckBox::toggled, this,
            [](bool shown) { rememberBandsAndLevels(BandsAndLevelsPlace::Doping, shown); });
    // As the user left it in the last session; ticked the first time.
    m_levelsCheck->setChecked(bandsAndLevelsRemembered(BandsAndLevelsPlace::Doping));
    // Needed besides the connection above: a new check box is unticked, so setting it to a
    // remembered "off" changes nothing and emits no toggled(). The charts start with the levels
    // shown and would keep them while the box is empty.
    m_charts->setLevelsShown(m_levelsCheck->isChecked());
}

void DopingPage::setLevels(const DataFileSettings &settings)
{
    // Read before clear(), which removes the entries together with their data.
    const QVariant chosen = m_levelList->currentData();
    m_levelList->clear();
    const auto addLevels = [this](const std::vector<ImpurityLevel> &levels, ImpurityKind kind,
                                  const QString &kindName) {
        for (std::size_t index = 0; index < levels.size(); ++index) {
            // Shown counting from 1, stored counting from 0: donors P and As with acceptor B give
            // "Donor 1: P", "Donor 2: As" and "Acceptor 1: B". The element is filled in last, so a
            // "%1" typed in its name is not taken for a place to fill.
            m_levelList->addItem(QStringLiteral("%1 %2: %3")
                                     .arg(kindName)
                                     .arg(index + 1)
                                     .arg(fromStd(levels[index].element)),
                                 choiceData(kind, index));
        }
    };
    addLevels(settings.donors, ImpurityKind::Donor, QStringLiteral("Donor"));
    addLevels(settings.acceptors, ImpurityKind::Acceptor, QStringLiteral("Acceptor"));
    // Never narrower than its longest entry ("Acceptor 1: B") in the font it shows: the
    // window grows rather than cut it.
    m_levelList->setMinimumWidth(m_levelList->sizeHint().width());
    // The match is by kind and place, not by element: if the second donor changes from P to As,
    // "Donor 2" stays chosen. When that place is gone the result is -1, and the list stays on the
    // first entry, which it took when it was filled.
    const int kept = m_levelList->findData(chosen);
    if (kept >= 0)
        m_levelList->setCurrentIndex(kept);
}

DopingSweepTexts DopingPage::sweepTexts() const
{
    DopingSweepTexts texts;
    const QVariantList choice = m_levelList->currentData().toList();
    // An empty list has no current data, which turns into an empty list of values. The kind and
    // the index are then left as they were made, and mean nothing while levelChosen is false.
    texts.levelChosen = choice.size() == 2;
    if (texts.levelChosen) {
        texts.kind = ImpurityKind(choice[0].toInt());
        texts.index = std::size_t(choice[1].toULongLong());
    }
    // Passed on unparsed: an empty or malformed number can still be in these texts.
    texts.from = toStd(m_fromEdit->text());
    texts.to = toStd(m_toEdit->text());
    texts.perDecade = toStd(m_perDecadeEdit->text());
    texts.temperature = toStd(m_temperatureEdit->text());
    return texts;
}

QList<QWidget *> DopingPage::inputsLockedWhileRunning() const
{
    // The check box for the levels is left out on purpose of this list: it changes only what is
    // drawn, not the sweep's input.
    return {m_levelList, m_fromEdit, m_toEdit, m_perDecadeEdit, m_temperatureEdit, m_runButton};
}
