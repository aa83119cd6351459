// SPDX-License-Identifier: GPL-3.0-or-later
// The one atomic save of the window and the batch tool: the target is replaced whole or not at
// all, nothing else in its folder is touched, its permission bits, owner and group stay where
// the system allows, and every failure names the file, gives the system's reason and leaves no
// temporary behind.

#include "core/atomic_file.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quorvane;

namespace {

// What failureSaysWhyAndLeavesNothingBehind() sets up before the save. None is for a row whose
// target name is itself the fault, so nothing has to be prepared.
enum class Obstacle {
    None,
    MissingFolder,
    FolderIsAFile,
    TargetIsAFolder,
    LinkLoop,
    TargetIsAPipe,
    ReadOnlyFolder,
    ReadOnlyTarget,
    FileSizeLimit,
};

// The effective id counts, since permission checks go by it. Root passes over permission bits, so
// some rows are skipped as root, while those that give files away are skipped without it.
bool runningAsRoot()
{
    return geteuid() == 0;
}

// A file that cannot be opened and an empty one both come back as empty bytes, so a caller that
// must tell them apart needs snapshot(), where a regular file has an entry even when empty.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes in place and truncates what was there. The QFile closes on return, so the bytes are in
// the file before the save under test starts.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The text of leadsTo is stored as given: a relative one is resolved from the link's own folder,
// and it need not exist. The link loop and the link to a file yet to be created both rely on this.
bool makeLink(const QString &leadsTo, const QString &linkPath)
{
    return ::symlink(QFile::encodeName(leadsTo).constData(),
                     QFile::encodeName(linkPath).constData())
        == 0;
}

struct stat statusOf(const QString &path)
{
    // Zeroed first, so a path that lstat cannot describe reads as mode 0, which is no kind of
    // file. lstat describes a link itself rather than what it leads to, and snapshot() needs that
    // to notice a link replaced by a file.
    struct stat status = {};
    ::lstat(QFile::encodeName(path).constData(), &status);
    return status;
}

int modeBitsOf(const QString &path)
{
    // The mask drops the file's kind and the set-id and sticky bits; ownerAndGroup() compares with
    // 07777 where those matter too.
    return int(statusOf(path).st_mode & 0777);
}

// Everything under `folder`, hidden entries included, each with what it holds: the bytes of a
// file, where a link leads, or its kind.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> entries;
    // QDir::System brings in pipes and links that lead nowhere, which the listing would otherwise
    // leave out. Links to folders are listed but not entered, so a loop cannot keep the walk
    // going.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(folder).relativeFilePath(path);
        const mode_t mode = statusOf(path).st_mode;
        if (S_ISLNK(mode))
            entries[name] = "link to " + QFile::encodeName(QFile::symLinkTarget(path));
        else if (S_ISREG(mode))
            entries[name] = "file " + fileBytes(path);
        else
            entries[name] = S_ISDIR(mode) ? "folder" : "other";
    }
    return entries;
}

std::string localPath(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

// Restores the file size limit and SIGXFSZ however the test ends.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        // Ignoring the signal has to come before the limit is lowered: with its default action, a
        // write past the limit would kill the test program instead of failing with EFBIG.
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_saved;
        // The soft limit alone is lowered, because a process without privileges may raise it again
        // up to the hard limit but could not win back a lowered hard one.
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Undoes the constructor in reverse: the limit is lifted first, so there is no moment when it
    // still applies while the signal can kill. The limit holds for the whole process, its log
    // output included, so an object should live just as long as the save it is meant for.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }
    // A copy would restore the saved state a second time, possibly in the middle of another
    // object's limit.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_saved {};
    void (*m_savedHandler)(int) = nullptr;
};

// A user and the groups they belong to, by name; the first group is their own.
struct Account
{
    QString user;
    // The order matters: saveAs() makes the first the process's group, which new files normally
    // get, and hands the whole list to setgroups().
    QStringList groups;
};

std::optional<uid_t> userId(const QString &name)
{
    // The entry belongs to the C library and may be overwritten by the next lookup, so the id is
    // copied out at once. An unknown name gives nullopt, which the callers turn into a skipped
    // row.
    const passwd *entry = ::getpwnam(name.toLocal8Bit().constData());
    return entry ? std::optional<uid_t>(entry->pw_uid) : std::nullopt;
}

