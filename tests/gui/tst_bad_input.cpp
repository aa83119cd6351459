// SPDX-License-Identifier: GPL-3.0-or-later
// Bad input at every door of the window: the Run command's edit boxes, impurity cells, data
// files for Open and targets for the save commands. Each case gets its check's message or a
// conversion error (shown by the application's general display) or a message naming the file;
// nothing the user had is cleared, no sweep starts, and no file already saved is lost.

#include "core/number_parse.h"
#include "gui/charts/form_probe.h"
#include "gui/files/io_test_support.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

#include <unistd.h>

using namespace quorvane;
using namespace quorvane::test;

namespace {

// The run whose results stand in the window before each bad input arrives.
DataFileContent standingRun()
{
    // One donor and one acceptor, so the impurity tests always have a level in row 1 of either
    // table to spoil.
    DataFileContent content;
    content.settings = withImpurities(siliconSettings(), {level("Sb", "39", "1E16")},
                                      {level("B", "45", "10000000000")});
    content.settings.startT = "300";
    content.settings.endT = "400";
    content.majorityCarrier = "electron";
    content.minorityCarrier = "hole";
    content.type = "n-type";
    // Two rows, although a sweep from 300 to 400 in steps of 10 gives eleven: a sweep started by
    // mistake would add a third row or change these, which expectStandingRunKept() notices.
    content.resultRows
        = {{"300", "1.000000000E+16", "2.000000000E+4", "1.000000000", "1.120000000"},
           {"310", "1.100000000E+16", "2.100000000E+4", "1.100000000", "1.110000000"}};
    return content;
}

// The nine boxes the Run command reads, in the order of its checks.
struct RunBox
{
    // The first half of the data row's name, as in "start blanks".
    const char *name;
    // The box as a screen reader announces it, and its text as the run reads it.
    const char *accessibleName;
    // A pointer to member picks the setting a case overwrites, so that one test body serves all
    // nine boxes.
    std::string DataFileSettings::*text;
    // Expected when the box is empty, and also when its text reads as zero.
    const char *emptyMessage;
    // Whether a failed check of this box must leave the advanced mode ticked; so for the six
    // material values, not for the three temperatures.
    bool materialConstant;
};

// Data rows refer to a box by its index here, and expectStandingRunKept() has its own list of
// settings in the same order. A box added or moved here must be added or moved there as well.
const RunBox runBoxes[] = {
    {"start", "For, start temperature[K]", &DataFileSettings::startT,
     "Please input the number of start temperature", false},
    {"end", "To, end temperature[K]", &DataFileSettings::endT,
     "Please input the number of end temperature", false},
    {"step", "Increase step[K]", &DataFileSettings::stepT,
     "The number of increase step temperature error", false},
    {"Eg0", "Eg at T=0[K]:Eg(0)", &DataFileSettings::eg0, "Please input the number of Eg(0)", true},
    {"alpha", "\u03b1*1e-4:", &DataFileSettings::alphaE4, "Please input the number of \u03b1",
     true},
    {"beta", "\u03b2:", &DataFileSettings::beta, "Please input the number of \u03b2", true},
    {"Mc", "The number of equivalent minima in conduction band:Mc", &DataFileSettings::mc,
     "Please input the number of Mc", true},
    {"mde", "The density-of-state effective mass for electrons", &DataFileSettings::mdeRatio,
     "Please input the number of mde/m0", true},
    {"mdh", "The density-of-state effective mass of the valence band", &DataFileSettings::mdhRatio,
     "Please input the number of mdh/m0", true},
};

// How the command must end.
enum class Outcome {
    CheckMessage, // the box's own "Error" message
    ConversionFailure, // a conversion error for the general display
};

// The effective user id is the one that counts for access to files.
bool runningAsRoot()
{
    return geteuid() == 0;
}

// Messages name files with the platform's separators, so an expected name is converted before it
// is looked for in a message.
QString shown(const QString &fileName)
{
    return QDir::toNativeSeparators(fileName);
}

// Answers Open with a file that is deleted as the dialog closes.
class VanishingFileDialogs : public ScriptedDialogs
{
public:
    // The scripted answer is taken first and its file removed afterwards, so the name is good when
    // it is chosen and points to nothing when the window comes to read it.
    QString openFileName(const QString &filter, const QString &initialName) override
    {
        const QString answer = ScriptedDialogs::openFileName(filter, initialName);
        QFile::remove(answer);
        return answer;
    }
};

} // namespace

