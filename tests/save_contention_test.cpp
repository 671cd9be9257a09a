// Saves that meet other saves: rewrites in place that take turns, temporaries
// that other processes' clean-ups leave alone, in this PID namespace or
// another, and the hard links that a shared folder may hold.

#include "mission/safe_save_detail.h"
#include "mission/safe_save_posix.h"
#include "posix_users.h"
#include "safe_save_fixture.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <utility>

namespace qor::test {
namespace {

namespace fs = std::filesystem;

const std::string Longer = std::string(9000, 'n') + "\r\n";

// What a save in a child process as Nobody ended with, and how often it said
// that it waits.
struct SaveOutcome {
    std::string message;
    std::string cause;
    int waits = 0;
};

SaveOutcome saveAsNobody(const std::string& path)
{
    const std::string text = textAsUser([&] {
        int waits = 0;
        try {
            replaceFile(path, Mission, [&] { ++waits; });
        } catch (const SaveError& error) {
            return std::to_string(waits) + "\n" + error.what() + "\n" + error.cause();
        }
        return std::to_string(waits) + "\n\n";
    });
    const std::size_t first = text.find('\n');
    const std::size_t second = text.find('\n', first + 1);
    if (second == text.npos) return {text, "", 0};
    return {text.substr(first + 1, second - first - 1), text.substr(second + 1),
            std::stoi(text.substr(0, first))};
}

// A child process that holds the file locked, as a save that rewrites it
// does, until it has held it for `duration`; it has the lock when this
// returns.
pid_t holdLocked(const std::string& path, std::chrono::milliseconds duration)
{
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        const bool locked = fd >= 0 && ::flock(fd, LOCK_EX) == 0;
        [[maybe_unused]] auto written = ::write(ready[1], locked ? "y" : "n", 1);
        ::usleep(static_cast<useconds_t>(duration.count() * 1000));
        ::_exit(0);
    }
    ::close(ready[1]);
    char answer = 'n';
    [[maybe_unused]] auto got = ::read(ready[0], &answer, 1);
    ::close(ready[0]);
    return answer == 'y' ? child : -1;
}

bool ended(pid_t child)
{
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The targets that can only be rewritten where they stand, as the user Nobody
// meets them. Arranging them needs root.
struct InPlaceTarget {
    const char* what;
    mode_t folderMode;
    uid_t folderOwner;
    uid_t fileOwner;
};

constexpr InPlaceTarget InPlaceTargets[] = {
    {"a writable file in a folder that refuses new files", 0755, 0, Nobody},
    {"another user's writable file in a folder that refuses new files", 0755, 0, Stranger},
};

// Another user's file in a folder like /tmp, which the save does not write.
constexpr InPlaceTarget StrangersFileInSharedFolder = {
    "another user's file in a sticky shared folder", 01777, 0, Stranger};

class InPlace : public SafeSave {
protected:
    std::string place = folder / "place";
    std::string inside = place + "/vaskel.m";

    void SetUp() override
    {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as other users";
        ::chmod(folder.path().c_str(), 0755);
    }

    static constexpr int CannotMount = 3;
    static constexpr int CannotGiveOwners = 5;

    // In a child process: a private 64 KiB tmpfs as the place, holding the
    // target with the earlier text and its owners; 0, or why not.
    int arrangeOnSmallDisk(const InPlaceTarget& t, const std::string& earlier)
    {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", place.c_str(), "tmpfs", 0, "size=64k") != 0)
            return CannotMount;
        if (::chown(place.c_str(), t.folderOwner, t.folderOwner) != 0) return CannotGiveOwners;
        ::chmod(place.c_str(), t.folderMode);
        writeFile(inside, earlier);
        ::chmod(inside.c_str(), 0666);
        if (::chown(inside.c_str(), t.fileOwner, t.fileOwner) != 0) return CannotGiveOwners;
        return 0;
    }

    void arrange(const InPlaceTarget& t, const std::string& earlier)
    {
        fs::remove_all(place);
        fs::create_directory(place);
        ASSERT_EQ(::chown(place.c_str(), t.folderOwner, t.folderOwner), 0);
        ::chmod(place.c_str(), t.folderMode);
        writeFile(inside, earlier);
        ::chmod(inside.c_str(), 0666);
        ASSERT_EQ(::chown(inside.c_str(), t.fileOwner, t.fileOwner), 0);
    }

    // A child process as Nobody that saves the text once the gate, a pipe,
    // is closed.
    pid_t saverBehind(const int (&gate)[2], const std::string& text)
    {
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(gate[1]);
            char go;
            [[maybe_unused]] auto got = ::read(gate[0], &go, 1);
            ::_exit(dropRoot() && saveError(inside, text).empty() ? 0 : 1);
        }
        return child;
    }
};

TEST_F(InPlace, TwoSavesAtOnceLeaveOneWholeMissionOrTheOther)
{
    constexpr int Pairs = 400;
    for (const InPlaceTarget& t : InPlaceTargets) {
        arrange(t, Earlier);
        int failedSaves = 0;
        int mixedFiles = 0;
        for (int pair = 0; pair < Pairs; ++pair) {
            int gate[2];
            ASSERT_EQ(::pipe(gate), 0);
            const pid_t shorter = saverBehind(gate, Mission);
            const pid_t longer = saverBehind(gate, Longer);
            ::close(gate[0]);
            ::close(gate[1]);
            failedSaves += !ended(shorter) + !ended(longer);
            const std::string now = readFile(inside);
            mixedFiles += now != Mission && now != Longer;
        }
        EXPECT_EQ(failedSaves, 0) << t.what;
        EXPECT_EQ(mixedFiles, 0) << t.what << ": of " << Pairs << " pairs";
        EXPECT_EQ(std::distance(fs::directory_iterator(place), {}), 1) << t.what;
        std::printf("%s: %d pairs of saves at once, %d failed saves, %d mixed files\n", t.what,
                    Pairs, failedSaves, mixedFiles);
    }
}

TEST_F(InPlace, SaveWaitsForAnotherThatHoldsTheFile)
{
    for (const InPlaceTarget& t : InPlaceTargets) {
        arrange(t, Earlier);
        const pid_t holder = holdLocked(inside, std::chrono::milliseconds(300));
        ASSERT_GT(holder, 0);
        const SaveOutcome outcome = saveAsNobody(inside);
        EXPECT_TRUE(ended(holder));
        EXPECT_EQ(outcome.message, "") << t.what << ": " << outcome.cause;
        EXPECT_EQ(outcome.waits, 1) << t.what;
        EXPECT_EQ(readFile(inside), Mission) << t.what;
    }
}

TEST_F(InPlace, SaveGivesUpOnAFileHeldTooLongAndKeepsIt)
{
    const InPlaceTarget& t = InPlaceTargets[1];
    arrange(t, Earlier);
    const auto patience = detail::BusyPatience;
    const pid_t holder = holdLocked(inside, patience + std::chrono::milliseconds(1500));
    ASSERT_GT(holder, 0);
    const SaveOutcome outcome = saveAsNobody(inside);
    EXPECT_EQ(outcome.message, "Cannot create file " + inside);
    EXPECT_EQ(outcome.cause, "in use by another program");
    EXPECT_EQ(outcome.waits, 1);
    EXPECT_EQ(readFile(inside), Earlier);
    EXPECT_TRUE(ended(holder));
}

// A short write in place keeps what it wrote and cuts the earlier, longer
// text after it, so that no tail of it follows the new text.
TEST_F(InPlace, ShortWriteLeavesNoTailOfTheEarlierText)
{
    for (const InPlaceTarget& t : InPlaceTargets) {
        arrange(t, Longer);
        const int status = inChildProcess([&] {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{1000, 1000};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            if (!dropRoot()) return 2;
            try {
                replaceFile(inside, Mission);
            } catch (const SaveError& error) {
                return error.what() == std::string("Stream write error") &&
                               error.cause() == "File too large"
                           ? 0
                           : 3;
            }
            return 1;
        });
        EXPECT_EQ(status, 0) << t.what;
        EXPECT_EQ(readFile(inside), Mission.substr(0, 1000)) << t.what;
    }
}

// On a full disk a longer new mission fails the save before a byte of the
// earlier one changes. The disk is a small tmpfs, filled up, in a mount
// namespace of a child process's own.
TEST_F(InPlace, FullDiskFailsTheSaveBeforeTheEarlierTextChanges)
{
    constexpr int NotFull = 4;
    const std::string earlier = std::string(5000, 'e') + "\r\n";
    for (const InPlaceTarget& t : InPlaceTargets) {
        fs::remove_all(place);
        fs::create_directory(place);
        const int status = inChildProcess([&] {
            if (const int failed = arrangeOnSmallDisk(t, earlier)) return failed;
            const int filler = ::open((place + "/filler").c_str(), O_WRONLY | O_CREAT, 0600);
            const std::string block(4096, 'f');
            while (::write(filler, block.data(), block.size()) > 0) {
            }
            if (errno != ENOSPC) return NotFull;
            ::close(filler);
            const std::string outcome = textAsUser([&] {
                try {
                    replaceFile(inside, Longer);
                } catch (const SaveError& error) {
                    return error.what() + std::string(": ") + error.cause();
                }
                return std::string("saved");
            });
            std::printf("%s: %s\n", t.what, outcome.c_str());
            const bool failed = outcome == "Stream write error: No space left on device";
            return failed && readFile(inside) == earlier ? 0 : 1;
        });
        if (status == CannotMount) GTEST_SKIP() << "no mount namespace for a tmpfs here";
        EXPECT_EQ(status, 0) << t.what << ": the save did not fail with the earlier mission whole";
    }
}

// The calls of a rewrite in place after which the disk fills, counted in a
// child process: the disk fills right after the call numbered `fillAfter`.
int fillAfter = 0;
int callsMade = 0;
int filler = -1;

void fillTheDiskAfterThisCall()
{
    if (++callsMade != fillAfter) return;
    const std::string block(4096, 'f');
    while (::write(filler, block.data(), block.size()) > 0) {
    }
}

// A disk that another program fills right after any one system call of the
// rewrite in place finds the room for the new text taken: the save ends
// with the new mission whole, never with the earlier one lost. The disk is a
// small tmpfs in a mount namespace of a child process's own.
TEST_F(InPlace, DiskFilledAfterAnyCallLeavesAWholeMission)
{
    constexpr int NoSuchCall = 6;
    const std::string earlier = std::string(5000, 'e') + "\r\n";
    int tried = 0, whole = 0;
    for (const InPlaceTarget& t : InPlaceTargets) {
        for (int call = 1;; ++call) {
            fs::remove_all(place);
            fs::create_directory(place);
            const int status = inChildProcess([&] {
                if (const int failed = arrangeOnSmallDisk(t, earlier)) return failed;
                filler = ::open((place + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
                fillAfter = call;
                detail::SaveSystemCalls& calls = detail::saveSystemCalls();
                calls.fallocate = [](int fd, int mode, off_t at, off_t length) {
                    const int result = ::fallocate(fd, mode, at, length);
                    fillTheDiskAfterThisCall();
                    return result;
                };
                calls.pwrite = [](int fd, const void* bytes, size_t size, off_t at) {
                    const ssize_t result = ::pwrite(fd, bytes, size, at);
                    fillTheDiskAfterThisCall();
                    return result;
                };
                calls.ftruncate = [](int fd, off_t length) {
                    const int result = ::ftruncate(fd, length);
                    fillTheDiskAfterThisCall();
                    return result;
                };
                const std::string outcome = textAsUser([&] {
                    try {
                        replaceFile(inside, Longer);
                    } catch (const SaveError& error) {
                        return error.what() + std::string(": ") + error.cause();
                    }
                    return std::string("saved");
                });
                const std::string now = readFile(inside);
                struct stat filled;
                if (::fstat(filler, &filled) != 0 || filled.st_size == 0) return NoSuchCall;
                std::printf("%s, the disk filled after call %d: %s\n", t.what, call,
                            outcome.c_str());
                std::fflush(stdout);
                return outcome == "saved" && now == Longer ? 0 : 1;
            });
            if (status == CannotMount) GTEST_SKIP() << "no mount namespace for a tmpfs here";
            if (status == NoSuchCall) break;
            EXPECT_EQ(status, 0) << t.what << ", the disk filled after call " << call;
            ++tried;
            whole += status == 0;
        }
    }
    std::printf("%d saves with the disk filled on the way, %d whole\n", tried, whole);
}

// What the reservation of room answers decides whether the save goes on: a
// file system that cannot reserve leaves it to the write, a full one or a
// quota fails the save with the earlier mission whole.
TEST_F(InPlace, ReservationDecidesBeforeTheEarlierTextChanges)
{
    struct Answer {
        int error;
        std::string outcome;
    };
    const Answer answers[] = {
        {EOPNOTSUPP, ""},
        {ENOSYS, ""},
        {EINVAL, ""},
        {ENOSPC, "Stream write error: No space left on device"},
        {EDQUOT, "Stream write error: Disk quota exceeded"},
    };
    static int failWith = 0;
    for (const InPlaceTarget& t : InPlaceTargets) {
        for (const Answer& answer : answers) {
            arrange(t, Longer);
            failWith = answer.error;
            const std::string outcome = textAsUser([&] {
                detail::saveSystemCalls().fallocate = [](int, int, off_t, off_t) {
                    return errno = failWith, -1;
                };
                try {
                    replaceFile(inside, Mission);
                } catch (const SaveError& error) {
                    return error.what() + std::string(": ") + error.cause();
                }
                return std::string();
            });
            EXPECT_EQ(outcome, answer.outcome) << t.what << ", " << std::strerror(answer.error);
            EXPECT_EQ(readFile(inside), answer.outcome.empty() ? Mission : Longer)
                << t.what << ", " << std::strerror(answer.error);
        }
    }
}

// In a sticky folder, another user's file that has a second name may be a
// third user's file, linked there so that whoever may write it writes it.
TEST_F(InPlace, StrangersFileWithASecondNameIsRefused)
{
    arrange(StrangersFileInSharedFolder, Earlier);
    fs::remove(inside);
    const std::string thirds = folder / "thirds.txt";
    writeFile(thirds, Earlier);
    ::chmod(thirds.c_str(), 0666);
    ASSERT_EQ(::chown(thirds.c_str(), ThirdUser, ThirdUser), 0);
    ASSERT_EQ(::link(thirds.c_str(), inside.c_str()), 0);

    const SaveOutcome outcome = saveAsNobody(inside);

    EXPECT_EQ(outcome.message, "Cannot create file " + inside);
    EXPECT_EQ(outcome.cause, detail::HardLinkRefusedCause);
    EXPECT_EQ(readFile(thirds), Earlier);
    EXPECT_EQ(fs::hard_link_count(thirds), 2u);
}

// Anyone may have put another user's file into a sticky shared folder, or
// swapped it for a link to any file, so the save writes none: the rule of
// the kernel's fs.protected_regular for files created there.
TEST_F(InPlace, StrangersFileWithOneNameIsNotWritten)
{
    arrange(StrangersFileInSharedFolder, Earlier);
    const SaveOutcome outcome = saveAsNobody(inside);
    EXPECT_EQ(outcome.message, "Cannot create file " + inside);
    EXPECT_EQ(outcome.cause, detail::OthersFileInSharedFolderCause);
    EXPECT_EQ(readFile(inside), Earlier);
}

// Saves `count` times into the folder and exits with the number that failed,
// in a child process, and in a new PID namespace of its own when asked, as a
// container's save would; exits with 255 when the namespace cannot be made.
pid_t saveRepeatedly(const std::string& target, const std::string& text, int count, bool unnamed,
                     bool ownNamespace)
{
    const pid_t child = ::fork();
    if (child != 0) return child;
    if (ownNamespace) {
        if (::unshare(CLONE_NEWPID) != 0) ::_exit(255);
        const pid_t first = ::fork();
        if (first != 0) {
            int status = 0;
            ::waitpid(first, &status, 0);
            ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 254);
        }
    }
    detail::allowUnnamedTemporaries(unnamed);
    int failed = 0;
    for (int save = 0; save < count; ++save) failed += !saveError(target, text).empty();
    ::_exit(std::min(failed, 250));
}

int failuresOf(pid_t child)
{
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 256;
}

// The clean-up of one save never takes the temporary of another that still
// runs, whatever namespace either runs in: it goes by the lock, not by the
// process id, which means nothing outside its namespace.
TEST_F(SafeSave, SavesInTwoPidNamespacesLeaveEachOthersTemporaries)
{
    constexpr int Saves = 500;
    const bool root = ::geteuid() == 0;
    if (!root) std::printf("not root: both savers share this PID namespace\n");
    for (const bool unnamed : {true, false}) {
        const pid_t inside = saveRepeatedly(target, Mission, Saves, unnamed, root);
        const pid_t outside = saveRepeatedly(target, Longer, Saves, unnamed, false);
        const int insideFailures = failuresOf(inside);
        const int outsideFailures = failuresOf(outside);
        const char* kind = unnamed ? "unnamed temporaries" : "named temporaries";
        EXPECT_EQ(insideFailures, 0) << kind << ", in the other namespace";
        EXPECT_EQ(outsideFailures, 0) << kind << ", in this namespace";
        const std::string now = readFile(target);
        EXPECT_TRUE(now == Mission || now == Longer) << kind;
        expectOnly({"vaskel.m"});
        std::printf("%s: %d saves in each namespace, %d and %d failed\n", kind, Saves,
                    insideFailures, outsideFailures);
    }
}

// The temporaries in a folder that are the user's own.
int ownTemporariesIn(const fs::path& folder, uid_t user)
{
    int own = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        struct stat status;
        own += detail::isTemporaryName(entry.path().filename().string()) &&
               ::lstat(entry.path().c_str(), &status) == 0 && status.st_uid == user;
    }
    return own;
}

// A name of the user's temporaries, which carries the user's id.
std::string ownTemporaryName(uid_t user, int number)
{
    return detail::temporaryName(static_cast<std::uint64_t>(user) << 32 |
                                 static_cast<std::uint32_t>(number));
}

// A save looks at no more than 64 of the user's own leftovers, and at all
// of them up to that many.
TEST_F(SafeSave, CleanUpTakesUpTo64OwnLeftoversPerSave)
{
    for (const int left : {6, 7, 63, 64, 65, 130}) {
        fs::remove_all(folder.path());
        fs::create_directory(folder.path());
        for (int i = 0; i < left; ++i)
            writeFile(folder / ownTemporaryName(::geteuid(), i), Earlier);
        replaceFile(target, Mission);
        EXPECT_EQ(ownTemporariesIn(folder.path(), ::geteuid()), std::max(0, left - 64))
            << left << " leftovers";
    }
}

// Names that another user plants, as many as 5,000, some of them with the
// user's id, keep no leftover of the user's from the next save's clean-up.
TEST_F(SafeSave, PlantedNamesKeepNoLeftoverOfTheUser)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as other users";
    constexpr int Planted = 5000;
    ::chmod(folder.path().c_str(), 0755);
    const std::string shared = folder / "shared";
    fs::create_directory(shared);
    ::chmod(shared.c_str(), 01777);
    // Half the names look like the user's own, half like another user's.
    for (int i = 0; i < Planted; ++i) {
        const std::string name =
            shared + "/" +
            (i % 2 ? detail::temporaryName(1000 + i) : ownTemporaryName(Nobody, 1000 + i));
        writeFile(name, "");
        ASSERT_EQ(::chown(name.c_str(), Stranger, Stranger), 0);
    }
    const std::string own = shared + "/" + ownTemporaryName(Nobody, 1);
    writeFile(own, Earlier);
    ASSERT_EQ(::chown(own.c_str(), Nobody, Nobody), 0);
    EXPECT_EQ(saveAsNobody(shared + "/vaskel.m").message, "");
    EXPECT_FALSE(fs::exists(own)) << "the user's leftover stayed among " << Planted << " names";
    EXPECT_EQ(ownTemporariesIn(shared, Stranger), Planted);
}

