#include "mission/safe_save_posix.h"

#include "mission/safe_save_detail.h"

#include <dirent.h>
#include <fcntl.h>
#include <locale.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
#include <filesystem>
#include <optional>
#include <utility>

namespace qor {

namespace fs = std::filesystem;
using detail::Attempt;
using detail::failCreate;
using detail::failWrite;

namespace detail {

SaveSystemCalls& saveSystemCalls()
{
    static SaveSystemCalls calls{::linkat, ::fchmod, ::fallocate};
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

bool isStickyFolder(const fs::path& folder)
{
    struct stat status;
    return ::stat(folder.c_str(), &status) == 0 && (status.st_mode & S_ISVTX);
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

// The descriptor of this process that /proc's link names, such as the 1 of
// /dev/stdout, which is /proc/self/fd/1: the save writes into it as it is.
int ownDescriptor(int folder, const std::string& name)
{
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos ||
        name.size() > 9)
        return -1;
    const int descriptor = std::stoi(name);
    struct stat held;
    struct stat named;
    if (::fstat(descriptor, &held) != 0 || ::fstatat(folder, name.c_str(), &named, 0) != 0)
        return -1;
    return held.st_dev == named.st_dev && held.st_ino == named.st_ino ? descriptor : -1;
}

ResolvedName failedWalk(std::string cause)
{
    ResolvedName failed;
    failed.failure = std::move(cause);
    return failed;
}

// The walk's end at a part it cannot open: the name of a new file where the
// last part is not there, else the system's cause.
ResolvedName endAtMissingPart(ResolvedName& walk, const std::string& part, bool last)
{
    if (errno != ENOENT || !last) return failedWalk(systemCause(errno));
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
std::optional<ResolvedName> stepThroughKernelLink(ResolvedName& walk, const std::string& part,
                                                  const std::string& target, bool last)
{
    if (last) {
        walk.descriptor = ownDescriptor(walk.folder.get(), part);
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
            return endAtMissingPart(walk, part, last);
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
            if (auto end = stepThroughKernelLink(walk, part, target, last)) return std::move(*end);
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

// Removes the user's own temporary files that no save holds any more, as a
// save killed between naming its file and renaming it leaves one behind. A
// save holds its temporary locked until it is renamed, so a candidate is
// removed only while this process holds the lock itself, and only when the
// name still leads to the file locked. Only the first candidates are looked
// at, so that a folder full of planted names cannot slow the save; a leftover
// past them stays. Failing to look or to remove never fails the save.
void removeStaleTemporaries(const fs::path& folder)
{
    DIR* directory = ::opendir(folder.c_str());
    if (!directory) return;
    const int folderFd = ::dirfd(directory);
    int candidates = 0;
    while (const dirent* entry = ::readdir(directory)) {
        if (!detail::isTemporaryName(entry->d_name)) continue;
        if (++candidates > MaxStaleCandidates) break;
        const FileDescriptor file(openToLock(folderFd, entry->d_name));
        struct stat opened;
        struct stat named;
        if (!file.valid() || ::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
            opened.st_uid != ::geteuid() || ::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        if (::fstatat(folderFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
            ::unlinkat(folderFd, entry->d_name, 0);
    }
    ::closedir(directory);
}

// A fresh temporary name beside the target, from the system's random source
// rather than the mission's, whose draws make the mission's bytes.
fs::path temporaryPathBeside(const fs::path& target)
{
    std::uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, 0) != sizeof bits) {
        bits =
            static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
    return directoryOf(target) / detail::temporaryName(bits);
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

// The earlier file's access list on the new one, or none where the earlier
// had none (the new file may have one from its folder's default).
bool keepAccessList(int fd, const fs::path& target)
{
    const ssize_t needed = ::lgetxattr(target.c_str(), AccessListAttribute, nullptr, 0);
    if (needed < 0) {
        if (errno != ENODATA && errno != ENOTSUP) return false;
        return ::fremovexattr(fd, AccessListAttribute) == 0 || errno == ENODATA || errno == ENOTSUP;
    }
    std::string list(static_cast<std::size_t>(needed), '\0');
    const ssize_t size = ::lgetxattr(target.c_str(), AccessListAttribute, list.data(), list.size());
    return size >= 0 && ::fsetxattr(fd, AccessListAttribute, list.data(),
                                    static_cast<std::size_t>(size), 0) == 0;
}

// The new file must at no moment be open to more people than the earlier one
// is. Made private, it gets the earlier file's owner where the user may give
// it, then its access list, then its mode, before it has a name that others
// may see: a change of owner clears the set-id bits, and an access list sets
// the permission bits of its own.
bool keepAccess(int fd, const fs::path& target, const struct stat& earlier)
{
    if (earlier.st_uid != ::geteuid() || earlier.st_gid != ::getegid()) {
        [[maybe_unused]] int ignored = ::fchown(fd, earlier.st_uid, earlier.st_gid);
    }
    return keepAccessList(fd, target) &&
           detail::saveSystemCalls().fchmod(fd, earlier.st_mode & 07777) == 0;
}

void syncDirectory(const fs::path& directory)
{
    FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) ::fsync(fd.get());
}

// Another user's file with a second name in a sticky folder may be anybody's
// file, linked there by a third user, so it is not written.
bool isForeignHardLinkInStickyFolder(const fs::path& target, const struct stat& file)
{
    return S_ISREG(file.st_mode) && file.st_nlink > 1 && file.st_uid != ::geteuid() &&
           isStickyFolder(directoryOf(target));
}

// Opened without waiting (a pipe without a reader fails at once) and without
// following a link, as the target's links have been resolved already; then
// made blocking again for the write.
FileDescriptor openInPlace(const std::string& fileName, const fs::path& target, struct stat& status)
{
    FileDescriptor fd(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid() || ::fstat(fd.get(), &status) != 0) failCreateWithErrno(fileName);
    if (isForeignHardLinkInStickyFolder(target, status))
        failCreate(fileName, std::string(detail::HardLinkRefusedCause));
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        failCreateWithErrno(fileName);
    return fd;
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

// Rewrites the file where it stands, for the targets nothing can replace. A
// regular file is locked against other saves, given the room for the new
// text, emptied, written and flushed: cut short at any moment, it holds the
// earlier text whole, or the new one or a start of it (none at all
// included), never the new text ahead of the earlier one's tail. A lock that
// stays may be any program's that reads the file, not only a save's.
void rewriteInPlace(const std::string& fileName, const fs::path& target, std::string_view bytes,
                    const SaveWaitNotice& waiting)
{
    struct stat status;
    FileDescriptor fd = openInPlace(fileName, target, status);
    const bool regular = S_ISREG(status.st_mode);
    if (regular) {
        if (detail::retryWhileBusy([&] { return tryLock(fd.get()); }, LockPause,
                                   detail::BusyPatience, waiting) != Attempt::Done)
            failCreate(fileName, std::string(detail::InUseCause));
        reserveRoom(fd.get(), bytes);
        if (::ftruncate(fd.get(), 0) != 0) failWriteWithErrno();
    }
    failUnlessWhole(writeAll(fd.get(), bytes));
    if (regular && ::fsync(fd.get()) != 0) failWriteWithErrno();
    if (!fd.close()) failWriteWithErrno();
}

// The whole text in the new file and on disk, with the earlier file's owner,
// access list and mode, all before the file has a name others may open.
void fillTemporary(const std::string& fileName, const fs::path& target, const TemporaryFile& temp,
                   const struct stat* earlier, std::string_view bytes)
{
    if (earlier && !keepAccess(temp.fd.get(), target, *earlier)) failCreateWithErrno(fileName);
    failUnlessWhole(writeAll(temp.fd.get(), bytes));
    if (::fsync(temp.fd.get()) != 0) failWriteWithErrno();
}

void replaceViaTemporary(const std::string& fileName, const fs::path& target,
                         const struct stat* earlier, std::string_view bytes,
                         const SaveWaitNotice& waiting)
{
    removeStaleTemporaries(directoryOf(target));
    TemporaryFile temp;
    const mode_t mode = earlier ? PrivateMode : CreationMode;
    if (!createTemporary(target, mode, temp)) {
        const bool folderRefused = errno == EACCES || errno == EPERM;
        if (earlier && folderRefused) return rewriteInPlace(fileName, target, bytes, waiting);
        failCreateWithErrno(fileName);
    }
    fillTemporary(fileName, target, temp, earlier, bytes);
    if (!nameTemporary(target, temp)) {
        // An unnamed file that cannot be named here is written again as a
        // named one, which needs neither /proc nor a right to link.
        if (!isNamingRefused(errno) || !createNamedTemporary(target, mode, temp))
            failCreateWithErrno(fileName);
        fillTemporary(fileName, target, temp, earlier, bytes);
    }
    // Renamed while still open and locked, so no clean-up can take it first.
    if (::rename(temp.path.c_str(), target.c_str()) != 0) failCreateWithErrno(fileName);
    temp.kept = true;
    // The text is on disk already: a failing close cannot lose it.
    temp.fd.close();
    syncDirectory(directoryOf(target));
}

// In a sticky folder only a file's owner may rename over it, and the kernel
// (fs.protected_regular) refuses to create over it, so another user's file
// there can only be written in place.
bool isOthersFileInStickyFolder(const fs::path& target, const struct stat& earlier)
{
    return earlier.st_uid != ::geteuid() && isStickyFolder(directoryOf(target));
}

// A file this process has open already, such as standard output, gets the
// text as it stands: at its offset, neither cut nor replaced, as for a pipe.
void writeIntoOpenFile(int descriptor, std::string_view bytes)
{
    failUnlessWhole(writeAll(descriptor, bytes));
}

}  // namespace

void replaceFile(const std::string& fileName, std::string_view bytes, const SaveWaitNotice& waiting)
{
    if (fileName.empty()) failCreate(fileName, systemCause(ENOENT));
    const ResolvedName resolved = resolveLinks(fileName);
    if (!resolved.failure.empty()) failCreate(fileName, resolved.failure);
    if (resolved.descriptor >= 0) return writeIntoOpenFile(resolved.descriptor, bytes);
    const fs::path target = pathThroughFolder(resolved);

    struct stat earlier;
    if (::stat(target.c_str(), &earlier) != 0) {
        if (errno != ENOENT) failCreateWithErrno(fileName);
        return replaceViaTemporary(fileName, target, nullptr, bytes, waiting);
    }
    if (S_ISDIR(earlier.st_mode)) failCreate(fileName, systemCause(EISDIR));
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) failCreateWithErrno(fileName);
    if (!S_ISREG(earlier.st_mode) || isOthersFileInStickyFolder(target, earlier))
        return rewriteInPlace(fileName, target, bytes, waiting);
    replaceViaTemporary(fileName, target, &earlier, bytes, waiting);
}

int openDescriptorNamed(const std::string& fileName)
{
    return fileName.empty() ? -1 : resolveLinks(fileName).descriptor;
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

}  // namespace qor