// Lets a QVariant carry an Outcome, as the outcome column of runEditBox_data() needs. The macro
// specialises a Qt template, so it stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Outcome)

class TestBadInput : public QObject, public FileWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void runEditBox_data();
    void runEditBox();
    void impurityCell_data();
    void impurityCell();
    void openDataFile_data();
    void openDataFile();
    void openSavedFileCutAfterEveryLine();
    void openFileThatVanishedAfterTheDialog();
    void saveTarget_data();
    void saveTarget();

private:
    // The doorway is the command named when the first two checks fail. The changed box is left out
    // of the comparison because it holds the bad text; without one, all nine are compared. A
    // failing check returns from this helper alone, and the calling test goes on.
    void expectStandingRunKept(const char *doorway, const QLineEdit *changedBox = nullptr);

    QByteArray m_savedFile; // a file the window saved after a real run
};

// Runs once, before any data function, so openDataFile_data() can build its files from
// m_savedFile. The fixture has no window open yet, hence the local dialogs and form; the dialogs
// are declared first and so outlive the form.
void TestBadInput::initTestCase()
{
    ScriptedDialogs dialogs;
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    MainWindow form;
    showInWindow(form, standingRun());
    form.menuActions().run->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(form.runController()->state(), RunState::Idle, 30000);
    const QString fileName = folder.filePath(QStringLiteral("saved.txt"));
    // The answer has to be in place before the command is triggered, as the dialog takes it from
    // this list.
    dialogs.fileNames = {fileName};
    form.menuActions().saveData->trigger();
    // The bytes are read after saving has ended, and before the temporary folder is deleted with
    // its contents.
    waitForSaveToEnd(form);
    QCOMPARE(dialogs.messages, QStringList {});
    m_savedFile = fileBytes(fileName);
    // Later tests search for this marker and add 32 to its position. Were it absent, indexOf()
    // would give -1 and they would go on with 31, somewhere in the first lines.
    QVERIFY(m_savedFile.contains("-----------Data end-----------\r\n"));
}

// Runs before each data row, so no bad input meets the leftovers of another. The window has to
// open first, since the other two steps work on m_form and m_dialogs.
void TestBadInput::init()
{
    QVERIFY(openWindow());
    showInWindow(*m_form, standingRun());
    saveDataInPassing(*m_form, *m_dialogs, QStringLiteral("earlier.txt"));
}

void TestBadInput::cleanup()
{
    closeWindow();
}

// The window still shows standingRun(): inputs, impurity tables, results and charts as they
// were, no sweep running and the run menu idle.
void TestBadInput::expectStandingRunKept(const char *doorway, const QLineEdit *changedBox)
{
    QVERIFY2(m_form->runController()->state() == RunState::Idle, doorway);
    QVERIFY2(m_form->menuActions().run->isEnabled() && !m_form->menuActions().stop->isEnabled(),
             doorway);
    QCOMPARE(settingsOf(*m_form).materialSelector->currentText(), QStringLiteral("Si"));
    // Binding the reference to a member of the returned value keeps the whole temporary alive
    // until the function ends, so the pointers taken next stay valid.
    const DataFileSettings &settings = standingRun().settings;
    // In the order of runBoxes, as the loop uses one index for both.
    const std::string *texts[] = {&settings.startT, &settings.endT,     &settings.stepT,
                                  &settings.eg0,    &settings.alphaE4,  &settings.beta,
                                  &settings.mc,     &settings.mdeRatio, &settings.mdhRatio};
    for (int box = 0; box < int(std::size(runBoxes)); ++box) {
        const QLineEdit *edit
            = control<QLineEdit>(m_form.get(), QString::fromUtf8(runBoxes[box].accessibleName));
        if (edit != changedBox)
            QCOMPARE(edit->text(), fromStd(*texts[box]));
    }
    QCOMPARE(m_form->donorPanel().levelCount(), 1);
    QCOMPARE(m_form->acceptorPanel().levelCount(), 1);
    QCOMPARE(cellText(settingsOf(*m_form).donorTable, 0, 1), QStringLiteral("Sb"));
    QCOMPARE(cellText(settingsOf(*m_form).acceptorTable, 2, 1), QStringLiteral("10000000000"));
    // Results start at row 1, so with two of them the next free row is 3.
    QCOMPARE(m_form->resultsPanel().resultModel().nextResultRow(), 3);
    QCOMPARE(m_form->resultsPanel().resultModel().cellText(ResultColumn::Electrons, 1),
             QStringLiteral("1.000000000E+16"));
    QCOMPARE(m_form->resultsPanel().resultModel().cellText(ResultColumn::Temperature, 2),
             QStringLiteral("310"));
    // Nothing arrives later either.
    QTest::qWait(20);
    // Row 3 is the first a late sweep would fill. The wait before it handles events, so a result
    // still under way would have arrived.
    QCOMPARE(m_form->resultsPanel().resultModel().cellText(ResultColumn::Temperature, 3),
             QString());
}

