// Saving where POSIX rules apply: modes, owners, links, devices, pipes, a file
// size limit, other users, shared folders and the leftovers of killed saves.

#include "mission/safe_save_posix.h"
#include "mission/safe_save_detail.h"
#include "posix_users.h"
#include "safe_save_fixture.h"

#include <fcntl.h>

#include <signal.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qor::test {
namespace {

namespace fs = std::filesystem;

mode_t modeOf(const std::string& path)
{
    struct stat status {};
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
    struct stat status {};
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

// A temporary left by a save of a file that allows writing alone cannot be
// read, even by its owner, and is removed all the same.
TEST_F(UnprivilegedSafeSave, RemovesAStaleTemporaryThatAllowsOnlyWriting)
{
    const std::string writable = folder / "writable";
    const std::string left = writable + "/" + detail::temporaryName(6);
    fs::create_directory(writable);
    writeFile(left, Earlier);
    ::chmod(left.c_str(), 0200);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(writable.c_str(), Nobody, Nobody), 0);
        ASSERT_EQ(::chown(left.c_str(), Nobody, Nobody), 0);
    }
    const int status = inChildProcess([&] {
        if (!dropRoot()) return 2;
        return saveError(writable + "/vaskel.m", Mission).empty() ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(writable), {}), 1);
    EXPECT_TRUE(fs::exists(writable + "/vaskel.m"));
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

// A file's access control list as the kernel stores it: the owner, one
// named user, the group, the mask and the others, each with its permission
// bits (4 read, 2 write); `deny` is the named user that gets none.
std::string accessList(mode_t mode, uid_t deny)
{
    std::string list;
    const auto append = [&](std::uint16_t tag, mode_t bits, std::uint32_t id) {
        const auto perm = static_cast<std::uint16_t>(bits & 7);
        list.append(reinterpret_cast<const char*>(&tag), 2);
        list.append(reinterpret_cast<const char*>(&perm), 2);
        list.append(reinterpret_cast<const char*>(&id), 4);
    };
    const std::uint32_t version = 2;
    list.append(reinterpret_cast<const char*>(&version), 4);
    constexpr std::uint32_t NoId = 0xffffffff;
    append(0x01, mode >> 6, NoId);  // the owner
    append(0x02, 0, deny);          // the named user
    append(0x04, mode >> 3, NoId);  // the group
    append(0x10, mode >> 3, NoId);  // the mask
    append(0x20, mode, NoId);       // the others
    return list;
}

std::optional<std::string> attribute(const std::string& path, const char* name)
{
    std::string value(4096, '\0');
    const ssize_t size = ::lgetxattr(path.c_str(), name, value.data(), value.size());
    if (size < 0) return std::nullopt;
    value.resize(static_cast<std::size_t>(size));
    return value;
}

// Another user who watches a folder and opens each file the moment its name
// appears there; the watch ends when a file named "stop" appears.
class Watcher {
public:
    Watcher(const std::string& folder, uid_t user)
    {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(report_) != 0) return;
        child_ = ::fork();
        if (child_ == 0) {
            ::alarm(60);
            const int events = ::inotify_init1(IN_CLOEXEC);
            const bool watching =
                ::setresgid(user, user, user) == 0 && ::setresuid(user, user, user) == 0 &&
                ::inotify_add_watch(events, folder.c_str(), IN_CREATE | IN_MOVED_TO) >= 0;
            [[maybe_unused]] auto told = ::write(ready[1], watching ? "y" : "n", 1);
            const std::string counts = watchUntilStopped(events, folder);
            [[maybe_unused]] auto written = ::write(report_[1], counts.data(), counts.size());
            ::_exit(0);
        }
        ::close(report_[1]);
        char answer = 'n';
        [[maybe_unused]] auto got = ::read(ready[0], &answer, 1);
        ::close(ready[0]);
        ::close(ready[1]);
        watching_ = answer == 'y';
    }

    bool watching() const { return watching_; }

