#include "mission/safe_save_windows.h"

#include "mission/safe_save_detail.h"
#include "platform/system_library.h"
#include "platform/windows_text.h"

#include <windows.h>

#include <bcrypt.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qor {

using detail::Attempt;
using detail::failCreate;
using detail::failWrite;

namespace {

std::optional<std::size_t> writeLimit;

constexpr std::chrono::milliseconds RenamePause{20};

// SetFileInformationByHandle's renaming, declared here as the headers offer
// its newer form only to programs that require Windows 10 1809. One layout
// serves both forms: the flags overlay the older form's ReplaceIfExists.
constexpr auto RenameInfoClass = static_cast<FILE_INFO_BY_HANDLE_CLASS>(3);     // FileRenameInfo
constexpr auto RenameInfoExClass = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);  // FileRenameInfoEx
constexpr DWORD RenameReplaceIfExists = 0x1;
constexpr DWORD RenamePosixSemantics = 0x2;

struct RenameInformation {
    union {
        BOOLEAN replaceIfExists;
        DWORD flags;
    };
    HANDLE rootDirectory;
    DWORD fileNameLength;
    WCHAR fileName[1];
};

class FileHandle {
public:
    explicit FileHandle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() { close(); }
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    void reset(HANDLE handle)
    {
        close();
        handle_ = handle;
    }
    bool close()
    {
        const HANDLE handle = std::exchange(handle_, INVALID_HANDLE_VALUE);
        return handle == INVALID_HANDLE_VALUE || ::CloseHandle(handle) != 0;
    }

private:
    HANDLE handle_;
};

// Fixed English words for the errors a save meets, as the system's own texts
// follow the user's language.
std::string systemCause(DWORD error)
{
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return "No such file or directory";
        case ERROR_INVALID_NAME:
            return "Invalid file name";
        case ERROR_ACCESS_DENIED:
            return "Permission denied";
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return std::string(detail::InUseCause);
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return "No space left on device";
        case ERROR_WRITE_PROTECT:
            return "Read-only file system";
        case ERROR_FILENAME_EXCED_RANGE:
            return "File name too long";
        case ERROR_DIRECTORY:
            return "Is a directory";
        default:
            return "Windows error " + std::to_string(error);
    }
}

[[noreturn]] void failCreateWithLastError(const std::string& fileName)
{
    failCreate(fileName, systemCause(::GetLastError()));
}

[[noreturn]] void failWriteWithLastError() { failWrite(systemCause(::GetLastError())); }

bool isSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// The folder of a path with its separator, or nothing for a bare name.
std::wstring folderOf(const std::wstring& path)
{
    const auto last = std::find_if(path.rbegin(), path.rend(), isSeparator);
    if (last != path.rend()) return std::wstring(path.begin(), last.base());
    const std::size_t colon = path.size() >= 2 && path[1] == L':' ? 2 : 0;
    return path.substr(0, colon);
}

std::wstring fullPath(const std::wstring& path)
{
    const DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return path;
    std::wstring full(needed, L'\0');
    const DWORD length = ::GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) return path;
    full.resize(length);
    return full;
}