// Nine boxes times thirteen texts give 117 rows.
void TestBadInput::runEditBox_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Outcome>("outcome");

    struct Case
    {
        const char *name;
        QString text;
        Outcome outcome;
    };
    // Blanks are not taken for an empty box: they fail to convert. The ten thousand nines overflow
    // a double, whose largest value is about 1.8e308, just as 1e400 does. Only the empty text and
    // the underflow get as far as the box's own check.
    const Case cases[] = {
        {"empty", QString(), Outcome::CheckMessage},
        {"blanks", QStringLiteral("   "), Outcome::ConversionFailure},
        {"letters", QStringLiteral("abc"), Outcome::ConversionFailure},
        {"comma 1,5", QStringLiteral("1,5"), Outcome::ConversionFailure},
        {"1e400 overflows", QStringLiteral("1e400"), Outcome::ConversionFailure},
        {"inf", QStringLiteral("inf"), Outcome::ConversionFailure},
        {"nan", QStringLiteral("nan"), Outcome::ConversionFailure},
        {"hexadecimal 0x10", QStringLiteral("0x10"), Outcome::ConversionFailure},
        // Underflow reads as zero, which is not positive.
        {"1e-400 underflows to 0", QStringLiteral("1e-400"), Outcome::CheckMessage},
        {"10000 nines", QString(10000, QLatin1Char('9')), Outcome::ConversionFailure},
        {"10000 letters", QString(10000, QLatin1Char('x')), Outcome::ConversionFailure},
        {"full-width digits", QStringLiteral("\uff13\uff10\uff10"), Outcome::ConversionFailure},
        {"kanji", QStringLiteral("\u6e29\u5ea6"), Outcome::ConversionFailure},
    };
    for (int box = 0; box < int(std::size(runBoxes)); ++box) {
        for (const Case &c : cases) {
            QTest::addRow("%s %s", runBoxes[box].name, c.name) << box << c.text << c.outcome;
        }
    }
}

void TestBadInput::runEditBox()
{
    QFETCH(int, box);
    QFETCH(QString, text);
    QFETCH(Outcome, outcome);
    const RunBox &runBox = runBoxes[box];
    QLineEdit *edit = control<QLineEdit>(m_form.get(), QString::fromUtf8(runBox.accessibleName));
    // Through the panel: no keyboard types every one of these texts.
    MaterialPanel &material = m_form->materialPanel();
    // All inputs are read, one is replaced and all are written back, so the other boxes keep the
    // texts of standingRun().
    DataFileSettings texts = material.inputs();
    texts.*runBox.text = toStd(text);
    material.setInputs(texts);
    QCOMPARE(edit->text(), text);
    // Taken before the command, to show afterwards that the curve was neither cleared nor
    // extended.
    const int pointsBefore = series(*m_form, "linearElectronLine").count();

    if (outcome == Outcome::ConversionFailure) {
        // The conversion error stops at the handler and the general display shows it: its
        // message must name the text.
        m_form->menuActions().run->trigger();
        // Comparing the whole list also rules out a second dialog.
        QCOMPARE(m_dialogs->captions, QStringList {errorCaption()});
        // The first 20 characters are enough, so a message need not repeat a text of 10000.
        QVERIFY2(m_dialogs->messages.first().contains(text.left(20)),
                 qPrintable(m_dialogs->messages.first()));
        // A conversion error leaves the advanced mode off for every box, material values included;
        // a failed check is what ticks it for those.
        QVERIFY(!settingsOf(*m_form).advancedModeCheck->isChecked());
    } else {
        m_form->menuActions().run->trigger();
        QCOMPARE(m_dialogs->messages, QStringList {QString::fromUtf8(runBox.emptyMessage)});
        QCOMPARE(m_dialogs->captions, QStringList {QStringLiteral("Error")});
        QCOMPARE(settingsOf(*m_form).advancedModeCheck->isChecked(), runBox.materialConstant);
    }
    // The bad text stays in the box for the user to correct.
    QCOMPARE(edit->text(), text);
    QCOMPARE(series(*m_form, "linearElectronLine").count(), pointsBefore);
    expectStandingRunKept("Run", edit);
}

