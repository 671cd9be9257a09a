/*
 * Asks Windows for paths. The program's own path is read into a buffer that doubles until the name
 * fits. Its folder, up to the last backslash, leads to a file beside the program, which must exist
 * and not be a folder. A full path is sized by one call and filled by a second.
 */
#include "platform/file_paths.h"

#include <windows.h>

namespace qor {

namespace {

std::wstring programPath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        // A cut name comes back with the buffer's whole length, so only a shorter length means the
        // name is complete.
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace

std::wstring fullPathName(const std::wstring& path)
{
    const DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return path;
    std::wstring full(needed, L'\0');
    const DWORD length = ::GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) return path;
    full.resize(length);
    return full;
}

std::optional<std::wstring> fileBesideProgram(std::wstring_view name)
{
    const std::wstring program = programPath();
    const std::size_t folderEnd = program.find_last_of(L'\\');
    if (folderEnd == std::wstring::npos) return std::nullopt;
    std::wstring file = program.substr(0, folderEnd + 1);
    file += name;
    const DWORD attributes = ::GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    return file;
}

}  // namespace qor
