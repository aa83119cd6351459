// SPDX-License-Identifier: GPL-3.0-or-later
// Which commands and inputs the window offers in each run state, after every way of reaching
// it: Run, Pause, Restart, Stop (running or paused), a sweep's end, a refused worker thread,
// All Clear, "defult", Open with a good file, a foreign file or one failing the checks, and
// Run refused by a check or by a text that is no number.

#include "core/failing_thread_starter.h"
#include "core/slow_rows.h"
#include "gui/files/io_test_support.h"
#include "gui/main_window.h"
#include "gui/settings/input_model_support.h"
#include "gui/window_shell.h"
#include "test_helpers.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <map>

using namespace quorvane;
using quorvane::test::FailingThreadStarter;
using quorvane::test::fixturePath;
using quorvane::test::ScriptedDialogs;
using quorvane::test::settingsOf;
using quorvane::test::SlowRows;
using quorvane::test::typeOver;

namespace {

// Upper limit for the "end" event, not a fixed wait: that step returns as soon as Run is enabled
// again, so only a sweep that never ends takes the full minute.
constexpr int SweepTimeoutMs = 60000;

// "Run Pouse Stop Restart, Open Save-As All-Clear defult Exit, inputs": 1 enabled, 0 disabled;
// the inputs read "-" when some are enabled and some not.
const QString IdleWithoutResults = QStringLiteral("1000 10111 1");
// Differs from the state without results in one digit, Save-As, the second of the middle group.
// The run menu reads "1000" in both, so the run state alone cannot tell them apart.
const QString IdleWithResults = QStringLiteral("1000 11111 1");
// While a sweep is running or paused, the whole file group, Exit included, and the inputs are off.
// The two states differ only in the run menu: Pause and Stop here, Restart and Stop when paused.
const QString Running = QStringLiteral("0110 00000 0");
const QString Paused = QStringLiteral("0011 00000 0");

// The twenty widgets that stand for "the inputs" in the state text. One that is not listed here
// goes unchecked. The size of this list is also the total that enabledState() compares its count
// with, so a new entry needs no other change.
QList<QWidget *> inputs(const MainWindow &form)
{
    return {settingsOf(form).donorSelector,
            settingsOf(form).acceptorSelector,
            settingsOf(form).materialSelector,
            settingsOf(form).donorEnergyEdit,
            settingsOf(form).donorDensityEdit,
            settingsOf(form).acceptorEnergyEdit,
            settingsOf(form).acceptorDensityEdit,
            settingsOf(form).startTemperatureEdit,
            settingsOf(form).endTemperatureEdit,
            settingsOf(form).stepTemperatureEdit,
            settingsOf(form).bandgapAtZeroEdit,
            settingsOf(form).alphaEdit,
            settingsOf(form).betaEdit,
            settingsOf(form).conductionMinimaEdit,
            settingsOf(form).electronMassEdit,
            settingsOf(form).holeMassEdit,
            settingsOf(form).addDonorButton,
            settingsOf(form).addAcceptorButton,
            settingsOf(form).deleteDonorButton,
            settingsOf(form).deleteAcceptorButton};
}

// Writes the window's state in the layout of the constants above, so a plain string comparison
// checks everything at once. The order of the actions and the two spaces must match those
// constants; a new window gives "1000 10111 1".
QString enabledState(const MainWindow &form)
{
    QString state;
    auto add = [&state](const QList<QAction *> &actions) {
        for (const QAction *action : actions)
            state += action->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    };
    add({form.menuActions().run, form.menuActions().pause, form.menuActions().stop,
         form.menuActions().restart});
    state += QLatin1Char(' ');
    add({form.menuActions().open, form.menuActions().saveAsMenu, form.menuActions().allClear,
         form.menuActions().defaultSetting, form.menuActions().exit});
    state += QLatin1Char(' ');
    // isEnabled() is also false for a widget whose parent is disabled, so it makes no difference
    // whether the window turns off single inputs or the panel around them.
    int enabledInputs = 0;
    for (const QWidget *input : inputs(form))
        enabledInputs += input->isEnabled() ? 1 : 0;
    // With 20 inputs, a count of 0 gives "0", 20 gives "1" and 19 gives "-". None of the expected
    // states holds a "-", so a single input left in the wrong state fails the step.
    state += enabledInputs == 0                ? QLatin1Char('0')
        : enabledInputs == inputs(form).size() ? QLatin1Char('1')
                                               : QLatin1Char('-');
    return state;
}

// Valid inputs for a sweep from `start` to `end`, with one donor.
void enterSweep(MainWindow &form, const QString &start, const QString &end, const QString &step)
{
    // The three texts are typed as given, which lets the refusal events reuse this function with a
    // start of "0" or "abc" while the other fields hold the values of a good sweep.
    typeOver(settingsOf(form).startTemperatureEdit, start);
    typeOver(settingsOf(form).endTemperatureEdit, end);
    typeOver(settingsOf(form).stepTemperatureEdit, step);
    QLineEdit *material[]
        = {settingsOf(form).bandgapAtZeroEdit, settingsOf(form).alphaEdit,
           settingsOf(form).betaEdit,          settingsOf(form).conductionMinimaEdit,
           settingsOf(form).electronMassEdit,  settingsOf(form).holeMassEdit};
    // Paired with the fields above by index: 1.17 goes to the band gap, 4.73 to alpha, 636 to
    // beta, and so on. Both lists and the loop bound of 6 have to change together.
    const QStringList values {"1.17", "4.73", "636", "6", "0.33", "0.55"};
    for (int i = 0; i < 6; ++i)
        typeOver(material[i], values.at(i));
    // Adds a donor only when the panel has none, so a second run in the same window keeps the
    // levels it already has.
    if (form.donorPanel().levelCount() == 0)
        form.donorPanel().setLevels({{"P", "45", "1E16"}});
}

// The run state whose run menu `enabled` shows.
RunState stateOf(const QString &enabled)
{
    // Takes the expected text, not the window: "0011 00000 0" is cut to "0011" and gives Paused.
    // Any other run menu, including that of both idle states, reads as Idle.
    const QString runMenu = enabled.left(4);
    return runMenu == Running.left(4) ? RunState::Running
        : runMenu == Paused.left(4)   ? RunState::Paused
                                      : RunState::Idle;
}

using Event = std::function<void(MainWindow &, ScriptedDialogs &)>;

// Each event as the user causes it: through the menu, with the dialogs answered.
const std::map<QString, Event> &events()
{
    // Built on the first call and shared by the rows after that. The keys must equal the event
    // names in the data rows letter for letter, because the test looks them up by that text.
    static const std::map<QString, Event> table {
        {"run",
         [](MainWindow &form, ScriptedDialogs &) {
             // From 10 to 1000 in steps of 0.001 is about 990,000 steps, so the sweep is still
             // going when a later step pauses or stops it. "run short" has only about ten, so that
             // "end" can wait for it.
             enterSweep(form, "10", "1000", "0.001");
             form.menuActions().run->trigger();
         }},
        {"run short",
         [](MainWindow &form, ScriptedDialogs &) {
             enterSweep(form, "300", "400", "10");
             form.menuActions().run->trigger();
         }},
        {"run refused by a check",
         [](MainWindow &form, ScriptedDialogs &) {
             // "0" is a number, so this refusal has to come from a check on the value, whereas
             // "abc" in the next event cannot be read as a number at all.
             enterSweep(form, "0", "400", "10");
             form.menuActions().run->trigger();
         }},
        {"run refused by no number",
         [](MainWindow &form, ScriptedDialogs &) {
             enterSweep(form, "abc", "400", "10");
             form.menuActions().run->trigger();
         }},
        {"run, thread refused",
         [](MainWindow &form, ScriptedDialogs &) {
             enterSweep(form, "300", "400", "10");
             // Has to exist before Run is triggered and is gone when the lambda returns, so it
             // affects this start only. The row using it expects Running and then results: the
             // refusal does not keep the sweep from being carried out.
             FailingThreadStarter starter(1, FailingThreadStarter::Failure::Refused);
             form.menuActions().run->trigger();
         }},
        {"pause",
         [](MainWindow &form, ScriptedDialogs &) {
             form.menuActions().pause->trigger();
         }},
        {"restart",
         [](MainWindow &form, ScriptedDialogs &) {
             form.menuActions().restart->trigger();
         }},
        {"stop",
         [](MainWindow &form, ScriptedDialogs &) {
             form.menuActions().stop->trigger();
         }},
        // Clicked in the open Run menu, also where the command is off and does nothing.
        {"pause from the menu",
         [](MainWindow &form, ScriptedDialogs &) {
             // A failing QVERIFY returns from this lambda only, not from the test, which is why
             // the test asks for a failure after each event.
             QVERIFY(quorvane::test::pickFromMenu(form.menuActions().pause));
         }},
        {"restart from the menu",
         [](MainWindow &form, ScriptedDialogs &) {
             QVERIFY(quorvane::test::pickFromMenu(form.menuActions().restart));
         }},
        {"stop from the menu",
         [](MainWindow &form, ScriptedDialogs &) {
             QVERIFY(quorvane::test::pickFromMenu(form.menuActions().stop));
         }},
        {"end",
         [](MainWindow &form, ScriptedDialogs &) {
             // Keeps handling events while it waits, so the sweep's results can reach the window.
             // It returns at once if Run is already enabled, so it only means something after a
             // step that left a sweep going.
             QTRY_VERIFY_WITH_TIMEOUT(form.menuActions().run->isEnabled(), SweepTimeoutMs);
         }},
        {"all clear",
         [](MainWindow &form, ScriptedDialogs &) {
             form.menuActions().allClear->trigger();
         }},
        {"defult",
         [](MainWindow &form, ScriptedDialogs &) {
             // The command starts a sweep by itself: its rows expect Running straight after it,
             // with no "run" step.
             form.menuActions().defaultSetting->trigger();
         }},
        {"open",
         [](MainWindow &form, ScriptedDialogs &dialogs) {
             dialogs.fileNames = {fixturePath("si_donor45_300K.txt")};
             form.menuActions().open->trigger();
         }},
        {"open a foreign file",
         [](MainWindow &form, ScriptedDialogs &dialogs) {
             // This file leaves earlier results in place, so Save-As stays on after a finished
             // run. The file that fails a check, in the next event, ends in the state without
             // results instead.
             dialogs.fileNames = {fixturePath("missing_end_marker.txt")};
             form.menuActions().open->trigger();
         }},
        {"open a file failing a check",
         [](MainWindow &form, ScriptedDialogs &dialogs) {
             dialogs.fileNames = {fixturePath("cut_mc_line.txt")};
             form.menuActions().open->trigger();
         }},
        {"cancel open",
         [](MainWindow &form, ScriptedDialogs &) {
             // Sets no file name, and no earlier step in its row sets one either, so the dialog
             // has no file to hand over.
             form.menuActions().open->trigger();
         }},
    };
    return table;
}

} // namespace

