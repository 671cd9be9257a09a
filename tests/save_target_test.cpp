// --map refuses to name the mission's own file under any spelling, before
// anything is written.

#include "command_fixture.h"

#ifdef _WIN32
#include <windows.h>
#else
#include "posix_users.h"

#include <sched.h>
#include <sys/mount.h>
#endif

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

namespace qor::test {
namespace {

namespace fs = std::filesystem;

// Each case says how the folder is arranged, what --output names, and what --map names. An empty
// map means the platform has no such spelling, and the case is left out. sameFile says whether the
// run must be refused as bad usage or must succeed.
struct Spelling {
    const char* what;
    std::function<void()> arrange;
    std::string output;
    std::function<std::string()> map;
    bool sameFile;
};

// Takes a snapshot of the current folder, from each name to its text, "folder", or "-> " and a
// link target. A refused run must leave this snapshot unchanged. symlink_status is asked first so
// that dangling links and links to folders are recorded as links and never followed.
std::map<std::string, std::string> folderContents()
{
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        // read_symlink takes the bare name, which is relative because the iteration is over ".".
        contents[name] = fs::is_symlink(entry.symlink_status())
                             ? "-> " + fs::read_symlink(name).string()
                         : entry.is_directory() ? "folder"
                                                : readFile(name);
    }
    return contents;
}

#ifdef _WIN32
// The current folder under a second drive letter: wine's drive Z:, which
// shows the whole Unix file tree; empty elsewhere.
std::string currentFolderOnAnotherDrive()
{
    using UnixName = char* (*)(const wchar_t*);
    // The function is looked up at run time. Where kernel32 has no such export, unixName is null,
    // the result is empty, and the case that uses it is left out. The cast passes through a plain
    // function pointer type to turn the FARPROC into the real signature.
    const auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void (*)()>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char* name = unixName ? unixName(fs::current_path().c_str()) : nullptr;
    if (!name) return {};
    std::string path = "Z:" + std::string(name);
    ::HeapFree(::GetProcessHeap(), 0, name);
    std::replace(path.begin(), path.end(), '/', '\\');
    // Empty when drive Z: does not show this folder, so the case is skipped rather than failed.
    return fs::exists(path) ? path : "";
}

// The short 8.3 name that Windows gives a file of this name once it is made
// in an empty folder, learnt from a file made in an empty folder beside;
// empty where the volume makes no short names.
std::string shortNameOfNew(const std::string& name)
{
    // The probe folder is empty, so the short name learnt is the one the first file of this name
    // gets. The folder is removed before the name is returned.
    const fs::path probe = "probe";
    fs::create_directory(probe);
    writeFile(probe / name, "probe\r\n");
    std::wstring shortPath(MAX_PATH, L'\0');
    const DWORD length = ::GetShortPathNameW((probe / name).c_str(), shortPath.data(), MAX_PATH);
    fs::remove_all(probe);
    // GetShortPathNameW gives 0 on failure and the needed size when the buffer is too small. Both
    // cases give an empty path, so no short name is reported. On success the length excludes the
    // terminator.
    shortPath.resize(length < MAX_PATH ? length : 0);
    const std::string shortName = fs::path(shortPath).filename().string();
    // A volume without short names hands back the long name itself, which is reported as empty.
    return shortName == name ? "" : shortName;
}

// The short 8.3 name of a file that is there; empty where it has none.
std::string shortNameOf(const std::string& name)
{
    std::wstring shortPath(MAX_PATH, L'\0');
    const DWORD length = ::GetShortPathNameW(fs::path(name).c_str(), shortPath.data(), MAX_PATH);
    shortPath.resize(length < MAX_PATH ? length : 0);
    const std::string shortName = fs::path(shortPath).filename().string();
    return shortName == name ? "" : shortName;
}
#endif

using SaveTarget = CommandTest;

TEST_F(SaveTarget, MapNamingTheMissionsFileIsRefused)
{
    // Wraps a string literal as a map producer. Only the pointer is captured, which is enough for
    // literals that live for the whole program.
    const auto plain = [](const char* name) { return [name] { return std::string(name); }; };
    const auto earlierMission = [] { writeFile("x.m", "earlier\r\n"); };
#ifdef _WIN32
    // Windows names ignore letter case and drop trailing dots, so "X.M" and "x.m." name x.m there.
    // On POSIX they name other files, and the run must succeed.
    constexpr bool namesIgnoreCase = true;
    constexpr bool namesDropTrailingDots = true;
#else
    constexpr bool namesIgnoreCase = false;
    constexpr bool namesDropTrailingDots = false;
#endif
    const auto nothing = [] {};
    const Spelling spellings[] = {
        {"as typed", earlierMission, "x.m", plain("x.m"), true},
        {"with ./", earlierMission, "x.m", plain("./x.m"), true},
        {"through ..", [] { fs::create_directory("sub"); }, "x.m", plain("sub/../x.m"), true},
        {"absolute", earlierMission, "x.m", [] { return fs::absolute("x.m").string(); }, true},
        {"output absolute", earlierMission, fs::absolute("x.m").string(), plain("x.m"), true},
        {"another letter case", earlierMission, "x.m", plain("X.M"), namesIgnoreCase},
        {"new, another letter case", nothing, "x.m", plain("X.M"), namesIgnoreCase},
        {"new, a trailing dot", nothing, "x.m", plain("x.m."), namesDropTrailingDots},
        {"another file", earlierMission, "x.m", plain("y.svg"), false},
        {"a re-run onto the earlier map",
         [] { writeFile("x.m", "earlier\r\n"), writeFile("y.svg", "<svg/>\n"); }, "x.m",
         plain("y.svg"), false},
        {"the same name in another folder",
         [] {
             // The comma operator runs both calls in one expression statement before the next
             // line.
             writeFile("x.m", "earlier\r\n"), fs::create_directory("sub");
             writeFile("sub/x.m", "other\r\n");
         },
         "x.m", plain("sub/x.m"), false},
        {"new, the same name in another folder", [] { fs::create_directory("sub"); }, "x.m",
         plain("sub/x.m"), false},
#ifdef _WIN32
        {"new, through \\\\?\\", nothing, "x.m",
         [] { return "\\\\?\\" + fs::absolute("x.m").string(); }, true},
        {"through \\\\?\\", earlierMission, "x.m",
         [] { return "\\\\?\\" + fs::absolute("x.m").string(); }, true},
        {"new, through \\\\.\\", nothing, "x.m",
         [] { return "\\\\.\\" + fs::absolute("x.m").string(); }, true},
        {"new, by the short name it will get", nothing, "mission-file.m",
         [] { return shortNameOfNew("mission-file.m"); }, true},
        {"by its short name", [] { writeFile("mission-file.m", "earlier\r\n"); }, "mission-file.m",
         [] { return shortNameOf("mission-file.m"); }, true},
        {"new, by a short name of wine's making", nothing, "mission-file.m", plain("MISS~FBS.M"),
         true},
        {"new, a short name with another extension", nothing, "mission-file.m",
         plain("MISSIO~1.SVG"), false},
        {"new, a short name of other letters", nothing, "mission-file.m", plain("PICTUR~1.M"),
         false},
        {"a file of its own that looks like a short name",
         [] { writeFile("MISSIO~1.M", "<svg/>\n"); }, "mission-file.m", plain("MISSIO~1.M"), false},
        {"new, on another drive", nothing, "x.m",
         [] {
             const std::string drive = currentFolderOnAnotherDrive();
             return drive.empty() ? drive : drive + "\\x.m";
         },
         true},
#else
        {"symbolic link", [] { fs::create_symlink("x.m", "link.svg"); }, "x.m", plain("link.svg"),
         true},
        {"new, through a link to its folder", [] { fs::create_directory_symlink(".", "alias"); },
         "x.m", plain("alias/x.m"), true},
        {"dangling link", [] { fs::create_symlink("made.m", "dangling.m"); }, "dangling.m",
         plain("made.m"), true},
        {"link to a link",
         [] { fs::create_symlink("x.m", "a.m"), fs::create_symlink("a.m", "b.m"); }, "b.m",
         plain("./x.m"), true},
        {"hard link",
         [] { writeFile("x.m", "earlier\r\n"), fs::create_hard_link("x.m", "hard.svg"); }, "x.m",
         plain("hard.svg"), true},
        {"new, in a missing folder, through .", nothing, "gone/m.m", plain("gone/./m.m"), true},
#endif
    };
    // Every spelling starts from an emptied current folder, so no case sees another's files or
    // links.
    for (const Spelling& spelling : spellings) {
        SCOPED_TRACE(spelling.what);
        for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
        spelling.arrange();
        const std::string map = spelling.map();
        // Platform-dependent spellings, such as short names and wine's drive, return empty where
        // they cannot exist.
        if (map.empty()) {
            std::printf("%s: left out, as the folder has no such name here\n", spelling.what);
            continue;
        }
        // Taken before the run, so a refusal can be shown to have written nothing, not even the
        // new mission in the "new" cases.
        const auto before = folderContents();
        const CommandOutcome result =
            run({"--seed", "7", "--output", spelling.output, "--map", map});
        // Spellings of a different file must be accepted; only the success code is checked.
        if (!spelling.sameFile) {
            EXPECT_EQ(result.code, cli::ExitCode::Success) << result.err;
            continue;
        }
        EXPECT_EQ(result.code, cli::ExitCode::BadUsage);
        // The wording depends on whether the two arguments are equal strings. "as typed" gives
        // "--map and --output both name 'x.m'", while "with ./" gives "--map './x.m' and --output
        // 'x.m' name the same file".
        const std::string problem =
            map == spelling.output
                ? "--map and --output both name '" + map + "'"
                : "--map '" + map + "' and --output '" + spelling.output + "' name the same file";
        EXPECT_EQ(result.err, "qor-mission: " + problem + "; see 'qor-mission --help'\n");
        EXPECT_EQ(folderContents(), before);
    }
}

#ifdef _WIN32
// Standard output redirected into a file, as cmd's "> out.m" does: a map of
// that name would replace the file the mission goes into, under any
// spelling; a map beside it is written.
TEST_F(SaveTarget, MapOfTheFileStandardOutputWritesIsRefused)
{
    // CREATE_NEW fails if out.m already exists. The share flags let the tool open the same file
    // while this handle stays open.
    const HANDLE output = ::CreateFileW(L"out.m", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(output, INVALID_HANDLE_VALUE);
    // Kept so that the test process's real standard output is put back after the loop.
    const HANDLE standardOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
    ::SetStdHandle(STD_OUTPUT_HANDLE, output);
    // The first four entries spell out.m in different ways, and the last names a separate file
    // that must be written.
    const std::pair<std::string, bool> maps[] = {{"out.m", true},
                                                 {"OUT.M", true},
                                                 {"sub\\..\\out.m", true},
                                                 {fs::absolute("out.m").string(), true},
                                                 {"map.svg", false}};
    // sub must exist for "sub\..\out.m" to resolve to out.m.
    fs::create_directory("sub");
    for (const auto& [map, sameFile] : maps) {
        SCOPED_TRACE(map);
        // With "-" the mission goes to standard output, which now is the handle on out.m.
        const CommandOutcome result = run({"--seed", "7", "--output", "-", "--map", map});
        if (sameFile) {
            EXPECT_EQ(result.code, cli::ExitCode::BadUsage);
            EXPECT_EQ(result.err, "qor-mission: --map '" + map +
                                      "' and --output '-' name the same file; see "
                                      "'qor-mission --help'\n");
        } else {
            EXPECT_EQ(result.code, cli::ExitCode::Success) << result.err;
        }
    }
    ::SetStdHandle(STD_OUTPUT_HANDLE, standardOutput);
    ::CloseHandle(output);
    EXPECT_EQ(fs::file_size("out.m"), 0u);
    EXPECT_TRUE(fs::exists("map.svg"));
}
#else
// A bind mount shows a folder under a second path that only the folder's
// identity tells from another folder, whether the mission is there yet or not.
TEST_F(SaveTarget, MapThroughABindMountOfTheFolderIsRefused)
{
    // Creating a bind mount needs root, so other users skip the test.
    if (::geteuid() != 0) GTEST_SKIP() << "a bind mount needs root";
    constexpr int CannotMount = 3;
    // Runs once with no x.m yet, where only folder identity can tell, and once with an earlier x.m
    // present.
    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "earlier mission" : "new mission");
        for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
        fs::create_directory("bound");
        if (earlier) writeFile("x.m", "earlier\r\n");
        // Runs in a child process, so the new mount namespace and the bind mount go away with it.
        // A status of CannotMount (3) is kept apart from a failed check (1).
        const int status = inChildProcess([] {
            // Private propagation stops the bind mount from showing up in the parent's mount
            // namespace.
            if (::unshare(CLONE_NEWNS) != 0 ||
                ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount(".", "bound", nullptr, MS_BIND, nullptr) != 0)
                return CannotMount;
            const CommandOutcome result =
                run({"--seed", "7", "--output", "x.m", "--map", "bound/x.m"});
            return result.code == cli::ExitCode::BadUsage &&
                           result.err ==
                               "qor-mission: --map 'bound/x.m' and --output 'x.m' name "
                               "the same file; see 'qor-mission --help'\n"
                       ? 0
                       : 1;
        });
        if (status == CannotMount) GTEST_SKIP() << "no mount namespace for a bind mount here";
        EXPECT_EQ(status, 0) << "the map was not refused";
        // A missing x.m reads as empty. The file must hold exactly its earlier text, or stay
        // absent when there was none, so the refusal changed nothing.
        const std::string mission = fs::exists("x.m") ? readFile("x.m") : "";
        EXPECT_TRUE(mission == (earlier ? "earlier\r\n" : ""))
            << "x.m holds " << mission.size() << " bytes";
    }
}
#endif

}  // namespace
}  // namespace qor::test
