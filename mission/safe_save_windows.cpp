#include "mission/safe_save_windows.h"

#include "mission/safe_save.h"
#include "mission/safe_save_detail.h"
#include "mission/windows_text.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <utility>

namespace qor {

namespace fs = std::filesystem;
using detail::failCreate;
using detail::failWrite;

namespace {

std::optional<std::size_t> writeLimit;

class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle()
    {
        if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
    }
    HANDLE get() const { return handle_; }
    bool close()
    {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return ::CloseHandle(handle) != 0;
    }

private:
    HANDLE handle_;
};

// A new file that is deleted again unless it has been moved into place.
struct TemporaryFile {
    fs::path path;
    std::optional<FileHandle> handle;
    bool kept = false;

    ~TemporaryFile()
    {
        handle.reset();
        if (!kept && !path.empty()) ::DeleteFileW(path.c_str());
    }
};

bool createTemporaryBeside(const fs::path& target, TemporaryFile& temp)
{
    const unsigned long processId = ::GetCurrentProcessId();
    for (int attempt = 0; attempt < detail::MaxTemporaryNameTries; ++attempt) {
        fs::path candidate = detail::temporaryPathBeside(target, processId, attempt);
        const HANDLE handle = ::CreateFileW(candidate.c_str(), GENERIC_WRITE, 0, nullptr,
                                            CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            temp.path = std::move(candidate);
            temp.handle.emplace(handle);
            return true;
        }
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return false;
    }
    return false;
}

// One write call for the whole text: anything less is a failed save.
void writeWhole(HANDLE file, std::string_view bytes)
{
    if (bytes.size() > MAXDWORD) failWrite();
    const auto wanted = static_cast<DWORD>(std::min(bytes.size(), writeLimit.value_or(MAXDWORD)));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), wanted, &written, nullptr) || written != bytes.size()) {
        failWrite();
    }
}

// Whether the process that made a temporary file has ended; a process that
// runs, or that cannot be asked about, is taken to be alive.
bool processHasEnded(unsigned long process)
{
    const HANDLE handle =
        ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(process));
    if (handle) {
        DWORD status = 0;
        const bool ended = ::GetExitCodeProcess(handle, &status) && status != STILL_ACTIVE;
        ::CloseHandle(handle);
        return ended;
    }
    return ::GetLastError() == ERROR_INVALID_PARAMETER;
}

// Removes temporary files of saves whose process has ended, as a save killed
// before its move leaves one behind. Failing to look or to remove never fails
// the save.
void removeStaleTemporaries(const fs::path& target)
{
    const fs::path folder = detail::directoryOf(target);
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileW((folder / L".*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::optional<unsigned long> process =
            detail::temporaryFileProcess(wideToUtf8(found.cFileName));
        if (process && !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            processHasEnded(*process))
            ::DeleteFileW((folder / found.cFileName).c_str());
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

// The volume and file index that identify a file whatever its name.
std::optional<std::pair<DWORD, std::uint64_t>> fileIdentity(const fs::path& path)
{
    FileHandle file(::CreateFileW(
        path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION information;
    if (file.get() == INVALID_HANDLE_VALUE ||
        !::GetFileInformationByHandle(file.get(), &information))
        return std::nullopt;
    return std::pair{information.dwVolumeSerialNumber,
                     (std::uint64_t(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}

fs::path fullPath(const std::string& name)
{
    const std::optional<std::wstring> wide = utf8ToWide(name);
    std::error_code error;
    const fs::path absolute = fs::absolute(fs::path(wide.value_or(L"")), error);
    return (error ? fs::path(wide.value_or(L"")) : absolute).lexically_normal();
}

// Only a missing file or a writable one may be replaced: a folder and a file
// marked read-only are refused, as Windows itself refuses to overwrite them.
void checkReplaceable(const std::string& fileName, const fs::path& target)
{
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        if (::GetLastError() != ERROR_FILE_NOT_FOUND) failCreate(fileName);
        return;
    }
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) failCreate(fileName);
}

}  // namespace

void limitReplaceFileWrites(std::optional<std::size_t> maxBytes) { writeLimit = maxBytes; }

void replaceFile(const std::string& fileName, std::string_view bytes)
{
    const std::optional<std::wstring> wideName = utf8ToWide(fileName);
    if (fileName.empty() || !wideName) failCreate(fileName);
    const fs::path target(*wideName);
    checkReplaceable(fileName, target);

    removeStaleTemporaries(target);
    TemporaryFile temp;
    if (!createTemporaryBeside(target, temp)) failCreate(fileName);
    writeWhole(temp.handle->get(), bytes);
    if (!::FlushFileBuffers(temp.handle->get()) || !temp.handle->close()) failWrite();
    constexpr DWORD flags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
    if (!::MoveFileExW(temp.path.c_str(), target.c_str(), flags)) failCreate(fileName);
    temp.kept = true;
}

// Windows replaces a link rather than following it, and its file names match
// in any letter case.
bool sameSaveTarget(const std::string& first, const std::string& second)
{
    const fs::path a = fullPath(first);
    const fs::path b = fullPath(second);
    if (::CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL) return true;
    const auto identityA = fileIdentity(a);
    return identityA && identityA == fileIdentity(b);
}

}  // namespace qor