// Qt Test runs the slot once for each row of its _data function. A row is a script of events
// played on a window of its own, so rows do not depend on one another.
class TestRunState : public QObject
{
    Q_OBJECT

private slots:
    void enabledStateAfterEachEvent_data();
    void enabledStateAfterEachEvent();
};

// Each row is a sequence of "event -> enabled state after it", from a new window.
void TestRunState::enabledStateAfterEachEvent_data()
{
    QTest::addColumn<QString>("atStart");
    QTest::addColumn<QStringList>("steps");
    // Joins both halves into one text, such as "run -> 0110 00000 0", which the test splits again
    // at " -> ". An event name may hold commas but not that separator.
    auto step = [](const char *event, const QString &state) {
        return QString::fromLatin1(event) + QStringLiteral(" -> ") + state;
    };
    const QString &idle = IdleWithoutResults;
    const QString &done = IdleWithResults;

    // With no steps, only the state of the new window is checked.
    QTest::newRow("start") << idle << QStringList {};
    QTest::newRow("run") << idle << QStringList {step("run", Running)};
    QTest::newRow("run, pause") << idle
                                << QStringList {step("run", Running), step("pause", Paused)};
    QTest::newRow("run, pause, restart")
        << idle
        << QStringList {step("run", Running), step("pause", Paused), step("restart", Running)};
    QTest::newRow("run, stop") << idle << QStringList {step("run", Running), step("stop", done)};
    QTest::newRow("run, pause, stop")
        << idle << QStringList {step("run", Running), step("pause", Paused), step("stop", done)};
    QTest::newRow("run, pause, restart, stop")
        << idle
        << QStringList {step("run", Running), step("pause", Paused), step("restart", Running),
                        step("stop", done)};
    QTest::newRow("run, pause, stop, all clear")
        << idle
        << QStringList {step("run", Running), step("pause", Paused), step("stop", done),
                        step("all clear", idle)};
    QTest::newRow("run, stop, run")
        << idle << QStringList {step("run", Running), step("stop", done), step("run", Running)};
    QTest::newRow("run to the end")
        << idle << QStringList {step("run short", Running), step("end", done)};
    // The second start also shows that Save-As goes off during a run although the first run left
    // results.
    QTest::newRow("run to the end, run again")
        << idle
        << QStringList {step("run short", Running), step("end", done), step("run short", Running),
                        step("end", done)};
    QTest::newRow("run to the end, all clear")
        << idle
        << QStringList {step("run short", Running), step("end", done), step("all clear", idle)};
    // A refused run must not cost the user the earlier results, so the state stays the one with
    // Save-As on.
    QTest::newRow("run to the end, run refused by a check")
        << idle
        << QStringList {step("run short", Running), step("end", done),
                        step("run refused by a check", done)};
    QTest::newRow("run to the end, run refused by no number")
        << idle
        << QStringList {step("run short", Running), step("end", done),
                        step("run refused by no number", done)};
    QTest::newRow("run refused by a check")
        << idle << QStringList {step("run refused by a check", idle)};
    QTest::newRow("run refused by no number")
        << idle << QStringList {step("run refused by no number", idle)};
    QTest::newRow("run, thread refused")
        << idle << QStringList {step("run, thread refused", Running), step("end", done)};
    QTest::newRow("defult") << idle << QStringList {step("defult", Running), step("end", done)};
    QTest::newRow("defult, pause, stop")
        << idle << QStringList {step("defult", Running), step("pause", Paused), step("stop", done)};
    QTest::newRow("open") << idle << QStringList {step("open", Running), step("end", done)};
    QTest::newRow("run to the end, open a foreign file")
        << idle
        << QStringList {step("run short", Running), step("end", done),
                        step("open a foreign file", done)};
    QTest::newRow("run to the end, cancel open")
        << idle
        << QStringList {step("run short", Running), step("end", done), step("cancel open", done)};
    QTest::newRow("run to the end, open a file failing a check")
        << idle
        << QStringList {step("run short", Running), step("end", done),
                        step("open a file failing a check", idle)};
    QTest::newRow("run, then pause, restart and stop from the menu")
        << idle
        << QStringList {step("run", Running), step("pause from the menu", Paused),
                        step("restart from the menu", Running), step("stop from the menu", done)};
    // Where a command is off, picking it changes nothing.
    QTest::newRow("pause, restart and stop from the menu at start")
        << idle
        << QStringList {step("pause from the menu", idle), step("restart from the menu", idle),
                        step("stop from the menu", idle)};
    QTest::newRow("pause, restart and stop from the menu after a run")
        << idle
        << QStringList {step("run short", Running), step("end", done),
                        step("pause from the menu", done), step("restart from the menu", done),
                        step("stop from the menu", done)};
    QTest::newRow("restart from the menu while running, pause from it while paused")
        << idle
        << QStringList {step("run", Running), step("restart from the menu", Running),
                        step("pause", Paused), step("pause from the menu", Paused),
                        step("stop", done)};
    QTest::newRow("open a foreign file") << idle << QStringList {step("open a foreign file", idle)};
}

