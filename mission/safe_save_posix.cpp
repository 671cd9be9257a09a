#include "mission/safe_save_posix.h"

#include "mission/safe_save_detail.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <locale.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <deque>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

namespace qor {

namespace fs = std::filesystem;
using detail::Attempt;
using detail::failCreate;
using detail::failWrite;

namespace detail {

SaveSystemCalls& saveSystemCalls()
{
    static SaveSystemCalls calls{::linkat, ::fchmod,    ::fchown,   ::fallocate,
                                 ::pwrite, ::ftruncate, ::getrandom};
    return calls;
}

namespace {
bool unnamedTemporariesAllowed = true;
}

void allowUnnamedTemporaries(bool allowed) { unnamedTemporariesAllowed = allowed; }

}  // namespace detail

namespace {

constexpr int MaxLinkHops = 40;
constexpr std::chrono::milliseconds LockPause{10};

// A file no one else may open, for the new text of a file that exists; a new
// file is made with 0666 and so gets the mode (the umask, the folder's
// default access list) that any new file gets.
constexpr mode_t PrivateMode = 0600;
constexpr mode_t CreationMode = 0666;

// The extended attribute that holds a file's access control list, which
// grants or denies named users and groups more than the mode says.
constexpr const char* AccessListAttribute = "system.posix_acl_access";

// The candidates for removal that a save looks at, of the names in a folder
// that look like temporaries.
constexpr int MaxStaleCandidates = 64;

// The system's words for an error, in English whatever the user's locale.
std::string systemCause(int error)
{
    static const locale_t english = ::newlocale(LC_ALL_MASK, "C", locale_t{});
    return english ? ::strerror_l(error, english) : std::strerror(error);
}

[[noreturn]] void failCreateWithErrno(const std::string& fileName)
{
    failCreate(fileName, systemCause(errno));
}

[[noreturn]] void failWriteWithErrno() { failWrite(systemCause(errno)); }

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&&) = delete;
    ~FileDescriptor()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void reset(int fd)
    {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    int release() { return std::exchange(fd_, -1); }
    bool close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// The folder a file name lies in; "." for a bare name.
fs::path directoryOf(const fs::path& path)
{
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// A lock that every save takes on a file it writes, so that saves of other
// processes leave it alone: the clean-up skips a locked temporary, and a
// rewrite in place waits for the other's. A file system without such locks
// answers with another error than EWOULDBLOCK, and the save goes on unlocked.
Attempt tryLock(int fd)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Attempt::Done;
    return errno == EWOULDBLOCK || errno == EINTR ? Attempt::Busy : Attempt::Done;
}

// The new file: unnamed until it is whole, or named from the start where the
// file system has no unnamed files; locked from the start. A name it was
// given is removed again unless the file has been renamed into place.
struct TemporaryFile {
    FileDescriptor fd;
    fs::path path;
    bool kept = false;

    ~TemporaryFile()
    {
        if (!kept && !path.empty()) ::unlink(path.c_str());
    }
};

// A sticky folder that others than its owner may write, by their group or as
// anyone: a folder like /tmp, or one a group shares.
bool isStickySharedFolder(const struct stat& folder)
{
    return (folder.st_mode & S_ISVTX) && (folder.st_mode & (S_IWGRP | S_IWOTH));
}

// The kernel's rule for links in shared folders (fs.protected_symlinks),
// applied whatever the system's setting: in a sticky folder that others may
// write, only a link of the user's own or of the folder's owner is followed.
// Anyone could have planted any other link there.
bool mayFollow(int folder, const struct stat& linkStatus)
{
    struct stat status;
    if (::fstat(folder, &status) != 0) return false;
    return !isStickySharedFolder(status) || linkStatus.st_uid == ::geteuid() ||
           linkStatus.st_uid == status.st_uid;
}

// The file a name comes to once links are followed, so that the file a link
// points to is replaced and the link itself stays; or why it cannot be. The
// folder it lies in is held open, so that the save writes into the folder
// whose links were checked, whatever is renamed along the path meanwhile.
struct ResolvedName {
    fs::path path;  // the folder's path without links, and the file's name
    std::string failure;
    FileDescriptor folder;
    int descriptor = -1;  // this process's open file, when /proc names one
};

constexpr long ProcFileSystem = 0x9fa0;

// The parts of a path in order; a path that ends in a slash names a folder,
// so its last part is ".".
std::deque<std::string> partsOf(const std::string& path)
{
    std::deque<std::string> parts;
    for (std::size_t start = 0; start < path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (end > start) parts.emplace_back(path, start, end - start);
        start = end + 1;
    }
    if (path.ends_with('/')) parts.emplace_back(".");
    return parts;
}

void startWalk(ResolvedName& walk, bool atRoot)
{
    walk.folder.reset(::openat(AT_FDCWD, atRoot ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    std::error_code error;
    walk.path = atRoot ? fs::path("/") : fs::current_path(error);
}

void enterFolder(ResolvedName& walk, FileDescriptor& folder, const std::string& part)
{
    walk.folder.reset(folder.release());
    if (part == "..")
        walk.path = walk.path.parent_path();
    else if (part != ".")
        walk.path /= part;
}

std::string linkTarget(int link)
{
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlinkat(link, "", target.data(), target.size());
    target.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    if (length == 0) errno = ENOENT;
    return target;
}

// /proc's links to open files and folders (fd/3, cwd) read as "/tmp/x
// (deleted)" or "pipe:[42]", which no path leads to as the link does: only
// the kernel follows them. Its other links (self, mounts) are plain names.
bool isKernelLink(int folder, const std::string& target)
{
    struct statfs fileSystem;
    return (target.starts_with('/') || target.find(':') != std::string::npos) &&
           ::fstatfs(folder, &fileSystem) == 0 && fileSystem.f_type == ProcFileSystem;
}

// Whether the folder is /proc's list of this process's descriptors, or of
// this thread's.
bool isOwnDescriptorFolder(int folder)
{
    struct stat held;
    struct stat own;
    if (::fstat(folder, &held) != 0) return false;
    for (const char* path : {"/proc/self/fd", "/proc/thread-self/fd"})
        if (::stat(path, &own) == 0 && own.st_dev == held.st_dev && own.st_ino == held.st_ino)
            return true;
    return false;
}

bool isDescriptorNumber(const std::string& name)
{
    return !name.empty() && name.find_first_not_of("0123456789") == std::string::npos &&
           name.size() <= 9;
}

// What a name of /proc's list of descriptors leads to.
constexpr int OthersDescriptor = -1;
constexpr int ClosedDescriptor = -2;

// The descriptor of this process that /proc's link names, such as the 1 of
// /dev/stdout, which is /proc/self/fd/1: the save writes into it as it is.
// The walk's own descriptors, which may have taken a number the user's
// program left closed, are no file of the user's.
int ownDescriptor(int folder, const std::string& name, std::initializer_list<int> walks)
{
    if (!isDescriptorNumber(name)) return OthersDescriptor;
    const int descriptor = std::stoi(name);
    struct stat held;
    struct stat named;
    const bool open =
        std::ranges::find(walks, descriptor) == walks.end() && ::fstat(descriptor, &held) == 0;
    if (open && ::fstatat(folder, name.c_str(), &named, 0) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino)
        return descriptor;
    return !open && isOwnDescriptorFolder(folder) ? ClosedDescriptor : OthersDescriptor;
}

std::string notOpenCause(const fs::path& name) { return name.string() + " is not open"; }

ResolvedName failedWalk(std::string cause)
{
    ResolvedName failed;
    failed.failure = std::move(cause);
    return failed;
}

// The walk's end at a part it cannot open: the name of a new file where the
// last part is not there, else the system's cause. A descriptor that is not
// open is no new file to make in /proc's list.
ResolvedName endAtMissingPart(ResolvedName& walk, const std::string& part, bool last,
                              const fs::path& name)
{
    if (errno != ENOENT || !last) return failedWalk(systemCause(errno));
    if (isDescriptorNumber(part) && isOwnDescriptorFolder(walk.folder.get()))
        return failedWalk(notOpenCause(name));
    walk.path /= part;
    return std::move(walk);
}

// The walk past a part that is not a link: its end where the part is the
// last, else into the folder the part is. Nothing where the walk goes on.
std::optional<ResolvedName> stepInto(ResolvedName& walk, FileDescriptor& next,
                                     const struct stat& status, const std::string& part, bool last)
{
    if (last) {
        walk.path /= part;
        return std::move(walk);
    }
    if (!S_ISDIR(status.st_mode)) return failedWalk(systemCause(ENOTDIR));
    enterFolder(walk, next, part);
    return std::nullopt;
}

// The walk past a link that the kernel makes (as /proc's are), which names
// no path to walk: the file this process holds open where the link is the
// last part, else the folder the link leads to. Nothing where the walk goes on.
std::optional<ResolvedName> stepThroughKernelLink(ResolvedName& walk, const FileDescriptor& link,
                                                  const std::string& part,
                                                  const std::string& target, bool last,
                                                  const fs::path& name)
{
    if (last) {
        walk.descriptor = ownDescriptor(walk.folder.get(), part, {walk.folder.get(), link.get()});
        if (walk.descriptor == ClosedDescriptor) return failedWalk(notOpenCause(name));
        if (walk.descriptor < 0) return failedWalk(std::string(detail::OthersOpenFileCause));
        walk.path = target;
        return std::move(walk);
    }
    FileDescriptor folder(
        ::openat(walk.folder.get(), part.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid()) return failedWalk(systemCause(errno));
    enterFolder(walk, folder, ".");
    walk.path = target;
    return std::nullopt;
}

// Walks the name a part at a time, each folder opened from the one before
// without following a link, so that every link on the way, not only the
// last, is met here and held to mayFollow before the walk goes on.
ResolvedName resolveLinks(const fs::path& name)
{
    ResolvedName walk;
    std::deque<std::string> parts = partsOf(name.string());
    startWalk(walk, name.string().starts_with('/'));
    for (int hops = 0; !parts.empty();) {
        const std::string part = std::move(parts.front());
        parts.pop_front();
        const bool last = parts.empty();
        if (!walk.folder.valid()) return failedWalk(systemCause(errno));
        FileDescriptor next(
            ::openat(walk.folder.get(), part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat status;
        if (!next.valid() || ::fstat(next.get(), &status) != 0)
            return endAtMissingPart(walk, part, last, name);
        if (!S_ISLNK(status.st_mode)) {
            if (auto end = stepInto(walk, next, status, part, last)) return std::move(*end);
            continue;
        }
        if (++hops > MaxLinkHops) return failedWalk(systemCause(ELOOP));
        if (!mayFollow(walk.folder.get(), status))
            return failedWalk(std::string(detail::LinkNotFollowedCause));
        const std::string target = linkTarget(next.get());
        if (target.empty()) return failedWalk(systemCause(errno));
        if (isKernelLink(walk.folder.get(), target)) {
            if (auto end = stepThroughKernelLink(walk, next, part, target, last, name))
                return std::move(*end);
            continue;
        }
        std::deque<std::string> followed = partsOf(target);
        parts.insert(parts.begin(), followed.begin(), followed.end());
        if (target.starts_with('/')) startWalk(walk, true);
    }
    return walk;
}

// The path by which the save reaches the file: through /proc's link to the
// folder held open, where /proc is there to give it, so that nothing renamed
// on the way meanwhile can lead the save elsewhere; else the path walked.
fs::path pathThroughFolder(const ResolvedName& resolved)
{
    const fs::path held = "/proc/self/fd/" + std::to_string(resolved.folder.get());
    struct stat viaProc;
    struct stat folder;
    if (::stat(held.c_str(), &viaProc) == 0 && ::fstat(resolved.folder.get(), &folder) == 0 &&
        viaProc.st_dev == folder.st_dev && viaProc.st_ino == folder.st_ino)
        return held / resolved.path.filename();
    return resolved.path;
}

// Where saving to a name writes: the folder, by its identity, whatever path
// leads there (a bind mount, "..", a link to a folder), and the last name in
// it; or, for a folder that is not there, the path spelled out in full.
struct WrittenPlace {
    std::optional<std::pair<dev_t, ino_t>> folder;
    fs::path path;
    bool operator==(const WrittenPlace&) const = default;
};

WrittenPlace writtenPlace(const std::string& name)
{
    const ResolvedName resolved = resolveLinks(name);
    const bool walked = resolved.failure.empty();
    const fs::path path = walked ? resolved.path : fs::path(name);
    struct stat folder;
    if (walked && resolved.folder.valid() && ::fstat(resolved.folder.get(), &folder) == 0)
        return {std::pair{folder.st_dev, folder.st_ino}, path.filename()};
    if (::stat(directoryOf(path).c_str(), &folder) == 0)
        return {std::pair{folder.st_dev, folder.st_ino}, path.filename()};
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    return {std::nullopt, (error ? path : absolute).lexically_normal()};
}

// A temporary that was the earlier file's copy has its mode, which may allow
// writing alone (0200): it is opened to be written then, which truncates
// nothing, as a lock needs a file opened for reading or writing.
int openToLock(int folderFd, const char* name)
{
    constexpr int Flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    const int fd = ::openat(folderFd, name, O_RDONLY | Flags);
    return fd >= 0 || errno != EACCES ? fd : ::openat(folderFd, name, O_WRONLY | Flags);
}

// The start of the names of this user's temporaries, which carry the user's
// id in their first eight digits.
std::string ownTemporaryStart()
{
    constexpr std::size_t Start = 5 + 8;  // ".qor-" and the id
    return detail::temporaryName(static_cast<std::uint64_t>(::geteuid()) << 32).substr(0, Start);
}

// Removes the user's own temporary files that no save holds any more, as a
// save killed between naming its file and renaming it leaves one behind. A
// save holds its temporary locked until it is renamed, so a candidate is
// removed only while this process holds the lock itself, and only when the
// name still leads to the file locked. The names that carry the user's id
// are looked at until 64 of the user's own files have been, whatever else
// the folder holds, so that no name planted there keeps a leftover of the
// user's; of the other names that look like temporaries (another user's, or
// an earlier release's), only the first 64 are. Failing to look or to
// remove never fails the save.
void removeStaleTemporaries(const fs::path& folder)
{
    DIR* directory = ::opendir(folder.c_str());
    if (!directory) return;
    const int folderFd = ::dirfd(directory);
    const std::string ownStart = ownTemporaryStart();
    int candidates = 0;
    int othersLookedAt = 0;
    while (const dirent* entry = ::readdir(directory)) {
        struct stat named;
        if (!detail::isTemporaryName(entry->d_name) ||
            (!std::string_view(entry->d_name).starts_with(ownStart) &&
             ++othersLookedAt > MaxStaleCandidates) ||
            ::fstatat(folderFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(named.st_mode) || named.st_uid != ::geteuid())
            continue;
        if (++candidates > MaxStaleCandidates) break;
        const FileDescriptor file(openToLock(folderFd, entry->d_name));
        struct stat opened;
        if (!file.valid() || ::fstat(file.get(), &opened) != 0 ||
            ::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        if (::fstatat(folderFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino &&
            opened.st_uid == ::geteuid())
            ::unlinkat(folderFd, entry->d_name, 0);
    }
    ::closedir(directory);
}

// A fresh temporary name beside the target, of the user's id and 32 bits
// from the system's random source rather than the mission's, whose draws
// make the mission's bytes.
fs::path temporaryPathBeside(const fs::path& target)
{
    std::uint64_t bits = 0;
    if (detail::saveSystemCalls().getrandom(&bits, sizeof bits, 0) != sizeof bits) {
        bits =
            static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
    constexpr std::uint64_t RandomPart = 0xffffffff;
    const std::uint64_t user = static_cast<std::uint64_t>(::geteuid()) << 32;
    return directoryOf(target) / detail::temporaryName(user | (bits & RandomPart));
}

// Locks a new file of this process's; false when a clean-up took it between
// its creation and the lock, which leaves it to that clean-up.
bool lockNewFile(int fd)
{
    struct stat status;
    return tryLock(fd) == Attempt::Done && ::fstat(fd, &status) == 0 && status.st_nlink > 0;
}

// Created exclusively with the given mode, which the umask narrows.
bool createNamedTemporary(const fs::path& target, mode_t mode, TemporaryFile& temp)
{
    for (int attempt = 0; attempt < detail::MaxTemporaryNameTries; ++attempt) {
        fs::path candidate = temporaryPathBeside(target);
        FileDescriptor fd(::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (!fd.valid()) {
            if (errno != EEXIST) return false;
            continue;
        }
        if (lockNewFile(fd.get())) {
            temp.path = std::move(candidate);
            temp.fd.reset(fd.release());
            return true;
        }
    }
    errno = EEXIST;
    return false;
}

// An unnamed file in the target's folder, which a crash or a kill leaves no
// trace of; with the mode of a named one.
bool createTemporary(const fs::path& target, mode_t mode, TemporaryFile& temp)
{
#ifdef O_TMPFILE
    if (detail::unnamedTemporariesAllowed) {
        const int fd = ::open(directoryOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (fd >= 0) {
            temp.fd.reset(fd);
            tryLock(fd);
            return true;
        }
        if (errno != EOPNOTSUPP && errno != EISDIR) return false;
    }
#endif
    return createNamedTemporary(target, mode, temp);
}

// Links the whole unnamed file under a fresh temporary name beside the
// target, from the given name of it; false with errno when it cannot. A name
// that turns out to lead to another file, as /proc of another PID namespace
// may, is taken back.
bool linkTemporary(const fs::path& target, TemporaryFile& temp, int at, const char* from, int flags)
{
    for (int attempt = 0; attempt < detail::MaxTemporaryNameTries; ++attempt) {
        fs::path candidate = temporaryPathBeside(target);
        if (detail::saveSystemCalls().linkat(at, from, AT_FDCWD, candidate.c_str(), flags) != 0) {
            if (errno != EEXIST) return false;
            continue;
        }
        struct stat linked;
        struct stat unnamed;
        if (::stat(candidate.c_str(), &linked) == 0 && ::fstat(temp.fd.get(), &unnamed) == 0 &&
            linked.st_dev == unnamed.st_dev && linked.st_ino == unnamed.st_ino) {
            temp.path = std::move(candidate);
            return true;
        }
        ::unlink(candidate.c_str());
        errno = ENOENT;
        return false;
    }
    return false;
}

// The errors that say a way of naming an unnamed file is not open to this
// process here: no /proc, or no right to link a descriptor.
bool isNamingRefused(int error)
{
    return error == ENOENT || error == ENOTDIR || error == EPERM || error == EACCES ||
           error == EXDEV || error == EINVAL || error == ELOOP;
}

// Gives a whole unnamed file its temporary name beside the target: by its
// descriptor where the kernel lets a user link it, else through /proc. Its
// lock is seen through the name.
bool nameTemporary(const fs::path& target, TemporaryFile& temp)
{
    if (!temp.path.empty()) return true;
    if (linkTemporary(target, temp, temp.fd.get(), "", AT_EMPTY_PATH)) return true;
    if (!isNamingRefused(errno)) return false;
    const std::string descriptorPath = "/proc/self/fd/" + std::to_string(temp.fd.get());
    return linkTemporary(target, temp, AT_FDCWD, descriptorPath.c_str(), AT_SYMLINK_FOLLOW);
}

// How far writing the text got, and the error that stopped it, if any.
struct WriteResult {
    std::size_t written = 0;
    int error = 0;
};

WriteResult writeAll(int fd, std::string_view bytes)
{
    WriteResult result;
    while (result.written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + result.written, bytes.size() - result.written);
        if (n > 0) {
            result.written += static_cast<std::size_t>(n);
        } else if (n == 0 || errno != EINTR) {
            result.error = n == 0 ? EIO : errno;
            break;
        }
    }
    return result;
}

// Anything less than the whole text is a failed save.
void failUnlessWhole(const WriteResult& result)
{
    if (result.error != 0) failWrite(systemCause(result.error));
}

// A file's access control list as the kernel stores it in its extended
// attribute: a version, then entries of a tag, permission bits and an id.
struct AccessEntry {
    std::uint16_t tag;
    std::uint16_t permissions;
    std::uint32_t id;
    auto operator<=>(const AccessEntry&) const = default;
};

constexpr std::uint32_t AccessListVersion = 2;
constexpr std::uint32_t NoId = 0xffffffff;
enum AccessTag : std::uint16_t {
    OwnerEntry = 0x01,
    UserEntry = 0x02,
    GroupEntry = 0x04,
    NamedGroupEntry = 0x08,
    MaskEntry = 0x10,
    OthersEntry = 0x20
};

using AccessList = std::vector<AccessEntry>;

// The list of the earlier file, which the descriptor holds open: the one it
// has, or the one its mode alone says. Empty when it cannot be read.
std::optional<AccessList> accessListOf(int fd, const struct stat& earlier)
{
    std::string raw(4096, '\0');
    const ssize_t size = ::fgetxattr(fd, AccessListAttribute, raw.data(), raw.size());
    if (size < 0) {
        if (errno != ENODATA && errno != ENOTSUP) return std::nullopt;
        const auto bits = [&](int shift) {
            return static_cast<std::uint16_t>((earlier.st_mode >> shift) & 7);
        };
        return AccessList{
            {OwnerEntry, bits(6), NoId}, {GroupEntry, bits(3), NoId}, {OthersEntry, bits(0), NoId}};
    }
    constexpr std::size_t Header = 4;
    constexpr std::size_t EntrySize = 8;
    const auto length = static_cast<std::size_t>(size);
    if (length < Header || (length - Header) % EntrySize != 0) return std::nullopt;
    AccessList list((length - Header) / EntrySize);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const char* at = raw.data() + Header + i * EntrySize;
        std::memcpy(&list[i].tag, at, 2);
        std::memcpy(&list[i].permissions, at + 2, 2);
        std::memcpy(&list[i].id, at + 4, 4);
    }
    return list;
}

std::string encoded(AccessList list)
{
    std::ranges::sort(list);
    std::string raw(reinterpret_cast<const char*>(&AccessListVersion), 4);
    for (const AccessEntry& entry : list) {
        raw.append(reinterpret_cast<const char*>(&entry.tag), 2);
        raw.append(reinterpret_cast<const char*>(&entry.permissions), 2);
        raw.append(reinterpret_cast<const char*>(&entry.id), 4);
    }
    return raw;
}

AccessEntry* entryOf(AccessList& list, std::uint16_t tag, std::uint32_t id = NoId)
{
    const auto found = std::ranges::find_if(
        list, [&](const AccessEntry& e) { return e.tag == tag && e.id == id; });
    return found == list.end() ? nullptr : &*found;
}

void setEntry(AccessList& list, std::uint16_t tag, std::uint32_t id, std::uint16_t permissions)
{
    if (AccessEntry* entry = entryOf(list, tag, id))
        entry->permissions = permissions;
    else
        list.push_back({tag, permissions, id});
}

// The list that lets everyone in exactly as far as the earlier file did,
// for a new file whose owner or group could not be the earlier one's: the
// earlier owner and group keep their rights by entries of their own, and
// the new file's group gets no more than anyone outside the earlier lists.
AccessList narrowed(AccessList list, const struct stat& earlier, bool ownerGiven, bool groupGiven)
{
    if (const AccessEntry* mask = entryOf(list, MaskEntry)) {
        const std::uint16_t bits = mask->permissions;
        for (AccessEntry& entry : list)
            if (entry.tag == UserEntry || entry.tag == GroupEntry || entry.tag == NamedGroupEntry)
                entry.permissions &= bits;
    }
    const std::uint16_t owner = entryOf(list, OwnerEntry)->permissions;
    std::uint16_t fewestOfGroups = entryOf(list, OthersEntry)->permissions;
    for (const AccessEntry& entry : list)
        if (entry.tag == GroupEntry || entry.tag == NamedGroupEntry)
            fewestOfGroups &= entry.permissions;
    if (!ownerGiven) setEntry(list, UserEntry, earlier.st_uid, owner);
    if (!groupGiven) {
        const std::uint16_t group = entryOf(list, GroupEntry)->permissions;
        const AccessEntry* named = entryOf(list, NamedGroupEntry, earlier.st_gid);
        setEntry(list, NamedGroupEntry, earlier.st_gid,
                 static_cast<std::uint16_t>(group | (named ? named->permissions : 0)));
        entryOf(list, GroupEntry)->permissions = fewestOfGroups;
    }
    std::uint16_t groupClass = 0;
    for (const AccessEntry& entry : list)
        if (entry.tag != OwnerEntry && entry.tag != OthersEntry && entry.tag != MaskEntry)
            groupClass |= entry.permissions;
    if (list.size() > 3) setEntry(list, MaskEntry, NoId, groupClass);
    return list;
}

// The mode that goes with the list: its owner, group class and others, and
// the earlier special bits (set-id, sticky) that still apply.
mode_t modeFor(AccessList& list, const struct stat& earlier, bool ownerGiven, bool groupGiven)
{
    const AccessEntry* mask = entryOf(list, MaskEntry);
    const mode_t group = (mask ? mask : entryOf(list, GroupEntry))->permissions;
    mode_t special = earlier.st_mode & 07000;
    if (!ownerGiven) special &= ~mode_t{S_ISUID};
    if (!groupGiven) special &= ~mode_t{S_ISGID};
    return special | (mode_t{entryOf(list, OwnerEntry)->permissions} << 6) | (group << 3) |
           entryOf(list, OthersEntry)->permissions;
}

// Gives the new file the earlier one's owner and group where this user may;
// a refusal leaves the owner or group unchanged, any other failure fails.
bool giveOwnerAndGroup(int fd, const struct stat& earlier, bool& ownerGiven, bool& groupGiven)
{
    struct stat made;
    if (::fstat(fd, &made) != 0) return false;
    ownerGiven = made.st_uid == earlier.st_uid;
    groupGiven = made.st_gid == earlier.st_gid;
    if (ownerGiven && groupGiven) return true;
    auto& fchown = detail::saveSystemCalls().fchown;
    if (fchown(fd, earlier.st_uid, earlier.st_gid) == 0) return ownerGiven = groupGiven = true;
    if (errno != EPERM) return false;
    if (!groupGiven && fchown(fd, static_cast<uid_t>(-1), earlier.st_gid) == 0)
        groupGiven = true;
    else if (!groupGiven && errno != EPERM)
        return false;
    return true;
}

bool setAccessList(int fd, const AccessList& list, bool hadList)
{
    if (list.size() > 3) {
        const std::string raw = encoded(list);
        return ::fsetxattr(fd, AccessListAttribute, raw.data(), raw.size(), 0) == 0;
    }
    // A list of only the three classes is the mode; the new file may have
    // one from its folder's default, which goes.
    return hadList || ::fremovexattr(fd, AccessListAttribute) == 0 || errno == ENODATA ||
           errno == ENOTSUP;
}

// The new file must at no moment be open to more people than the earlier one
// is. Made private, it gets the earlier file's owner and group where the
// user may give them, then its access list, then its mode, before it has a
// name that others may see: a change of owner clears the set-id bits, and an
// access list sets the permission bits of its own. Where the owner or group
// cannot be given, the list keeps the earlier ones' rights by entries of
// their own, or, where the file system has no lists, the group gets no more
// than anyone.
bool keepAccess(int fd, int earlierFd, const struct stat& earlier)
{
    bool ownerGiven = false;
    bool groupGiven = false;
    std::optional<AccessList> list = accessListOf(earlierFd, earlier);
    if (!list || !giveOwnerAndGroup(fd, earlier, ownerGiven, groupGiven)) return false;
    const bool hadList = list->size() > 3;
    if (!ownerGiven || !groupGiven) list = narrowed(*list, earlier, ownerGiven, groupGiven);
    if (!setAccessList(fd, *list, hadList)) {
        if (errno != ENOTSUP) return false;
        list->erase(std::remove_if(list->begin(), list->end(),
                                   [](const AccessEntry& e) {
                                       return e.tag != OwnerEntry && e.tag != GroupEntry &&
                                              e.tag != OthersEntry;
                                   }),
                    list->end());
    }
    return detail::saveSystemCalls().fchmod(fd, modeFor(*list, earlier, ownerGiven, groupGiven)) ==
           0;
}

void syncDirectory(const fs::path& directory)
{
    FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) ::fsync(fd.get());
}

// Writes at the given offset, waiting for a pipe or device that takes the
// text slowly, but for no more than the time a save waits for a lock.
WriteResult writeAt(int fd, std::string_view bytes, off_t offset, bool seekable)
{
    const auto deadline = std::chrono::steady_clock::now() + detail::BusyPatience;
    WriteResult result;
    while (result.written < bytes.size()) {
        const char* from = bytes.data() + result.written;
        const std::size_t left = bytes.size() - result.written;
        const ssize_t n = seekable
                              ? detail::saveSystemCalls().pwrite(
                                    fd, from, left, offset + static_cast<off_t>(result.written))
                              : ::write(fd, from, left);
        if (n > 0) {
            result.written += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{fd, POLLOUT, 0};
        if (n < 0 && errno == EAGAIN && remaining.count() > 0 &&
            ::poll(&ready, 1, static_cast<int>(remaining.count())) >= 0)
            continue;
        result.error = n == 0 ? EIO : errno == EAGAIN ? ETIMEDOUT : errno;
        break;
    }
    return result;
}

// Room on disk for the new text, taken before the earlier one is touched, so
// that a full disk fails the save while the earlier text is whole. The size
// stays; a file system that cannot reserve, whatever it answers, leaves it to
// the write.
void reserveRoom(int fd, std::string_view bytes)
{
    if (bytes.empty()) return;
    const auto length = static_cast<off_t>(bytes.size());
    int result;
    do {
        result = detail::saveSystemCalls().fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length);
    } while (result != 0 && errno == EINTR);
    if (result != 0 && (errno == ENOSPC || errno == EDQUOT || errno == EFBIG || errno == EIO))
        failWriteWithErrno();
}

[[noreturn]] void failWriteWith(int error)
{
    if (error == ETIMEDOUT) failWrite(std::string(detail::NotTakenCause));
    failWrite(systemCause(error));
}

// Rewrites a regular file where it stands, for the targets nothing can
// replace, locked against other saves. The room for the new text is taken
// first and kept to the end: the earlier text is overwritten with zero
// bytes, the file cut to the new length where that is shorter, and the new
// text written over the zeros, so no step gives back room the write needs.
// Cut short at any
// moment, the file holds the earlier text whole, or the new one, or a start
// of it (none at all included) followed by zero bytes, never the new text
// ahead of the earlier one's tail. A failed save cuts the file after what it
// wrote of the new text. A lock that stays may be any program's that reads
// the file, not only a save's.
void rewriteRegularFile(const std::string& fileName, int fd, const struct stat& status,
                        std::string_view bytes, const SaveWaitNotice& waiting)
{
    if (detail::retryWhileBusy([&] { return tryLock(fd); }, LockPause, detail::BusyPatience,
                               waiting) != Attempt::Done)
        failCreate(fileName, std::string(detail::InUseCause));
    reserveRoom(fd, bytes);
    struct stat now;
    const off_t earlierLength = ::fstat(fd, &now) == 0 ? now.st_size : status.st_size;
    const std::string zeros(static_cast<std::size_t>(earlierLength), '\0');
    WriteResult erased = writeAt(fd, zeros, 0, true);
    if (!erased.error && bytes.size() < zeros.size() &&
        detail::saveSystemCalls().ftruncate(fd, static_cast<off_t>(bytes.size())) != 0)
        erased = {0, errno};
    const std::size_t room = erased.error ? std::min(bytes.size(), erased.written) : bytes.size();
    const WriteResult wrote = writeAt(fd, bytes.substr(0, room), 0, true);
    if (const int error = erased.error ? erased.error : wrote.error) {
        [[maybe_unused]] const int cut =
            detail::saveSystemCalls().ftruncate(fd, static_cast<off_t>(wrote.written));
        failWriteWith(error);
    }
    if (::fsync(fd) != 0) failWriteWithErrno();
}

// Writes a pipe or a device as it stands, and its close.
void rewriteInPlace(const std::string& fileName, FileDescriptor& fd, const struct stat& status,
                    std::string_view bytes, const SaveWaitNotice& waiting)
{
    if (S_ISREG(status.st_mode)) {
        rewriteRegularFile(fileName, fd.get(), status, bytes, waiting);
    } else {
        const WriteResult wrote = writeAt(fd.get(), bytes, 0, false);
        if (wrote.error) failWriteWith(wrote.error);
    }
    if (!fd.close()) failWriteWithErrno();
}

// The whole text in the new file and on disk, with the earlier file's owner,
// access list and mode, all before the file has a name others may open; the
// mode comes after the text, as a write clears the set-id bits.
void fillTemporary(const std::string& fileName, const TemporaryFile& temp, int earlierFd,
                   const struct stat* earlier, std::string_view bytes)
{
    failUnlessWhole(writeAll(temp.fd.get(), bytes));
    if (earlier && !keepAccess(temp.fd.get(), earlierFd, *earlier)) failCreateWithErrno(fileName);
    if (::fsync(temp.fd.get()) != 0) failWriteWithErrno();
}

// A folder whose names can be added but never removed or replaced
// (chattr +a): no temporary could be renamed or taken back there.
bool isAppendOnly(const fs::path& folder)
{
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    int flags = 0;
    return fd.valid() && ::ioctl(fd.get(), FS_IOC_GETFLAGS, &flags) == 0 &&
           (flags & FS_APPEND_FL) != 0;
}

// The earlier file, open for writing, when there is one.
struct EarlierFile {
    FileDescriptor fd;
    struct stat status;
};

void replaceViaTemporary(const std::string& fileName, const fs::path& target, EarlierFile* earlier,
                         std::string_view bytes, const SaveWaitNotice& waiting)
{
    const fs::path folder = directoryOf(target);
    const struct stat* earlierStatus = earlier ? &earlier->status : nullptr;
    const int earlierFd = earlier ? earlier->fd.get() : -1;
    TemporaryFile temp;
    const mode_t mode = earlier ? PrivateMode : CreationMode;
    if (isAppendOnly(folder)) {
        errno = EPERM;
    } else {
        removeStaleTemporaries(folder);
        if (createTemporary(target, mode, temp)) errno = 0;
    }
    if (errno != 0) {
        const bool folderRefused = errno == EACCES || errno == EPERM;
        if (earlier && folderRefused)
            return rewriteInPlace(fileName, earlier->fd, earlier->status, bytes, waiting);
        failCreateWithErrno(fileName);
    }
    fillTemporary(fileName, temp, earlierFd, earlierStatus, bytes);
    if (!nameTemporary(target, temp)) {
        // An unnamed file that cannot be named here is written again as a
        // named one, which needs neither /proc nor a right to link.
        if (!isNamingRefused(errno) || !createNamedTemporary(target, mode, temp))
            failCreateWithErrno(fileName);
        fillTemporary(fileName, temp, earlierFd, earlierStatus, bytes);
    }
    // Renamed while still open and locked, so no clean-up can take it first.
    if (::rename(temp.path.c_str(), target.c_str()) != 0) failCreateWithErrno(fileName);
    temp.kept = true;
    // The text is on disk already: a failing close cannot lose it.
    temp.fd.close();
    syncDirectory(folder);
}

// A file this process has open already, such as standard output, gets the
// text as it stands: at its offset, neither cut nor replaced, as for a pipe.
void writeIntoOpenFile(int descriptor, std::string_view bytes)
{
    failUnlessWhole(writeAll(descriptor, bytes));
}

// Another user's file in a sticky folder that others may write is not
// written, as the kernel's fs.protected_regular and fs.protected_fifos rules
// have it: anyone could have put it there, under any name, linked to any
// file. Another user's file with a second name in any sticky folder may be
// a third user's, linked there, so it is not written either.
void refuseOthersFile(const std::string& fileName, int folder, const struct stat& file)
{
    struct stat folderStatus;
    if (file.st_uid == ::geteuid() || ::fstat(folder, &folderStatus) != 0 ||
        !(folderStatus.st_mode & S_ISVTX))
        return;
    if (S_ISREG(file.st_mode) && file.st_nlink > 1)
        failCreate(fileName, std::string(detail::HardLinkRefusedCause));
    if (isStickySharedFolder(folderStatus))
        failCreate(fileName, std::string(detail::OthersFileInSharedFolderCause));
}

// The file that was decided on, opened for writing by its name in the folder
// held open, without waiting (a pipe without a reader fails at once); not
// valid, with errno 0, when the name meanwhile leads to another file, as it
// may when another save has just replaced it.
FileDescriptor openDecided(const std::string& fileName, int folder, const std::string& name,
                           const struct stat& decided)
{
    FileDescriptor fd(
        ::openat(folder, name.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    struct stat opened;
    if (!fd.valid() && errno == ENOENT) return fd;
    if (!fd.valid() || ::fstat(fd.get(), &opened) != 0) failCreateWithErrno(fileName);
    if (opened.st_dev != decided.st_dev || opened.st_ino != decided.st_ino) fd.reset(-1);
    return fd;
}

constexpr int MaxDecisions = 100;

// The earlier file at the name, decided on by what its descriptor shows,
// not by its name; nullopt when there is none yet.
std::optional<EarlierFile> earlierFileAt(const std::string& fileName, int folder,
                                         const std::string& name)
{
    for (int decision = 0; decision < MaxDecisions; ++decision) {
        const FileDescriptor found(::openat(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat status;
        if (!found.valid() || ::fstat(found.get(), &status) != 0) {
            if (errno == ENOENT) return std::nullopt;
            failCreateWithErrno(fileName);
        }
        if (S_ISDIR(status.st_mode)) failCreate(fileName, systemCause(EISDIR));
        if (S_ISLNK(status.st_mode)) break;
        refuseOthersFile(fileName, folder, status);
        FileDescriptor opened = openDecided(fileName, folder, name, status);
        if (opened.valid()) return EarlierFile{std::move(opened), status};
    }
    failCreate(fileName, std::string(detail::ReplacedMeanwhileCause));
}

}  // namespace

void replaceFile(const std::string& fileName, std::string_view bytes, const SaveWaitNotice& waiting)
{
    if (fileName.empty()) failCreate(fileName, systemCause(ENOENT));
    const ResolvedName resolved = resolveLinks(fileName);
    if (!resolved.failure.empty()) failCreate(fileName, resolved.failure);
    if (resolved.descriptor >= 0) return writeIntoOpenFile(resolved.descriptor, bytes);
    const fs::path target = pathThroughFolder(resolved);
    const std::string name =
        resolved.path.filename().empty() ? std::string(".") : resolved.path.filename().string();
    std::optional<EarlierFile> earlier = earlierFileAt(fileName, resolved.folder.get(), name);
    if (!earlier) return replaceViaTemporary(fileName, target, nullptr, bytes, waiting);
    if (!S_ISREG(earlier->status.st_mode))
        return rewriteInPlace(fileName, earlier->fd, earlier->status, bytes, waiting);
    replaceViaTemporary(fileName, target, &*earlier, bytes, waiting);
}

int openDescriptorNamed(const std::string& fileName)
{
    return fileName.empty() ? -1 : resolveLinks(fileName).descriptor;
}

bool writesIntoStandardOutput(const std::string& fileName)
{
    struct stat output;
    struct stat named;
    if (fileName.empty() || ::fstat(STDOUT_FILENO, &output) != 0) return false;
    const int descriptor = openDescriptorNamed(fileName);
    const bool found = descriptor >= 0
                           ? ::fstat(descriptor, &named) == 0
                           : S_ISREG(output.st_mode) && ::stat(fileName.c_str(), &named) == 0;
    return found && named.st_dev == output.st_dev && named.st_ino == output.st_ino;
}

std::string savedFileName(const std::string& fileName) { return fileName; }

bool sameSaveTarget(const std::string& first, const std::string& second)
{
    if (writtenPlace(first) == writtenPlace(second)) return true;
    struct stat a;
    struct stat b;
    return ::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string fullPath(std::string_view fileName)
{
    if (fileName.starts_with('/')) return std::string(fileName);
    std::string folder(PATH_MAX, '\0');
    while (!::getcwd(folder.data(), folder.size())) {
        if (errno != ERANGE) return std::string(fileName);
        folder.resize(folder.size() * 2);
    }
    folder.resize(std::strlen(folder.c_str()));
    if (!folder.ends_with('/')) folder += '/';
    return folder.append(fileName);
}

}  // namespace qor
