// SPDX-License-Identifier: GPL-3.0-or-later
// Run control under random use: seeded sequences of Run, Pause, Restart, Stop, All Clear,
// "defult", Open, input changes, view switches and pointer steps on a real window while sweeps
// of a few hundred rows run. After every event the menu, the worker and the data table must
// agree with each other and with the core's rows for the inputs of the sweep that filled the
// table (quorvane::test::runDataFileSettings, what the batch tool computes). The seed is printed;
// set QUORVANE_STRESS_SEED to replay a failing sequence.

#include "core/data_file_run.h"
#include "core/number_parse.h"
#include "gui/charts/form_probe.h"
#include "gui/files/io_test_support.h"
#include "gui/main_window.h"
#include "gui/results/result_table.h"
#include "gui/settings/input_model_support.h"
#include "gui/toolkit/text_conversion.h"
#include "gui/window_shell.h"
#include "testing/whole_run.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>
#include <stdexcept>

using namespace quorvane;
using namespace quorvane::test;
using quorvane::test::pickAt;
using quorvane::test::ScriptedDialogs;
using quorvane::test::settingsOf;
using quorvane::test::tableRow;
using quorvane::test::textsOf;
using quorvane::test::typeOver;

namespace {

constexpr quint32 DefaultSeed = 20240817;
constexpr int EventCount = 300;
// Events stop being issued after this long, so a slow machine shortens the sequence instead of
// running into the test timeout.
constexpr qint64 EventBudgetMs = 40000;
// Limit for one wait until a sweep ends. The event budget is looked at only between steps, so a
// wait begun shortly before 40000 ms can still add up to this long.
constexpr int SweepTimeoutMs = 30000;

// The digits stand for Run, Pause, Stop and Restart, in the order runMenuState writes them, with 1
// for enabled. "0110" thus means that Pause and Stop can be chosen while Run and Restart cannot.
// Changing the order in one place means changing it in both.
const QString Idle = QStringLiteral("1000");
const QString Running = QStringLiteral("0110");
const QString Paused = QStringLiteral("0011");

// Reads the seed as a decimal unsigned number. An unset variable, other text or a value past 32
// bits leaves ok false and gives DefaultSeed, while "0" counts as a seed of its own.
quint32 stressSeed()
{
    bool ok = false;
    const quint32 seed = qEnvironmentVariable("QUORVANE_STRESS_SEED").toUInt(&ok);
    return ok ? seed : DefaultSeed;
}

QString runMenuState(const MainWindow &form)
{
    return QStringLiteral("%1%2%3%4")
        .arg(form.menuActions().run->isEnabled())
        .arg(form.menuActions().pause->isEnabled())
        .arg(form.menuActions().stop->isEnabled())
        .arg(form.menuActions().restart->isEnabled());
}

// The inputs a sweep reads, as the window holds them.
DataFileSettings windowSettings(const MainWindow &form)
{
    DataFileSettings settings = form.materialPanel().inputs();
    // The material's name is dropped, and settingsKey leaves it out too, so sweeps with the same
    // numbers and impurities share one reference whichever material was picked.
    settings.material.clear();
    settings.donors = form.donorPanel().levels();
    settings.acceptors = form.acceptorPanel().levels();
    return settings;
}

// Builds the cache key from the texts as typed, so "2" and "2.0" give different keys even though
// the numbers are equal. An input that changes the rows has to be part of this key, or
// referenceFor would hand back the rows of another sweep.
std::string settingsKey(const DataFileSettings &settings)
{
    std::string key;
    for (const std::string *text :
         {&settings.startT, &settings.endT, &settings.stepT, &settings.eg0, &settings.alphaE4,
          &settings.beta, &settings.mc, &settings.mdeRatio, &settings.mdhRatio}) {
        // The separator keeps neighbouring texts apart: "20" and "800" give "20|800|", whereas
        // bare joining could not tell them from "208" and "00".
        key += *text + '|';
    }
    for (const auto *levels : {&settings.donors, &settings.acceptors}) {
        // The mark before each list keeps a donor from reading like the same level entered as an
        // acceptor; with neither present the key ends in "##".
        key += '#';
        for (const ImpurityLevel &level : *levels)
            key += level.element + ',' + level.energy + ',' + level.density + ';';
    }
    return key;
}

// The core's table for one sweep: its rows, then the empty rows of the table's least height.
struct Reference
{
    std::vector<ResultTexts> tableRows;
    // The number of leading entries of tableRows that hold sweep results; the entries after them
    // are the empty filler rows. It is therefore at most tableRows.size(), which the row checks
    // rely on when they index.
    int sweepRows = 0;
};

enum class Event {
    Run,
    Pause,
    Restart,
    Stop,
    AllClear,
    Defult,
    Open,
    EnterInputs,
    AxisMode,
    LineOrPoint,
    ChartPage,
    PointerStep,
    WaitForEnd,
};

// Besides naming events in reports, the returned pointer is the key of m_counts, so each event has
// to keep returning its own single literal. The switch has no default, which lets the compiler
// warn about an enumerator without a case.
const char *eventName(Event event)
{
    switch (event) {
    case Event::Run:
        return "Run";
    case Event::Pause:
        return "Pause";
    case Event::Restart:
        return "Restart";
    case Event::Stop:
        return "Stop";
    case Event::AllClear:
        return "All Clear";
    case Event::Defult:
        return "defult";
    case Event::Open:
        return "Open";
    case Event::EnterInputs:
        return "enter inputs";
    case Event::AxisMode:
        return "axis mode";
    case Event::LineOrPoint:
        return "line or point";
    case Event::ChartPage:
        return "chart page";
    case Event::PointerStep:
        return "pointer step";
    case Event::WaitForEnd:
        return "wait for the end";
    }
    return "?";
}

// One window driven by a seeded generator; every check reports the seed and the events so far.
class StressSession
{
public:
    // The window and the dialogs are held by reference, so both must outlive the session.
    StressSession(quint32 seed, MainWindow &form, ScriptedDialogs &dialogs, QString savedFile)
        : m_random(seed)
        , m_seed(seed)
        , m_form(form)
        , m_dialogs(dialogs)
        , m_savedFile(std::move(savedFile))
    { }