// Two tables, two columns and seven texts give 28 rows. Column 1 is the energy and column 2 the
// density; column 0 holds the impurity's name and is not tried.
void TestBadInput::impurityCell_data()
{
    QTest::addColumn<bool>("donor");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");

    const std::pair<const char *, QString> texts[] = {
        {"empty", QString()},
        {"blanks", QStringLiteral("  ")},
        {"letters", QStringLiteral("abc")},
        {"comma 1,5", QStringLiteral("1,5")},
        {"1e400", QStringLiteral("1e400")},
        {"nan", QStringLiteral("nan")},
        {"kanji", QStringLiteral("\u6e29\u5ea6")},
    };
    for (const bool donor : {true, false}) {
        for (const int column : {1, 2}) {
            for (const auto &[name, text] : texts) {
                QTest::addRow("%s %s %s", donor ? "donor" : "acceptor",
                              column == 1 ? "energy" : "density", name)
                    << donor << column << text;
            }
        }
    }
}

void TestBadInput::impurityCell()
{
    QFETCH(bool, donor);
    QFETCH(int, column);
    QFETCH(QString, text);
    QTableView *table = donor ? settingsOf(*m_form).donorTable : settingsOf(*m_form).acceptorTable;
    // The other number in the same row: for a donor's energy in column 1 this is its density in
    // column 2, and the other way round. It must survive the failed run.
    const QString kept = cellText(table, column == 1 ? 2 : 1, 1);
    ImpurityPanel &panel = donor ? m_form->donorPanel() : m_form->acceptorPanel();
    // A copy is changed and set back as a whole. Level 0 of the list is row 1 of the table, below
    // the header.
    std::vector<ImpurityLevel> levels = panel.levels();
    (column == 1 ? levels.at(0).energy : levels.at(0).density) = toStd(text);
    panel.setLevels(levels);

    m_form->menuActions().run->trigger();

    // Unlike the edit boxes, an empty cell has no message of its own here: all seven texts end in
    // one dialog with the general caption.
    QCOMPARE(m_dialogs->captions, QStringList {errorCaption()});
    QCOMPARE(cellText(table, column, 1), text);
    QCOMPARE(cellText(table, column == 1 ? 2 : 1, 1), kept);
    QCOMPARE(m_form->runController()->state(), RunState::Idle);
    QCOMPARE(m_form->resultsPanel().resultModel().nextResultRow(), 3);
    QCOMPARE(m_form->resultsPanel().resultModel().cellText(ResultColumn::Temperature, 2),
             QStringLiteral("310"));
}

