// Saving where POSIX rules apply: modes, owners, links, devices, pipes, a file
// size limit, other users, shared folders and the leftovers of killed saves.

#include "mission/safe_save_posix.h"
#include "mission/safe_save_detail.h"
#include "posix_users.h"
#include "safe_save_fixture.h"

#include <fcntl.h>

#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

namespace qor::test {
namespace {

namespace fs = std::filesystem;

mode_t modeOf(const std::string& path)
{
    struct stat status = {};
    ::stat(path.c_str(), &status);
    return status.st_mode & 07777;
}

// The save's message in a child process, as the user Nobody.
std::string saveErrorAsNobody(const std::string& path, std::string_view bytes)
{
    return textAsNobody([&] { return saveError(path, bytes); });
}

uid_t ownerOf(const std::string& path)
{
    struct stat status = {};
    ::lstat(path.c_str(), &status);
    return status.st_uid;
}

TEST_F(SafeSave, NewFileGetsThePlainCreationMode)
{
    for (mode_t mask : {mode_t{0}, mode_t{022}, mode_t{027}, mode_t{077}}) {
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
        struct stat status = {};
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

TEST(TemporaryFileName, IsShortAndFixedAndNothingElseLooksLikeOne)
{
    EXPECT_EQ(detail::temporaryName(0x0123456789abcdefULL), ".qor-0123456789abcdef.tmp");
    EXPECT_EQ(detail::temporaryName(0), ".qor-0000000000000000.tmp");
    for (const std::string& name :
         {detail::temporaryName(42), std::string(".qor-ffffffffffffffff.tmp"),
          std::string(".vaskel.m~qor.4321.1f.0.tmp"), std::string(".map.svg~qor.77.ff.3.tmp")}) {
        EXPECT_TRUE(detail::isTemporaryName(name)) << name;
    }
    for (const char* other :
         {"vaskel.m", ".qor-0123456789abcde.tmp", ".qor-0123456789abcdeff.tmp",
          ".qor-0123456789abcdeg.tmp", ".qor-0123456789ABCDEF.tmp", "qor-0123456789abcdef.tmp",
          ".qor-0123456789abcdef.tmp.x", ".vaskel.m.123.abc.0.tmp", ".vaskel.m~qor.0.ff.0.tmp",
          ".vaskel.m~qor.12.ff.0.tmp.x", ".vaskel.m~qor.1x.ff.0.tmp", "vaskel.m~qor.12.ff.0.tmp",
          ".vaskel.m~qor.12.zz.0.tmp", ".vaskel.m~qor.12.ff.tmp", ".vaskel.m~qor..ff.0.tmp"}) {
        EXPECT_FALSE(detail::isTemporaryName(other)) << other;
    }
}

// A save removes what killed saves left behind, and nothing else: not the
// locked temporary of a save that runs, not another user's, not a folder or
// a link, not a file of another name.
TEST_F(SafeSave, RemovesOnlyTheOwnTemporariesThatNoSaveHolds)
{
    const bool root = ::geteuid() == 0;
    const std::string left = detail::temporaryName(1);
    const std::string leftByEarlierRelease = ".vaskel.m~qor.4321.1f.0.tmp";
    const std::string held = detail::temporaryName(2);
    const std::string strangers = detail::temporaryName(3);
    for (const std::string& name : {left, leftByEarlierRelease, held, strangers,
                                    std::string("notes.tmp"), std::string(".vaskel.m.1.a.0.tmp")})
        writeFile(folder / name, Earlier);
    if (root) {
        ASSERT_EQ(::chown((folder / strangers).c_str(), Nobody, Nobody), 0);
    }
    const std::string heldFolder = detail::temporaryName(4);
    fs::create_directory(folder / heldFolder);
    const std::string link = detail::temporaryName(5);
    fs::create_symlink("notes.tmp", folder / link);
    const int holder = ::open((folder / held).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);

    replaceFile(target, Mission);
    ::close(holder);

    std::set<std::string> expected{"vaskel.m", held, "notes.tmp", ".vaskel.m.1.a.0.tmp",
                                   heldFolder, link};
    if (root) expected.insert(strangers);
    expectOnly(expected);
}

TEST_F(SafeSave, NamedTemporaryWhereNoUnnamedFileCanBeMade)
{
    detail::allowUnnamedTemporaries(false);
    writeFile(target, Earlier);
    ::chmod(target.c_str(), 0640);
    replaceFile(target, Mission);
    detail::allowUnnamedTemporaries(true);
    EXPECT_EQ(readFile(target), Mission);
    EXPECT_EQ(modeOf(target), 0640u);
    expectOnly({"vaskel.m"});
}

// The calls that preloaded fault injection cannot reach fail through the
// save's own seam; each failure keeps the earlier file and leaves nothing.
TEST_F(SafeSave, FailingLinkOrModeKeepsTheEarlierFile)
{
    struct Failure {
        const char* what;
        int error;
        void (*arrange)(detail::SaveSystemCalls&);
    };
    const Failure failures[] = {
        {"link, disk full", ENOSPC,
         [](detail::SaveSystemCalls& c) {
             c.linkat = [](int, const char*, int, const char*, int) { return errno = ENOSPC, -1; };
         }},
        {"link, no /proc", ENOENT,
         [](detail::SaveSystemCalls& c) {
             c.linkat = [](int, const char*, int, const char*, int) { return errno = ENOENT, -1; };
         }},
        {"mode", EPERM,
         [](detail::SaveSystemCalls& c) {
             c.fchmod = [](int, mode_t) { return errno = EPERM, -1; };
         }},
    };
    for (const Failure& failure : failures) {
        writeFile(target, Earlier);
        const detail::SaveSystemCalls original = detail::saveSystemCalls();
        failure.arrange(detail::saveSystemCalls());
        const std::string message = saveError(target, Mission);
        detail::saveSystemCalls() = original;
        EXPECT_EQ(message, "Cannot create file " + target) << failure.what;
        EXPECT_EQ(readFile(target), Earlier) << failure.what;
        expectOnly({"vaskel.m"});
    }
}

TEST_F(SafeSave, PipeWithoutReaderFailsAtOnce)
{
    ASSERT_EQ(::mkfifo(target.c_str(), 0666), 0);
    const auto start = std::chrono::steady_clock::now();
    const int status = inChildProcess([&] {
        ::alarm(5);
        return saveError(target, Mission) == "Cannot create file " + target ? 0 : 1;
    });
    EXPECT_EQ(status, 0) << "the save waited for a reader or did not fail";
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    EXPECT_TRUE(fs::is_fifo(target));
    expectOnly({"vaskel.m"});
}

TEST_F(SafeSave, PipeWithReaderGetsTheWholeText)
{
    ASSERT_EQ(::mkfifo(target.c_str(), 0666), 0);
    const int reader = ::open(target.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const int status = inChildProcess([&] {
        ::alarm(5);
        return saveError(target, Mission).empty() ? 0 : 1;
    });
    std::string received;
    char buffer[4096];
    for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;) received.append(buffer, n);
    ::close(reader);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(received, Mission);
    expectOnly({"vaskel.m"});
}

// A folder like /tmp: sticky, and writable by everyone. Its owner is root,
// and the users are Nobody (who saves) and Stranger.
class SharedFolder : public SafeSave {
protected:
    std::string shared = folder / "shared";
    std::string inside = shared + "/vaskel.m";
    std::string yours = folder / "yours.txt";

    void SetUp() override
    {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as other users";
        ::chmod(folder.path().c_str(), 0755);
        fs::create_directory(shared);
        ::chmod(shared.c_str(), 01777);
        writeFile(yours, Earlier);
        ::chmod(yours.c_str(), 0644);
        ASSERT_EQ(::chown(yours.c_str(), Nobody, Nobody), 0);
    }

    void plantLink(const std::string& to, uid_t owner)
    {
        fs::create_symlink(to, inside);
        ASSERT_EQ(::lchown(inside.c_str(), owner, owner), 0);
    }
};

TEST_F(SharedFolder, PlantedLinkIsNotFollowed)
{
    plantLink(yours, Stranger);
    EXPECT_EQ(saveErrorAsNobody(inside, Mission), "Cannot create file " + inside);
    EXPECT_EQ(readFile(yours), Earlier);
    EXPECT_EQ(std::distance(fs::directory_iterator(shared), {}), 1);
    expectOnly({"shared", "yours.txt"});
}

TEST_F(SharedFolder, LinksOfTheUserOrOfTheFolderOwnerAreFollowed)
{
    for (const uid_t owner : {Nobody, uid_t{0}}) {
        writeFile(yours, Earlier);
        plantLink(yours, owner);
        EXPECT_EQ(saveErrorAsNobody(inside, Mission), "") << "link of " << owner;
        EXPECT_EQ(readFile(yours), Mission) << "link of " << owner;
        fs::remove(inside);
    }
}

TEST_F(SharedFolder, StrangersLinkInAFolderOthersCannotWriteIsFollowed)
{
    ::chmod(shared.c_str(), 01775);
    ASSERT_EQ(::chown(shared.c_str(), 0, Nobody), 0);
    plantLink(yours, Stranger);
    EXPECT_EQ(saveErrorAsNobody(inside, Mission), "");
    EXPECT_EQ(readFile(yours), Mission);
}

TEST_F(SharedFolder, StrangersWritableFileIsRewrittenInPlace)
{
    writeFile(inside, Earlier);
    ::chmod(inside.c_str(), 0666);
    ASSERT_EQ(::chown(inside.c_str(), Stranger, Stranger), 0);
    EXPECT_EQ(saveErrorAsNobody(inside, Mission), "");
    EXPECT_EQ(readFile(inside), Mission);
    EXPECT_EQ(ownerOf(inside), Stranger);
    EXPECT_EQ(std::distance(fs::directory_iterator(shared), {}), 1);
}

TEST_F(SharedFolder, OwnFileIsReplacedWhole)
{
    writeFile(inside, Earlier);
    ASSERT_EQ(::chown(inside.c_str(), Nobody, Nobody), 0);
    EXPECT_EQ(saveErrorAsNobody(inside, Mission), "");
    EXPECT_EQ(readFile(inside), Mission);
    EXPECT_EQ(ownerOf(inside), Nobody);
}

// Users run the save without privileges, where the unnamed file gets its name
// through /proc.
TEST_F(UnprivilegedSafeSave, UserNamesTheUnnamedFileThroughProc)
{
    static int links = 0;
    const std::string writable = folder / "writable";
    fs::create_directory(writable);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(writable.c_str(), Nobody, Nobody), 0);
    }
    const int status = inChildProcess([&] {
        if (!dropRoot()) return 2;
        detail::saveSystemCalls().linkat = [](int a, const char* b, int c, const char* d, int e) {
            ++links;
            return ::linkat(a, b, c, d, e);
        };
        const bool saved = saveError(writable + "/vaskel.m", Mission).empty();
        return saved && links == 1 ? 0 : 1;
    });
    EXPECT_EQ(status, 0) << "the save did not name an unnamed file once, as a user";
    EXPECT_EQ(readFile(writable + "/vaskel.m"), Mission);
    EXPECT_EQ(std::distance(fs::directory_iterator(writable), {}), 1);
}

}  // namespace
}  // namespace qor::test