    // The events a user could choose now: menu items only while enabled, inputs only while
    // their boxes are.
    std::vector<std::pair<Event, int>> choices() const
    {
        std::vector<std::pair<Event, int>> weighted;
        auto offer = [&weighted](bool allowed, Event event, int weight) {
            if (allowed)
                weighted.emplace_back(event, weight);
        };
        // The number is a relative weight, not a percentage: an event's chance is its weight
        // divided by the sum of those offered at that moment.
        offer(m_form.menuActions().run->isEnabled(), Event::Run, 8);
        offer(m_form.menuActions().pause->isEnabled(), Event::Pause, 6);
        offer(m_form.menuActions().restart->isEnabled(), Event::Restart, 6);
        offer(m_form.menuActions().stop->isEnabled(), Event::Stop, 3);
        offer(m_form.menuActions().allClear->isEnabled(), Event::AllClear, 1);
        offer(m_form.menuActions().defaultSetting->isEnabled(), Event::Defult, 2);
        offer(m_form.menuActions().open->isEnabled(), Event::Open, 2);
        // The start temperature box stands for all the input boxes here; enterInputs goes on to
        // type into the others without asking whether they are enabled.
        offer(settingsOf(m_form).startTemperatureEdit->isEnabled(), Event::EnterInputs, 5);
        // These four are offered in every state and add up to 14, so the list is never empty and
        // choose always has a positive total to draw from.
        offer(true, Event::AxisMode, 3);
        offer(true, Event::LineOrPoint, 3);
        offer(true, Event::ChartPage, 2);
        offer(true, Event::PointerStep, 6);
        // The wait in perform ends once the state is Idle, so it is offered only while a sweep is
        // moving towards that.
        offer(m_form.runController()->state() == RunState::Running, Event::WaitForEnd, 2);
        return weighted;
    }

    // Draws a number below the total weight and walks the list, taking off each weight passed.
    // With Run at 8 followed by the four view events, the total is 22; a pick of 9 passes Run,
    // becomes 1, and lands in axis mode, whose weight is 3.
    Event choose()
    {
        const auto weighted = choices();
        int total = 0;
        for (const auto &choice : weighted)
            total += choice.second;
        int pick = m_random.bounded(total);
        for (const auto &choice : weighted) {
            if (pick < choice.second)
                return choice.first;
            pick -= choice.second;
        }
        // The pick is below the total, so the loop has returned by now; this line gives the
        // function a value on its last path.
        return weighted.back().first;
    }

