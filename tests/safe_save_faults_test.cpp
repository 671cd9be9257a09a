// Saves that fail inside the system: killed at any moment, or with one system
// call after another failing through libfiu's preloaded fault injection. The
// earlier file or the new one is whole every time, and the next save leaves
// nothing behind.

#include "mission/safe_save_posix.h"
#include "posix_users.h"
#include "run_program.h"
#include "safe_save_fixture.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace qor::test {
namespace {

namespace fs = std::filesystem;

const std::string Longer = std::string(9000, 'n') + "\r\n";

// Saves the two texts in turn until it is killed.
[[noreturn]] void saveForever(const std::string& target, bool unnamed)
{
    detail::allowUnnamedTemporaries(unnamed);
    for (;;) {
        replaceFile(target, Mission);
        replaceFile(target, Longer);
    }
}

TEST_F(SafeSave, KilledAtAnyMomentLeavesAWholeFileAndNoTemporary)
{
    using Clock = std::chrono::steady_clock;
    writeFile(target, Mission);
    std::mt19937 random(20261216);
    std::uniform_int_distribution<useconds_t> pause(0, 4000);
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
    int leftovers = 0;
    for (const bool unnamed : {true, false}) {
        for (int kill = 0; kill < 200 && Clock::now() < deadline; ++kill) {
            const pid_t child = ::fork();
            if (child == 0) saveForever(target, unnamed);
            ::usleep(pause(random));
            ::kill(child, SIGKILL);
            int status = 0;
            ::waitpid(child, &status, 0);
            ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself";
            const std::string now = readFile(target);
            ASSERT_TRUE(now == Mission || now == Longer)
                << "kill " << kill << (unnamed ? " (unnamed)" : " (named)") << " left "
                << now.size() << " bytes";
            leftovers += static_cast<int>(folder.entries().size()) - 1;
        }
    }
    replaceFile(target, Mission);
    expectOnly({"vaskel.m"});
    std::printf("%d temporaries were left by kills and removed by the next saves\n", leftovers);
}

std::string shellQuoted(const std::string& text) { return "'" + text + "'"; }

// A system call of a run, as strace's injection names it: the call, and the
// how-manieth call of that name it is in the run.
struct SystemCall {
    std::string name;
    int occurrence;
};

// The calls of a run that strace logged, from the first one whose line holds
// `from` on.
std::vector<SystemCall> callsFrom(const std::string& log, const std::string& from)
{
    std::vector<SystemCall> calls;
    std::map<std::string, int> made;
    std::istringstream lines(log);
    bool reached = false;
    for (std::string line; std::getline(lines, line);) {
        const std::size_t open = line.find('(');
        if (line.starts_with("+++") || line.starts_with("---") || open == line.npos) continue;
        const std::string name = line.substr(0, open);
        const int occurrence = ++made[name];
        reached = reached || line.find(from) != line.npos;
        if (reached) calls.push_back({name, occurrence});
    }
    return calls;
}

// The targets that only a rewrite in place can save, as the user Nobody
// meets them: the folder's mode and owner, and the file's owner.
struct InPlaceTarget {
    const char* what;
    mode_t folderMode;
    uid_t fileOwner;
};

// The text without the zero bytes that a rewrite in place leaves after it
// when it is cut short.
std::string withoutTrailingZeros(const std::string& text)
{
    return text.substr(0, text.find_last_not_of('\0') + 1);
}

// A copy of the program that another user can run, in the test's own
// folder, which is open to all on the way there, wherever the build lies
// (a home of mode 0700, say).
std::string reachableCopyOf(const TemporaryDirectory& folder, const std::string& program)
{
    const fs::path copy = folder / "bin" / fs::path(program).filename();
    fs::create_directories(copy.parent_path());
    fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
    ::chmod(copy.parent_path().c_str(), 0755);
    ::chmod(copy.c_str(), 0755);
    return copy;
}

// A rewrite in place killed before each system call it makes, through
// strace's injection, holds the earlier mission whole, the new one whole, or
// the start of the new one followed by zero bytes, and never the new text
// ahead of the earlier one's tail.
TEST_F(SafeSave, RewriteInPlaceKilledAtEachCallLeavesNoMix)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as other users";
    if (runCommand("command -v strace").exitCode != 0) GTEST_SKIP() << "strace is not installed";
    const InPlaceTarget targets[] = {
        {"a writable file in a folder that refuses new files", 0755, Nobody},
        {"another user's writable file in a folder that refuses new files", 0755, Stranger},
    };
    ::chmod(folder.path().c_str(), 0755);
    const std::string program = reachableCopyOf(folder, QOR_MISSION_PROGRAM);
    const std::string newMission = runCommand(program + " --seed 7 --output -").out;
    const std::string earlier = std::string(3 * newMission.size(), 'e') + "\r\n";
    const std::string place = folder / "place";
    const std::string inside = place + "/vaskel.m";
    const std::string log = folder / "calls.log";
    const auto runAsNobody = [&](const std::string& strace) {
        return runCommand("(cd " + shellQuoted(place) + " && strace -qq -u nobody -o " +
                          shellQuoted(log) + " " + strace + " " + shellQuoted(program) +
                          " --seed 7 2>&1)");
    };
    for (const InPlaceTarget& t : targets) {
        SCOPED_TRACE(t.what);
        const auto arrange = [&] {
            fs::remove_all(place);
            fs::create_directory(place);
            ::chmod(place.c_str(), t.folderMode);
            writeFile(inside, earlier);
            ::chmod(inside.c_str(), 0666);
            return ::chown(inside.c_str(), t.fileOwner, t.fileOwner) == 0;
        };
        ASSERT_TRUE(arrange());
        const auto untouched = runAsNobody("");
        ASSERT_EQ(untouched.exitCode, 0) << "strace and the program said: " << untouched.out;
        ASSERT_EQ(readFile(inside), newMission) << untouched.out;
        // The file is opened by its name in the folder held open, which
        // /proc may spell as a path before the name.
        const std::vector<SystemCall> calls = callsFrom(readFile(log), "vaskel.m\", O_WRONLY");
        ASSERT_GE(calls.size(), 5u) << "the rewrite in place was not found in the log";
        int earlierWhole = 0, newWhole = 0, newStart = 0, mixed = 0;
        for (const SystemCall& call : calls) {
            ASSERT_TRUE(arrange());
            const auto run = runAsNobody("-e inject=" + call.name +
                                         ":signal=KILL:when=" + std::to_string(call.occurrence));
            const std::string now = readFile(inside);
            const bool start = newMission.starts_with(withoutTrailingZeros(now)) &&
                               now.size() <= std::max(earlier.size(), newMission.size());
            earlierWhole += now == earlier;
            newWhole += now == newMission;
            newStart += start && now != newMission;
            mixed += now != earlier && !start;
            EXPECT_TRUE(now == earlier || start)
                << "killed at " << call.name << " #" << call.occurrence << ": " << now.size()
                << " bytes, starting " << now.substr(0, 40) << "; strace said: " << run.out;
            EXPECT_EQ(std::distance(fs::directory_iterator(place), {}), 1);
        }
        std::printf(
            "%s: killed at %zu calls, %d left the earlier mission, %d the new one, %d a "
            "start of the new one, %d a mix\n",
            t.what, calls.size(), earlierWhole, newWhole, newStart, mixed);
    }
}