    // The names seen and the files opened, once the watch has ended.
    std::pair<int, int> seenAndOpened()
    {
        char buffer[64] = {};
        [[maybe_unused]] auto got = ::read(report_[0], buffer, sizeof buffer - 1);
        ::close(report_[0]);
        ::waitpid(child_, nullptr, 0);
        int seen = -1, opened = -1;
        std::sscanf(buffer, "%d %d", &seen, &opened);
        return {seen, opened};
    }

private:
    static std::string watchUntilStopped(int events, const std::string& folder)
    {
        int seen = 0, opened = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(events, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                at += sizeof(inotify_event) + event->len;
                const std::string name = event->name;
                if (name == "stop") return std::to_string(seen) + " " + std::to_string(opened);
                ++seen;
                const int fd = ::open((folder + "/" + name).c_str(), O_RDONLY | O_NONBLOCK);
                if (fd >= 0) ++opened, ::close(fd);
            }
        }
        return "-1 -1";
    }

    int report_[2] = {-1, -1};
    pid_t child_ = -1;
    bool watching_ = false;
};

// The new mission is at no moment open to anyone the earlier one was closed
// to: not by its mode, nor by a named user's entry that denies, nor by an
// entry of the folder's default list that the earlier file did not have.
// The user Nobody saves again and again while the user Stranger watches; the
// change of mode waits a little, so that a new file readable before it would
// be opened.
TEST_F(SafeSave, NoOneOpensTheNewFileWhomTheEarlierOneWasClosedTo)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as other users";
    struct EarlierFile {
        const char* what;
        mode_t mode;
        std::string accessList;
        std::string folderDefault;
    };
    const EarlierFile earlierFiles[] = {
        {"a file of mode 0600", 0600, "", ""},
        {"a file that denies the watcher", 0644, accessList(0644, Stranger), ""},
        {"a file of mode 0600 where new files let the watcher read", 0600, "",
         accessList(0644, ThirdUser)},
    };
    constexpr int Saves = 100;
    const std::string place = folder / "place";
    const std::string inside = place + "/vaskel.m";
    ::chmod(folder.path().c_str(), 0755);
    for (const EarlierFile& earlier : earlierFiles) {
        for (const bool unnamed : {false, true}) {
            SCOPED_TRACE(std::string(earlier.what) + (unnamed ? ", unnamed" : ", named"));
            fs::remove_all(place);
            fs::create_directory(place);
            ASSERT_EQ(::chown(place.c_str(), Nobody, Nobody), 0);
            writeFile(inside, Earlier);
            ASSERT_EQ(::chown(inside.c_str(), Nobody, Nobody), 0);
            ::chmod(inside.c_str(), earlier.mode);
            const char* access = "system.posix_acl_access";
            if (!earlier.accessList.empty()) {
                ASSERT_EQ(::setxattr(inside.c_str(), access, earlier.accessList.data(),
                                     earlier.accessList.size(), 0),
                          0)
                    << "no access lists here";
            }
            if (!earlier.folderDefault.empty()) {
                ASSERT_EQ(::setxattr(place.c_str(), "system.posix_acl_default",
                                     earlier.folderDefault.data(), earlier.folderDefault.size(), 0),
                          0);
            }
            const std::optional<std::string> listBefore = attribute(inside, access);
            Watcher watcher(place, Stranger);
            ASSERT_TRUE(watcher.watching());
            const int failed = inChildProcess([&] {
                if (!dropRoot()) return 255;
                detail::allowUnnamedTemporaries(unnamed);
                detail::saveSystemCalls().fchmod = [](int fd, mode_t mode) {
                    ::usleep(1000);
                    return ::fchmod(fd, mode);
                };
                int failures = 0;
                for (int save = 0; save < Saves; ++save)
                    failures += !saveError(inside, save % 2 ? Mission : Earlier).empty();
                return failures;
            });
            writeFile(place + "/stop", "");
            const auto [seen, opened] = watcher.seenAndOpened();
            EXPECT_EQ(failed, 0);
            EXPECT_GE(seen, Saves) << "the watcher saw too few new names";
            EXPECT_EQ(opened, 0) << "of " << seen << " new names";
            EXPECT_EQ(modeOf(inside), earlier.mode);
            EXPECT_EQ(attribute(inside, access), listBefore);
            std::printf("%s, %s: %d new names seen, %d opened\n", earlier.what,
                        unnamed ? "unnamed" : "named", seen, opened);
        }
    }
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