    // Issues one event and lets the window take a few milliseconds of rows. Returns an empty
    // text, or what went wrong.
    QString step(int number)
    {
        const Event event = choose();
        m_history.append(QString::number(number) + QLatin1Char(' ') + eventName(event));
        // Only the last 25 events are kept for the failure text, each with its own number, so the
        // reader can see where in the sequence they belong.
        if (m_history.size() > 25)
            m_history.removeFirst();
        ++m_counts[eventName(event)];

        // State and message count are taken before the event, since everything below is judged by
        // what the event changed.
        const RunState before = m_form.runController()->state();
        const bool hadWorker = before != RunState::Idle;
        const bool wasPaused = before == RunState::Paused;
        const qsizetype messagesBefore = m_dialogs.messages.size();
        perform(event);
        // A sweep is new only if the window was idle before the event. Restart takes a paused
        // sweep onward, so it keeps the reference that sweep began with.
        const bool newSweep = !hadWorker && m_form.runController()->state() != RunState::Idle;
        const qsizetype messagesAfterEvent = m_dialogs.messages.size();

        // The inputs are read straight after the start, before the window handles further events.
        // The reference then stays in place while later events edit the boxes, because the table
        // still shows the rows of this sweep.
        if (newSweep)
            m_reference = referenceFor(windowSettings(m_form));
        // Must follow referenceFor, whose refusal flag is reported here as well.
        if (QString problem = messagesProblem(event, messagesBefore, newSweep); !problem.isEmpty())
            return problem;
        // A refused Run has to give its reason within the trigger itself; silence counts as a
        // failure.
        if (event == Event::Run && !newSweep && messagesAfterEvent == messagesBefore)
            return QStringLiteral("Run neither started a sweep nor said why");
        // Both commands must start a sweep at once. As newSweep asks for an idle window
        // beforehand, this also fails if either could be chosen while a worker exists.
        if ((event == Event::Defult || event == Event::Open) && !newSweep)
            return QStringLiteral("%1 started no sweep").arg(eventName(event));

        // Between 1 and 7 ms, as the upper bound is excluded. The event loop runs meanwhile, so
        // results can reach the table and the next event meets the sweep at a varying point.
        QTest::qWait(int(m_random.bounded(1, 8)));

        if (QString problem = checkConsistency(); !problem.isEmpty())
            return problem;
        // A worker gone without Stop (or a paused one discarded by it) finished its sweep.
        const bool completed = hadWorker && m_form.runController()->state() == RunState::Idle
            && event != Event::Stop;
        if (event == Event::Stop && wasPaused)
            m_stoppedWhilePaused++;
        // A sweep that starts and ends within the same step had no worker before the event, so it
        // is not counted here; checkConsistency has still compared its rows.
        if (completed) {
            ++m_completedRuns;
            return checkCompleteTable();
        }
        return {};
    }

    // The problem and the history go in through one arg call, which fills both places at once, so
    // a "%3" inside the problem text would not be taken for a placeholder.
    QString failure(const QString &problem) const
    {
        return QStringLiteral("seed %1: %2\nlast events:\n%3")
            .arg(m_seed)
            .arg(problem, m_history.join(QLatin1Char('\n')));
    }

