// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Saving a file whole or not at all, for the window and the batch tool alike.
//
// The content goes into a temporary file in the target's own folder. Where the system allows
// (Linux's O_TMPFILE, with /proc to name the file by), it has no name until everything is
// written, so a save killed on the way, even by SIGKILL, leaves nothing behind; elsewhere it has
// its name from the start. Either way the name is fresh and unguessable and made exclusively, so
// that nothing already there (a file, or a symbolic link pointing elsewhere) is ever opened,
// followed or replaced. Once everything is written the temporary is flushed to the disk and
// renamed over the target in one step: a reader sees the old file or the new one, never a part. A
// saved file keeps the permission bits, the owner and the group of the file it replaces where the
// system allows: only root may keep another user's ownership, and anyone may keep a group they
// belong to; a group that cannot be kept gives way to the saver's, which gets no more than others
// had. A new file gets the bits the process's umask allows. Every failure removes the temporary and
// says why, naming the file and giving the system's reason.
//
// A target that is itself a symbolic link is saved where the link leads, as an editor would,
// and the link stays. A target with other hard links is replaced by a new file under its name;
// the other links keep the old content. A file the user may not write, a folder, a device or a pipe
// is refused rather than replaced. POSIX only.

#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace quorvane {

// Why a save failed.
struct SaveFailure
{
    std::string reason; // the system's own words, "Permission denied"
    std::string message; // Cannot save "out.txt": Permission denied.
};

// The message of a save of `fileName` that failed for `reason`: Cannot save "out.txt": Permission
// denied.
std::string cannotSaveMessage(const std::string &fileName, const std::string &reason);

// One save in progress: the temporary is created on construction, filled by write() as the
// content comes, and takes the target's place on commit(). Destroyed before commit(), it removes
// the temporary and leaves the target as it was.
class AtomicFile
{
public:
    explicit AtomicFile(std::string fileName);
    ~AtomicFile();
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    // Appends `bytes` to the temporary. False once the save has failed (the failure says why)
    // or been committed.
    bool write(std::string_view bytes);
    // Flushes the temporary and renames it over the target. False if the target was not saved.
    bool commit();
    // Gives up the save because its content could not be produced, for `reason`.
    void discard(const std::string &reason);

    bool failed() const { return m_failure.has_value(); }
    // Set once the save has failed; stays as the first failure.
    const std::optional<SaveFailure> &failure() const { return m_failure; }

private:
    void open();
    bool openUnnamed(mode_t mode);
    bool openNamed(mode_t mode);
    bool nameUnnamed();
    bool flushBuffer();
    bool writeAll(std::string_view bytes);
    void fail(int systemError);
    void fail(const std::string &reason);
    void closeAndRemoveTemporary();

    std::string m_fileName; // as given, for the message
    std::string m_targetPath; // where the file ends up: the given name with links followed
    std::string m_folder; // the target's, which holds the temporary
    std::string m_temporaryPrefix; // of the temporary's names, in that folder
    std::string m_temporaryPath; // empty while the temporary has no name
    bool m_unnamed = false; // the temporary is named only at commit()
    std::string m_buffer;
    int m_descriptor = -1;
    bool m_committed = false;
    std::optional<SaveFailure> m_failure;
};

// Saves `bytes` as `fileName` through an AtomicFile. Nothing when saved, else why not.
std::optional<SaveFailure> writeFileAtomically(const std::string &fileName, std::string_view bytes);

} // namespace quorvane
