// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <cstddef>
#include <functional>
#include <thread>

namespace quorvane {

// Long work the window must not wait for (a large save), done on a thread of its own. The
// body only computes and writes what it was given; every change of the window happens on the
// GUI thread, in the handlers of the two queued signals. Destroying the task abandons it: the
// body sees abandoned() at its next check and the destructor waits for it to return.
class BackgroundTask : public QObject
{
    Q_OBJECT

public:
    using Body = std::function<void(BackgroundTask &task)>;

    explicit BackgroundTask(Body body, QObject *parent = nullptr);
    ~BackgroundTask() override;

    // Runs the body on its own thread. When the system refuses the thread the body never
    // runs, failure() says why and finished() still comes.
    void start();
    // Waits for the body to return; after finished() it returns at once.
    void wait();

    // For the body: true once the task is being destroyed. The body returns soon after, leaving
    // nothing half done behind it.
    bool abandoned() const { return m_abandoned.load(std::memory_order_relaxed); }
    // For the body: `done` of `total` parts are done; progressed() follows when that is a new
    // whole percentage.
    void reportProgress(std::size_t done, std::size_t total);
    // For the body: the work failed for `reason`, words to follow a colon ("Permission denied").
    void fail(const QString &reason) { m_failure = reason; }

    // Once finished() has come: empty when the work was done, else why not, as fail() takes
    // it (an exception that left the body, or a thread refused, gives the same kind of words).
    const QString &failure() const { return m_failure; }

signals:
    // From the body's thread; connect them queued, with a context object on the GUI thread.
    // The percentage of the work done, 0 to 100, each value at most once.
    void progressed(int percent);
    // The body has returned (or never ran).
    void finished();

private:
    void run();

    Body m_body;
    std::atomic<bool> m_abandoned = false;
    int m_reportedPercent = -1; // the body's thread only
    QString m_failure; // written by the body before finished(), read after it
    std::jthread m_thread;
};

} // namespace quorvane