void TestRunState::enabledStateAfterEachEvent()
{
    QFETCH(QString, atStart);
    QFETCH(QStringList, steps);
    // A long run is still running at each step however fast the machine: a millisecond a row
    // makes it last minutes, and the short runs a fraction of a second.
    SlowRows slowRows(std::chrono::milliseconds(1));
    // Declared before the window, so the scripted answers are there while it is built and outlive
    // it.
    ScriptedDialogs dialogs;
    MainWindow form;
    QCOMPARE(enabledState(form), atStart);

    for (const QString &step : steps) {
        const QString event = step.section(QStringLiteral(" -> "), 0, 0);
        const QString expected = step.section(QStringLiteral(" -> "), 1, 1);
        const auto found = events().find(event);
        // A misspelt event name fails the row and is printed, rather than being skipped.
        QVERIFY2(found != events().end(), qPrintable(event));
        found->second(form, dialogs);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(enabledState(form) == expected,
                 qPrintable(QStringLiteral("after %1: %2, expected %3")
                                .arg(event, enabledState(form), expected)));
        // The text above shows what the window offers; this checks that the controller agrees with
        // it.
        QCOMPARE(form.runController()->state(), stateOf(expected));
        // A worker must exist while running and while paused, and must be gone once idle.
        QCOMPARE(form.runController()->worker() != nullptr,
                 form.runController()->state() != RunState::Idle);
        // Compared only when idle, because Save-As is off during a sweep whether or not there are
        // results.
        if (form.runController()->state() == RunState::Idle)
            QCOMPARE(form.runController()->hasResults(),
                     form.menuActions().saveAsMenu->isEnabled());
    }
    // Some rows, such as "run, stop, run", finish with a long sweep going. Stop is enabled both
    // while running and while paused, so this ends either before the window is destroyed.
    if (form.menuActions().stop->isEnabled())
        form.menuActions().stop->trigger();
}

QTEST_MAIN(TestRunState)
#include "tst_run_state.moc"