    void printSummary(int events, qint64 elapsedMs) const
    {
        QStringList counts;
        for (const auto &[name, count] : m_counts)
            counts << QStringLiteral("%1 %2").arg(QString::fromLatin1(name)).arg(count);
        qInfo("%d events in %lld ms, %d completed runs, %d paused sweeps stopped; %s", events,
              elapsedMs, m_completedRuns, m_stoppedWhilePaused,
              qPrintable(counts.join(QStringLiteral(", "))));
    }

private:
    // Carries out the event and judges nothing; step does that afterwards. It returns void because
    // the waiting macro below leaves the function with a plain return when it fails.
    void perform(Event event)
    {
        switch (event) {
        case Event::Run:
            m_form.menuActions().run->trigger();
            break;
        case Event::Pause:
            m_form.menuActions().pause->trigger();
            break;
        case Event::Restart:
            m_form.menuActions().restart->trigger();
            break;
        case Event::Stop:
            m_form.menuActions().stop->trigger();
            break;
        case Event::AllClear:
            m_form.menuActions().allClear->trigger();
            break;
        case Event::Defult:
            m_form.menuActions().defaultSetting->trigger();
            break;
        case Event::Open:
            // The scripted answer has to be in place before the trigger, as step expects the
            // loaded sweep to be under way when the trigger returns.
            m_dialogs.fileNames = {m_savedFile};
            m_form.menuActions().open->trigger();
            break;
        case Event::EnterInputs:
            enterInputs();
            break;
        case Event::AxisMode: {
            QRadioButton *buttons[]
                = {radioButton(m_form, "Scale Linear"), radioButton(m_form, "Scale Semilog"),
                   radioButton(m_form, "Temperature Linear"),
                   radioButton(m_form, "Temperature Inverse")};
            buttons[m_random.bounded(4)]->click();
            break;
        }
        // Whatever these boxes switch, the electron chart must keep one point per filled row,
        // since checkConsistency counts its points after every step.
        case Event::LineOrPoint: {
            QCheckBox *boxes[] = {checkBox(m_form, "electron"), checkBox(m_form, "hole"),
                                  checkBox(m_form, "Point"), checkBox(m_form, "Line")};
            boxes[m_random.bounded(4)]->click();
            break;
        }
        case Event::ChartPage:
            showChartPage(m_form, int(m_random.bounded(3)));
            break;
        case Event::PointerStep:
            stepPointer();
            break;
        case Event::WaitForEnd:
            // Running out of time records a test failure and leaves perform, but step carries on.
            // The test loop therefore asks currentTestFailed before it looks at the returned
            // problem.
            QTRY_COMPARE_WITH_TIMEOUT(m_form.runController()->state(), RunState::Idle,
                                      SweepTimeoutMs);
            break;
        }
    }

    // A few hundred temperatures, sometimes another material and a donor, typed as a user would
    // while the boxes are enabled.
    void enterInputs()
    {
        // An empty bandgap box means there is no material to sweep, so one is picked for certain;
        // otherwise it changes one time in three. The draw is skipped when the box is empty.
        if (settingsOf(m_form).bandgapAtZeroEdit->text().isEmpty() || m_random.bounded(3) == 0) {
            pickAt(settingsOf(m_form).materialSelector, int(m_random.bounded(3))); // Si, Ge, GaAs
            if (m_random.bounded(2) == 0 && settingsOf(m_form).donorSelector->count() > 0) {
                pickAt(settingsOf(m_form).donorSelector,
                       int(m_random.bounded(settingsOf(m_form).donorSelector->count())));
                // Densities run from 1E15 to 9E15. Picking an element that is already in the list
                // is allowed to bring the "Already impurited" message, which messagesProblem
                // accepts for this event.
                typeOver(settingsOf(m_form).donorDensityEdit,
                         QStringLiteral("%1E15").arg(m_random.bounded(1, 10)));
                settingsOf(m_form).addDonorButton->click();
            }
        }
        // The start is 10 to 100 and the end 300 to 1000, so the start stays below the end. With
        // the steps below, a sweep spans from 40 intervals (100 to 300 by 5) to 495 (10 to 1000 by
        // 2).
        typeOver(settingsOf(m_form).startTemperatureEdit,
                 QString::number(m_random.bounded(10, 101)));
        typeOver(settingsOf(m_form).endTemperatureEdit,
                 QString::number(m_random.bounded(300, 1001)));
        const QString steps[] = {QStringLiteral("2"), QStringLiteral("2.5"), QStringLiteral("3"),
                                 QStringLiteral("4"), QStringLiteral("5")};
        typeOver(settingsOf(m_form).stepTemperatureEdit, steps[m_random.bounded(5)]);
    }

    // With no row under the pointer the step ends in the pointer's documented errors: an empty
    // cell that is not a number, or a row outside the table (see messagesProblem).
    void stepPointer()
    {
        const char *const captions[] = {">>", ">", "<", "<<"};
        stepButton(m_form, QString::fromLatin1(captions[m_random.bounded(4)]))->click();
    }

    // Computes the core's table for these inputs once and remembers it by key, so repeated sweeps,
    // such as those of "defult" or the saved file, cost only a lookup.
    Reference referenceFor(const DataFileSettings &settings)
    {
        const std::string key = settingsKey(settings);
        const auto known = m_references.find(key);
        if (known != m_references.end())
            return known->second;
        Reference reference;
        const auto result = runDataFileSettings(settings, systemDecimalSeparator());
        if (const auto *content = std::get_if<DataFileContent>(&result)) {
            reference.tableRows = content->resultRows;
            // Counts rows until the first one with an empty first cell. Three result rows followed
            // by filler give 3. The size test comes first, so a table without filler ends the loop
            // before an index past its end.
            while (reference.sweepRows < int(reference.tableRows.size())
                   && !reference.tableRows[size_t(reference.sweepRows)][0].empty())
                ++reference.sweepRows;
        } else {
            // The window accepted inputs that gave no table here. The flag is not cleared again,
            // so messagesProblem reports it in the same step and the session ends.
            m_referenceFailed = true;
        }
        m_references.emplace(key, reference);
        return reference;
    }

