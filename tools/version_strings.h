// Rewrites strings of a Windows program's version information (its
// RT_VERSION resource), such as FileDescription, keeping the rest of the
// program as it is. An NSIS installer or uninstaller keeps its data after the
// program's image, at a multiple of 512 bytes, with a checksum over the whole
// file: that data is kept after the rewritten image, and its checksum made
// again.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qor::tools {

struct VersionString {
    std::string key;
    std::string value;
};

// A program or version information that cannot be rewritten as asked.
class VersionStringsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The program's bytes with each string's value in every string table of its
// version information; each key must be there already, and keys and values
// are printable ASCII.
std::string withVersionStrings(std::string_view program, const std::vector<VersionString>& strings);

// The CRC-32 that NSIS keeps of its files (that of zlib and PNG).
std::uint32_t crc32(std::string_view bytes);

}  // namespace qor::tools
