// --map refuses to name the mission's own file under any spelling, before
// anything is written.

#include "command_fixture.h"

#include <functional>
#include <map>

namespace qor::test {
namespace {

namespace fs = std::filesystem;

struct Spelling {
    const char* what;
    std::function<void()> arrange;
    std::string output;
    std::function<std::string()> map;
    bool sameFile;
};

std::map<std::string, std::string> folderContents()
{
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        contents[name] = fs::is_symlink(entry.symlink_status())
                             ? "-> " + fs::read_symlink(name).string()
                         : entry.is_directory() ? "folder"
                                                : readFile(name);
    }
    return contents;
}

using SaveTarget = CommandTest;

TEST_F(SaveTarget, MapNamingTheMissionsFileIsRefused)
{
    const auto plain = [](const char* name) { return [name] { return std::string(name); }; };
    const auto earlierMission = [] { writeFile("x.m", "earlier\r\n"); };
#ifdef _WIN32
    constexpr bool namesIgnoreCase = true;
#else
    constexpr bool namesIgnoreCase = false;
#endif
    const Spelling spellings[] = {
        {"as typed", earlierMission, "x.m", plain("x.m"), true},
        {"with ./", earlierMission, "x.m", plain("./x.m"), true},
        {"through ..", [] { fs::create_directory("sub"); }, "x.m", plain("sub/../x.m"), true},
        {"absolute", earlierMission, "x.m", [] { return fs::absolute("x.m").string(); }, true},
        {"output absolute", earlierMission, fs::absolute("x.m").string(), plain("x.m"), true},
        {"another letter case", earlierMission, "x.m", plain("X.M"), namesIgnoreCase},
        {"another file", earlierMission, "x.m", plain("y.svg"), false},
#ifndef _WIN32
        {"symbolic link", [] { fs::create_symlink("x.m", "link.svg"); }, "x.m", plain("link.svg"),
         true},
        {"dangling link", [] { fs::create_symlink("made.m", "dangling.m"); }, "dangling.m",
         plain("made.m"), true},
        {"link to a link",
         [] { fs::create_symlink("x.m", "a.m"), fs::create_symlink("a.m", "b.m"); }, "b.m",
         plain("./x.m"), true},
        {"hard link",
         [] { writeFile("x.m", "earlier\r\n"), fs::create_hard_link("x.m", "hard.svg"); }, "x.m",
         plain("hard.svg"), true},
#endif
    };
    for (const Spelling& spelling : spellings) {
        SCOPED_TRACE(spelling.what);
        for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
        spelling.arrange();
        const std::string map = spelling.map();
        const auto before = folderContents();
        const CommandOutcome result =
            run({"--seed", "7", "--output", spelling.output, "--map", map});
        if (!spelling.sameFile) {
            EXPECT_EQ(result.code, cli::ExitCode::Success) << result.err;
            continue;
        }
        EXPECT_EQ(result.code, cli::ExitCode::BadUsage);
        const std::string problem =
            map == spelling.output
                ? "--map and --output both name '" + map + "'"
                : "--map '" + map + "' and --output '" + spelling.output + "' name the same file";
        EXPECT_EQ(result.err, "qor-mission: " + problem + "; see 'qor-mission --help'\n");
        EXPECT_EQ(folderContents(), before);
    }
}

}  // namespace
}  // namespace qor::test
