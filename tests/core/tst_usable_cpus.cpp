// SPDX-License-Identifier: GPL-3.0-or-later
// The CPUs a run may use: the quota texts of both cgroup versions, the folders of the
// process's group found from its cgroup and mount tables, and the affinity mask of the test
// itself narrowed to one and two CPUs and widened again.

#include "core/solving_threads.h"
#include "core/usable_cpus.h"

#include <QTest>

#include <sched.h>

#include <algorithm>
#include <climits>
#include <optional>

using namespace quorvane;

namespace {

// -1 stands for "no quota" in the tables.
int limitOrNone(std::optional<unsigned> limit)
{
    // The cap keeps the conversion from landing on the sentinel: 4294967295 turned straight into
    // int would be -1 and read as "no quota". Larger limits therefore all show as INT_MAX.
    return limit ? int(std::min<unsigned>(*limit, INT_MAX)) : -1;
}

QString folderText(const std::optional<CgroupFolder> &folder)
{
    // One string carries both fields, so a single comparison checks the folder and its mount point
    // together. A missing folder gives an empty string, which no present folder can give because
    // of the " under " in between.
    return folder ? QString::fromStdString(folder->folder + " under " + folder->mountPoint)
                  : QString();
}

// The affinity mask of the calling thread, put back when it goes, whatever the test did.
class KeptAffinity
{
public:
    // Pid 0 means the calling thread. If the call fails, m_mask is left unset, so isValid() has to
    // be checked before the other methods are used.
    KeptAffinity() { m_valid = sched_getaffinity(0, sizeof m_mask, &m_mask) == 0; }
    // A failing QVERIFY or QCOMPARE returns from the test function early, and this still puts the
    // mask back on that path.
    ~KeptAffinity()
    {
        if (m_valid)
            sched_setaffinity(0, sizeof m_mask, &m_mask);
    }
    bool isValid() const { return m_valid; }
    // Counts the mask as it was at construction, so the result stays the same after narrowTo().
    int count() const { return CPU_COUNT(&m_mask); }
    // The first `count` CPUs of the kept mask; false where the system refuses the mask.
    bool narrowTo(int count) const
    {
        cpu_set_t narrowed;
        CPU_ZERO(&narrowed);
        // Walks the set bits instead of taking CPUs 0 to count - 1, since the process may be
        // barred from those: a kept mask of {2, 3, 6} and a count of 2 give {2, 3}. A mask with
        // fewer CPUs than asked for is taken whole.
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < count; ++cpu) {
            if (CPU_ISSET(cpu, &m_mask)) {
                CPU_SET(cpu, &narrowed);
                ++taken;
            }
        }
        return sched_setaffinity(0, sizeof narrowed, &narrowed) == 0;
    }
    // Makes the same call as the destructor, but reports the result and lets a test go on with the
    // full mask.
    bool restore() const { return sched_setaffinity(0, sizeof m_mask, &m_mask) == 0; }

private:
    cpu_set_t m_mask;
    bool m_valid = false;
};

// The expected count on the machine at hand, whose own quota still applies during the test: 2 CPUs
// give 1 under a quota of 1, and 2 under a quota of 8 or none.
unsigned cappedByQuota(unsigned cpus)
{
    const std::optional<unsigned> quota = cgroupCpuLimit();
    return std::max(1u, quota ? std::min(cpus, *quota) : cpus);
}

} // namespace

// The table-driven slots pass fixed texts to the parsers, so their results don't depend on the
// machine. Only followsTheAffinityMask() reads and changes the state of the running process.
class TestUsableCpus : public QObject
{
    Q_OBJECT

private slots:
    void cpuMaxLimit_data();
    void cpuMaxLimit();
    void cfsQuotaLimit_data();
    void cfsQuotaLimit();
    void cgroupFolders_data();
    void cgroupFolders();
    void followsTheAffinityMask();
};