#ifdef QOR_FIU_RUN

// One run of the command with libfiu failing the named calls as given.
struct InjectedFault {
    const char* calls;  // libfiu's enable commands
    int exitCode;
    std::string output;  // what the command prints, standard error included
};

ProcessResult runWithFault(const TemporaryDirectory& folder, const std::string& enable)
{
    std::string command =
        "(cd " + shellQuoted(folder.path().string()) + " && " QOR_FIU_RUN " -x -f ''";
    for (std::string::size_type start = 0; start < enable.size();) {
        const std::string::size_type end = std::min(enable.find(';', start), enable.size());
        command += " -c " + shellQuoted("enable name=" + enable.substr(start, end - start));
        start = end + 1;
    }
    return runCommand(command + " " + shellQuoted(QOR_MISSION_PROGRAM) + " --seed 7 2>&1)");
}

TEST_F(SafeSave, EveryFailingCallKeepsAWholeFile)
{
    const std::string wrote = "Wrote vaskel.m: 116 lines, seed 7\n";
    const std::string newMission = runCommand(QOR_MISSION_PROGRAM " --seed 7 --output -").out;
    const std::string cannotCreate = "qor-mission: Cannot create file vaskel.m: ";
    const std::string writeError = "qor-mission: Stream write error: ";
    const std::string noSpace = "No space left on device\n";
    const std::string ioError = "Input/output error\n";
    // A short write is followed by another for the rest, and the close after
    // the rename comes after the text is on disk, so neither fails the save.
    const InjectedFault faults[] = {
        {"posix/io/oc/open,failinfo=28", 1, cannotCreate + noSpace},
        // The file, opened already when the folder refuses new files, is
        // rewritten where it stands.
        {"posix/io/oc/open,failinfo=13", 0, wrote},
        {"posix/io/oc/open,failinfo=95", 1, cannotCreate + "Operation not supported\n"},
        {"posix/io/rw/write,failinfo=28", 1, writeError + noSpace},
        {"posix/io/rw/write,failinfo=5", 1, writeError + ioError},
        {"posix/io/rw/write/reduce", 0, wrote},
        {"posix/io/sync/fsync,failinfo=5", 1, writeError + ioError},
        {"posix/io/oc/close,failinfo=5", 0, wrote},
        {"posix/io/dir/rename,failinfo=18", 1, cannotCreate + "Invalid cross-device link\n"},
        {"posix/io/dir/rename,failinfo=28;posix/io/dir/unlink,failinfo=5", 1,
         cannotCreate + noSpace},
        {"posix/io/dir/unlink,failinfo=5", 0, wrote},
        {"posix/io/dir/opendir,failinfo=24", 0, wrote},
        {"posix/io/dir/readdir,failinfo=5", 0, wrote},
    };
    // A file system without unnamed files answers EOPNOTSUPP to the first
    // open, which sends the save to its named temporary.
    const std::string namedTemporary = "posix/io/oc/open,failinfo=95,onetime;";
    for (const std::string& start : {std::string(), namedTemporary}) {
        for (const InjectedFault& fault : faults) {
            const std::string calls = start + fault.calls;
            if (!start.empty() && calls.find("oc/open", start.size()) != std::string::npos)
                continue;
            SCOPED_TRACE(calls);
            writeFile(target, Earlier);
            const ProcessResult result = runWithFault(folder, calls);
            EXPECT_EQ(result.exitCode, fault.exitCode);
            EXPECT_EQ(result.out, fault.output);
            EXPECT_EQ(readFile(target), fault.exitCode == 0 ? newMission : Earlier);
            replaceFile(target, Mission);
            expectOnly({"vaskel.m"});
        }
    }
}

#endif

}  // namespace
}  // namespace qor::test
