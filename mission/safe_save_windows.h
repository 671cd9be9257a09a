#pragma once

// Windows only.

#include <cstddef>
#include <optional>

namespace qor {

// For tests: from now on each write of a mission file passes on at most
// maxBytes, as a full disk would; nullopt lifts the limit. Windows has no
// per-process file size limit to provoke a short write with.
void limitReplaceFileWrites(std::optional<std::size_t> maxBytes);

}  // namespace qor