void TestBadInput::openDataFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("isFolder");
    QTest::addColumn<bool>("refused");

    QTest::newRow("empty file") << QByteArray() << false << true;
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator random(8);
    QByteArray binary(4096, '\0');
    for (char &byte : binary)
        byte = char(random.bounded(256));
    QTest::newRow("binary bytes") << binary << false << true;
    QTest::newRow("NUL bytes only") << QByteArray(1000, '\0') << false << true;
    // 10 << 20 is 10485760 bytes, all in one line without an end.
    QTest::newRow("10 MB line and nothing else") << QByteArray(10 << 20, '1') << false << true;
    const QByteArray saved = m_savedFile;
    // This and the following cases spoil one place in a copy of a good file, so a refusal can be
    // put down to that place. Here zeros go in just before the line's end, which turns 300 into a
    // number of millions of digits.
    const qsizetype startLine = saved.indexOf("Start Temperature[K]: ");
    const qsizetype startEnd = saved.indexOf("\r\n", startLine);
    QByteArray longStart = saved;
    longStart.insert(startEnd, QByteArray(10 << 20, '0'));
    QTest::newRow("10 MB start temperature") << longStart << false << true;
    QByteArray longTitle = saved;
    longTitle.insert(0, QByteArray(10 << 20, '-'));
    // The reader skips the title line unread.
    QTest::newRow("10 MB title line") << longTitle << false << false;
    // Any value longer than an edit box holds would be cut on loading.
    QByteArray longMass = saved;
    // A QLineEdit holds 32767 characters by default. With 32764 blanks behind it, a mass of four
    // characters comes to 32768, one too many; a shorter mass in the settings would fit again, and
    // the number here would have to follow.
    longMass.insert(saved.indexOf("\r\n", saved.indexOf("mdh/m0: ")), QByteArray(32764, ' '));
    QTest::newRow("mass value one character longer than a box") << longMass << false << true;
    const qsizetype densityLine = saved.indexOf("Nd[cm^-3]: ");
    QByteArray longDensity = saved;
    longDensity.insert(saved.indexOf("\r\n", densityLine), QByteArray(10 << 20, '7'));
    QTest::newRow("10 MB donor density") << longDensity << false << true;
    QByteArray badShiftJis = saved;
    // In Shift-JIS 0x81 opens a two-byte character that 0x20 cannot complete, and 0xff opens none.
    badShiftJis.insert(saved.indexOf("\r\n", saved.indexOf("Material: ")), "\x81\x20\xff");
    QTest::newRow("invalid Shift-JIS in the material") << badShiftJis << false << true;
    // Every line end loses its line feed, so the whole file becomes one line to a reader that
    // looks for line feeds.
    QByteArray carriageReturns = saved;
    carriageReturns.replace("\r\n", "\r");
    QTest::newRow("CR without LF") << carriageReturns << false << true;
    // A statistics line must name a statistics; its letter case is no matter.
    const qsizetype afterEndMarker = saved.indexOf("-----------Data end-----------\r\n") + 32;
    // The line goes in right behind the end marker, which is 30 characters and a CR LF long, hence
    // the 32 above.
    QByteArray unknownStatistics = saved;
    unknownStatistics.insert(afterEndMarker, "Statistics: FD\r\n");
    QTest::newRow("statistics line naming FD") << unknownStatistics << false << true;
    QByteArray lowerCaseStatistics = saved;
    lowerCaseStatistics.insert(afterEndMarker, "statistics: fermi-dirac\r\n");
    QTest::newRow("statistics line in lower case") << lowerCaseStatistics << false << false;
    // The empty bytes are not used: openDataFile() makes a folder of that name instead of a file.
    QTest::newRow("a folder") << QByteArray() << true << true;
}

void TestBadInput::openDataFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, isFolder);
    QFETCH(bool, refused);
    const QString fileName = m_folder->filePath(QStringLiteral("bad.txt"));
    if (isFolder)
        QVERIFY(QDir().mkpath(fileName));
    else
        QVERIFY(writeFile(fileName, bytes));
    m_dialogs->fileNames = {fileName};

    m_form->menuActions().open->trigger();

    if (!refused) {
        QCOMPARE(m_dialogs->messages, QStringList {});
        // Opening a good file starts a sweep by itself, and the state has already changed when
        // trigger() returns.
        QCOMPARE(m_form->runController()->state(), RunState::Running);
        QTRY_COMPARE_WITH_TIMEOUT(m_form->runController()->state(), RunState::Idle, 30000);
        // From 300 to 400 in steps of 10 there are eleven results, so the last stands in row 11.
        QCOMPARE(m_form->resultsPanel().resultModel().cellText(ResultColumn::Temperature, 11),
                 QStringLiteral("400"));
        // The new run has replaced the standing one, so the checks below do not apply.
        return;
    }
    QCOMPARE(m_dialogs->messages.size(), 1);
    // Keeps the message from quoting a value of 10 MB in full.
    QVERIFY2(m_dialogs->messages.first().size() < 1000, "a message too long to read");
    QVERIFY2(m_dialogs->messages.first().contains(shown(fileName)),
             qPrintable(m_dialogs->messages.first()));
    QCOMPARE(m_dialogs->captions.first(), errorCaption());
    expectStandingRunKept("Open");
}

