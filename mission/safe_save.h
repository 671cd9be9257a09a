#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qor {

// A failure to save a file. what() is the message the windows show; cause()
// says why in a few words, for the command to add, and may be empty.
class SaveError : public std::runtime_error {
public:
    explicit SaveError(const std::string& message, std::string cause = {})
        : std::runtime_error(message), cause_(std::move(cause))
    {
    }
    const std::string& cause() const { return cause_; }

private:
    std::string cause_;
};

// Called once when a save has to wait for another program to let go of the
// file (for at most about two seconds), so that a window can show it is busy.
using SaveWaitNotice = std::function<void()>;

// Replaces the file at fileName with exactly the given bytes. The new text is
// written to a file beside the target that is named only once it is whole and
// on disk, then renamed over the target, so the target holds either the
// earlier contents or the new ones, never a mix, whatever fails and even when
// the process is killed. A temporary file left by a killed save, named
// ".qor-<16 hex digits>.tmp", is removed by the user's next save into that
// folder, whatever other users put there; the temporary of a save that still
// runs is never removed, as it is locked. A folder that never lets a name go
// (append-only) is treated as one that refuses new files.
//
// The save decides on the file it opened, not on its name: another user's
// file in a sticky folder that its group or anyone may write is not written.
// The new file of a target that exists is open to its user alone until it
// has the earlier file's owner and group, access list and mode; where the
// owner or group cannot be given, the access list or else the mode lets no
// one in whom the earlier file kept out.
//
// Two targets are rewritten where they stand, as nothing can replace them:
// a writable file in a folder that refuses new files, and anything that is
// no regular file (a pipe, a device), which fails a save that it takes
// nothing from for two seconds. Saves to such a file take turns on a lock.
// The room for the new text is taken before the file changes and kept, so a
// full disk keeps the earlier text whole; a save killed later leaves the
// start of the new text, or none, followed by zero bytes, never the tail of
// the earlier one. Another user's file with more than one name in a sticky
// folder is refused, as the other name may be anybody's.
//
// A symbolic link is followed, so the file it points to is replaced and the
// link kept, except a link in a sticky folder that its group or anyone may
// write whose owner is neither the user nor the folder's owner, which the
// save refuses to follow, whether it is the last part of the name or a
// folder on the way.
//
// A name of a file this process holds open, such as /dev/stdout or
// /dev/fd/3, is written into that open file as it stands, at its offset and
// without cutting it, like a pipe; a name of a descriptor that is not open
// fails the save with nothing written.
//
// Throws SaveError with "Cannot create file <fileName>" or "Stream write error".
void replaceFile(const std::string& fileName, std::string_view bytes,
                 const SaveWaitNotice& waiting = {});

// The descriptor of this process that a name such as /dev/stdout or
// /dev/fd/3 leads to, which a save to the name writes into; -1 for any other.
int openDescriptorNamed(const std::string& fileName);

// Whether saving to the two names would write the same file: the same last
// name, once links are followed as the save follows them, in the same folder
// by whatever path (a bind mount, "..", another drive letter), whether the
// file is there yet or not; or two names of one file.
bool sameSaveTarget(const std::string& first, const std::string& second);

// Whether a save to the name would write into what this process's standard
// output writes into: a name of one of its descriptors that is open on the
// same file, pipe or terminal (/dev/stdout, /dev/fd/1, /proc/self/fd/1, a
// copy of the descriptor), or a name of the file that it is open on.
bool writesIntoStandardOutput(const std::string& fileName);

// The name of the file that a save to fileName writes, as the system makes
// it of the name: on Windows without the dots and spaces that end it (a save
// to "vaskel.m." writes vaskel.m); elsewhere fileName itself.
std::string savedFileName(const std::string& fileName);

// The full path of a file name from the current folder, in UTF-8: on Windows
// as the system makes it, elsewhere the current folder and the name; the name
// itself when the current folder cannot be found.
std::string fullPath(std::string_view fileName);

}  // namespace qor
