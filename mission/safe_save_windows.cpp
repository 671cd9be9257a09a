#include "mission/safe_save_windows.h"

#include "mission/safe_save_detail.h"
#include "platform/file_paths.h"
#include "platform/system_library.h"
#include "platform/windows_text.h"

#include <windows.h>

#include <bcrypt.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwctype>
#include <map>
#include <mutex>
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

// The system's own English message for an error, without its full stop;
// empty where the system has none in English.
std::string englishSystemMessage(DWORD error)
{
    wchar_t* message = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
        reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    std::wstring text(message ? message : L"", length);
    ::LocalFree(message);
    while (!text.empty() && (text.back() == L'.' || std::iswspace(text.back()))) text.pop_back();
    return wideToUtf8(text);
}

// The errors a save meets in the words of Windows' own English messages, as
// the system's own texts follow the user's language; where the user can do
// something about it, what.
std::string systemCause(DWORD error)
{
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return "The system cannot find the path specified";
        case ERROR_INVALID_NAME:
            return "The filename, directory name, or volume label syntax is incorrect";
        case ERROR_ACCESS_DENIED:
            return "Access is denied";
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return "the file is in use by another program; close it there and try again";
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return "There is not enough space on the disk; make room and try again";
        case ERROR_WRITE_PROTECT:
            return "The media is write protected";
        case ERROR_FILENAME_EXCED_RANGE:
            return "The filename or extension is too long";
        case ERROR_DIRECTORY:
            return "is a folder; rename or move the folder and try again";
        default:
            break;
    }
    const std::string message = englishSystemMessage(error);
    return message.empty() ? "Windows error " + std::to_string(error) : message;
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

// The candidates for removal that a clean-up looks at in each of its two
// passes, of the names in a folder that look like temporaries.
constexpr int MaxStaleCandidates = 64;

