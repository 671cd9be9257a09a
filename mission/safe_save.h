#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace qor {

// A failure to save a file; what() is the message shown to the user.
class SaveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Replaces the file at fileName with exactly the given bytes. The new text is
// written to a file beside the target that is named only once it is whole and
// on disk, then renamed over the target, so the target holds either the
// earlier contents or the new ones, never a mix, whatever fails and even when
// the process is killed. A temporary file left by a killed save is removed by
// the next save into that folder.
//
// Three targets are rewritten where they stand, as nothing can replace them:
// a writable file in a folder that refuses new files, another user's writable
// file in a sticky shared folder such as /tmp, and anything that is no regular
// file (a pipe, a device). There a short write leaves a partial file.
//
// A symbolic link is followed, so the file it points to is replaced and the
// link kept, except a link in a sticky shared folder whose owner is neither
// the user nor the folder's owner, which the save refuses to follow.
//
// Throws SaveError with "Cannot create file <fileName>" or "Stream write error".
void replaceFile(const std::string& fileName, std::string_view bytes);

// Whether saving to the two names would write the same file: the same path
// once links are followed as the save follows them, or two names of one file.
bool sameSaveTarget(const std::string& first, const std::string& second);

}  // namespace qor
