// SPDX-License-Identifier: GPL-3.0-or-later
// The run session with a kind of run of its own, as a new kind would be added: its rows land in
// its sink in order and whole batches at a time, and every ending (completed, stopped, stopped
// while paused) ends the run once, through the kind, with the run commands following.

#include "gui/fake_dialogs.h"
#include "gui/run/run_kind.h"
#include "gui/run/run_session.h"

#include <QAction>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

using namespace quorvane;

namespace {

// Rows from a value of its own; each row waits at a gate the test opens, so a run is still
// going when the test needs it to be, however fast the machine.
class CountingKind final : public RunKind
{
public:
    explicit CountingKind(std::size_t count)
        : m_count(count)
    { }

    std::variant<Work, InputCheckFailure> prepare() override
    {
        ++prepared;
        if (refuse)
            return InputCheckFailure {"Please input a count", true};
        rows.clear();
        return Work {[this](double value, const CarrierSolver::StopRequest &) {
                         m_gate->waitUntilOpen();
                         return ResultRow {value, value, value, value, value};
                     },
                     pointPlaces(m_count)};
    }
    SweepProgress startProgress() const override { return {int(m_count), 0, 0}; }
    SweepProgress append(const SweepWorker::SweptSteps &batch) override
    {
        rows.insert(rows.end(), batch.steps.begin(), batch.steps.end());
        const int done = int(rows.size());
        return {int(m_count), done, done * 100 / int(m_count)};
    }
    QString endStatus() override { return QStringLiteral("%1 rows").arg(rows.size()); }
    void ended() override { ++endings; }
    void clear() override { rows.clear(); }

    struct Gate
    {
        void open()
        {
            std::lock_guard lock(mutex);
            isOpen = true;
            opened.notify_all();
        }
        void waitUntilOpen()
        {
            std::unique_lock lock(mutex);
            opened.wait(lock, [this] { return isOpen; });
        }
        std::mutex mutex;
        std::condition_variable opened;
        bool isOpen = false;
    };
    // Opened before the worker is waited for, so a stop never waits on a closed gate.
    std::shared_ptr<Gate> m_gate = std::make_shared<Gate>();

    std::vector<ResultRow> rows;
    int prepared = 0;
    int endings = 0;
    bool refuse = false;

private:
    const std::size_t m_count;
};

struct Commands
{
    QAction run, pause, stop, restart, open, saveAs, allClear, defaultSetting, exit;
    RunControls controls()
    {
        return {&run, &pause, &stop, &restart, &open, &saveAs, &allClear, &defaultSetting, &exit};
    }
};

QString enabledCommands(Commands &commands)
{
    QString states;
    for (QAction *action : {&commands.run, &commands.pause, &commands.stop, &commands.restart})
        states += action->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return states;
}

} // namespace

class TestRunSession : public QObject
{
    Q_OBJECT

private slots:
    void endsOnceThroughItsKind_data();
    void endsOnceThroughItsKind();
    void aFailedCheckStartsNothing();
};

enum class Ending { Completed, Stopped, StoppedWhilePaused, PausedThenRestarted };

void TestRunSession::endsOnceThroughItsKind_data()
{
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<QString>("lastPercentage");

    QTest::newRow("completed") << Ending::Completed << QStringLiteral("Complete");
    QTest::newRow("stopped") << Ending::Stopped << QStringLiteral("Complete");
    QTest::newRow("stopped while paused") << Ending::StoppedWhilePaused << QString();
    QTest::newRow("paused, then restarted")
        << Ending::PausedThenRestarted << QStringLiteral("Complete");
}

void TestRunSession::endsOnceThroughItsKind()
{
    QFETCH(Ending, ending);
    QFETCH(QString, lastPercentage);

    constexpr std::size_t Rows = 3000;
    Commands commands;
    CountingKind kind(Rows);
    auto gate = kind.m_gate;
    // Declared after the kind: destroyed first, it stops and waits for the worker.
    RunController controller(commands.controls());
    RunSession session(controller);
    QSignalSpy finished(&session, &RunSession::finished);
    QSignalSpy status(&session, &RunSession::statusMessage);
    QSignalSpy percentage(&session, &RunSession::percentage);

    session.start(kind);
    QCOMPARE(controller.state(), RunState::Running);
    QCOMPARE(enabledCommands(commands), QStringLiteral("0110"));
    if (ending == Ending::StoppedWhilePaused || ending == Ending::PausedThenRestarted) {
        session.pause();
        QCOMPARE(enabledCommands(commands), QStringLiteral("0011"));
    }
    gate->open();
    if (ending == Ending::Stopped || ending == Ending::StoppedWhilePaused) {
        session.stop();
    } else {
        if (ending == Ending::PausedThenRestarted) {
            // Rows solved while paused are held back; Restart lets them land.
            QTest::qWait(20);
            QCOMPARE(finished.count(), 0);
            session.restart();
        }
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
        QCOMPARE(kind.rows.size(), Rows);
    }

    QCOMPARE(finished.count(), 1);
    QCOMPARE(kind.endings, 1);
    QCOMPARE(controller.state(), RunState::Idle);
    QVERIFY(controller.hasResults());
    QCOMPARE(enabledCommands(commands), QStringLiteral("1000"));
    QCOMPARE(status.last().at(0).toString(), QStringLiteral("%1 rows").arg(kind.rows.size()));
    QCOMPARE(percentage.last().at(0).toString(), lastPercentage);
    // Whatever landed is the run's first rows, in order, and nothing lands after the end.
    for (std::size_t i = 0; i < kind.rows.size(); ++i)
        QCOMPARE(kind.rows[i].T, double(i));
    const std::size_t landed = kind.rows.size();
    QTest::qWait(20);
    QCOMPARE(kind.rows.size(), landed);
    QCOMPARE(finished.count(), 1);
}

void TestRunSession::aFailedCheckStartsNothing()
{
    FakeDialogs dialogs;
    Commands commands;
    CountingKind kind(10);
    kind.refuse = true;
    kind.m_gate->open();
    RunController controller(commands.controls());
    RunSession session(controller);
    QSignalSpy advanced(&session, &RunSession::advancedModeNeeded);
    QSignalSpy status(&session, &RunSession::statusMessage);

    session.start(kind);
    QCOMPARE(kind.prepared, 1);
    QCOMPARE(dialogs.messages.size(), 1);
    QVERIFY(dialogs.messages.first().endsWith(QStringLiteral("Please input a count")));
    QCOMPARE(controller.state(), RunState::Idle);
    QCOMPARE(advanced.count(), 1);
    QCOMPARE(status.count(), 0);
    QCOMPARE(enabledCommands(commands), QStringLiteral("1000"));
}

QTEST_MAIN(TestRunSession)

#include "tst_run_session.moc"
