#pragma once

// Windows only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace qor {

// For tests: from now on each write of a mission file passes on at most
// maxBytes, as a full disk would; nullopt lifts the limit. Windows has no
// per-process file size limit to provoke a short write with.
void limitReplaceFileWrites(std::optional<std::size_t> maxBytes);

// The name of a temporary of this user's saves, of the kind that a save
// looks for first when it removes those that killed saves left behind: the
// first half of its digits mark the user.
std::string ownTemporaryName(std::uint32_t randomBits);

}  // namespace qor