void TestUsableCpus::cpuMaxLimit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cpus"); // -1: no quota
    QTest::newRow("max 100000") << "max 100000\n" << -1;
    QTest::newRow("100000 100000") << "100000 100000\n" << 1;
    // 150000 / 100000 is 1.5, and a part of a CPU counts as a whole one.
    QTest::newRow("150000 100000 rounds up") << "150000 100000\n" << 2;
    QTest::newRow("200001 100000 rounds up") << "200001 100000" << 3;
    QTest::newRow("800000 100000") << "800000 100000\n" << 8;
    QTest::newRow("1000 100000 at least one") << "1000 100000\n" << 1;
    // Rounding up alone would leave 0 here; the limit must still be at least 1.
    QTest::newRow("0 100000 at least one") << "0 100000" << 1;
    // 2^64 - 1 still fits 64 bits, so this is a readable quota and gives a huge limit, which
    // limitOrNone() shows as INT_MAX. The overflowing number in the last row counts as no quota
    // instead.
    QTest::newRow("beyond unsigned") << "18446744073709551615 1" << INT_MAX;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("max alone") << "max" << -1;
    QTest::newRow("quota alone") << "150000" << -1;
    // A zero period can't be divided by, so it has to be rejected first.
    QTest::newRow("period 0") << "150000 0" << -1;
    QTest::newRow("negative quota") << "-150000 100000" << -1;
    QTest::newRow("letters") << "abc 100000" << -1;
    // The whole field must be digits; reading just the leading 1 would give a limit of one CPU.
    QTest::newRow("exponent") << "1e5 100000" << -1;
    QTest::newRow("three fields") << "150000 100000 7" << -1;
    QTest::newRow("number overflows") << "99999999999999999999999 100000" << -1;
}

void TestUsableCpus::cpuMaxLimit()
{
    QFETCH(QString, text);
    QFETCH(int, cpus);
    // The namespace is spelled out because the plain name would find this slot, which hides the
    // function under test.
    QCOMPARE(limitOrNone(quorvane::cpuMaxLimit(text.toStdString())), cpus);
}

void TestUsableCpus::cfsQuotaLimit_data()
{
    QTest::addColumn<QString>("quota");
    QTest::addColumn<QString>("period");
    QTest::addColumn<int>("cpus"); // -1: no quota
    // In the v1 files a quota of -1 means unlimited, where v2 writes "max".
    QTest::newRow("-1 no quota") << "-1\n"
                                 << "100000\n"
                                 << -1;
    QTest::newRow("100000 100000") << "100000\n"
                                   << "100000\n"
                                   << 1;
    QTest::newRow("150000 100000 rounds up") << "150000\n"
                                             << "100000\n"
                                             << 2;
    QTest::newRow("400000 100000") << "400000"
                                   << "100000" << 4;
    QTest::newRow("50000 100000 at least one") << "50000\n"
                                               << "100000\n"
                                               << 1;
    QTest::newRow("period 0") << "150000"
                              << "0" << -1;
    QTest::newRow("empty quota") << ""
                                 << "100000" << -1;
    QTest::newRow("letters") << "many"
                             << "100000" << -1;
    QTest::newRow("negative period") << "150000"
                                     << "-100000" << -1;
}

void TestUsableCpus::cfsQuotaLimit()
{
    QFETCH(QString, quota);
    QFETCH(QString, period);
    QFETCH(int, cpus);
    QCOMPARE(limitOrNone(quorvane::cfsQuotaLimit(quota.toStdString(), period.toStdString())), cpus);
}

