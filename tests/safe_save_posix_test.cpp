// Saving where POSIX rules apply: modes, owners, links, devices, pipes, a file
// size limit, other users, shared folders and the leftovers of killed saves.

#include "mission/safe_save_posix.h"
#include "mission/safe_save_detail.h"
#include "posix_users.h"
#include "run_program.h"
#include "safe_save_fixture.h"
#include "translated_locale.h"

#include <fcntl.h>

#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <grp.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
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
    return textAsUser([&] { return saveError(path, bytes); });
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

// The set-user-ID, set-group-ID and sticky bits of the earlier file stay.
TEST_F(SafeSave, ExistingFileKeepsItsSpecialBits)
{
    for (const mode_t mode : {mode_t{04755}, mode_t{02755}, mode_t{01644}, mode_t{07755}}) {
        writeFile(target, Earlier);
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);
        ASSERT_EQ(modeOf(target), mode) << "the file system keeps no such bits";
        replaceFile(target, Mission);
        EXPECT_EQ(readFile(target), Mission);
        EXPECT_EQ(modeOf(target), mode) << std::oct << mode;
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
                                       "vaskel.m", "Too many levels of symbolic links"});
}

// The kernel follows up to 40 links in a name, and so does the save.
TEST_F(SafeSave, ChainOfFortyLinksIsFollowedAndOfFortyOneIsNot)
{
    for (const int links : {40, 41}) {
        fs::remove_all(folder.path());
        fs::create_directory(folder.path());
        for (int link = 1; link <= links; ++link)
            fs::create_symlink(link == links ? "made.m" : "link" + std::to_string(link + 1),
                               folder / ("link" + std::to_string(link)));
        const std::string said = saveErrorAndCause(folder / "link1", Mission);
        if (links == 40) {
            EXPECT_EQ(said, "");
            EXPECT_EQ(readFile(folder / "made.m"), Mission);
        } else {
            EXPECT_EQ(said, "Cannot create file " + (folder / "link1") +
                                ": Too many levels of symbolic links");
            EXPECT_FALSE(fs::exists(folder / "made.m"));
        }
    }
}