// A file the window saved, cut after each of its lines: the cuts before the end of the
// impurity tables are refused, the later ones still load and run.
void TestBadInput::openSavedFileCutAfterEveryLine()
{
    const qsizetype settingsEnd
        = m_savedFile.indexOf("-----------Data end-----------\r\n") + 32; // the marker included
    // Each cut is the position of a line feed. The loop ends when indexOf() finds no further one
    // and returns -1.
    for (qsizetype cut = m_savedFile.indexOf('\n'); cut >= 0;
         cut = m_savedFile.indexOf('\n', cut + 1)) {
        // One more than the position, so the line feed stays and each prefix ends with a whole
        // line.
        const QByteArray prefix = m_savedFile.left(cut + 1);
        // A cut that loads replaces the standing run, so every cut needs a new window. The
        // framework has already called init() once, hence cleanup() comes first; its own cleanup()
        // closes the last window.
        cleanup();
        init();
        const QString fileName = m_folder->filePath(QStringLiteral("cut.txt"));
        QVERIFY(writeFile(fileName, prefix));
        m_dialogs->fileNames = {fileName};
        // For the failure message. The search starts before the prefix's own last line feed; in
        // the first line it finds none, and -1 + 1 gives 0, the start of the file.
        const QByteArray lastLine = prefix.mid(prefix.lastIndexOf('\n', prefix.size() - 2) + 1);

        m_form->menuActions().open->trigger();

        // A prefix that ends exactly with the marker has the size settingsEnd and must already
        // load.
        if (prefix.size() < settingsEnd) {
            QVERIFY2(m_dialogs->messages.size() == 1
                         && m_dialogs->messages.first().contains(shown(fileName)),
                     qPrintable(QStringLiteral("cut after \"%1\": %2")
                                    .arg(QString::fromLatin1(lastLine.trimmed()),
                                         m_dialogs->messages.join(QLatin1Char('/')))));
            expectStandingRunKept("Open of a cut file");
        } else {
            QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->messages.join('/')));
            QCOMPARE(m_form->runController()->state(), RunState::Running);
            QTRY_COMPARE_WITH_TIMEOUT(m_form->runController()->state(), RunState::Idle, 30000);
        }
    }
}

void TestBadInput::openFileThatVanishedAfterTheDialog()
{
    // The fixture's dialogs are gone before their replacement is built, so the two never exist
    // side by side. From here on m_dialogs is null, and the checks below use the local object.
    m_dialogs.reset();
    auto dialogs = std::make_unique<VanishingFileDialogs>();
    const QString fileName = m_folder->filePath(QStringLiteral("vanishing.txt"));
    QVERIFY(writeFile(fileName, m_savedFile));
    dialogs->fileNames = {fileName};

    m_form->menuActions().open->trigger();

    // Makes sure the file really went away; otherwise the rest would not test what it means to.
    QVERIFY(!QFileInfo::exists(fileName));
    QCOMPARE(dialogs->messages.size(), 1);
    QVERIFY2(dialogs->messages.first().contains(shown(fileName)),
             qPrintable(dialogs->messages.first()));
    QCOMPARE(dialogs->captions.first(), errorCaption());
    expectStandingRunKept("Open");
}

// Four commands with three targets each and two materials for the data file give fourteen rows.
// The target texts are compared in saveTarget(), where one that matches none of its branches is
// treated as "old file".
void TestBadInput::saveTarget_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("material");

    const QStringList commands {"Data", "Density of free carrier", "Fermi energy level",
                                "Energy band gap"};
    for (const QString &command : commands) {
        const QByteArray name = command.toUtf8();
        QTest::addRow("%s in a folder that is a file", name.constData())
            << command << "parent is a file"
            << "Si";
        QTest::addRow("%s onto an existing folder", name.constData())
            << command << "existing folder"
            << "Si";
        QTest::addRow("%s in a read-only folder over an old file", name.constData())
            << command << "read-only folder"
            << "Si";
    }
    // Only the data file holds the material text.
    QTest::newRow("Data with a euro sign in the material over an old file")
        << "Data"
        << "old file" << QStringLiteral("Si\u20ac");
    QTest::newRow("Data with an emoji in the material over an old file")
        << "Data"
        << "old file" << QStringLiteral("Si\U0001F600");
}