    // Messages belong to Run's checks, to adding an impurity and to the pointer's errors; nothing
    // else speaks.
    QString messagesProblem(Event event, qsizetype before, bool newSweep)
    {
        if (m_referenceFailed)
            return QStringLiteral("the window started a sweep the core's checks refuse");
        // The dialogs append to their lists, so the entries from the earlier count onward are
        // those the event added.
        const QStringList added = m_dialogs.messages.mid(before);
        if (added.isEmpty())
            return {};
        // Captions are cut at the same index as messages, which relies on the two lists growing
        // together.
        const QStringList captions = m_dialogs.captions.mid(before);
        // A refusal by Run must be exactly one message, and only when no sweep began. For entered
        // inputs the list must be that single text, so the same message twice is a problem too.
        const bool expected = (event == Event::Run && !newSweep && added.size() == 1)
            || (event == Event::EnterInputs && added == QStringList {"Already impurited"});
        if (event == Event::PointerStep && added.size() == 1 && isPointerError(added.first())
            && captions == QStringList {errorCaption()})
            return {};
        // Every message that gets this far needs the caption "Error", one per message; the
        // pointer's errors were let through above under errorCaption() instead.
        if (!expected || captions != QStringList(added.size(), QStringLiteral("Error")))
            return QStringLiteral("unexpected message after %1: %2")
                .arg(eventName(event), added.join(QStringLiteral(" / ")));
        return {};
    }

    static bool isPointerError(const QString &message)
    {
        return message.endsWith(QLatin1String(" is not a valid floating point value"))
            || (message.startsWith(QLatin1String("Row "))
                && message.endsWith(QLatin1String(" is not in the data table")));
    }

    // Goes from the menu to the run state, the worker, the table and the charts, and returns the
    // first disagreement. The order matters further down, where the counts are checked before rows
    // are indexed.
    QString checkConsistency() const
    {
        const QString state = runMenuState(m_form);
        if (state != Idle && state != Running && state != Paused)
            return QStringLiteral("run menu %1 is no run state").arg(state);
        const RunController &run = *m_form.runController();
        // Any state other than Idle and Running is expected to show the Paused menu.
        const QString menuOfState = run.state() == RunState::Idle ? Idle
            : run.state() == RunState::Running                    ? Running
                                                                  : Paused;
        if (state != menuOfState)
            return QStringLiteral("run menu %1 in run state %2").arg(state, menuOfState);
        const SweepWorker *worker = run.worker();
        // A paused sweep still owns its worker, so only the idle menu may go with a null pointer.
        if ((state == Idle) != (worker == nullptr))
            return QStringLiteral("run menu %1 with %2 worker").arg(state, worker ? "a" : "no");

        // Table row 0 is not a result row, so results start at 1 and nextResultRow 4 means three
        // filled rows. The lower limit of 0 covers a table whose next row is still 0.
        const int filled = std::max(m_form.resultsPanel().resultModel().nextResultRow() - 1, 0);
        const int rowCount = m_form.resultsPanel().resultModel().tableRowCount();
        if (filled >= rowCount)
            return QStringLiteral("nextResultRow %1 beyond %2 rows")
                .arg(m_form.resultsPanel().resultModel().nextResultRow())
                .arg(rowCount);
        // Keeps the loop below inside the reference, as sweepRows is never more than the rows it
        // holds.
        if (filled > m_reference.sweepRows)
            return QStringLiteral("%1 rows filled, the sweep has %2")
                .arg(filled)
                .arg(m_reference.sweepRows);
        for (int row = 1; row <= filled; ++row) {
            // Table row 1 corresponds to the reference's entry 0, hence the shift by one.
            const QStringList expected = textsOf(m_reference.tableRows[size_t(row - 1)]);
            if (tableRow(m_form, row) != expected)
                return QStringLiteral("row %1 reads %2, the core has %3")
                    .arg(row)
                    .arg(tableRow(m_form, row).join(' '), expected.join(' '));
        }
        // Rows left over from an earlier, longer sweep would show up here: everything after the
        // filled part must be five empty cells.
        for (int row = filled + 1; row < rowCount; ++row) {
            if (tableRow(m_form, row) != QStringList(5, QString()))
                return QStringLiteral("row %1 past nextResultRow %2 holds %3")
                    .arg(row)
                    .arg(m_form.resultsPanel().resultModel().nextResultRow())
                    .arg(tableRow(m_form, row).join(' '));
        }
        // The charts of the temperature axis in view take each row's points together with the
        // row; the other axis holds none.
        if (electronLineOnAxisInView(m_form).count() != filled
            || electronLineOnAxisInView(m_form, false).count() != 0)
            return QStringLiteral("%1 rows but %2 chart points, %3 on the other axis")
                .arg(filled)
                .arg(electronLineOnAxisInView(m_form).count())
                .arg(electronLineOnAxisInView(m_form, false).count());
        return {};
    }