// The mark of the user's own temporaries: the first 8 of their 16 digits,
// from the user's security identifier, so that a clean-up finds the user's
// own first, whatever others have planted in a shared folder.
std::uint32_t userMark()
{
    static const std::uint32_t mark = [] {
        using OpenToken = decltype(::OpenProcessToken);
        using TokenInformation = decltype(::GetTokenInformation);
        static const auto openToken =
            systemFunction<OpenToken>(L"advapi32.dll", "OpenProcessToken");
        static const auto tokenInformation =
            systemFunction<TokenInformation>(L"advapi32.dll", "GetTokenInformation");
        HANDLE token = nullptr;
        alignas(TOKEN_USER) std::byte buffer[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
        DWORD size = 0;
        std::uint32_t hash = 2166136261U;  // FNV-1a
        if (openToken && tokenInformation &&
            openToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) {
            if (tokenInformation(token, TokenUser, buffer, sizeof buffer, &size)) {
                const auto* sid =
                    static_cast<const std::byte*>(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid);
                const std::size_t sidSize = 8 + 4 * std::to_integer<std::size_t>(sid[1]);
                for (std::size_t i = 0; i < sidSize; ++i)
                    hash = (hash ^ std::to_integer<std::uint32_t>(sid[i])) * 16777619U;
            }
            ::CloseHandle(token);
        }
        return hash;
    }();
    return mark;
}

std::wstring userTemporaryPattern()
{
    const std::string first = detail::temporaryName(std::uint64_t(userMark()) << 32);
    const std::string prefix = first.substr(0, first.find_first_of("0123456789abcdef") + 8);
    return std::wstring(prefix.begin(), prefix.end()) + L"*.tmp";
}

// A fresh temporary name in the target's folder, from the system's random
// source rather than the mission's, whose draws make the mission's bytes.
std::wstring temporaryPathBeside(const std::wstring& target)
{
    static const auto generateRandom =
        systemFunction<decltype(::BCryptGenRandom)>(L"bcrypt.dll", "BCryptGenRandom");
    std::uint32_t bits = 0;
    if (!generateRandom ||
        !BCRYPT_SUCCESS(generateRandom(nullptr, reinterpret_cast<PUCHAR>(&bits), sizeof bits,
                                       BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
        bits = static_cast<std::uint32_t>(::GetTickCount64()) ^ ::GetCurrentProcessId();
    const std::string name = ownTemporaryName(bits);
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

// What one look at a folder's temporaries did: whether the folder could be
// listed, and how many temporaries it removed.
struct CleanupPass {
    bool looked = false;
    int removed = 0;
};

// Removes the temporaries among the first names the folder lists for the
// pattern, looking at no more than MaxStaleCandidates of them.
CleanupPass removeTemporariesMatching(const std::wstring& folder, const std::wstring& pattern)
{
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileExW((folder + pattern).c_str(), FindExInfoBasic, &found,
                                             FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return {::GetLastError() == ERROR_FILE_NOT_FOUND, 0};
    CleanupPass pass{true, 0};
    int candidates = 0;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            detail::isTemporaryName(wideToUtf8(found.cFileName)) &&
            ::DeleteFileW((folder + found.cFileName).c_str()))
            ++pass.removed;
    } while (++candidates < MaxStaleCandidates && ::FindNextFileW(search, &found));
    ::FindClose(search);
    return pass;
}

// What this process's clean-ups have done in a folder already.
struct FolderCleanup {
    bool ownLookedFor = false;
    bool othersPinned = false;
};

std::mutex cleanupsMutex;
std::map<std::wstring, FolderCleanup> cleanups;

FolderCleanup& cleanupDoneIn(const std::wstring& folder)
{
    std::wstring key = folder;
    for (wchar_t& c : key) c = static_cast<wchar_t>(std::towupper(c));
    return cleanups[key];
}

// Removes temporary files that killed saves left behind: first the user's
// own, which others cannot pin by planting names, then any others, such as
// those of earlier releases. The temporary of a save that still runs is open
// without delete sharing, so deleting it fails. Failing to look or to remove
// never fails the save. A look may read every name in the folder, as wine's
// listing does, so a process repeats none that would find nothing new: it
// looks for the user's own at its first save into a folder, and for others'
// again only after a look that removed some, as one that removed none would
// meet the same names again.
void removeStaleTemporaries(const std::wstring& target)
{
    const std::wstring folder = folderOf(target);
    const std::lock_guard lock(cleanupsMutex);
    FolderCleanup& done = cleanupDoneIn(folder);
    if (!done.ownLookedFor)
        done.ownLookedFor = removeTemporariesMatching(folder, userTemporaryPattern()).looked;
    if (!done.othersPinned)
        done.othersPinned = removeTemporariesMatching(folder, L".*.tmp").removed == 0;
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

// The name a folder lists a file by: its long name, where the path's last
// part is the file's short 8.3 alias ("MISSIO~1.M"); nothing for a file that
// is not there.
std::optional<std::wstring> longNameOf(const std::wstring& path)
{
    const DWORD needed = ::GetLongPathNameW(path.c_str(), nullptr, 0);
    if (needed == 0) return std::nullopt;
    std::wstring longPath(needed, L'\0');
    const DWORD length = ::GetLongPathNameW(path.c_str(), longPath.data(), needed);
    if (length == 0 || length >= needed) return std::nullopt;
    longPath.resize(length);
    return longPath.substr(folderOf(longPath).size());
}

// Where a save to a full path writes: its folder, by identity, whatever path
// leads there (\\?\, \\.\, another drive letter, a short name), and the
// long name of its last part; or, for a folder that cannot be opened,
// nothing.
struct WrittenPlace {
    std::optional<std::pair<DWORD, std::uint64_t>> folder;
    std::wstring name;
    bool exists = false;
};

WrittenPlace writtenPlace(const std::wstring& path)
{
    std::wstring folder = folderOf(path);
    const std::optional<std::wstring> longName = longNameOf(path);
    // A folder opens without its last separator, except the root of a drive.
    if (folder.size() > 1 && isSeparator(folder.back()) && folder[folder.size() - 2] != L':')
        folder.pop_back();
    return {fileIdentity(folder.empty() ? L"." : folder, true),
            longName.value_or(path.substr(folderOf(path).size())), longName.has_value()};
}

bool sameNameIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    return ::CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

std::string_view beforeColon(std::string_view name) { return name.substr(0, name.find(':')); }

// The device that Windows opens for a name, as typed, whatever follows it: a
// stream after a colon ("NUL:", "nul:x", "NUL::$DATA", "COM1:") or a part that
// the full path drops ("NUL\\.", "C:NUL"); empty for a name of a file.
std::string deviceOpenedBy(const std::string& fileName, const std::wstring& target)
{
    const std::string_view typed = detail::deviceNamed(beforeColon(detail::lastPartOf(fileName)));
    if (!typed.empty()) return std::string(typed);
    const std::string full = wideToUtf8(target);
    return std::string(detail::deviceNamed(beforeColon(detail::lastPartOf(full))));
}

// A file name as an 8.3 name is made of it: upper case, without spaces
// and without the dots but the last, which starts the extension.
struct ShortNameParts {
    std::wstring base;
    std::wstring extension;
};

ShortNameParts shortNameParts(const std::wstring& name)
{
    const std::size_t dot = name.find_last_of(L'.');
    const auto squeezed = [](std::wstring_view part) {
        std::wstring kept;
        for (const wchar_t c : part)
            if (c != L' ' && c != L'.') kept += static_cast<wchar_t>(std::towupper(c));
        return kept;
    };
    if (dot == std::wstring::npos || dot == 0) return {squeezed(name), L""};
    return {squeezed(std::wstring_view(name).substr(0, dot)),
            squeezed(std::wstring_view(name).substr(dot + 1))};
}

bool isShortName(const ShortNameParts& parts)
{
    return !parts.base.empty() && parts.base.size() <= 8 && parts.extension.size() <= 3;
}

// Whether Windows may give the file `longName`, once it is made, the short
// alias `alias`: an 8.3 name with a "~" whose first letters and extension are
// those of the long name ("MISSIO~1.M" or, under wine, "MISS~FBS.M" for
// mission-file.m). A long name that is an 8.3 name itself gets no alias.
bool mayBecomeAliasOf(const std::wstring& alias, const std::wstring& longName)
{
    const ShortNameParts short_ = shortNameParts(alias);
    const ShortNameParts long_ = shortNameParts(longName);
    const std::size_t tilde = short_.base.find(L'~');
    if (!isShortName(short_) || tilde == 0 || tilde == std::wstring::npos ||
        alias.find_first_of(L' ') != std::wstring::npos)
        return false;
    if (isShortName(long_) && longName.find(L' ') == std::wstring::npos &&
        std::count(longName.begin(), longName.end(), L'.') <= 1)
        return false;
    const std::size_t shared = std::min<std::size_t>(tilde, 2);
    return long_.base.compare(0, shared, short_.base, 0, shared) == 0 &&
           long_.extension.substr(0, 3) == short_.extension;
}

// Only a missing file or a writable one may be replaced: a folder, a device
// and a file marked read-only are refused, as Windows itself refuses to
// overwrite them.
void checkReplaceable(const std::string& fileName, const std::wstring& target)
{
    const std::string device = deviceOpenedBy(fileName, target);
    if (!device.empty() && !fileName.starts_with("\\\\?\\"))
        failCreate(fileName, device + " is a device, not a file");
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        if (::GetLastError() != ERROR_FILE_NOT_FOUND) failCreateWithLastError(fileName);
        return;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) failCreate(fileName, systemCause(ERROR_DIRECTORY));
    if (attributes & FILE_ATTRIBUTE_READONLY)
        failCreate(fileName, "the file is read-only; clear Read-only in its Properties");
}

}  // namespace

void limitReplaceFileWrites(std::optional<std::size_t> maxBytes) { writeLimit = maxBytes; }

std::string ownTemporaryName(std::uint32_t randomBits)
{
    return detail::temporaryName((std::uint64_t(userMark()) << 32) | randomBits);
}

void replaceFile(const std::string& fileName, std::string_view bytes, const SaveWaitNotice& waiting)
{
    const std::optional<std::wstring> wideName = utf8ToWide(fileName);
    if (fileName.empty()) failCreate(fileName, systemCause(ERROR_PATH_NOT_FOUND));
    if (!wideName) failCreate(fileName, "the name is not valid UTF-8");
    const std::wstring target = fullPathName(*wideName);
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
// in any letter case. A name that is not there yet may become the short
// alias of the other file once that one is written.
bool sameSaveTarget(const std::string& first, const std::string& second)
{
    const std::wstring a = fullPathName(utf8ToWide(first).value_or(L""));
    const std::wstring b = fullPathName(utf8ToWide(second).value_or(L""));
    if (sameNameIgnoringCase(a, b)) return true;
    const WrittenPlace placeA = writtenPlace(a);
    const WrittenPlace placeB = writtenPlace(b);
    if (placeA.folder && placeA.folder == placeB.folder) {
        if (sameNameIgnoringCase(placeA.name, placeB.name)) return true;
        if (!placeA.exists && mayBecomeAliasOf(placeA.name, placeB.name)) return true;
        if (!placeB.exists && mayBecomeAliasOf(placeB.name, placeA.name)) return true;
    }
    const auto identityA = fileIdentity(a);
    return identityA && identityA == fileIdentity(b);
}

bool writesIntoStandardOutput(const std::string& fileName)
{
    const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    BY_HANDLE_FILE_INFORMATION information;
    if (output == INVALID_HANDLE_VALUE || !output ||
        !::GetFileInformationByHandle(output, &information))
        return false;
    const std::pair identity{
        information.dwVolumeSerialNumber,
        (std::uint64_t(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
    return fileIdentity(fullPathName(utf8ToWide(fileName).value_or(L"")), true) == identity;
}

std::string fullPath(std::string_view fileName)
{
    const std::optional<std::wstring> wideName = utf8ToWide(fileName);
    if (!wideName) return std::string(fileName);
    return wideToUtf8(fullPathName(*wideName));
}

}  // namespace qor