std::optional<gid_t> groupId(const QString &name)
{
    const group *entry = ::getgrnam(name.toLocal8Bit().constData());
    return entry ? std::optional<gid_t>(entry->gr_gid) : std::nullopt;
}

// An id without a name comes back as its number, so a failed comparison still shows who owns the
// file.
QString userName(uid_t id)
{
    const passwd *entry = ::getpwuid(id);
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(id);
}

QString groupName(gid_t id)
{
    const group *entry = ::getgrgid(id);
    return entry ? QString::fromLocal8Bit(entry->gr_name) : QString::number(id);
}

// These values travel from the child as its exit status, so they must stay within 0 to 255. The
// last two mean that the system does not allow the experiment, and ownerAndGroup() skips on them
// rather than fails.
enum class SaveOutcome { Saved, Failed, CannotBecomeTheSaver, CannotReachTheFolder };

// Saves "new" as `target` in a child process that runs as `saver`, as another user at a shared
// folder would.
SaveOutcome saveAs(const Account &saver, const std::string &target, const std::string &folder)
{
    const std::optional<uid_t> user = userId(saver.user);
    std::vector<gid_t> groups;
    // Names are looked up before the fork, so the child has just plain ids to apply. One unknown
    // group gives up the attempt, since a saver with fewer groups would test something else.
    for (const QString &name : saver.groups) {
        const std::optional<gid_t> id = groupId(name);
        if (!id)
            return SaveOutcome::CannotBecomeTheSaver;
        groups.push_back(*id);
    }
    if (!user || groups.empty())
        return SaveOutcome::CannotBecomeTheSaver;

    // Output still buffered would be copied into the child along with the rest of memory and could
    // be printed twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return SaveOutcome::CannotBecomeTheSaver;
    // The child leaves through _exit on each path, so it runs none of the parent's destructors or
    // exit handlers; otherwise it could delete the temporary folder that the parent is about to
    // check.
    if (child == 0) {
        // Groups come before the user: once setuid has given up root, the process may no longer
        // change them. As root, setuid replaces the real, effective and saved ids, so there is no
        // way back.
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(groups.front()) != 0
            || ::setuid(*user) != 0)
            ::_exit(int(SaveOutcome::CannotBecomeTheSaver));
        // Creating and renaming entries takes write and search permission on the folder. access()
        // goes by the real ids, which are the saver's by now, and it also fails if a folder
        // further up the path is closed to them.
        if (::access(folder.c_str(), W_OK | X_OK) != 0)
            ::_exit(int(SaveOutcome::CannotReachTheFolder));
        const auto failure = writeFileAtomically(target, "new");
        if (failure)
            std::fprintf(stderr, "%s\n", failure->message.c_str());
        ::_exit(int(failure ? SaveOutcome::Failed : SaveOutcome::Saved));
    }
    int status = 0;
    // A signal can interrupt the wait before the child has ended, so it is repeated. A child that
    // was itself killed by a signal has no exit status and counts as Failed.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    return WIFEXITED(status) ? SaveOutcome(WEXITSTATUS(status)) : SaveOutcome::Failed;
}

// Whether `folder`'s file system makes files without a name (O_TMPFILE).
bool makesUnnamedFiles(const QString &folder)
{
    // O_TMPFILE takes the folder as its path and needs write access in the flags. The file has no
    // name, so closing the descriptor is enough to remove it. Whatever the reason for a failure,
    // the answer is no.
    const int descriptor
        = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY, 0600);
    if (descriptor < 0)
        return false;
    ::close(descriptor);
    return true;
}

