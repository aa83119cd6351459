#pragma once

#include "core/carrier_solver.h"
#include "core/temperature_sweep.h"

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

// The sweep worker. It only computes: it copies its inputs, steps the temperature, solves
// and formats each row, and hands whole steps to the window through a queue that the GUI
// thread drains (takeSteps). Every read of an input and every change of the window happens on
// the GUI thread. Pause holds it between two batches of steps, Terminate ends it at the start
// of the next batch; its owner destroys it, which stops it and waits for it.
class SweepWorker : public QObject
{
    Q_OBJECT

public:
    struct Step
    {
        quorvane::ResultRow row;
        quorvane::RowTexts texts;
    };

    SweepWorker(const quorvane::CarrierSolver &solver, const quorvane::SweepRange &range,
                char decimalSeparator, QObject *parent = nullptr);
    ~SweepWorker() override;

    // Starts the sweep, or lets a suspended one go on.
    void Resume();
    void Suspend();
    void Terminate();
    bool Terminated() const;
    bool Suspended() const;
    // True once the worker has handed over its last step.
    bool Ended() const;
    // Blocks until the worker has ended (after Terminate or at the end of the sweep).
    void WaitFor();

    // The steps computed and not yet taken, at most `maximum`, oldest first.
    std::vector<Step> takeSteps(std::size_t maximum);
    bool hasPendingSteps() const;
    bool intrinsic() const { return m_intrinsic; }

signals:
    // Queued to the GUI thread: steps are waiting where none were before.
    void stepsReady();
    // Queued to the GUI thread: the worker has handed over its last step and ended.
    void finished();

private:
    void run();
    bool waitWhileSuspendedOrBacklogged();
    void handOver(std::vector<Step> &&steps);

    const quorvane::CarrierSolver m_solver;
    const quorvane::SweepRange m_range;
    const char m_decimalSeparator;
    const bool m_intrinsic;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_started = false;
    bool m_suspended = false;
    bool m_terminated = false;
    // The same request, read by the solving threads between two rows without the lock.
    std::atomic<bool> m_stopRequested = false;
    bool m_ended = false;
    std::deque<Step> m_pending;
    std::thread m_thread;
};
