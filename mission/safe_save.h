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
// ".qor-<16 hex digits>.tmp", is removed by the next save into that folder;
// the temporary of a save that still runs is never removed, as it is locked.
// The new file of a target that exists is open to its user alone until it
// has the earlier file's owner, access list and mode.
//
// Three targets are rewritten where they stand, as nothing can replace them:
// a writable file in a folder that refuses new files, another user's writable
// file in a sticky shared folder such as /tmp, and anything that is no regular
// file (a pipe, a device). Saves to such a file take turns on a lock. The room
// for the new text is taken before the file changes, so a full disk keeps the
// earlier text whole; a save that fails or is killed later leaves the start
// of the new text, or none, never the tail of the earlier one.
// Another user's file with more than one name in a sticky folder is refused,
// as the other name may be anybody's.
//
// A symbolic link is followed, so the file it points to is replaced and the
// link kept, except a link in a sticky folder that its group or anyone may
// write whose owner is neither the user nor the folder's owner, which the
// save refuses to follow, whether it is the last part of the name or a
// folder on the way.
//
// A name of a file this process holds open, such as /dev/stdout or
// /dev/fd/3, is written into that open file as it stands, at its offset and
// without cutting it, like a pipe.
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

// The name of the file that a save to fileName writes, as the system makes
// it of the name: on Windows without the dots and spaces that end it (a save
// to "vaskel.m." writes vaskel.m); elsewhere fileName itself.
std::string savedFileName(const std::string& fileName);

// The full path of a file name from the current folder, in UTF-8: on Windows
// as the system makes it, elsewhere the current folder and the name; the name
// itself when the current folder cannot be found.
std::string fullPath(std::string_view fileName);

}  // namespace qor