// A fresh temporary name in the target's folder, from the system's random
// source rather than the mission's, whose draws make the mission's bytes.
std::wstring temporaryPathBeside(const std::wstring& target)
{
    static const auto generateRandom =
        systemFunction<decltype(::BCryptGenRandom)>(L"bcrypt.dll", "BCryptGenRandom");
    std::uint64_t bits = 0;
    if (!generateRandom ||
        !BCRYPT_SUCCESS(generateRandom(nullptr, reinterpret_cast<PUCHAR>(&bits), sizeof bits,
                                       BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
        bits = ::GetTickCount64() ^ (std::uint64_t(::GetCurrentProcessId()) << 32);
    const std::string name = detail::temporaryName(bits);
    return folderOf(target) + std::wstring(name.begin(), name.end());
}

// The new file, held open without sharing until it has been renamed into
// place: no other program can open it meanwhile, and a clean-up cannot
// delete it. Deleted again unless it has been renamed.
struct TemporaryFile {
    std::wstring path;
    FileHandle handle;
    bool kept = false;

    ~TemporaryFile()
    {
        handle.close();
        if (!kept && !path.empty()) ::DeleteFileW(path.c_str());
    }
};

bool createTemporaryBeside(const std::wstring& target, TemporaryFile& temp)
{
    for (int attempt = 0; attempt < detail::MaxTemporaryNameTries; ++attempt) {
        std::wstring candidate = temporaryPathBeside(target);
        const HANDLE handle = ::CreateFileW(candidate.c_str(), GENERIC_WRITE | DELETE, 0, nullptr,
                                            CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            temp.path = std::move(candidate);
            temp.handle.reset(handle);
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
    if (bytes.size() > MAXDWORD) failWrite(systemCause(ERROR_DISK_FULL));
    const auto wanted = static_cast<DWORD>(std::min(bytes.size(), writeLimit.value_or(MAXDWORD)));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), wanted, &written, nullptr)) failWriteWithLastError();
    if (written != bytes.size()) failWrite(systemCause(ERROR_DISK_FULL));
}

// Removes temporary files that killed saves left behind. The temporary of a
// save that still runs is open without delete sharing, so deleting it fails.
// Failing to look or to remove never fails the save.
void removeStaleTemporaries(const std::wstring& target)
{
    const std::wstring folder = folderOf(target);
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileW((folder + L".*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            detail::isTemporaryName(wideToUtf8(found.cFileName)))
            ::DeleteFileW((folder + found.cFileName).c_str());
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

// Renames the open temporary over the target by its handle. The newer form
// replaces a target that others hold open with delete sharing, as virus
// scanners and backup tools do; systems without it get the older form.
bool renameByHandle(HANDLE file, const std::wstring& target)
{
    const std::size_t nameBytes = target.size() * sizeof(wchar_t);
    std::vector<std::byte> buffer(sizeof(RenameInformation) + nameBytes);
    auto* information = reinterpret_cast<RenameInformation*>(buffer.data());
    information->fileNameLength = static_cast<DWORD>(nameBytes);
    std::memcpy(information->fileName, target.data(), nameBytes);
    const auto size = static_cast<DWORD>(buffer.size());

    information->flags = RenameReplaceIfExists | RenamePosixSemantics;
    if (::SetFileInformationByHandle(file, RenameInfoExClass, information, size)) return true;
    const DWORD error = ::GetLastError();
    if (error != ERROR_INVALID_PARAMETER && error != ERROR_NOT_SUPPORTED &&
        error != ERROR_INVALID_FUNCTION)
        return false;
    information->flags = 0;
    information->replaceIfExists = TRUE;
    return ::SetFileInformationByHandle(file, RenameInfoClass, information, size) != 0;
}

Attempt tryRename(HANDLE file, const std::wstring& target)
{
    if (renameByHandle(file, target)) return Attempt::Done;
    const DWORD error = ::GetLastError();
    return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ? Attempt::Busy
                                                                            : Attempt::Failed;
}

// Why a rename that kept failing failed: "in use" only when another program
// really holds the target, as a denied access may have other reasons.
std::string renameFailureCause(const std::wstring& target, DWORD renameError)
{
    const FileHandle probe(::CreateFileW(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!probe.valid() && ::GetLastError() == ERROR_SHARING_VIOLATION)
        return systemCause(ERROR_SHARING_VIOLATION);
    return systemCause(renameError == ERROR_SHARING_VIOLATION ? ERROR_ACCESS_DENIED : renameError);
}

// The volume and file index that identify a file or a folder whatever its
// name; a link itself, or what it leads to when asked to follow it.
std::optional<std::pair<DWORD, std::uint64_t>> fileIdentity(const std::wstring& path,
                                                            bool followLink = false)
{
    const DWORD linkFlag = followLink ? 0 : FILE_FLAG_OPEN_REPARSE_POINT;
    const FileHandle file(
        ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | linkFlag, nullptr));
    BY_HANDLE_FILE_INFORMATION information;
    if (!file.valid() || !::GetFileInformationByHandle(file.get(), &information))
        return std::nullopt;
    return std::pair{information.dwVolumeSerialNumber,
                     (std::uint64_t(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}

// Where a save to a full path writes: its folder, by identity, whatever path
// leads there (\\?\, \\.\, another drive letter), and its last name; or,
// for a folder that cannot be opened, nothing.
struct WrittenPlace {
    std::optional<std::pair<DWORD, std::uint64_t>> folder;
    std::wstring name;
};

WrittenPlace writtenPlace(const std::wstring& path)
{
    std::wstring folder = folderOf(path);
    const std::wstring name = path.substr(folder.size());
    // A folder opens without its last separator, except the root of a drive.
    if (folder.size() > 1 && isSeparator(folder.back()) && folder[folder.size() - 2] != L':')
        folder.pop_back();
    return {fileIdentity(folder.empty() ? L"." : folder, true), name};
}

bool sameNameIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    return ::CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// Only a missing file or a writable one may be replaced: a folder, a device
// and a file marked read-only are refused, as Windows itself refuses to
// overwrite them.
void checkReplaceable(const std::string& fileName, const std::wstring& target)
{
    const std::string_view device = detail::deviceNamed(detail::lastPartOf(fileName));
    if (!device.empty() && !fileName.starts_with("\\\\?\\"))
        failCreate(fileName, std::string(device) + " is a device, not a file");
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        if (::GetLastError() != ERROR_FILE_NOT_FOUND) failCreateWithLastError(fileName);
        return;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) failCreate(fileName, systemCause(ERROR_DIRECTORY));
    if (attributes & FILE_ATTRIBUTE_READONLY) failCreate(fileName, "the file is read-only");
}

}  // namespace

void limitReplaceFileWrites(std::optional<std::size_t> maxBytes) { writeLimit = maxBytes; }

void replaceFile(const std::string& fileName, std::string_view bytes, const SaveWaitNotice& waiting)
{
    const std::optional<std::wstring> wideName = utf8ToWide(fileName);
    if (fileName.empty()) failCreate(fileName, systemCause(ERROR_PATH_NOT_FOUND));
    if (!wideName) failCreate(fileName, "the name is not valid UTF-8");
    const std::wstring target = fullPath(*wideName);
    checkReplaceable(fileName, target);

    removeStaleTemporaries(target);
    TemporaryFile temp;
    if (!createTemporaryBeside(target, temp)) failCreateWithLastError(fileName);
    writeWhole(temp.handle.get(), bytes);
    if (!::FlushFileBuffers(temp.handle.get())) failWriteWithLastError();
    DWORD renameError = ERROR_SUCCESS;
    const Attempt renamed = detail::retryWhileBusy(
        [&] {
            const Attempt attempt = tryRename(temp.handle.get(), target);
            renameError = ::GetLastError();
            return attempt;
        },
        RenamePause, detail::BusyPatience, waiting);
    if (renamed != Attempt::Done) failCreate(fileName, renameFailureCause(target, renameError));
    temp.kept = true;
}

// Windows names no open file by a path as /dev/fd does.
int openDescriptorNamed(const std::string& /*name*/) { return -1; }

std::string savedFileName(const std::string& fileName)
{
    if (fileName.starts_with("\\\\?\\")) return fileName;
    return std::string(detail::withoutTrailingDotsAndSpaces(fileName));
}

// Windows replaces a link rather than following it, and its file names match
// in any letter case.
bool sameSaveTarget(const std::string& first, const std::string& second)
{
    const std::wstring a = fullPath(utf8ToWide(first).value_or(L""));
    const std::wstring b = fullPath(utf8ToWide(second).value_or(L""));
    if (sameNameIgnoringCase(a, b)) return true;
    const WrittenPlace placeA = writtenPlace(a);
    const WrittenPlace placeB = writtenPlace(b);
    if (placeA.folder && placeA.folder == placeB.folder &&
        sameNameIgnoringCase(placeA.name, placeB.name))
        return true;
    const auto identityA = fileIdentity(a);
    return identityA && identityA == fileIdentity(b);
}

}  // namespace qor