// The names in `folder`, hidden ones included; safe in a forked child, unlike Qt's listing.
std::vector<std::string> namesIn(const std::string &folder)
{
    std::vector<std::string> names;
    // A folder that cannot be opened gives an empty list, the same as an empty folder.
    if (DIR *listing = ::opendir(folder.c_str())) {
        while (const dirent *entry = ::readdir(listing)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(listing);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Exit statuses of the child again. A save that succeeds without a named temporary has its own
// value, so the test can tell that the fallback was not taken even though the file came out right.
enum class HiddenProcOutcome {
    SavedThroughNamedTemporary,
    SavedWithoutNamedTemporary,
    Failed,
    CannotHideProc,
};

// Saves "new" as `folder`/out.txt in a child process that sees an empty /proc, as in a chroot or
// container without it: a file without a name could not be named there.
HiddenProcOutcome saveWithoutProc(const std::string &folder)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return HiddenProcOutcome::CannotHideProc;
    if (child == 0) {
        // The order keeps the rest of the system out of it: the child first gets mounts of its
        // own, then cuts their propagation, and then covers /proc with an empty tmpfs. Without the
        // second step, that mount could spread to the parent's namespace and hide /proc there as
        // well.
        if (::unshare(CLONE_NEWNS) != 0
            || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("none", "/proc", "tmpfs", 0, nullptr) != 0)
            ::_exit(int(HiddenProcOutcome::CannotHideProc));
        AtomicFile file(folder + "/out.txt");
        if (!file.write("new"))
            ::_exit(int(HiddenProcOutcome::Failed));
        bool named = false;
        // The look at the folder has to fall between write() and commit(), because afterwards the
        // temporary has become out.txt and its own name is gone.
        for (const std::string &name : namesIn(folder))
            named = named || name.starts_with(".out.txt.quorvane-");
        if (!file.commit())
            ::_exit(int(HiddenProcOutcome::Failed));
        ::_exit(int(named ? HiddenProcOutcome::SavedThroughNamedTemporary
                          : HiddenProcOutcome::SavedWithoutNamedTemporary));
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    return WIFEXITED(status) ? HiddenProcOutcome(WEXITSTATUS(status)) : HiddenProcOutcome::Failed;
}

} // namespace

// Lets the type be stored in a QVariant, as a test data column requires. It stands at global scope
// because the macro specialises a Qt template.
Q_DECLARE_METATYPE(Obstacle)
Q_DECLARE_METATYPE(Account)

class TestAtomicFile : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase() once, and init() and cleanup() around each data row, so a row
    // starts in an empty folder and cannot see what an earlier one left.
    void initTestCase();
    void init();
    void cleanup();

    void replacesTheTargetWhole_data();
    void replacesTheTargetWhole();
    void contentComesInPiecesAndShowsOnlyOnCommit();
    void nothingButTheTargetWhileSaving_data();
    void nothingButTheTargetWhileSaving();
    void namedTemporaryWhereTheFileCannotBeNamedLater_data();
    void namedTemporaryWhereTheFileCannotBeNamedLater();
    void leavesEverythingNextToTheTargetAlone_data();
    void leavesEverythingNextToTheTargetAlone();
    void twoSavesOfOneTargetEachHaveTheirOwnTemporary();
    void permissionBits_data();
    void permissionBits();
    void ownerAndGroup_data();
    void ownerAndGroup();
    void savesWhereALinkAtTheTargetLeads_data();
    void savesWhereALinkAtTheTargetLeads();
    void failureSaysWhyAndLeavesNothingBehind_data();
    void failureSaysWhyAndLeavesNothingBehind();
    void commitThatCannotReplaceLeavesNothingBehind();
    void unfinishedSaveKeepsTheOldFile_data();
    void unfinishedSaveKeepsTheOldFile();

private:
    QString path(const QString &name) const { return m_folder->filePath(name); }

    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestAtomicFile::initTestCase()
{
    // The system's reasons are compared in its own untranslated words.
    std::setlocale(LC_ALL, "C");
}

void TestAtomicFile::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

void TestAtomicFile::cleanup()
{
    // A failed row may have left a folder locked.
    QDirIterator it(m_folder->path(), QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        ::chmod(QFile::encodeName(it.next()).constData(), 0700);
    // Destroying the object deletes the folder, so the permissions have to be opened first: files
    // in a folder of mode 0500 could not be removed by an ordinary user.
    m_folder.reset();
}

void TestAtomicFile::replacesTheTargetWhole_data()
{
    QTest::addColumn<QByteArray>("oldBytes");
    QTest::addColumn<QByteArray>("newBytes");

    // A null array, unlike an empty one, means that there is no old file; the test asks isNull()
    // for this reason.
    QTest::newRow("new file") << QByteArray() << QByteArray("new content\r\n");
    QTest::newRow("short over long") << QByteArray(1000, 'x') << QByteArray("short");
    QTest::newRow("nothing over a file") << QByteArray("old content") << QByteArray();
    QTest::newRow("more than one buffer full")
        << QByteArray("old") << QByteArray("0123456789abcdef").repeated(20000);
}

void TestAtomicFile::replacesTheTargetWhole()
{
    QFETCH(QByteArray, oldBytes);
    QFETCH(QByteArray, newBytes);
    const QString target = path("out.txt");
    if (!oldBytes.isNull())
        QVERIFY(writeBytes(target, oldBytes));

    const auto failure = writeFileAtomically(localPath(target), newBytes.toStdString());

    QVERIFY2(!failure, failure ? failure->message.c_str() : "");
    // The extra parentheses keep the macro from splitting the map at the comma inside its braces.
    // Comparing the whole folder checks the content and the absence of leftovers at once.
    QCOMPARE(snapshot(m_folder->path()),
             (QMap<QString, QByteArray> {{"out.txt", "file " + newBytes}}));
}

void TestAtomicFile::contentComesInPiecesAndShowsOnlyOnCommit()
{
    const QString target = path("out.txt");
    QVERIFY(writeBytes(target, "old"));
    const QList<QByteArray> pieces {"head\r\n", QByteArray(100000, 'a'), "row\r\n", "tail"};

    AtomicFile file(localPath(target));
    for (const QByteArray &piece : pieces) {
        QVERIFY(file.write(piece.toStdString()));
        // Read after each piece, the 100000-byte one included, so content that reached the target
        // before the commit would show up here.
        QCOMPARE(fileBytes(target), QByteArray("old"));
    }
    QVERIFY(file.commit());

    QCOMPARE(fileBytes(target), pieces.join());
    QCOMPARE(QDir(m_folder->path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList {"out.txt"});
}

void TestAtomicFile::nothingButTheTargetWhileSaving_data()
{
    QTest::addColumn<bool>("targetExists");

    QTest::newRow("new file") << false;
    QTest::newRow("over a file") << true;
}

// A save in progress has no name in the folder, so a program killed before its commit, even by
// SIGKILL, leaves nothing behind.
void TestAtomicFile::nothingButTheTargetWhileSaving()
{
    QFETCH(bool, targetExists);
    // Where such files cannot be made, a save in progress would need a name in the folder, and the
    // comparison with the earlier snapshot could not hold.
    if (!makesUnnamedFiles(m_folder->path()))
        QSKIP("the temporary folder's file system makes no files without a name");
    const QString target = path("out.txt");
    if (targetExists)
        QVERIFY(writeBytes(target, "old"));
    const QMap<QString, QByteArray> before = snapshot(m_folder->path());

    AtomicFile file(localPath(target));
    QVERIFY(file.write(std::string(200000, 'n')));
    QCOMPARE(snapshot(m_folder->path()), before);
    QVERIFY(file.commit());

    QCOMPARE(snapshot(m_folder->path()),
             (QMap<QString, QByteArray> {{"out.txt", "file " + QByteArray(200000, 'n')}}));
}

void TestAtomicFile::namedTemporaryWhereTheFileCannotBeNamedLater_data()
{
    QTest::addColumn<int>("oldMode"); // -1: no old file
    QTest::addColumn<int>("expectedMode");

    // A new file asks for 0666 and loses what the umask names: 0666 without 022 is 0644. The old
    // file in the next row keeps its 0640 instead.
    QTest::newRow("new file") << -1 << 0644;
    QTest::newRow("over a 0640 file") << 0640 << 0640;
}

// Without /proc a file without a name cannot be named: the save takes a named temporary from
// the start, and still replaces the target whole, keeps its bits and leaves nothing behind.
void TestAtomicFile::namedTemporaryWhereTheFileCannotBeNamedLater()
{
    QFETCH(int, oldMode);
    QFETCH(int, expectedMode);
    const QString target = path("out.txt");
    if (oldMode >= 0) {
        QVERIFY(writeBytes(target, "old"));
        QCOMPARE(::chmod(QFile::encodeName(target).constData(), mode_t(oldMode)), 0);
    }

    // The child inherits the umask at the fork, so it is set before and put back right after the
    // call, ahead of the checks that may leave the function early.
    const mode_t savedUmask = ::umask(022);
    const HiddenProcOutcome outcome = saveWithoutProc(localPath(m_folder->path()));
    ::umask(savedUmask);
    if (outcome == HiddenProcOutcome::CannotHideProc)
        QSKIP("hiding /proc takes a mount namespace of its own (root)");
    QCOMPARE(int(outcome), int(HiddenProcOutcome::SavedThroughNamedTemporary));

    QCOMPARE(snapshot(m_folder->path()), (QMap<QString, QByteArray> {{"out.txt", "file new"}}));
    QCOMPARE(QString::number(modeBitsOf(target), 8), QString::number(expectedMode, 8));
}

void TestAtomicFile::leavesEverythingNextToTheTargetAlone_data()
{
    QTest::addColumn<QString>("neighbourName");
    QTest::addColumn<bool>("neighbourIsALink");
    QTest::addColumn<bool>("targetExists");

    // Names a save might pick for its temporary, first that of the batch tool's old one.
    for (const char *name :
         {"out.txt.quorvane-tmp", ".out.txt.quorvane-tmp", "out.txt.tmp", ".out.txt", "out.txt~"}) {
        // Five names, with and without a target, as a link and as a plain file, make 20 rows.
        for (const bool targetExists : {true, false}) {
            const char *target = targetExists ? "over a file" : "new file";
            QTest::addRow("link at %s, %s", name, target) << name << true << targetExists;
            QTest::addRow("file at %s, %s", name, target) << name << false << targetExists;
        }
    }
}

void TestAtomicFile::leavesEverythingNextToTheTargetAlone()
{
    QFETCH(QString, neighbourName);
    QFETCH(bool, neighbourIsALink);
    QFETCH(bool, targetExists);
    const QString target = path("out.txt");
    if (targetExists)
        QVERIFY(writeBytes(target, "old"));
    // The neighbouring link leads here, so a save that opened a temporary through that link would
    // change these bytes and fail the comparison.
    QVERIFY(writeBytes(path("victim.txt"), "someone else's data"));
    if (neighbourIsALink)
        QVERIFY(makeLink("victim.txt", path(neighbourName)));
    else
        QVERIFY(writeBytes(path(neighbourName), "someone else's file"));
    // Taken before the save, with just the target's entry altered, so a neighbour that is changed,
    // removed or added counts as a failure.
    QMap<QString, QByteArray> expected = snapshot(m_folder->path());
    expected["out.txt"] = "file new";

    const auto failure = writeFileAtomically(localPath(target), "new");

    QVERIFY2(!failure, failure ? failure->message.c_str() : "");
    QCOMPARE(snapshot(m_folder->path()), expected);
}

// Unique temporaries: with one fixed name the second would clash with, or clobber, the first.
void TestAtomicFile::twoSavesOfOneTargetEachHaveTheirOwnTemporary()
{
    const QString target = path("out.txt");
    AtomicFile first(localPath(target));
    AtomicFile second(localPath(target));
    QVERIFY(first.write("first"));
    QVERIFY(second.write("second"));

    // Both saves are under way at this point. Committing the first must not disturb the second's
    // content, and the later commit is the one that stays.
    QVERIFY(first.commit());
    QCOMPARE(fileBytes(target), QByteArray("first"));
    QVERIFY(second.commit());
    QCOMPARE(fileBytes(target), QByteArray("second"));
    QCOMPARE(snapshot(m_folder->path()), (QMap<QString, QByteArray> {{"out.txt", "file second"}}));
}

void TestAtomicFile::permissionBits_data()
{
    QTest::addColumn<int>("oldMode"); // -1: no old file
    QTest::addColumn<int>("umaskBits");
    QTest::addColumn<int>("expectedMode");

    QTest::newRow("0600 file, umask 022") << 0600 << 022 << 0600;
    // Creating a file under umask 077 yields 0600 at best, so 0640 can come out only if the bits
    // are set explicitly from the old file.
    QTest::newRow("0640 file, umask 077") << 0640 << 077 << 0640;
    QTest::newRow("0604 file, umask 022") << 0604 << 022 << 0604;
    QTest::newRow("0755 file, umask 022") << 0755 << 022 << 0755;
    QTest::newRow("new file, umask 022") << -1 << 022 << 0644;
    QTest::newRow("new file, umask 077") << -1 << 077 << 0600;
    QTest::newRow("new file, umask 002") << -1 << 002 << 0664;
}

void TestAtomicFile::permissionBits()
{
    QFETCH(int, oldMode);
    QFETCH(int, umaskBits);
    QFETCH(int, expectedMode);
    const QString target = path("out.txt");
    if (oldMode >= 0) {
        QVERIFY(writeBytes(target, "old"));
        QCOMPARE(::chmod(QFile::encodeName(target).constData(), mode_t(oldMode)), 0);
    }

    // The umask belongs to the whole process. It is restored before the first check, because a
    // failed check returns at once and would leave it set for the rows that follow.
    const mode_t savedUmask = ::umask(mode_t(umaskBits));
    const auto failure = writeFileAtomically(localPath(target), "new");
    ::umask(savedUmask);

    QVERIFY2(!failure, failure ? failure->message.c_str() : "");
    QCOMPARE(fileBytes(target), QByteArray("new"));
    QCOMPARE(QString::number(modeBitsOf(target), 8), QString::number(expectedMode, 8));
}

void TestAtomicFile::ownerAndGroup_data()
{
    QTest::addColumn<QString>("oldOwner");
    QTest::addColumn<QString>("oldGroup");
    QTest::addColumn<int>("oldMode");
    QTest::addColumn<Account>("saver");
    QTest::addColumn<QString>("expectedOwner");
    QTest::addColumn<QString>("expectedGroup");
    QTest::addColumn<int>("expectedMode");

    const Account root {"root", {"root"}};
    const Account nobodyInUsers {"nobody", {"nogroup", "users"}};
    const Account nobody {"nobody", {"nogroup"}};
    QTest::newRow("root saves nobody:nogroup 0640, both kept")
        << "nobody"
        << "nogroup" << 0640 << root << "nobody"
        << "nogroup" << 0640;
    QTest::newRow("root saves nobody:users 0604, both kept") << "nobody"
                                                             << "users" << 0604 << root << "nobody"
                                                             << "users" << 0604;
    // The saver may write through the group's bits but cannot give the file to root, so it becomes
    // nobody's. As a member of users, nobody may keep that group.
    QTest::newRow("member of users saves root:users 0664, group kept, owner the saver")
        << "root"
        << "users" << 0664 << nobodyInUsers << "nobody"
        << "users" << 0664;
    // nobody cannot pass the file to group root, so it lands in nogroup. The old group's read bit
    // was not meant for that group, which therefore gets what others had: 0640 has 0 for others,
    // giving 0600, and 0664 in the next row has 4, giving 0644.
    QTest::newRow("owner outside root's group saves nobody:root 0640, group bits as others'")
        << "nobody"
        << "root" << 0640 << nobody << "nobody"
        << "nogroup" << 0600;
    QTest::newRow("owner outside root's group saves nobody:root 0664, others' bits stay")
        << "nobody"
        << "root" << 0664 << nobody << "nobody"
        << "nogroup" << 0644;
}

// Only root may give a file to another user, and only a group's member may give it to that
// group: a save as root keeps both, anyone else's keeps what they may.
void TestAtomicFile::ownerAndGroup()
{
    QFETCH(QString, oldOwner);
    QFETCH(QString, oldGroup);
    QFETCH(int, oldMode);
    QFETCH(Account, saver);
    QFETCH(QString, expectedOwner);
    QFETCH(QString, expectedGroup);
    QFETCH(int, expectedMode);
    if (!runningAsRoot())
        QSKIP("giving files to other users takes root");
    const std::optional<uid_t> owner = userId(oldOwner);
    const std::optional<gid_t> group = groupId(oldGroup);
    if (!owner || !group)
        QSKIP("the system has no such user or group");

    // A shared folder: anyone may add and rename files in it.
    QCOMPARE(::chmod(QFile::encodeName(m_folder->path()).constData(), 0777), 0);
    const QString target = path("out.txt");
    QVERIFY(writeBytes(target, "old"));
    const QByteArray localTarget = QFile::encodeName(target);
    QCOMPARE(::chown(localTarget.constData(), *owner, *group), 0);
    QCOMPARE(::chmod(localTarget.constData(), mode_t(oldMode)), 0);

    // The save runs in a child because giving up root cannot be undone, and the checks below and
    // the later rows still need it.
    const SaveOutcome outcome = saveAs(saver, localPath(target), localPath(m_folder->path()));
    if (outcome == SaveOutcome::CannotBecomeTheSaver)
        QSKIP("cannot run as the saving user");
    if (outcome == SaveOutcome::CannotReachTheFolder)
        QSKIP("the saving user cannot reach the temporary folder");
    QCOMPARE(int(outcome), int(SaveOutcome::Saved));

    QCOMPARE(fileBytes(target), QByteArray("new"));
    const struct stat saved = statusOf(target);
    QCOMPARE(userName(saved.st_uid), expectedOwner);
    QCOMPARE(groupName(saved.st_gid), expectedGroup);
    // Compared with 07777, so a set-id or sticky bit that appeared in the save would be noticed as
    // well.
    QCOMPARE(QString::number(saved.st_mode & 07777, 8), QString::number(expectedMode, 8));
    QCOMPARE(snapshot(m_folder->path()), (QMap<QString, QByteArray> {{"out.txt", "file new"}}));
}

void TestAtomicFile::savesWhereALinkAtTheTargetLeads_data()
{
    QTest::addColumn<QString>("leadsTo");
    QTest::addColumn<bool>("leadsToAFile");

    QTest::newRow("link to a file") << "data.txt" << true;
    QTest::newRow("link to a file in a subfolder") << "sub/data.txt" << true;
    QTest::newRow("link to a link to a file") << "second-link" << true;
    QTest::newRow("link to a file to create") << "data.txt" << false;
}

// The link is the user's own way to the file, so the save goes through it, as an editor's does.
void TestAtomicFile::savesWhereALinkAtTheTargetLeads()
{
    QFETCH(QString, leadsTo);
    QFETCH(bool, leadsToAFile);
    QVERIFY(QDir(m_folder->path()).mkdir("sub"));
    QVERIFY(makeLink("sub/data.txt", path("second-link")));
    // second-link leads on to sub/data.txt, so that is the file expected to change in its row; in
    // the other rows the first link already names the final file.
    const QString finalPath = path(leadsTo == "second-link" ? "sub/data.txt" : leadsTo);
    if (leadsToAFile) {
        QVERIFY(writeBytes(finalPath, "old"));
        QCOMPARE(::chmod(QFile::encodeName(finalPath).constData(), 0600), 0);
    }
    QVERIFY(makeLink(leadsTo, path("out.txt")));
    // The snapshot records out.txt as a link, so a save that put a regular file in the link's
    // place would fail. In the row with a file to create, the next line adds the entry for it.
    QMap<QString, QByteArray> expected = snapshot(m_folder->path());
    expected[QDir(m_folder->path()).relativeFilePath(finalPath)] = "file new";

    const auto failure = writeFileAtomically(localPath(path("out.txt")), "new");

    QVERIFY2(!failure, failure ? failure->message.c_str() : "");
    QCOMPARE(snapshot(m_folder->path()), expected);
    if (leadsToAFile)
        QCOMPARE(modeBitsOf(finalPath), 0600);
}

void TestAtomicFile::failureSaysWhyAndLeavesNothingBehind_data()
{
    QTest::addColumn<Obstacle>("obstacle");
    QTest::addColumn<QString>("targetName");
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing folder") << Obstacle::MissingFolder << "missing/out.txt"
                                    << "No such file or directory";
    QTest::newRow("folder is a file") << Obstacle::FolderIsAFile << "plain/out.txt"
                                      << "Not a directory";
    QTest::newRow("target is a folder") << Obstacle::TargetIsAFolder << "out.txt"
                                        << "Is a directory";
    QTest::newRow("name ends in a slash") << Obstacle::None << "out.txt/"
                                          << "Is a directory";
    QTest::newRow("link loop at the target") << Obstacle::LinkLoop << "out.txt"
                                             << "Too many levels of symbolic links";
    // A rename over a pipe would succeed, so no system error stops this case; the reason is the
    // save's own wording.
    QTest::newRow("target is a pipe") << Obstacle::TargetIsAPipe << "out.txt"
                                      << "it is not a regular file";
    QTest::newRow("read-only folder") << Obstacle::ReadOnlyFolder << "locked/out.txt"
                                      << "Permission denied";
    // Replacing a file by rename takes write permission on the folder, not on the file, so this
    // refusal has to come from a look at the target itself.
    QTest::newRow("read-only target") << Obstacle::ReadOnlyTarget << "out.txt"
                                      << "Permission denied";
    QTest::newRow("file size limit reached while writing") << Obstacle::FileSizeLimit << "out.txt"
                                                           << "File too large";
}

void TestAtomicFile::failureSaysWhyAndLeavesNothingBehind()
{
    QFETCH(Obstacle, obstacle);
    QFETCH(QString, targetName);
    QFETCH(QString, reason);
    const bool needsPermissions
        = obstacle == Obstacle::ReadOnlyFolder || obstacle == Obstacle::ReadOnlyTarget;
    if (needsPermissions && runningAsRoot())
        QSKIP("Permission bits do not stop the superuser from writing.");
    const QString target = path(targetName);
    const QByteArray local = QFile::encodeName(target);
    switch (obstacle) {
    case Obstacle::None:
    case Obstacle::MissingFolder:
        break;
    case Obstacle::FolderIsAFile:
        QVERIFY(writeBytes(path("plain"), "a file, not a folder"));
        break;
    case Obstacle::TargetIsAFolder:
        QVERIFY(QDir(m_folder->path()).mkdir(targetName));
        break;
    case Obstacle::LinkLoop:
        // The link leads to its own name in the same folder, so following it ends in ELOOP.
        QVERIFY(makeLink(targetName, target));
        break;
    case Obstacle::TargetIsAPipe:
        QCOMPARE(::mkfifo(local.constData(), 0600), 0);
        break;
    case Obstacle::ReadOnlyFolder:
        QVERIFY(QDir(m_folder->path()).mkdir("locked"));
        // The file has to be written before the folder is locked. Mode 0500 still allows listing
        // and searching, so the snapshots before and after can see inside.
        QVERIFY(writeBytes(target, "old"));
        QCOMPARE(::chmod(QFile::encodeName(path("locked")).constData(), 0500), 0);
        break;
    case Obstacle::ReadOnlyTarget:
        QVERIFY(writeBytes(target, "old"));
        QCOMPARE(::chmod(local.constData(), 0400), 0);
        break;
    // The limit itself is set further down, around the save alone, since it would apply to this
    // process's other writes too.
    case Obstacle::FileSizeLimit:
        QVERIFY(writeBytes(target, "old"));
        break;
    }
    // Taken once the obstacle is in place, so it counts as part of the state that the failed save
    // must leave unchanged.
    const QMap<QString, QByteArray> before = snapshot(m_folder->path());
    const std::string content(200000, 'n');

    std::optional<SaveFailure> failure;
    if (obstacle == Obstacle::FileSizeLimit) {
        // The 200000 bytes of content pass the 4096-byte limit part way through writing, after the
        // temporary exists. The object goes at the end of this block, before the checks run.
        const FileSizeLimit limit(4096);
        failure = writeFileAtomically(local.toStdString(), content);
    } else {
        failure = writeFileAtomically(local.toStdString(), content);
    }

    QVERIFY(failure);
    QCOMPARE(QString::fromStdString(failure->reason), reason);
    QCOMPARE(QString::fromStdString(failure->message),
             QStringLiteral("Cannot save \"%1\": %2.").arg(target, reason));
    QCOMPARE(snapshot(m_folder->path()), before);
}

// The temporary has its name from the moment before the rename; a rename that fails then
// takes it away again.
void TestAtomicFile::commitThatCannotReplaceLeavesNothingBehind()
{
    const QString target = path("out.txt");
    AtomicFile file(localPath(target));
    QVERIFY(file.write("new"));
    // The folder appears after the file was opened and written, so a check of the target at the
    // start cannot catch it. A file cannot be renamed over a folder, which leaves the failure to
    // commit().
    QVERIFY(QDir(m_folder->path()).mkdir("out.txt"));

    QVERIFY(!file.commit());

    QVERIFY(file.failure());
    QCOMPARE(QString::fromStdString(file.failure()->message),
             QStringLiteral("Cannot save \"%1\": Is a directory.").arg(target));
    QCOMPARE(snapshot(m_folder->path()), (QMap<QString, QByteArray> {{"out.txt", "folder"}}));
}

void TestAtomicFile::unfinishedSaveKeepsTheOldFile_data()
{
    QTest::addColumn<bool>("discarded");

    QTest::newRow("discarded by the writer") << true;
    QTest::newRow("dropped without commit") << false;
}

void TestAtomicFile::unfinishedSaveKeepsTheOldFile()
{
    QFETCH(bool, discarded);
    const QString target = path("out.txt");
    QVERIFY(writeBytes(target, "old"));
    {
        // The inner block ends the object's life before the last comparison, so the row without
        // discard() tests what the destructor leaves behind.
        AtomicFile file(localPath(target));
        QVERIFY(file.write(std::string(100000, 'n')));
        if (discarded) {
            file.discard("its content could not be written");
            // A discarded save refuses further work, and the refused write and commit must not
            // replace the reason given to discard(), which the message below still has to carry.
            QVERIFY(!file.write("more"));
            QVERIFY(!file.commit());
            QVERIFY(file.failure());
            QCOMPARE(QString::fromStdString(file.failure()->message),
                     QStringLiteral("Cannot save \"%1\": its content could not be written.")
                         .arg(target));
        }
    }
    QCOMPARE(snapshot(m_folder->path()), (QMap<QString, QByteArray> {{"out.txt", "file old"}}));
}

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomic_file.moc"