// A folder whose names can be added but not removed (chattr +a) keeps no
// temporary of a save: a file there is rewritten where it stands, and a new
// one is refused, as in a folder that refuses new files.
TEST_F(SafeSave, AppendOnlyFolderKeepsNoTemporary)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a folder append-only";
    const std::string place = folder / "append-only";
    const std::string inside = place + "/vaskel.m";
    fs::create_directory(place);
    writeFile(inside, Earlier);
    const auto setAppendOnly = [&](bool on) {
        const int fd = ::open(place.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int flags = 0;
        const bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                          (flags = on ? flags | FS_APPEND_FL : flags & ~FS_APPEND_FL,
                           ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
        if (fd >= 0) ::close(fd);
        return done;
    };
    if (!setAppendOnly(true)) GTEST_SKIP() << "no append-only folders on this file system";
    const std::string rewritten = saveErrorAndCause(inside, Mission);
    const std::string created = saveErrorAndCause(place + "/new.m", Mission);
    const std::set<std::string> left = [&] {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(place))
            names.insert(entry.path().filename().string());
        return names;
    }();
    ASSERT_TRUE(setAppendOnly(false)) << "the folder stays append-only: " << place;
    EXPECT_EQ(rewritten, "");
    EXPECT_EQ(readFile(inside), Mission);
    EXPECT_EQ(created, "Cannot create file " + place + "/new.m: Operation not permitted");
    EXPECT_EQ(left, std::set<std::string>{"vaskel.m"});
}

}  // namespace
}  // namespace qor::test