// A name that ends in a slash names a folder, which no file can be.
TEST_F(SafeSave, NameEndingInASlashIsNoFile)
{
    const CreateFailure failures[] = {
        {"a file's name and a slash", [](const auto& dir) { writeFile(dir / "vaskel.m", Earlier); },
         "vaskel.m/", "Not a directory"},
        {"a new name and a slash", [](const auto&) {}, "newname/", "No such file or directory"},
        {"a folder's name and a slash",
         [](const auto& dir) { fs::create_directory(dir.path() / "folder"); }, "folder/",
         "Is a directory"},
    };
    for (const CreateFailure& failure : failures) expectCreateFailsAndLeavesNothing(failure);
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

    // A user may not empty a folder of its own that it may not write, so
    // the folder is made writable again for the fixture to remove it.
    void TearDown() override { ::chmod(readOnlyFolder.c_str(), 0755); }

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

TEST_F(UnprivilegedSafeSave, NewFileInReadOnlyFolderIsRefusedPermission)
{
    ::chmod(readOnlyFolder.c_str(), 0555);
    const std::string said = textAsUser([&] { return saveErrorAndCause(inside, Mission); });
    EXPECT_EQ(said, "Cannot create file " + inside + ": Permission denied");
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
// save's own seam; each failure keeps the earlier file and leaves nothing,
// and says why in the system's English words.
TEST_F(SafeSave, FailingLinkOrModeKeepsTheEarlierFile)
{
    struct Failure {
        const char* what;
        int error;
        const char* cause;
        void (*arrange)(detail::SaveSystemCalls&);
    };
    const Failure failures[] = {
        {"link, disk full", ENOSPC, "No space left on device",
         [](detail::SaveSystemCalls& c) {
             c.linkat = [](int, const char*, int, const char*, int) { return errno = ENOSPC, -1; };
         }},
        {"link, disk failing", EIO, "Input/output error",
         [](detail::SaveSystemCalls& c) {
             c.linkat = [](int, const char*, int, const char*, int) { return errno = EIO, -1; };
         }},
        {"mode", EPERM, "Operation not permitted",
         [](detail::SaveSystemCalls& c) {
             c.fchmod = [](int, mode_t) { return errno = EPERM, -1; };
         }},
    };
    for (const Failure& failure : failures) {
        writeFile(target, Earlier);
        const detail::SaveSystemCalls original = detail::saveSystemCalls();
        failure.arrange(detail::saveSystemCalls());
        const std::string message = saveErrorAndCause(target, Mission);
        detail::saveSystemCalls() = original;
        EXPECT_EQ(message, "Cannot create file " + target + ": " + failure.cause)
            << failure.what << ", error " << failure.error;
        EXPECT_EQ(readFile(target), Earlier) << failure.what;
        expectOnly({"vaskel.m"});
    }
}

// The causes are the system's words in English, whatever the language of
// the user's locale, which the windows run under.
TEST_F(SafeSave, CausesStayEnglishInATranslatedLocale)
{
    const TemporaryDirectory locales;
    if (!makeTranslatedLocale(locales.path())) GTEST_SKIP() << "no locale sources here";
    fs::create_directory(folder / "folder.m");
    fs::create_symlink("loop.m", folder / "vaskel.m");
    fs::create_symlink("vaskel.m", folder / "loop.m");
    std::vector<std::pair<std::string, std::string>> cases = {
        {folder / "missing/vaskel.m", "No such file or directory"},
        {folder / "folder.m", "Is a directory"},
        {target, "Too many levels of symbolic links"},
    };
    if (makeFullDevice(folder / "full"))
        cases.emplace_back(folder / "full", "No space left on device");
    else
        std::printf("a full disk: skipped, cannot make a device node here\n");
    const int status = inChildProcess([&] {
        ::setenv("LOCPATH", locales.path().c_str(), 1);
        if (!std::setlocale(LC_ALL, TranslatedLocale) ||
            std::string(std::strerror(ENOENT)) == "No such file or directory")
            return 77;
        int held = 0;
        for (const auto& [name, cause] : cases) {
            const std::string said = saveErrorAndCause(name, Mission);
            held += said.ends_with(": " + cause);
            if (!said.ends_with(": " + cause)) std::printf("%s\n", said.c_str());
        }
        return held == static_cast<int>(cases.size()) ? 0 : 1;
    });
    if (status == 77) GTEST_SKIP() << "no German system messages here";
    EXPECT_EQ(status, 0);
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

// A sticky folder is shared once its group may write it, so the folder here
// is one that nobody but its owner may write.
TEST_F(SharedFolder, StrangersLinkInAFolderOthersCannotWriteIsFollowed)
{
    ::chmod(shared.c_str(), 01755);
    ASSERT_EQ(::chown(shared.c_str(), 0, Nobody), 0);
    plantLink(yours, Stranger);
    EXPECT_EQ(saveErrorAsNobody(inside, Mission), "");
    EXPECT_EQ(readFile(yours), Mission);
}

// The three users of a folder: its owner, a member of its group and one who
// is neither. Each has a home of its own with a private file in it.
enum class Role { Owner, Member, Outsider };
constexpr Role Roles[] = {Role::Owner, Role::Member, Role::Outsider};

uid_t userOf(Role role)
{
    return role == Role::Owner ? Stranger : role == Role::Member ? ThirdUser : Nobody;
}

const char* nameOf(Role role)
{
    return role == Role::Owner ? "owner" : role == Role::Member ? "member" : "outsider";
}

// A link planted in a shared folder, as the last part of the saved name or
// as a folder on the way, that leads to the saver's own private file.
struct PlantedLink {
    mode_t folderMode;
    bool alongThePath;
    Role planter;
    Role saver;

    bool followed() const
    {
        const bool shared = (folderMode & S_ISVTX) && (folderMode & (S_IWGRP | S_IWOTH));
        return !shared || planter == saver || planter == Role::Owner;
    }
    bool reachable() const { return saver != Role::Outsider || (folderMode & S_IXOTH); }
};

class SharedByUsers : public SafeSave {
protected:
    std::string shared = folder / "shared";

    void SetUp() override
    {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as other users";
        ::chmod(folder.path().c_str(), 0755);
        fs::create_directory(folder / "homes");
        for (const Role role : Roles) {
            const std::string home = homeOf(role);
            fs::create_directory(home);
            ASSERT_EQ(::chown(home.c_str(), userOf(role), userOf(role)), 0);
            ::chmod(home.c_str(), 0700);
        }
    }

    std::string homeOf(Role role) { return folder / ("homes/" + std::string(nameOf(role))); }

    // Plants the link and gives back the name the saver saves to.
    std::string arrange(const PlantedLink& c)
    {
        fs::remove_all(shared);
        fs::create_directory(shared);
        EXPECT_EQ(::chown(shared.c_str(), userOf(Role::Owner), SharedGroup), 0);
        ::chmod(shared.c_str(), c.folderMode);
        const std::string own = homeOf(c.saver) + "/own.m";
        writeFile(own, Earlier);
        ::chmod(own.c_str(), 0600);
        EXPECT_EQ(::chown(own.c_str(), userOf(c.saver), userOf(c.saver)), 0);
        const std::string link = shared + (c.alongThePath ? "/sub" : "/vaskel.m");
        fs::create_symlink(c.alongThePath ? homeOf(c.saver) : own, link);
        EXPECT_EQ(::lchown(link.c_str(), userOf(c.planter), userOf(c.planter)), 0);
        return c.alongThePath ? shared + "/sub/own.m" : link;
    }

    static std::string saveAs(Role saver, const std::string& name)
    {
        return textAsUser(
            [&] { return saveErrorAndCause(name, Mission); },
            [&] { return becomeUser(userOf(saver), saver == Role::Member ? SharedGroup : 0); });
    }
};

// A link in a sticky folder that others may write, by group or as anyone,
// is followed only when it is the saver's or the folder owner's, wherever it
// lies on the name's path; in a folder that is not sticky, any link is.
TEST_F(SharedByUsers, PlantedLinksAreFollowedOnlyWhenTheSaversOrTheOwners)
{
    int tried = 0, whole = 0;
    for (const mode_t mode : {mode_t{01777}, mode_t{03770}, mode_t{02775}}) {
        for (const bool alongThePath : {false, true}) {
            for (const Role planter : Roles) {
                for (const Role saver : Roles) {
                    const PlantedLink c{mode, alongThePath, planter, saver};
                    const std::string name = arrange(c);
                    const std::string said = saveAs(saver, name);
                    const std::string expected =
                        !c.reachable() ? "Cannot create file " + name + ": Permission denied"
                        : c.followed() ? ""
                                       : "Cannot create file " + name + ": " +
                                             std::string(detail::LinkNotFollowedCause);
                    const std::string now = readFile(homeOf(saver) + "/own.m");
                    const bool held =
                        said == expected && now == (expected.empty() ? Mission : Earlier);
                    EXPECT_TRUE(held) << std::oct << mode << (alongThePath ? " folder" : " file")
                                      << " link of the " << nameOf(planter) << ", saved by the "
                                      << nameOf(saver) << ": " << said;
                    ++tried;
                    whole += held;
                }
            }
        }
    }
    std::printf("%d planted links tried, %d held\n", tried, whole);
}

TEST_F(SharedFolder, StrangersWritableFileIsNotWritten)
{
    writeFile(inside, Earlier);
    ::chmod(inside.c_str(), 0666);
    ASSERT_EQ(::chown(inside.c_str(), Stranger, Stranger), 0);
    EXPECT_EQ(
        textAsUser([&] { return saveErrorAndCause(inside, Mission); }),
        "Cannot create file " + inside + ": " + std::string(detail::OthersFileInSharedFolderCause));
    EXPECT_EQ(readFile(inside), Earlier);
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
        // A named temporary, an unnamed one, and an unnamed one that cannot
        // be linked and so is written again under a name.
        struct Way {
            const char* what;
            bool unnamed;
            bool linkRefused;
        };
        for (const Way& way : {Way{", named", false, false}, Way{", unnamed", true, false},
                               Way{", unnamed, link refused", true, true}}) {
            SCOPED_TRACE(std::string(earlier.what) + way.what);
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
                detail::allowUnnamedTemporaries(way.unnamed);
                detail::saveSystemCalls().fchmod = [](int fd, mode_t mode) {
                    ::usleep(1000);
                    return ::fchmod(fd, mode);
                };
                if (way.linkRefused) {
                    detail::saveSystemCalls().linkat = [](int, const char*, int, const char*, int) {
                        errno = EPERM;
                        return -1;
                    };
                }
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
            std::printf("%s%s: %d new names seen, %d opened\n", earlier.what, way.what, seen,
                        opened);
        }
    }
}

// Users run the save without privileges, where the unnamed file gets its name
// through /proc when the kernel lets no user link a descriptor, as kernels
// before 6.10 do not.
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
            if (e & AT_EMPTY_PATH) return errno = ENOENT, -1;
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

// A name of a file this process holds open is written into that open file
// as it stands: at its offset, without cutting it, and not replaced or made
// again by name, even when the file has no name any more.
TEST_F(SafeSave, OpenFilesAreWrittenThroughTheirDescriptors)
{
    struct OpenFile {
        const char* what;
        int flags;
        bool deleted;
        const char* through;
    };
    const OpenFile cases[] = {
        {"file", O_RDWR, false, "/dev/fd/"},
        {"file, appending", O_RDWR | O_APPEND, false, "/dev/fd/"},
        {"deleted file", O_RDWR, true, "/dev/fd/"},
        {"file through /proc", O_RDWR, false, "/proc/self/fd/"},
        {"deleted file through the thread's /proc", O_RDWR, true, "/proc/thread-self/fd/"},
    };
    constexpr off_t Offset = 5;
    const std::string longer(9000, 'n');
    int tried = 0, whole = 0;
    for (const OpenFile& c : cases) {
        const std::string path = folder / "open.m";
        writeFile(path, longer);
        const int fd = ::open(path.c_str(), c.flags | O_CLOEXEC);
        ASSERT_GE(fd, 0) << c.what;
        ::lseek(fd, Offset, SEEK_SET);
        if (c.deleted) fs::remove(path);
        const std::string said = saveErrorAndCause(c.through + std::to_string(fd), Mission);
        const bool appending = (c.flags & O_APPEND) != 0;
        const std::string expected =
            appending ? longer + Mission
                      : longer.substr(0, Offset) + Mission + longer.substr(Offset + Mission.size());
        std::string now(expected.size() + 1, '\0');
        now.resize(std::max<ssize_t>(0, ::pread(fd, now.data(), now.size(), 0)));
        const off_t offset = ::lseek(fd, 0, SEEK_CUR);
        ::close(fd);
        const std::set<std::string> left =
            c.deleted ? std::set<std::string>{} : std::set<std::string>{"open.m"};
        const bool held =
            said.empty() && now == expected && folder.entries() == left &&
            offset == static_cast<off_t>(appending ? expected.size() : Offset + Mission.size());
        EXPECT_TRUE(held) << c.what << ": " << said << ", offset " << offset;
        fs::remove(path);
        ++tried;
        whole += held;
    }
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    EXPECT_EQ(saveError("/dev/fd/" + std::to_string(pipe[1]), Mission), "");
    ::close(pipe[1]);
    std::string received;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) received.append(buffer, n);
    ::close(pipe[0]);
    EXPECT_EQ(received, Mission) << "pipe";
    std::printf("%d open files tried, a pipe among them, %d whole\n", tried + 1,
                whole + (received == Mission));
}

// /proc names the open files of other programs too; the save has no
// descriptor of its own for such a one and leaves it alone.
TEST_F(SafeSave, AnotherProgramsOpenFileIsRefused)
{
    const std::string path = folder / "theirs.m";
    writeFile(path, Earlier);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        ::dup2(::open(path.c_str(), O_WRONLY), 200);
        ::close(ready[0]);
        [[maybe_unused]] auto written = ::write(ready[1], "y", 1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char answer = 'n';
    [[maybe_unused]] auto got = ::read(ready[0], &answer, 1);
    ::close(ready[0]);
    const std::string name = "/proc/" + std::to_string(holder) + "/fd/200";
    // This process holds another file of the same file system as its own
    // descriptor 200, which is not the one /proc names.
    const std::string ours = folder / "ours.m";
    writeFile(ours, Earlier);
    const int own = ::open(ours.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_EQ(::dup3(own, 200, O_CLOEXEC), 200);
    const std::string said = saveErrorAndCause(name, Mission);
    ::close(200);
    ::close(own);
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_EQ(said, "Cannot create file " + name + ": " + std::string(detail::OthersOpenFileCause));
    EXPECT_EQ(readFile(path), Earlier);
    EXPECT_EQ(readFile(ours), Earlier);
    expectOnly({"theirs.m", "ours.m"});
}

// How a save's unnamed file got its name, counted by the seam.
struct Naming {
    int byDescriptor = 0;
    int throughProc = 0;
};

Naming naming;
bool refuseDescriptorLinks = false;
bool refuseProcLinks = false;

int countedLink(int from, const char* fromName, int at, const char* name, int flags)
{
    const bool byDescriptor = (flags & AT_EMPTY_PATH) != 0;
    if (byDescriptor ? refuseDescriptorLinks : refuseProcLinks) return errno = ENOENT, -1;
    const int result = ::linkat(from, fromName, at, name, flags);
    if (result == 0) ++(byDescriptor ? naming.byDescriptor : naming.throughProc);
    return result;
}

// Where /proc is, for a save in a child process.
enum class Proc { Mounted, Unmounted, OfAnotherPidNamespace };

// Gives the child process a mount namespace of its own without /proc, or
// with a /proc of a new PID namespace, in which this process is not seen.
bool arrangeProc(Proc proc)
{
    if (proc == Proc::Mounted) return true;
    const int namespaces = proc == Proc::Unmounted ? CLONE_NEWNS : CLONE_NEWNS | CLONE_NEWPID;
    // /proc alone is made private, as in a chroot "/" is no mount point.
    if (::unshare(namespaces) != 0 ||
        ::mount(nullptr, "/proc", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    if (proc == Proc::Unmounted) {
        if (::umount2("/proc", MNT_DETACH) != 0) return false;
    } else if (inChildProcess([] { return ::mount("proc", "/proc", "proc", 0, nullptr); }) != 0) {
        return false;
    }
    return ::access("/proc/self", F_OK) != 0;
}

// Saves that no /proc serves, as in a chroot or a mount namespace without
// it: the unnamed file is linked by its descriptor where the kernel allows,
// or the save writes a named file instead. /proc is taken away for real in a
// mount namespace of a child process, or by the seam.
TEST_F(SafeSave, SavesWithoutProc)
{
    struct Case {
        const char* what;
        Proc proc;
        bool refuseDescriptor;
        bool refuseProc;
        Naming expected;
    };
    const Case cases[] = {
        {"no /proc", Proc::Unmounted, false, false, {1, 0}},
        {"no /proc, no descriptor links", Proc::Unmounted, true, false, {0, 0}},
        {"another PID namespace's /proc", Proc::OfAnotherPidNamespace, false, false, {1, 0}},
        {"another PID namespace's /proc, no descriptor links",
         Proc::OfAnotherPidNamespace,
         true,
         false,
         {0, 0}},
        {"descriptor links and /proc refused by the seam", Proc::Mounted, true, true, {0, 0}},
        {"/proc, no descriptor links", Proc::Mounted, true, false, {0, 1}},
        {"/proc and descriptor links", Proc::Mounted, false, false, {1, 0}},
    };
    int tried = 0, whole = 0;
    for (const Case& c : cases) {
        if (c.proc != Proc::Mounted && ::geteuid() != 0) {
            std::printf("%s: skipped, needs root to make namespaces\n", c.what);
            continue;
        }
        writeFile(target, Earlier);
        ::chmod(target.c_str(), 0640);
        const int status = inChildProcess([&] {
            if (!arrangeProc(c.proc)) return 3;
            refuseDescriptorLinks = c.refuseDescriptor;
            refuseProcLinks = c.refuseProc;
            detail::saveSystemCalls().linkat = countedLink;
            const std::string said = saveErrorAndCause(target, Mission);
            if (!said.empty()) std::printf("%s: %s\n", c.what, said.c_str());
            return said.empty() && naming.byDescriptor == c.expected.byDescriptor &&
                           naming.throughProc == c.expected.throughProc
                       ? 0
                       : 1;
        });
        const bool held = status == 0 && readFile(target) == Mission && modeOf(target) == 0640 &&
                          folder.entries() == std::set<std::string>{"vaskel.m"};
        EXPECT_TRUE(held) << c.what << ": status " << status;
        ++tried;
        whole += held;
    }
    std::printf("%d saves without /proc tried, %d whole\n", tried, whole);
}

// A name of a descriptor that the program has not open says so and writes
// nothing, also when the save's own descriptors would take its number.
TEST_F(SafeSave, ClosedDescriptorIsNotOpenAndNothingIsWritten)
{
    int tried = 0, held = 0;
    for (const char* through : {"/dev/fd/", "/proc/self/fd/"}) {
        for (const int number : {3, 4, 250}) {
            const std::string name = through + std::to_string(number);
            const int status = inChildProcess([&] {
                ::close(number);
                const std::string said = saveErrorAndCause(name, Mission);
                const bool whole =
                    said == "Cannot create file " + name + ": " + name + " is not open";
                if (!whole) std::printf("%s: %s\n", name.c_str(), said.c_str());
                std::fflush(stdout);
                return whole ? 0 : 1;
            });
            EXPECT_EQ(status, 0) << name;
            ++tried;
            held += status == 0;
        }
    }
    std::printf("%d closed descriptors named, %d said so\n", tried, held);
}

// Standard input is a descriptor like any other: a pipe there gets the text.
TEST_F(SafeSave, StandardInputNamedAsOutputIsWritten)
{
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const std::string said = textAsUser(
        [&] {
            ::dup2(channel[1], 0);
            return saveErrorAndCause("/dev/fd/0", Mission);
        },
        [] { return true; });
    ::close(channel[1]);
    std::string received;
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        received.append(buffer, n);
    ::close(channel[0]);
    EXPECT_EQ(said, "");
    EXPECT_EQ(received, Mission);
}

// Who holds a pipe open and full, so that a save into it waits: this
// process, or another user's.
enum class PipeHolder { SameUser, AnotherUser };

// A child process, as the given user, that holds the pipe open for reading
// and writing and fills it until it takes no more, then reads nothing; it
// gives back how many bytes it put in, and ends when `release` closes.
pid_t fillPipe(const std::string& path, uid_t user, int (&release)[2], std::size_t& filled)
{
    int ready[2];
    if (::pipe(ready) != 0 || ::pipe(release) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(release[1]);
        ::alarm(30);
        std::size_t put = 0;
        if (becomeUser(user) || ::geteuid() == user) {
            const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
            const std::string block(512, 'p');
            for (ssize_t n; fd >= 0 && (n = ::write(fd, block.data(), block.size())) > 0;)
                put += static_cast<std::size_t>(n);
        }
        [[maybe_unused]] auto told = ::write(ready[1], &put, sizeof put);
        char end;
        [[maybe_unused]] auto got = ::read(release[0], &end, 1);
        ::_exit(0);
    }
    ::close(release[0]);
    ::close(ready[1]);
    filled = 0;
    [[maybe_unused]] auto got = ::read(ready[0], &filled, sizeof filled);
    ::close(ready[0]);
    return child;
}

// A save into a pipe that nobody empties gives up within the time a save
// waits for a lock, says why, and puts nothing into the pipe.
TEST_F(SafeSave, FullPipeThatNobodyEmptiesFailsTheSaveInTime)
{
    const bool root = ::geteuid() == 0;
    for (const PipeHolder holder : {PipeHolder::SameUser, PipeHolder::AnotherUser}) {
        const bool another = holder == PipeHolder::AnotherUser;
        if (another && !root) {
            std::printf("another user's pipe: skipped, needs root to act as other users\n");
            continue;
        }
        SCOPED_TRACE(another ? "another user's pipe" : "the user's own pipe");
        ::chmod(folder.path().c_str(), 0755);
        fs::remove(target);
        ASSERT_EQ(::mkfifo(target.c_str(), 0666), 0);
        ::chmod(target.c_str(), 0666);
        const uid_t owner = another ? Stranger : (root ? Nobody : ::geteuid());
        if (root) {
            ASSERT_EQ(::chown(target.c_str(), owner, owner), 0);
        }
        int release[2];
        std::size_t filled = 0;
        const pid_t filler = fillPipe(target, owner, release, filled);
        ASSERT_GT(filler, 0);
        ASSERT_GT(filled, 0u) << "the pipe could not be filled";
        const auto start = std::chrono::steady_clock::now();
        const std::string said = textAsUser([&] { return saveErrorAndCause(target, Mission); });
        const auto took = std::chrono::steady_clock::now() - start;
        std::string left;
        const int reader = ::open(target.c_str(), O_RDONLY | O_NONBLOCK);
        char buffer[4096];
        for (ssize_t n; reader >= 0 && (n = ::read(reader, buffer, sizeof buffer)) > 0;)
            left.append(buffer, n);
        ::close(reader);
        ::close(release[1]);
        ::waitpid(filler, nullptr, 0);
        EXPECT_EQ(said, "Stream write error: " + std::string(detail::NotTakenCause));
        EXPECT_LT(took, detail::BusyPatience + std::chrono::seconds(2));
        EXPECT_EQ(left, std::string(filled, 'p')) << "the pipe did not hold what it held";
    }
}

// In a folder like /tmp the save decides on the file it opened: another
// user's file or pipe there is not written, and a name that was made a hard
// link to one of the user's own files is replaced, the file left as it was.
TEST_F(SharedFolder, DecidesOnTheFileItOpened)
{
    const std::string refused =
        "Cannot create file " + inside + ": " + std::string(detail::OthersFileInSharedFolderCause);
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string said;
        std::string yoursAfter;
    };
    const Case cases[] = {
        {"another user's writable file",
         [&] {
             writeFile(inside, Earlier);
             ::chmod(inside.c_str(), 0666);
             EXPECT_EQ(::chown(inside.c_str(), Stranger, Stranger), 0);
         },
         refused, Earlier},
        {"another user's pipe with a reader",
         [&] {
             EXPECT_EQ(::mkfifo(inside.c_str(), 0666), 0);
             ::chmod(inside.c_str(), 0666);
             EXPECT_EQ(::chown(inside.c_str(), Stranger, Stranger), 0);
         },
         refused, Earlier},
        {"a hard link to the user's own file",
         [&] { EXPECT_EQ(::link(yours.c_str(), inside.c_str()), 0); }, "", Earlier},
    };
    for (const Case& c : cases) {
        fs::remove(inside);
        writeFile(yours, Earlier);
        ::chmod(yours.c_str(), 0644);
        ASSERT_EQ(::chown(yours.c_str(), Nobody, Nobody), 0);
        c.arrange();
        const int reader = ::open(inside.c_str(), O_RDONLY | O_NONBLOCK);
        const std::string said = textAsUser([&] { return saveErrorAndCause(inside, Mission); });
        std::string received;
        char buffer[4096];
        for (ssize_t n; reader >= 0 && (n = ::read(reader, buffer, sizeof buffer)) > 0;)
            received.append(buffer, n);
        if (reader >= 0) ::close(reader);
        EXPECT_EQ(said, c.said) << c.what;
        EXPECT_EQ(readFile(yours), c.yoursAfter) << c.what;
        if (fs::is_fifo(inside)) {
            EXPECT_EQ(received, "") << c.what;
        } else {
            EXPECT_EQ(readFile(inside), c.said.empty() ? Mission : Earlier) << c.what;
        }
    }
}

// Whether the user can open the file for reading, in a child process.
bool canRead(const std::string& path, const std::function<bool()>& become)
{
    return textAsUser(
               [&] {
                   const int fd = ::open(path.c_str(), O_RDONLY);
                   if (fd >= 0) ::close(fd);
                   return std::string(fd >= 0 ? "read" : "refused");
               },
               become) == "read";
}

// A user with the group of the shared folder as primary group and no other.
std::function<bool()> memberOfTheTeam(uid_t user)
{
    return [user] {
        return ::setgroups(0, nullptr) == 0 &&
               ::setresgid(SharedGroup, SharedGroup, SharedGroup) == 0 &&
               ::setresuid(user, user, user) == 0;
    };
}

// Three users: the earlier file's owner (Nobody), one who saves it through
// an entry of its access list (Stranger), and a member of the team that
// shares the folder (ThirdUser), whom the earlier file kept out. The team's
// member reads no new mission, whoever saved it.
TEST_F(SafeSave, NobodyReadsTheNewMissionWhomTheEarlierKeptOut)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as other users";
    ::chmod(folder.path().c_str(), 0755);
    const std::string team = folder / "team";
    const std::string inside = team + "/vaskel.m";
    const auto owner = [] { return becomeUser(Nobody, SharedGroup); };
    struct Case {
        const char* what;
        mode_t folderMode;
        mode_t fileMode;
        uid_t writer;  // the named user of the earlier file's access list
        std::function<bool()> saver;
    };
    const Case cases[] = {
        {"the owner saves in the team's set-group-ID folder", 02770, 0640, 0, owner},
        {"a member of the team saves by an entry of the access list", 02770, 0660, Stranger,
         memberOfTheTeam(Stranger)},
        {"a member of the team saves in a plain folder by an entry of the access list", 0777, 0660,
         Stranger, memberOfTheTeam(Stranger)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(team);
        fs::create_directory(team);
        ASSERT_EQ(::chown(team.c_str(), 0, SharedGroup), 0);
        ::chmod(team.c_str(), c.folderMode);
        writeFile(inside, Earlier);
        ASSERT_EQ(::chown(inside.c_str(), Nobody, Nobody), 0);
        ::chmod(inside.c_str(), c.fileMode);
        if (c.writer != 0) {
            std::string list = accessList(c.fileMode, c.writer);
            // The named user's entry, the second, lets the writer read and write.
            list[4 + 8 + 2] = 6;
            ASSERT_EQ(
                ::setxattr(inside.c_str(), "system.posix_acl_access", list.data(), list.size(), 0),
                0)
                << "no access lists here";
        }
        ASSERT_FALSE(canRead(inside, memberOfTheTeam(ThirdUser))) << "before the save";
        ASSERT_TRUE(canRead(inside, owner)) << "before the save";
        EXPECT_EQ(textAsUser([&] { return saveErrorAndCause(inside, Mission); }, c.saver), "");
        EXPECT_EQ(readFile(inside), Mission);
        EXPECT_FALSE(canRead(inside, memberOfTheTeam(ThirdUser))) << "the team's member reads it";
        EXPECT_TRUE(canRead(inside, owner)) << "the earlier owner does not";
        struct stat status = {};
        ::stat(inside.c_str(), &status);
        std::printf("%s: owner %u, group %u, mode %o\n", c.what, status.st_uid, status.st_gid,
                    status.st_mode & 07777);
    }
}

// A failure to give the new file the earlier owner is never passed over:
// a refusal narrows who may read it, any other failure fails the save.
TEST_F(SafeSave, FailingToGiveTheOwnerNarrowsOrFails)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the file to another user";
    ::chmod(folder.path().c_str(), 0755);
    static int failWith = 0;
    for (const int error : {EPERM, EIO}) {
        writeFile(target, Earlier);
        ASSERT_EQ(::chown(target.c_str(), Nobody, Nobody), 0);
        ::chmod(target.c_str(), 0644);
        failWith = error;
        const detail::SaveSystemCalls original = detail::saveSystemCalls();
        detail::saveSystemCalls().fchown = [](int, uid_t, gid_t) { return errno = failWith, -1; };
        const std::string said = saveErrorAndCause(target, Mission);
        detail::saveSystemCalls() = original;
        if (error == EIO) {
            EXPECT_EQ(said, "Cannot create file " + target + ": Input/output error");
            EXPECT_EQ(readFile(target), Earlier);
        } else {
            EXPECT_EQ(said, "");
            EXPECT_EQ(readFile(target), Mission);
            EXPECT_TRUE(canRead(target, [] { return becomeUser(Nobody); }));
            EXPECT_TRUE(canRead(target, [] { return becomeUser(Stranger); }))
                << "anyone read the earlier file";
        }
        expectOnly({"vaskel.m"});
    }
}

// Without /proc the save reaches the folder by the path it walked, which
// goes up for "..".
TEST_F(SafeSave, WalkGoesUpForDotDotWithoutProc)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make namespaces";
    fs::create_directory(folder / "sub");
    writeFile(target, Earlier);
    const int status = inChildProcess([&] {
        if (!arrangeProc(Proc::Unmounted)) return 3;
        return saveErrorAndCause(folder / "sub/../vaskel.m", Mission).empty() ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readFile(target), Mission);
    EXPECT_TRUE(fs::is_empty(folder / "sub"));
}

// The named temporary is made anew, never an existing file of that name: a
// name another user made there, taken, would give the mission to that user.
TEST_F(SafeSave, NamedTemporaryIsNeverAnExistingFile)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as other users";
    ::chmod(folder.path().c_str(), 0777);
    const std::string planted = folder / detail::temporaryName(1);
    writeFile(planted, Earlier);
    ::chmod(planted.c_str(), 0666);
    ASSERT_EQ(::chown(planted.c_str(), Stranger, Stranger), 0);
    writeFile(target, Earlier);
    static int draws = 0;
    draws = 0;
    const detail::SaveSystemCalls original = detail::saveSystemCalls();
    detail::saveSystemCalls().getrandom = [](void* bits, size_t size, unsigned flags) {
        if (draws++ > 0) return ::getrandom(bits, size, flags);
        const std::uint64_t first = 1;
        std::memcpy(bits, &first, std::min(size, sizeof first));
        return static_cast<ssize_t>(size);
    };
    detail::allowUnnamedTemporaries(false);
    const std::string said = saveErrorAndCause(target, Mission);
    detail::allowUnnamedTemporaries(true);
    detail::saveSystemCalls() = original;
    EXPECT_EQ(said, "");
    EXPECT_GE(draws, 2) << "the planted name was not drawn first";
    EXPECT_EQ(readFile(planted), Earlier);
    EXPECT_EQ(ownerOf(target), 0u);
    EXPECT_EQ(readFile(target), Mission);
}

// The unnamed file, once linked, is checked to be the one the name leads
// to, and is then not written again under another name: one name drawn.
TEST_F(SafeSave, UnnamedTemporaryIsWrittenOnce)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to link a descriptor on every kernel";
    writeFile(target, Earlier);
    static int draws = 0;
    draws = 0;
    const detail::SaveSystemCalls original = detail::saveSystemCalls();
    detail::saveSystemCalls().getrandom = [](void* bits, size_t size, unsigned flags) {
        ++draws;
        return ::getrandom(bits, size, flags);
    };
    const std::string said = saveErrorAndCause(target, Mission);
    detail::saveSystemCalls() = original;
    EXPECT_EQ(said, "");
    EXPECT_EQ(draws, 1) << "temporary names drawn";
    EXPECT_EQ(readFile(target), Mission);
    expectOnly({"vaskel.m"});
}

}  // namespace
}  // namespace qor::test
