#include "mission/safe_save.h"
#include "mission/safe_save_detail.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>

namespace qor {

namespace fs = std::filesystem;
using detail::directoryOf;
using detail::failCreate;
using detail::failWrite;

namespace {

constexpr int MaxLinkHops = 40;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    bool close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// A new file that is removed again unless it has been renamed into place.
struct TemporaryFile {
    fs::path path;
    std::optional<FileDescriptor> fd;
    bool kept = false;

    ~TemporaryFile()
    {
        fd.reset();
        if (!kept && !path.empty()) ::unlink(path.c_str());
    }
};

// Follows symbolic links, so that the file a link points to is replaced and
// the link itself stays.
std::optional<fs::path> resolveLinks(const fs::path& name)
{
    fs::path path = name;
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        struct stat status;
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
        std::error_code error;
        const fs::path target = fs::read_symlink(path, error);
        if (error) return std::nullopt;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return std::nullopt;
}

// Created exclusively with mode 0666, so the umask gives it the mode of any
// newly created file.
bool createTemporaryBeside(const fs::path& target, TemporaryFile& temp)
{
    const auto processId = static_cast<unsigned long>(::getpid());
    for (int attempt = 0; attempt < detail::MaxTemporaryNameTries; ++attempt) {
        fs::path candidate = detail::temporaryPathBeside(target, processId, attempt);
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            temp.path = std::move(candidate);
            temp.fd.emplace(fd);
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

void keepModeAndOwner(int fd, const struct stat& earlier)
{
    if (earlier.st_uid != ::geteuid() || earlier.st_gid != ::getegid()) {
        [[maybe_unused]] int ignored = ::fchown(fd, earlier.st_uid, earlier.st_gid);
    }
    ::fchmod(fd, earlier.st_mode & 07777);
}

void syncDirectory(const fs::path& directory)
{
    FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) ::fsync(fd.get());
}

// Truncates and rewrites the file where it stands. Used only where no file can
// be created beside it (a read-only folder holding a writable file) or where
// the target is no regular file (a device or a pipe): a failed write then
// leaves whatever was written, as nothing safer is possible.
void overwriteInPlace(const std::string& fileName, const fs::path& target, std::string_view bytes)
{
    FileDescriptor fd(::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    if (!fd.valid()) failCreate(fileName);
    writeWhole(fd.get(), bytes);
    if (!fd.close()) failWrite();
}

void replaceViaTemporary(const std::string& fileName, const fs::path& target,
                         const struct stat* earlier, std::string_view bytes)
{
    TemporaryFile temp;
    if (!createTemporaryBeside(target, temp)) {
        const bool folderRefused = errno == EACCES || errno == EPERM;
        if (earlier && folderRefused) return overwriteInPlace(fileName, target, bytes);
        failCreate(fileName);
    }
    if (earlier) keepModeAndOwner(temp.fd->get(), *earlier);
    writeWhole(temp.fd->get(), bytes);
    if (::fsync(temp.fd->get()) != 0 || !temp.fd->close()) failWrite();
    if (::rename(temp.path.c_str(), target.c_str()) != 0) failCreate(fileName);
    temp.kept = true;
    syncDirectory(directoryOf(target));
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
    if (!S_ISREG(earlier.st_mode)) return overwriteInPlace(fileName, *target, bytes);
    replaceViaTemporary(fileName, *target, &earlier, bytes);
}

}  // namespace qor