void TestUsableCpus::cgroupFolders_data()
{
    QTest::addColumn<QString>("groups"); // /proc/self/cgroup
    QTest::addColumn<QString>("mounts"); // /proc/self/mountinfo
    QTest::addColumn<QString>("unified"); // empty: none
    QTest::addColumn<QString>("cpuController");
    // In a mountinfo line the fourth field is the mount's root within its file system and the
    // fifth the mount point. Optional fields such as shared:4 may follow the options, so the file
    // system type has to be found after the lone "-", not at a fixed position.
    const QString v2Root = "30 23 0:26 / /sys/fs/cgroup rw,nosuid shared:4 - cgroup2 cgroup2 "
                           "rw,nsdelegate\n";
    const QString rootFs = "21 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n";
    QTest::newRow("v2 group at the root")
        << "0::/\n"
        << rootFs + v2Root << "/sys/fs/cgroup under /sys/fs/cgroup" << QString();
    QTest::newRow("v2 nested group")
        << "0::/user.slice/user-1000.slice/session-2.scope\n"
        << rootFs + v2Root
        << "/sys/fs/cgroup/user.slice/user-1000.slice/session-2.scope under /sys/fs/cgroup"
        << QString();
    // The mount's root is cut from the front of the group path; here nothing remains, so the
    // folder is the mount point itself.
    QTest::newRow("v2 mount of the container's own group")
        << "0::/docker/abc\n"
        << "40 30 0:26 /docker/abc /sys/fs/cgroup ro - cgroup2 cgroup2 rw\n"
        << "/sys/fs/cgroup under /sys/fs/cgroup" << QString();
    QTest::newRow("v2 group below the mount's root")
        << "0::/docker/abc/worker\n"
        << "40 30 0:26 /docker/abc /sys/fs/cgroup ro - cgroup2 cgroup2 rw\n"
        << "/sys/fs/cgroup/worker under /sys/fs/cgroup" << QString();
    // /docker/abcd starts with the text /docker/abc but is not below it. A bare prefix cut would
    // leave "d"; the mount point is expected instead.
    QTest::newRow("v2 group outside the mount's root")
        << "0::/docker/abcd\n"
        << "40 30 0:26 /docker/abc /sys/fs/cgroup ro - cgroup2 cgroup2 rw\n"
        << "/sys/fs/cgroup under /sys/fs/cgroup" << QString();
    QTest::newRow("v1 cpu,cpuacct")
        << "5:memory:/a\n4:cpu,cpuacct:/user.slice\n"
        << rootFs + "33 32 0:30 / /sys/fs/cgroup/cpu,cpuacct rw - cgroup cgroup rw,cpu,cpuacct\n"
        << QString() << "/sys/fs/cgroup/cpu,cpuacct/user.slice under /sys/fs/cgroup/cpu,cpuacct";
    // The cpuset and cpuacct lines come first, so matching "cpu" as a mere part of a name would
    // pick the wrong group or mount. With v1 and v2 both mounted, both folders are expected.
    QTest::newRow("v1 cpu apart from cpuacct and cpuset")
        << "3:cpuset:/s\n2:cpuacct:/a\n1:cpu:/job\n0::/\n"
        << "34 32 0:31 / /sys/fs/cgroup/cpuacct rw - cgroup cgroup rw,cpuacct\n"
           "35 32 0:32 / /sys/fs/cgroup/cpuset rw - cgroup cgroup rw,cpuset\n"
           "33 32 0:30 / /sys/fs/cgroup/cpu rw - cgroup cgroup rw,cpu\n"
           "42 32 0:39 / /sys/fs/cgroup/unified rw,relatime - cgroup2 cgroup2 rw\n"
        << "/sys/fs/cgroup/unified under /sys/fs/cgroup/unified"
        << "/sys/fs/cgroup/cpu/job under /sys/fs/cgroup/cpu";
    // The mount table writes a blank as the octal escape \040, while the group path holds it
    // plainly. The source "none" shows that the type field identifies the mount.
    QTest::newRow("escaped blank in the mount point")
        << "0::/a b\n"
        << "30 23 0:26 / /mnt/control\\040groups rw - cgroup2 none rw\n"
        << "/mnt/control groups/a b under /mnt/control groups" << QString();
    // Only the first two colons separate fields; later ones belong to the path.
    QTest::newRow("group path with colons")
        << "0::/a:b\n"
        << v2Root << "/sys/fs/cgroup/a:b under /sys/fs/cgroup" << QString();
    QTest::newRow("not mounted") << "0::/\n1:cpu:/\n" << rootFs << QString() << QString();
    QTest::newRow("no groups") << "" << v2Root << QString() << QString();
    // The line stops at the separator with no file system type after it, so it must not be taken
    // for a mount.
    QTest::newRow("cut mount line") << "0::/\n"
                                    << "30 23 0:26 / /sys/fs/cgroup rw -" << QString() << QString();
}

void TestUsableCpus::cgroupFolders()
{
    QFETCH(QString, groups);
    QFETCH(QString, mounts);
    QFETCH(QString, unified);
    QFETCH(QString, cpuController);
    const CgroupCpuFolders folders = cgroupCpuFolders(groups.toStdString(), mounts.toStdString());
    QCOMPARE(folderText(folders.unified), unified);
    QCOMPARE(folderText(folders.cpuController), cpuController);
}

// Narrowed to one CPU, the process solves on one thread, whatever the machine has; on two,
// on two where the quota allows; widened again, on every CPU of its mask.
void TestUsableCpus::followsTheAffinityMask()
{
    // Must come before any narrowing, as it records the mask to return to.
    const KeptAffinity kept;
    QVERIFY(kept.isValid());

    QVERIFY(kept.narrowTo(1));
    // No cappedByQuota() is needed: a quota never lowers the count below 1.
    QCOMPARE(usableCpuCount(), 1u);
    QCOMPARE(solvingThreadCount(), 1u);

    // With a single CPU, narrowTo(2) would succeed with just that one, and the expected 2 would be
    // wrong.
    if (kept.count() >= 2) {
        QVERIFY(kept.narrowTo(2));
        QCOMPARE(usableCpuCount(), cappedByQuota(2));
        QCOMPARE(solvingThreadCount(), cappedByQuota(2));
    }

    // Restored explicitly because the destructor would act only after the last comparison.
    QVERIFY(kept.restore());
    QCOMPARE(usableCpuCount(), cappedByQuota(unsigned(kept.count())));
}

// The guiless main needs no display, so the test also runs on a headless machine.
QTEST_GUILESS_MAIN(TestUsableCpus)
#include "tst_usable_cpus.moc"
