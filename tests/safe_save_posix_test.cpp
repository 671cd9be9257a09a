// Saving where POSIX rules apply: modes, owners, links, devices, a file size
// limit and other users.

#include "safe_save_fixture.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace qor::test {
namespace {

namespace fs = std::filesystem;

constexpr uid_t Nobody = 65534;

mode_t modeOf(const std::string& path)
{
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status.st_mode & 07777;
}

// Runs the body in a child process and returns its exit status, so that limits
// and a change of user stay out of the test process.
int inChildProcess(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child == 0) ::_exit(body());
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Root may write where the file modes forbid it, so tests of those modes run
// as an unprivileged user.
bool dropRoot()
{
    if (::geteuid() != 0) return true;
    return ::setgid(Nobody) == 0 && ::setuid(Nobody) == 0;
}

TEST_F(SafeSave, NewFileGetsThePlainCreationMode)
{
    for (mode_t mask : {mode_t{022}, mode_t{027}, mode_t{077}}) {
        fs::remove(target);
        const mode_t previous = ::umask(mask);
        replaceFile(target, Mission);
        ::umask(previous);
        EXPECT_EQ(modeOf(target), 0666 & ~mask) << "umask " << std::oct << mask;
    }
}

TEST_F(SafeSave, ExistingFileKeepsItsModeAndOwner)
{
    writeFile(target, Earlier);
    ::chmod(target.c_str(), 0604);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(target.c_str(), Nobody, Nobody), 0);
    }
    replaceFile(target, Mission);
    EXPECT_EQ(readFile(target), Mission);
    EXPECT_EQ(modeOf(target), 0604u);
    if (root) {
        struct stat status {};
        ::stat(target.c_str(), &status);
        EXPECT_EQ(status.st_uid, Nobody);
        EXPECT_EQ(status.st_gid, Nobody);
    }
}

TEST_F(SafeSave, ReplacesWhatALinkPointsToAndKeepsTheLink)
{
    fs::create_directories(folder.path() / "real");
    fs::create_directories(folder.path() / "links");
    writeFile(folder.path() / "real" / "mission.m", Earlier);
    fs::create_symlink("../real/mission.m", folder.path() / "links" / "vaskel.m");
    fs::create_symlink("vaskel.m", folder.path() / "links" / "again.m");

    replaceFile(folder / "links/again.m", Mission);

    EXPECT_TRUE(fs::is_symlink(folder.path() / "links" / "vaskel.m"));
    EXPECT_TRUE(fs::is_symlink(folder.path() / "links" / "again.m"));
    EXPECT_EQ(readFile(folder.path() / "real" / "mission.m"), Mission);
    EXPECT_EQ(fs::directory_iterator(folder.path() / "real")->path().filename(), "mission.m");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path() / "real"), {}), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path() / "links"), {}), 2);
}

TEST_F(SafeSave, DanglingLinkGetsItsFileCreated)
{
    fs::create_symlink("made.m", target);
    replaceFile(target, Mission);
    EXPECT_TRUE(fs::is_symlink(target));
    EXPECT_EQ(readFile(folder / "made.m"), Mission);
}

TEST_F(SafeSave, DeviceIsWrittenNotReplaced)
{
    const std::string device = folder / "null";
    if (::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) {
        GTEST_SKIP() << "cannot make a device node here";
    }
    replaceFile(device, Mission);
    EXPECT_TRUE(fs::is_character_file(device));
    expectOnly({"null"});
}

TEST_F(SafeSave, LinkLoopFailsAndLeavesNothing)
{
    expectCreateFailsAndLeavesNothing({"link loop",
                                       [](const auto& dir) {
                                           fs::create_symlink("loop.m", dir.path() / "vaskel.m");
                                           fs::create_symlink("vaskel.m", dir.path() / "loop.m");
                                       },
                                       "vaskel.m"});
}

TEST_F(SafeSave, ShortWriteFailsAndKeepsTheEarlierFile)
{
    writeFile(target, Earlier);
    const int status = inChildProcess([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        return saveError(target, Mission) == "Stream write error" ? 0 : 1;
    });
    EXPECT_EQ(status, 0) << "the save did not fail with \"Stream write error\"";
    EXPECT_EQ(readFile(target), Earlier);
    expectOnly({"vaskel.m"});
}

class UnprivilegedSafeSave : public SafeSave {
protected:
    std::string readOnlyFolder = folder / "read-only";
    std::string inside = readOnlyFolder + "/vaskel.m";

    void SetUp() override
    {
        ::chmod(folder.path().c_str(), 0755);
        fs::create_directory(readOnlyFolder);
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(readOnlyFolder.c_str(), Nobody, Nobody), 0);
        }
    }

    void makeEarlierFile(const std::string& path, mode_t mode)
    {
        writeFile(path, Earlier);
        ::chmod(path.c_str(), mode);
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(path.c_str(), Nobody, Nobody), 0);
        }
    }

    int saveAsUser(const std::string& path, const std::string& expectedError)
    {
        ::chmod(readOnlyFolder.c_str(), 0555);
        return inChildProcess([&] {
            if (!dropRoot()) return 2;
            return saveError(path, Mission) == expectedError ? 0 : 1;
        });
    }
};

TEST_F(UnprivilegedSafeSave, WritableFileInReadOnlyFolderIsRewrittenInPlace)
{
    makeEarlierFile(inside, 0644);
    ASSERT_EQ(saveAsUser(inside, ""), 0);
    EXPECT_EQ(readFile(inside), Mission);
}

TEST_F(UnprivilegedSafeSave, NewFileInReadOnlyFolderCannotBeCreated)
{
    ASSERT_EQ(saveAsUser(inside, "Cannot create file " + inside), 0);
    EXPECT_FALSE(fs::exists(inside));
}

TEST_F(UnprivilegedSafeSave, ReadOnlyFileCannotBeReplaced)
{
    const std::string readOnlyFile = readOnlyFolder + "/locked.m";
    makeEarlierFile(readOnlyFile, 0444);
    ::chmod(readOnlyFolder.c_str(), 0755);
    const int status = inChildProcess([&] {
        if (!dropRoot()) return 2;
        return saveError(readOnlyFile, Mission) == "Cannot create file " + readOnlyFile ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readFile(readOnlyFile), Earlier);
    EXPECT_EQ(std::distance(fs::directory_iterator(readOnlyFolder), {}), 1);
}

}  // namespace
}  // namespace qor::test
