// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/toolkit/background_task.h"

#include "core/solving_threads.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <new>
#include <system_error>

namespace quorvane {

namespace {

// Added to the process's niceness for the task's threads: they get a small share of a core the
// window's thread wants.
constexpr int BackgroundNiceness = 10;

QString reasonOf(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::system_error &error) {
        return QStringLiteral("the system could not start a thread (%1)")
            .arg(QString::fromLocal8Bit(error.what()));
    } catch (const std::bad_alloc &) {
        return QStringLiteral("there is not enough memory");
    } catch (const std::exception &error) {
        return QString::fromLocal8Bit(error.what());
    } catch (...) {
        return QStringLiteral("an unknown error occurred");
    }
}

} // namespace

BackgroundTask::BackgroundTask(Body body, QObject *parent)
    : QObject(parent)
    , m_body(std::move(body))
{ }

BackgroundTask::~BackgroundTask()
{
    m_abandoned = true;
    wait();
}

void BackgroundTask::start()
{
    try {
        m_thread = ThreadStarter::instance().start([this] { run(); });
    } catch (...) {
        m_failure = reasonOf(std::current_exception());
        // Queued like the body's own end, so the caller's handler never runs inside start().
        QMetaObject::invokeMethod(this, &BackgroundTask::finished, Qt::QueuedConnection);
    }
}

void BackgroundTask::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

void BackgroundTask::reportProgress(std::size_t done, std::size_t total)
{
    const int percent = total == 0 ? 100 : int(done * 100 / total);
    if (percent == m_reportedPercent)
        return;
    m_reportedPercent = percent;
    emit progressed(percent);
}

void BackgroundTask::run()
{
    // The window's thread comes first: on a busy machine it must still be served at once when
    // it wakes. The threads the body starts inherit the lower priority. Refused, the task just
    // runs as before.
    const auto thread = id_t(syscall(SYS_gettid));
    errno = 0;
    const int niceness = getpriority(PRIO_PROCESS, thread);
    if (errno == 0)
        setpriority(PRIO_PROCESS, thread, std::min(niceness + BackgroundNiceness, 19));
    // An exception must not leave the thread: that would end the program.
    try {
        m_body(*this);
    } catch (...) {
        m_failure = reasonOf(std::current_exception());
    }
    emit finished();
}

} // namespace quorvane