    // Stricter than checkConsistency, which accepts a partly filled table: after an undisturbed
    // end the progress text, the row count and every row must match the whole reference.
    QString checkCompleteTable() const
    {
        if (quorvane::test::progressPercentage(&m_form)->text() != QStringLiteral("Complete"))
            return QStringLiteral("a finished run shows \"%1\"")
                .arg(quorvane::test::progressPercentage(&m_form)->text());
        if (m_form.resultsPanel().resultModel().nextResultRow() - 1 != m_reference.sweepRows)
            return QStringLiteral("a finished run filled %1 rows of %2")
                .arg(m_form.resultsPanel().resultModel().nextResultRow() - 1)
                .arg(m_reference.sweepRows);
        // Row 0 is left out of the count, so a reference of 300 rows needs a table of 301. The
        // loop below depends on this match for its indexes.
        if (m_form.resultsPanel().resultModel().tableRowCount() - 1
            != int(m_reference.tableRows.size()))
            return QStringLiteral("a finished run's table has %1 rows, the core's %2")
                .arg(m_form.resultsPanel().resultModel().tableRowCount() - 1)
                .arg(m_reference.tableRows.size());
        for (int row = 1; row < m_form.resultsPanel().resultModel().tableRowCount(); ++row) {
            if (tableRow(m_form, row) != textsOf(m_reference.tableRows[size_t(row - 1)]))
                return QStringLiteral("a finished run's row %1 differs").arg(row);
        }
        return {};
    }

    // One generator feeds the choice of events, their details and the waits, so adding or moving a
    // single draw changes what every later event of a given seed will be.
    QRandomGenerator m_random;
    const quint32 m_seed;
    MainWindow &m_form;
    ScriptedDialogs &m_dialogs;
    const QString m_savedFile;
    std::map<std::string, Reference> m_references;
    bool m_referenceFailed = false;
    // The rows the table is held against now. Until the session sees its first sweep it is empty
    // with sweepRows 0, so the table must hold no results when the session begins.
    Reference m_reference;
    QStringList m_history;
    // Ordered and matched by pointer, not by text, which works because the keys all come from
    // eventName.
    std::map<const char *, int> m_counts;
    int m_completedRuns = 0;
    int m_stoppedWhilePaused = 0;
};

// Inputs of a sweep of a few hundred rows with one donor, on silicon.
void enterSiliconSweep(MainWindow &form, const QString &start, const QString &end,
                       const QString &step)
{
    // The density has to be typed before the button is clicked, as the click is what adds the
    // donor.
    pickAt(settingsOf(form).materialSelector, 0);
    pickAt(settingsOf(form).donorSelector, 0);
    typeOver(settingsOf(form).donorDensityEdit, QStringLiteral("3E15"));
    settingsOf(form).addDonorButton->click();
    typeOver(settingsOf(form).startTemperatureEdit, start);
    typeOver(settingsOf(form).endTemperatureEdit, end);
    typeOver(settingsOf(form).stepTemperatureEdit, step);
}

} // namespace

// The first test keeps one window through a long mixed sequence; the second builds a fresh window
// for each attempt and destroys it while its sweep may still be going.
class TestRunStress : public QObject
{
    Q_OBJECT

private slots:
    void randomRunControlKeepsTableAndMenuInStep();
    void closingAtARandomMomentOfASweep_data();
    void closingAtARandomMomentOfASweep();
};

