#include "mission/safe_save_posix.h"

#include "mission/safe_save.h"
#include "mission/safe_save_detail.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <optional>

namespace qor {

namespace fs = std::filesystem;
using detail::directoryOf;
using detail::failCreate;
using detail::failWrite;

namespace detail {

SaveSystemCalls& saveSystemCalls()
{
    static SaveSystemCalls calls{::linkat, ::fchmod};
    return calls;
}

namespace {
bool unnamedTemporariesAllowed = true;
}

void allowUnnamedTemporaries(bool allowed) { unnamedTemporariesAllowed = allowed; }

}  // namespace detail

namespace {

constexpr int MaxLinkHops = 40;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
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
    bool close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// The new file: unnamed until it is whole, or named from the start where the
// file system has no unnamed files. A name it was given is removed again
// unless the file has been renamed into place.
struct TemporaryFile {
    FileDescriptor fd;
    fs::path path;
    bool kept = false;

    ~TemporaryFile()
    {
        if (!kept && !path.empty()) ::unlink(path.c_str());
    }
};

bool isStickySharedFolder(const struct stat& folder)
{
    return (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
}

// The kernel's rule for links in shared folders (fs.protected_symlinks),
// applied whatever the system's setting: in a sticky folder that others may
// write, only a link of the user's own or of the folder's owner is followed.
// Anyone could have planted any other link there.
bool mayFollow(const fs::path& link, const struct stat& linkStatus)
{
    struct stat folder;
    if (::stat(directoryOf(link).c_str(), &folder) != 0) return false;
    return !isStickySharedFolder(folder) || linkStatus.st_uid == ::geteuid() ||
           linkStatus.st_uid == folder.st_uid;
}

// Follows symbolic links, so that the file a link points to is replaced and
// the link itself stays.
std::optional<fs::path> resolveLinks(const fs::path& name)
{
    fs::path path = name;
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        struct stat status;
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
        if (!mayFollow(path, status)) return std::nullopt;
        std::error_code error;
        const fs::path target = fs::read_symlink(path, error);
        if (error) return std::nullopt;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return std::nullopt;
}

// Where saving to name writes: its folder's real path and its file name.
fs::path writtenPath(const std::string& name)
{
    const fs::path path = resolveLinks(name).value_or(name);
    std::error_code error;
    fs::path folder = fs::weakly_canonical(fs::absolute(directoryOf(path), error), error);
    if (error) folder = directoryOf(path);
    return folder / path.filename();
}

// A process that is gone; one that runs, or that belongs to someone else
// (EPERM), is left alone.
bool processHasEnded(unsigned long process)
{
    if (process > static_cast<unsigned long>(INT_MAX)) return false;
    return ::kill(static_cast<pid_t>(process), 0) != 0 && errno == ESRCH;
}

// Removes the user's own temporary files of saves whose process has ended,
// as a save killed between naming its file and renaming it leaves one behind.
// Failing to look or to remove never fails the save.
void removeStaleTemporaries(const fs::path& folder)
{
    DIR* directory = ::opendir(folder.c_str());
    if (!directory) return;
    const int folderFd = ::dirfd(directory);
    while (const dirent* entry = ::readdir(directory)) {
        const std::optional<unsigned long> process = detail::temporaryFileProcess(entry->d_name);
        if (!process) continue;
        struct stat status;
        if (::fstatat(folderFd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(status.st_mode) || status.st_uid != ::geteuid())
            continue;
        if (processHasEnded(*process)) ::unlinkat(folderFd, entry->d_name, 0);
    }
    ::closedir(directory);
}

// Created exclusively with mode 0666, so the umask gives it the mode of any
// newly created file.
bool createNamedTemporary(const fs::path& target, TemporaryFile& temp)
{
    const auto processId = static_cast<unsigned long>(::getpid());
    for (int attempt = 0; attempt < detail::MaxTemporaryNameTries; ++attempt) {
        fs::path candidate = detail::temporaryPathBeside(target, processId, attempt);
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            temp.path = std::move(candidate);
            temp.fd.reset(fd);
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

// An unnamed file in the target's folder, which a crash or a kill leaves no
// trace of; mode 0666 under the umask, as for a named one.
bool createTemporary(const fs::path& target, TemporaryFile& temp)
{
#ifdef O_TMPFILE
    if (detail::unnamedTemporariesAllowed) {
        const int fd = ::open(directoryOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            temp.fd.reset(fd);
            return true;
        }
        if (errno != EOPNOTSUPP && errno != EISDIR) return false;
    }
#endif
    return createNamedTemporary(target, temp);
}

// Gives a whole unnamed file its temporary name beside the target, through
// /proc, as linking the descriptor itself needs a capability users lack.
bool nameTemporary(const fs::path& target, TemporaryFile& temp)
{
    if (!temp.path.empty()) return true;
    const std::string descriptorPath = "/proc/self/fd/" + std::to_string(temp.fd.get());
    const auto processId = static_cast<unsigned long>(::getpid());
    for (int attempt = 0; attempt < detail::MaxTemporaryNameTries; ++attempt) {
        fs::path candidate = detail::temporaryPathBeside(target, processId, attempt);
        if (detail::saveSystemCalls().linkat(AT_FDCWD, descriptorPath.c_str(), AT_FDCWD,
                                             candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            temp.path = std::move(candidate);
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

// One write call for the whole text: anything less is a failed save.
void writeWhole(int fd, std::string_view bytes)
{
    ssize_t written;
    do {
        written = ::write(fd, bytes.data(), bytes.size());
    } while (written < 0 && errno == EINTR);
    if (written < 0 || static_cast<std::size_t>(written) != bytes.size()) failWrite();
}

// The new file must not be readable by more people than the earlier one was.
bool keepModeAndOwner(int fd, const struct stat& earlier)
{
    if (earlier.st_uid != ::geteuid() || earlier.st_gid != ::getegid()) {
        [[maybe_unused]] int ignored = ::fchown(fd, earlier.st_uid, earlier.st_gid);
    }
    return detail::saveSystemCalls().fchmod(fd, earlier.st_mode & 07777) == 0;
}

void syncDirectory(const fs::path& directory)
{
    FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) ::fsync(fd.get());
}

// Truncates and rewrites the file where it stands, for the targets nothing
// can replace: a failed write then leaves whatever was written. The open
// never waits (a pipe without a reader fails at once) and never follows a
// link, as the target's links have been resolved already.
void overwriteInPlace(const std::string& fileName, const fs::path& target, std::string_view bytes)
{
    FileDescriptor fd(
        ::open(target.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid()) failCreate(fileName);
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) failCreate(fileName);
    writeWhole(fd.get(), bytes);
    if (!fd.close()) failWrite();
}

void replaceViaTemporary(const std::string& fileName, const fs::path& target,
                         const struct stat* earlier, std::string_view bytes)
{
    removeStaleTemporaries(directoryOf(target));
    TemporaryFile temp;
    if (!createTemporary(target, temp)) {
        const bool folderRefused = errno == EACCES || errno == EPERM;
        if (earlier && folderRefused) return overwriteInPlace(fileName, target, bytes);
        failCreate(fileName);
    }
    if (earlier && !keepModeAndOwner(temp.fd.get(), *earlier)) failCreate(fileName);
    writeWhole(temp.fd.get(), bytes);
    if (::fsync(temp.fd.get()) != 0) failWrite();
    if (!nameTemporary(target, temp)) failCreate(fileName);
    if (!temp.fd.close()) failWrite();
    if (::rename(temp.path.c_str(), target.c_str()) != 0) failCreate(fileName);
    temp.kept = true;
    syncDirectory(directoryOf(target));
}

// In a sticky folder only a file's owner may rename over it, and the kernel
// (fs.protected_regular) refuses to create over it, so another user's file
// there can only be written in place.
bool isOthersFileInStickyFolder(const fs::path& target, const struct stat& earlier)
{
    struct stat folder;
    return earlier.st_uid != ::geteuid() && ::stat(directoryOf(target).c_str(), &folder) == 0 &&
           (folder.st_mode & S_ISVTX);
}

}  // namespace

void replaceFile(const std::string& fileName, std::string_view bytes)
{
    if (fileName.empty()) failCreate(fileName);
    const std::optional<fs::path> target = resolveLinks(fileName);
    if (!target) failCreate(fileName);

    struct stat earlier;
    if (::stat(target->c_str(), &earlier) != 0) {
        if (errno != ENOENT) failCreate(fileName);
        return replaceViaTemporary(fileName, *target, nullptr, bytes);
    }
    if (S_ISDIR(earlier.st_mode)) failCreate(fileName);
    if (::faccessat(AT_FDCWD, target->c_str(), W_OK, AT_EACCESS) != 0) failCreate(fileName);
    if (!S_ISREG(earlier.st_mode) || isOthersFileInStickyFolder(*target, earlier))
        return overwriteInPlace(fileName, *target, bytes);
    replaceViaTemporary(fileName, *target, &earlier, bytes);
}

bool sameSaveTarget(const std::string& first, const std::string& second)
{
    if (writtenPath(first) == writtenPath(second)) return true;
    struct stat a, b;
    return ::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace qor