void TestBadInput::saveTarget()
{
    QFETCH(QString, command);
    QFETCH(QString, target);
    QFETCH(QString, material);
    const QByteArray oldBytes = QByteArrayLiteral("an older file the user keeps\r\n");
    QString fileName;
    QString folderToUnlock;
    if (target == QStringLiteral("parent is a file")) {
        const QString notAFolder = m_folder->filePath(QStringLiteral("plain"));
        QVERIFY(writeFile(notAFolder, oldBytes));
        // The path runs through a plain file, so the target can neither exist nor be created.
        fileName = notAFolder + QStringLiteral("/run.out");
    } else if (target == QStringLiteral("existing folder")) {
        fileName = m_folder->filePath(QStringLiteral("folder.out"));
        // The inner folder keeps the target from being empty and shows at the end that it was left
        // alone.
        QVERIFY(QDir().mkpath(fileName + QStringLiteral("/inside")));
    } else if (target == QStringLiteral("read-only folder")) {
        if (runningAsRoot())
            QSKIP("Folder permissions do not stop the superuser from writing.");
        const QString folder = m_folder->filePath(QStringLiteral("locked"));
        QVERIFY(QDir().mkpath(folder));
        fileName = folder + QStringLiteral("/run.out");
        QVERIFY(writeFile(fileName, oldBytes));
        // Without write permission on the folder, no entry in it can be created, renamed or
        // removed. The old file keeps its own permissions.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        folderToUnlock = folder;
    } else {
        fileName = m_folder->filePath(QStringLiteral("old.out"));
        QVERIFY(writeFile(fileName, oldBytes));
    }
    DataFileSettings inputs = m_form->materialPanel().inputs();
    inputs.material = toStd(material);
    m_form->materialPanel().setInputs(inputs);
    // The data file records the run's own texts: the material is run first.
    m_form->menuActions().run->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(m_form->runController()->state(), RunState::Idle, 30000);
    m_dialogs->fileNames = {fileName};

    using Item = QAction *MainWindow::MenuActions::*;
    // Maps the command's name in the data row to its menu action. A name that is not listed makes
    // at() throw.
    const std::map<QString, Item> items {
        {"Data", &MainWindow::MenuActions::saveData},
        {"Density of free carrier", &MainWindow::MenuActions::saveCarrierPicture},
        {"Fermi energy level", &MainWindow::MenuActions::saveFermiPicture},
        {"Energy band gap", &MainWindow::MenuActions::saveBandgapPicture},
    };
    (m_form->menuActions().*items.at(command))->trigger();
    waitForSaveToEnd(*m_form);

    // Unlocked before the checks, since a failing one returns at once and the temporary folder
    // could then not be cleared away.
    if (!folderToUnlock.isEmpty())
        QFile::setPermissions(folderToUnlock,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                  | QFileDevice::ExeOwner);
    QVERIFY(!m_dialogs->messages.isEmpty());
    // The last message is the one that counts, as others such as "Same file name" may come before
    // it.
    const QString message = m_dialogs->messages.last();
    if (material != QStringLiteral("Si")) {
        // Refused before a name is asked for: the character is named.
        QVERIFY2(message.contains(material.mid(2)), qPrintable(message));
        // This refusal is the command's own check and carries the plain caption; a failed write
        // below carries errorCaption().
        QCOMPARE(m_dialogs->captions.last(), QStringLiteral("Error"));
    } else {
        QVERIFY2(message.contains(shown(fileName)), qPrintable(message));
        QCOMPARE(m_dialogs->captions.last(), errorCaption());
    }
    if (target == QStringLiteral("existing folder")) {
        QVERIFY(QFileInfo(fileName + QStringLiteral("/inside")).isDir());
        // A folder is no file to replace: only the failed write is reported.
        QVERIFY(!m_dialogs->messages.contains(QStringLiteral("Same file name")));
    } else if (target == QStringLiteral("parent is a file"))
        QCOMPARE(fileBytes(m_folder->filePath(QStringLiteral("plain"))), oldBytes);
    else
        QCOMPARE(fileBytes(fileName), oldBytes);
    // No stray temporary file is left next to the target.
    const QDir folder = QFileInfo(fileName).absoluteDir();
    // With a plain file as the parent there is no such folder, and nothing to list. Otherwise a
    // leftover would show as the target's name with something added, such as run.out.x; hidden
    // files are listed too.
    if (folder.exists()) {
        for (const QString &entry : folder.entryList(QDir::Files | QDir::Hidden))
            QVERIFY2(!entry.contains(QStringLiteral(".out.")), qPrintable(entry));
    }
    QCOMPARE(m_form->runController()->state(), RunState::Idle);
    // The run with this material has replaced the standing results, but it also starts at 300 in
    // steps of 10, so row 2 must again read 310 after the failed save.
    QCOMPARE(m_form->resultsPanel().resultModel().cellText(ResultColumn::Temperature, 2),
             QStringLiteral("310"));
}

QTEST_MAIN(TestBadInput)
#include "tst_bad_input.moc"
