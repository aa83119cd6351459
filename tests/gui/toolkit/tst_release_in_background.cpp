// SPDX-License-Identifier: GPL-3.0-or-later
// Giving a container's memory back: emptied at once for the caller, freed on the releasing
// thread when it is big enough to stall the window, here when it is small.

#include "core/failing_thread_starter.h"
#include "gui/toolkit/release_in_background.h"

#include <QList>
#include <QTest>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <vector>

using quorvane::BackgroundReleaseBytes;
using quorvane::releaseInBackground;
using quorvane::test::FailingThreadStarter;

namespace {

std::atomic<QThread *> lastFreeingThread = nullptr;
std::atomic<int> freedElements = 0;
// Elements that found their memory already given back (zeros) when destroyed.
std::atomic<int> elementsFoundGone = 0;

constexpr std::int64_t witnessPayload = 0x5eed;

// An element that says on which thread it was destroyed, and whether it was still whole then.
struct FreeingWitness
{
    std::int64_t payload = witnessPayload;
    ~FreeingWitness()
    {
        lastFreeingThread = QThread::currentThread();
        ++freedElements;
        if (payload != witnessPayload)
            ++elementsFoundGone;
    }
};

constexpr int elementsFilling(std::size_t bytes)
{
    return int(bytes / sizeof(FreeingWitness));
}

template<typename Container> void releaseAndWait(Container &container, int elements)
{
    releaseInBackground(container);
    QCOMPARE(int(container.size()), 0);
    QCOMPARE(int(container.capacity()), 0);
    QTRY_COMPARE_WITH_TIMEOUT(freedElements.load(), elements, 30000);
}

} // namespace

class TestReleaseInBackground : public QObject
{
    Q_OBJECT

private slots:
    // First, while the releasing thread has never run: the system refuses it, as it does a user
    // at the process limit. The container is still emptied and freed, here; the next big
    // release starts the thread after all.
    void refusedThreadFreesHere_data()
    {
        QTest::addColumn<int>("failure");
        QTest::newRow("refused") << int(FailingThreadStarter::Failure::Refused);
        QTest::newRow("out of memory") << int(FailingThreadStarter::Failure::OutOfMemory);
    }
    void refusedThreadFreesHere()
    {
        QFETCH(int, failure);
        const int elements = 10 * elementsFilling(BackgroundReleaseBytes);
        {
            FailingThreadStarter starter(1, FailingThreadStarter::Failure(failure));
            std::vector<FreeingWitness> container(static_cast<std::size_t>(elements));
            freedElements = 0;
            lastFreeingThread = nullptr;
            releaseInBackground(container);
            QCOMPARE(int(container.capacity()), 0);
            QCOMPARE(freedElements.load(), elements);
            QCOMPARE(lastFreeingThread.load(), QThread::currentThread());
            QCOMPARE(starter.starts.load(), 1);
        }
    }

    void freedWhereItsSizeSays_data()
    {
        QTest::addColumn<bool>("useQList");
        QTest::addColumn<int>("elements");
        QTest::addColumn<bool>("freedOnCallersThread");
        QTest::newRow("std::vector of 16 freed here") << false << 16 << true;
        QTest::newRow("std::vector just under the threshold freed here")
            << false << elementsFilling(BackgroundReleaseBytes) - 1 << true;
        QTest::newRow("std::vector at the threshold freed on the releasing thread")
            << false << elementsFilling(BackgroundReleaseBytes) << false;
        QTest::newRow("std::vector of ten times the threshold freed on the releasing thread")
            << false << 10 * elementsFilling(BackgroundReleaseBytes) << false;
        QTest::newRow("QList of 16 freed here") << true << 16 << true;
        QTest::newRow("QList of ten times the threshold freed on the releasing thread")
            << true << 10 * elementsFilling(BackgroundReleaseBytes) << false;
    }
    void freedWhereItsSizeSays()
    {
        QFETCH(bool, useQList);
        QFETCH(int, elements);
        QFETCH(bool, freedOnCallersThread);
        lastFreeingThread = nullptr;
        elementsFoundGone = 0;
        if (useQList) {
            QList<FreeingWitness> container(elements);
            freedElements = 0;
            releaseAndWait(container, elements);
        } else {
            std::vector<FreeingWitness> container(static_cast<std::size_t>(elements));
            freedElements = 0;
            releaseAndWait(container, elements);
        }
        QCOMPARE(lastFreeingThread.load() == QThread::currentThread(), freedOnCallersThread);
        // The pages go back to the system after the elements, never under them.
        QCOMPARE(elementsFoundGone.load(), 0);
    }
};

QTEST_GUILESS_MAIN(TestReleaseInBackground)
#include "tst_release_in_background.moc"