void TestRunStress::randomRunControlKeepsTableAndMenuInStep()
{
    const quint32 seed = stressSeed();
    qInfo("seed %u, at most %d events", seed, EventCount);
    // Declared before the window and so destroyed after it; the scripted dialogs and the folder
    // are still there while the window shuts down.
    ScriptedDialogs dialogs;
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    MainWindow form;
    form.show();

    // The file Open loads: saved through Save As > Data after a run of its own.
    enterSiliconSweep(form, QStringLiteral("20"), QStringLiteral("800"), QStringLiteral("3"));
    form.menuActions().run->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(form.runController()->state(), RunState::Idle, SweepTimeoutMs);
    const QString savedFile = folder.filePath(QStringLiteral("saved.txt"));
    dialogs.fileNames = {savedFile};
    form.menuActions().saveData->trigger();
    // The save may go on after the trigger returns, so the checks for messages and for the file
    // have to wait for it.
    waitForSaveToEnd(form);
    QCOMPARE(dialogs.messages, QStringList {});
    QVERIFY(QFileInfo::exists(savedFile));
    // Empties the table of the preparing run. The session knows no reference yet and would report
    // those rows as more than the sweep has.
    form.menuActions().allClear->trigger();

    StressSession session(seed, form, dialogs, savedFile);
    QElapsedTimer elapsed;
    elapsed.start();
    int events = 0;
    while (events < EventCount && elapsed.elapsed() < EventBudgetMs) {
        const QString problem = session.step(++events);
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(session.failure(QStringLiteral("a wait ran out"))));
        QVERIFY2(problem.isEmpty(), qPrintable(session.failure(problem)));
    }
    session.printSummary(events, elapsed.elapsed());

    // No wait follows: Stop has to bring the controller to Idle before its trigger returns,
    // whether the sweep was running or paused.
    if (form.menuActions().stop->isEnabled())
        form.menuActions().stop->trigger();
    QCOMPARE(form.runController()->state(), RunState::Idle);
}

void TestRunStress::closingAtARandomMomentOfASweep_data()
{
    QTest::addColumn<bool>("pauseFirst");
    QTest::addColumn<bool>("useDefult");
    QTest::newRow("running own sweep") << false << false;
    QTest::newRow("paused own sweep") << true << false;
    QTest::newRow("running defult sweep") << false << true;
    QTest::newRow("paused defult sweep") << true << true;
}

// The window may go at any moment, rows in flight or not: it stops and waits for its worker.
void TestRunStress::closingAtARandomMomentOfASweep()
{
    QFETCH(bool, pauseFirst);
    QFETCH(bool, useDefult);
    const quint32 seed = stressSeed();
    // Made anew for each data row, so all four start from the same seed and can be replayed
    // singly.
    QRandomGenerator random(seed);
    qInfo("seed %u", seed);
    ScriptedDialogs dialogs;

    for (int attempt = 0; attempt < 12; ++attempt) {
        auto form = std::make_unique<MainWindow>();
        form->show();
        if (useDefult) {
            form->menuActions().defaultSetting->trigger();
        } else {
            enterSiliconSweep(*form, QStringLiteral("10"), QStringLiteral("1000"),
                              QStringLiteral("2"));
            form->menuActions().run->trigger();
        }
        // Checked without any wait, so the sweep must count as running as soon as the trigger
        // returns.
        QCOMPARE(form->runController()->state(), RunState::Running);
        const int delayMs = int(random.bounded(0, 40));
        // The delay is 0 to 39 ms. For 0 the wait is left out altogether, so in the unpaused rows
        // the window closes before the event loop has run again.
        if (delayMs > 0)
            QTest::qWait(delayMs);
        // The sweep may have ended during the delay, in which case Pause is disabled and the
        // window is closed while idle.
        if (pauseFirst && form->menuActions().pause->isEnabled()) {
            form->menuActions().pause->trigger();
            QTest::qWait(int(random.bounded(0, 5)));
        }
        form->close();
        // Closing alone leaves the object in existence; destroying it at once is what tests that
        // the worker does not outlive its window.
        form.reset();
        // Anything still queued for the window must have gone with it.
        QTest::qWait(5);
    }
    // The dialogs span all twelve attempts, so a message from any start, pause or close fails the
    // test here.
    QCOMPARE(dialogs.messages, QStringList {});
}

QTEST_MAIN(TestRunStress)
#include "tst_run_stress.moc"
