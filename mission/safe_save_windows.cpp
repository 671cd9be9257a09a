#include "mission/safe_save_windows.h"

#include "mission/safe_save.h"
#include "mission/safe_save_detail.h"
#include "mission/windows_text.h"

#include <windows.h>

#include <algorithm>
#include <filesystem>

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

    TemporaryFile temp;
    if (!createTemporaryBeside(target, temp)) failCreate(fileName);
    writeWhole(temp.handle->get(), bytes);
    if (!::FlushFileBuffers(temp.handle->get()) || !temp.handle->close()) failWrite();
    constexpr DWORD flags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
    if (!::MoveFileExW(temp.path.c_str(), target.c_str(), flags)) failCreate(fileName);
    temp.kept = true;
}

}  // namespace qor
