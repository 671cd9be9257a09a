/*
 * Tests the command's search for QOR folders in wine prefixes (--find-qor,
 * qorFolders(userFolders())), its writing and removing of a desktop menu entry, the parsing of
 * these options, and desktopEntryString's escaping. WineTest gives each test a home of its own
 * inside the test's folder, with WINEPREFIX and XDG_DATA_HOME unset, and puts the three variables
 * back in TearDown. qorAt builds fake QOR folders with a launcher under that home. Tests then call
 * the search directly or run the command through CommandTest::run and compare exit code, standard
 * output, standard error and the entry file written.
 */
#include "cli/menu_entry.h"
#include "cli/package_desktop_entry.h"
#include "cli/wine_folders.h"

#include "command_fixture.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qor::cli {
namespace {

namespace fs = std::filesystem;
using test::readFile;

// The command in a home of its own, inside the test's folder, with no wine
// prefix or data folder named by the environment unless a test names one.
class WineTest : public test::CommandTest {
protected:
    // Set in SetUp to the test folder's "home"; every path from qorAt and entryFile lies below it.
    fs::path homeFolder;

    void SetUp() override
    {
        // The base SetUp comes first because the test's folder, used for the home, is made there.
        CommandTest::SetUp();
        homeFolder = folder.path() / "home";
        fs::create_directory(homeFolder);
        // Values are kept before they are changed, so TearDown restores those from before the test
        // and not the test's own.
        for (const char* name : {"HOME", "WINEPREFIX", "XDG_DATA_HOME"}) keep(name);
        ::setenv("HOME", homeFolder.c_str(), 1);
        ::unsetenv("WINEPREFIX");
        ::unsetenv("XDG_DATA_HOME");
    }

    void TearDown() override
    {
        // A variable that was unset before the test is unset again, so no test's HOME or prefix
        // leaks into the next.
        for (const auto& [name, value] : kept_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        // Runs after the environment is restored, the reverse of SetUp's order.
        CommandTest::TearDown();
    }

    // A QOR folder with its launcher under the name given, made with the
    // folders above it; its path.
    fs::path qorAt(const fs::path& folderBelowHome, const std::string& launcher = "QOR.BAT")
    {
        const fs::path qor = homeFolder / folderBelowHome;
        fs::create_directories(qor);
        test::writeFile(qor / launcher, "@echo off\r\n");
        return qor;
    }

    fs::path entryFile() const
    {
        // With XDG_DATA_HOME unset, the entry is expected under HOME/.local/share/applications.
        return homeFolder / ".local/share/applications/qor-mission-generator.desktop";
    }

    // Calls the search directly, without running the command, so the cases below can repeat it
    // cheaply.
    std::vector<fs::path> found() const { return qorFolders(userFolders()); }

private:
    void keep(const char* name)
    {
        const char* value = std::getenv(name);
        // nullopt marks a variable that was unset, which is told apart from one set to an empty
        // value.
        kept_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> kept_;
};

// NoEntryWithoutOneFolder expects this same text with a hint added after it.
const std::string NoQorFolder =
    "qor-mission: no QOR folder (one holding QOR.BAT) in your wine prefixes ($WINEPREFIX, "
    "~/.wine, and those of Lutris, PlayOnLinux, Bottles and Steam)";

TEST_F(WineTest, NoPrefixFindsNothing)
{
    // Two near misses: a prefix's QOR folder without the launcher, and a launcher with no drive_c
    // above it; neither is found, so nothing goes to standard output.
    fs::create_directories(homeFolder / ".wine/drive_c/Games/QOR");  // without QOR.BAT
    fs::create_directories(homeFolder / "Games/no-prefix/QOR");
    test::writeFile(homeFolder / "Games/no-prefix/QOR/QOR.BAT", "");  // no drive_c above it
    const test::CommandOutcome result = run({"--find-qor"});
    EXPECT_EQ(result.code, ExitCode::Failure);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, NoQorFolder + "\n");
}

// The launcher's name in any case of letters; nothing else of that name.
TEST_F(WineTest, LauncherCountsInAnyCase)
{
    const struct {
        std::string launcher;
        bool found;
    } cases[] = {
        {"QOR.BAT", true}, {"qor.bat", true},      {"Qor.Bat", true},
        {"QOR.BA", false}, {"QOR.BAT.txt", false}, {"xQOR.BAT", false},
    };
    for (const auto& [launcher, expected] : cases) {
        // Clearing .wine before each case leaves only this case's launcher to be found.
        fs::remove_all(homeFolder / ".wine");
        const fs::path qor = qorAt(".wine/drive_c/Games/QOR", launcher);
        // The folder is expected alone when the name counts, and an empty list when it does not.
        EXPECT_EQ(found(), expected ? std::vector<fs::path>{qor} : std::vector<fs::path>{})
            << launcher;
    }
    fs::remove_all(homeFolder / ".wine");
    // create_directories makes QOR.BAT a folder, which must not pass for the launcher.
    fs::create_directories(homeFolder / ".wine/drive_c/Games/QOR/QOR.BAT");
    EXPECT_EQ(found(), std::vector<fs::path>{}) << "a folder named QOR.BAT";
}

// Each front end's prefixes, in the order the command lists them.
TEST_F(WineTest, EveryPrefixIsSearched)
{
    // A prefix outside the home, named by WINEPREFIX, with the launcher in lower case; it is
    // expected first.
    const fs::path own = folder.path() / "own prefix";
    fs::create_directories(own / "drive_c/QOR");
    test::writeFile(own / "drive_c/QOR/qor.bat", "");
    ::setenv("WINEPREFIX", own.c_str(), 1);
    // One QOR folder in each kind of prefix location, several of them by more than one path,
    // listed in the order the search is expected to report them.
    const std::vector<fs::path> expected{
        own / "drive_c/QOR",
        qorAt(".wine/drive_c/Program Files/QOR"),
        qorAt("Games/qor/drive_c/Games/QOR"),
        qorAt("Games/other/drive_c/QOR"),
        qorAt(".PlayOnLinux/wineprefix/QOR/drive_c/QOR"),
        qorAt(".local/share/bottles/bottles/Games/drive_c/QOR"),
        qorAt(".var/app/com.usebottles.bottles/data/bottles/bottles/QOR/drive_c/QOR"),
        qorAt(".steam/steam/steamapps/compatdata/4000/pfx/drive_c/QOR"),
        qorAt(".local/share/Steam/steamapps/compatdata/12/pfx/drive_c/QOR"),
        qorAt(".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata/7/pfx/"
              "drive_c/QOR"),
    };
    // Games/other sorts after Games/qor only as bytes do: "o" before "q".
    std::vector<fs::path> sorted = expected;
    std::swap(sorted[2], sorted[3]);
    // The whole list must match, order included, not just the set of folders.
    EXPECT_EQ(found(), sorted);

    // The command prints the same folders, one path per line, in the same order.
    const test::CommandOutcome result = run({"--find-qor"});
    EXPECT_EQ(result.code, ExitCode::Success);
    std::string lines;
    for (const fs::path& qor : sorted) lines += qor.string() + "\n";
    EXPECT_EQ(result.out, lines);
    EXPECT_EQ(result.err, "");
}

// The search keeps to drive_c and a few folders below it, outside Windows'
// own folder, follows no link to a folder, and sees a prefix of two names once.
TEST_F(WineTest, SearchIsBounded)
{
    // drive_c/a/b/c/d is four folders below drive_c and is found; its subfolder e, one deeper, is
    // not.
    const fs::path deepest = qorAt(".wine/drive_c/a/b/c/d");
    qorAt(".wine/drive_c/a/b/c/d/e");
    // The windows folder is skipped whether spelled in lower or upper case.
    qorAt(".wine/drive_c/windows/QOR");
    qorAt(".wine/drive_c/WINDOWS/system32");
    const fs::path elsewhere = qorAt("Desktop/QOR");
    fs::create_directories(homeFolder / ".wine/drive_c/users/me");
    // Desktop is reachable only through this link under users, so its QOR folder stays unfound
    // because the search follows no folder link.
    fs::create_directory_symlink(homeFolder / "Desktop",
                                 homeFolder / ".wine/drive_c/users/me/Desktop");
    // A link back to drive_c: if followed, it would find the same folders again without end.
    fs::create_directory_symlink(homeFolder / ".wine/drive_c", homeFolder / ".wine/drive_c/loop");
    const fs::path steam = qorAt(".local/share/Steam/steamapps/compatdata/9/pfx/drive_c/QOR");
    fs::create_directories(homeFolder / ".steam");
    // .steam/steam is a link to .local/share/Steam, so one Steam prefix can be reached by two
    // names.
    fs::create_directory_symlink(homeFolder / ".local/share/Steam", homeFolder / ".steam/steam");

    // The Steam folder appears once, under the .steam/steam name.
    EXPECT_EQ(found(),
              (std::vector<fs::path>{
                  deepest, homeFolder / ".steam/steam/steamapps/compatdata/9/pfx/drive_c/QOR"}));
    // The name reported and the folder made are one folder, reached through the link.
    EXPECT_TRUE(fs::equivalent(found().back(), steam));
}

// The command's entry is the mark line, then this text, then a Path line naming the QOR folder.
const std::string Entry = std::string(PackageDesktopEntry);
// The mark tells the command's own entry from one a user wrote: UsersOwnEntryStays shows that an
// entry without it is neither replaced nor removed.
const std::string Mark =
    "# Written by qor-mission --install-menu-entry; qor-mission --remove-menu-entry removes it.\n";

TEST_F(WineTest, EntryStartsTheWindowInTheOneFolderFound)
{
    // A folder name holding $HOME, a backslash and quotes, in lower-case launcher form.
    const fs::path qor = qorAt(".wine/drive_c/Program Files/QOR $HOME \\ 'x'", "qor.bat");
    const test::CommandOutcome result = run({"--install-menu-entry"});
    EXPECT_EQ(result.code, ExitCode::Success) << result.err;
    // Standard output names both the entry file and the folder the menu starts in.
    EXPECT_EQ(result.out, "Wrote " + entryFile().string() + ": the menu starts the window in " +
                              qor.string() + "\n");
    EXPECT_EQ(result.err, "");
    // Only the backslash is doubled in the Path value; $HOME and the quotes are written as they
    // are.
    EXPECT_EQ(readFile(entryFile()), Mark + Entry + "Path=" + homeFolder.string() +
                                         "/.wine/drive_c/Program Files/QOR $HOME \\\\ 'x'\n");
}

TEST_F(WineTest, EntryGoesToTheDataFolderNamed)
{
    const fs::path qor = qorAt(".wine/drive_c/QOR");
    ::setenv("XDG_DATA_HOME", (folder.path() / "data").c_str(), 1);
    ASSERT_EQ(run({"--install-menu-entry"}).code, ExitCode::Success);
    EXPECT_EQ(readFile(folder.path() / "data/applications/qor-mission-generator.desktop"),
              Mark + Entry + "Path=" + qor.string() + "\n");
    EXPECT_FALSE(fs::exists(entryFile()));
    // A relative name is none, as the XDG rules have it.
    ::setenv("XDG_DATA_HOME", "data", 1);
    ASSERT_EQ(run({"--install-menu-entry"}).code, ExitCode::Success);
    // The relative value is ignored and the entry goes under HOME again.
    EXPECT_TRUE(fs::exists(entryFile()));
}

TEST_F(WineTest, EntryForAFolderGiven)
{
    // The folder is made relative to the working folder, which the expected path below takes to be
    // the test's folder.
    fs::create_directories("my QOR/");
    test::writeFile("my QOR/QOR.BAT", "");
    const fs::path qor = folder.path() / "my QOR";
    // Three spellings: a separate argument, the = form with a trailing slash, and a path through
    // "." and ".."; each must give the same absolute Path without a trailing slash.
    for (const std::vector<std::string_view>& asked :
         {std::vector<std::string_view>{"--install-menu-entry", "my QOR"},
          {"--install-menu-entry=my QOR/"},
          {"--install-menu-entry", "./my QOR/../my QOR"}}) {
        const test::CommandOutcome result = run(asked);
        EXPECT_EQ(result.code, ExitCode::Success) << asked.back() << result.err;
        EXPECT_EQ(result.err, "") << asked.back();
        EXPECT_EQ(readFile(entryFile()), Mark + Entry + "Path=" + qor.string() + "\n")
            << asked.back();
    }
    // A folder without QOR.BAT is taken, with a warning.
    fs::create_directory("missions");
    const test::CommandOutcome other = run({"--install-menu-entry", "missions"});
    EXPECT_EQ(other.code, ExitCode::Success);
    EXPECT_EQ(other.err, "qor-mission: warning: " + (folder.path() / "missions").string() +
                             " holds no QOR.BAT\n");
    EXPECT_EQ(readFile(entryFile()),
              Mark + Entry + "Path=" + (folder.path() / "missions").string() + "\n");
}

TEST_F(WineTest, NoEntryWithoutOneFolder)
{
    // Each case must fail with its own message, print nothing on standard output and write no
    // entry.
    const struct {
        std::vector<std::string_view> arguments;
        ExitCode code;
        std::string err;
    } cases[] = {
        {{"--install-menu-entry"},
         ExitCode::Failure,
         NoQorFolder + "; name it: qor-mission --install-menu-entry DIR\n"},
        {{"--install-menu-entry", "no such folder"},
         ExitCode::Failure,
         "qor-mission: no such folder is no folder\n"},
        {{"--install-menu-entry", "home/.profile"},
         ExitCode::Failure,
         "qor-mission: home/.profile is no folder\n"},
        {{"--install-menu-entry", "line\nbreak"},
         ExitCode::Failure,
         "qor-mission: a menu entry cannot name the folder " +
             (folder.path() / "line\\nbreak").string() +
             ", which is no UTF-8 or holds control characters\n"},
    };
    // This path exists but is a file, so it is refused as no folder.
    test::writeFile(homeFolder / ".profile", "");
    // The folder exists, so the refusal comes from its name: a newline, shown escaped as \n in the
    // message, cannot go into a menu entry.
    fs::create_directory("line\nbreak");
    for (const auto& [arguments, code, err] : cases) {
        const test::CommandOutcome result = run(arguments);
        EXPECT_EQ(result.code, code) << arguments.back();
        EXPECT_EQ(result.out, "") << arguments.back();
        EXPECT_EQ(result.err, err) << arguments.back();
        // No entry file may be left behind after any failure.
        EXPECT_FALSE(fs::exists(entryFile())) << arguments.back();
    }
}

// Several folders found: the pilot names one, from a list to copy.
TEST_F(WineTest, SeveralFoldersAskForOne)
{
    const fs::path first = qorAt(".wine/drive_c/QOR");
    // Two folders found, the second with a quote in its name.
    const fs::path second = qorAt("Games/qor/drive_c/Q'OR");
    const test::CommandOutcome result = run({"--install-menu-entry"});
    // Several folders are a usage error, not a failure, and no entry is written.
    EXPECT_EQ(result.code, ExitCode::BadUsage);
    EXPECT_EQ(result.out, "");
    // Each folder is listed in $'...' quoting with quotes escaped, so a line can be copied as it
    // stands, in the search's order: ~/.wine before Games.
    EXPECT_EQ(result.err,
              "qor-mission: 2 QOR folders found; name the one the window should start "
              "in:\n  qor-mission --install-menu-entry $'" +
                  first.string() + "'\n  qor-mission --install-menu-entry $'" +
                  homeFolder.string() + "/Games/qor/drive_c/Q\\'OR'\n");
    EXPECT_FALSE(fs::exists(entryFile()));
}

TEST_F(WineTest, EntryIsRemovedAgain)
{
    qorAt(".wine/drive_c/QOR");
    ASSERT_EQ(run({"--install-menu-entry"}).code, ExitCode::Success);
    // A second install finds its own marked entry and replaces it.
    ASSERT_EQ(run({"--install-menu-entry"}).code, ExitCode::Success) << "its own entry is replaced";
    const test::CommandOutcome removed = run({"--remove-menu-entry"});
    EXPECT_EQ(removed.code, ExitCode::Success);
    EXPECT_EQ(removed.out, "Removed " + entryFile().string() + "\n");
    EXPECT_FALSE(fs::exists(entryFile()));
    // Only the entry file goes; the applications folder stays.
    EXPECT_TRUE(fs::is_directory(entryFile().parent_path()));

    // Removing when no entry exists still succeeds and says so.
    const test::CommandOutcome again = run({"--remove-menu-entry"});
    EXPECT_EQ(again.code, ExitCode::Success);
    EXPECT_EQ(again.out, "No menu entry to remove at " + entryFile().string() + "\n");
}

// An entry that the user made, by the manual's recipe for instance, stays.
TEST_F(WineTest, UsersOwnEntryStays)
{
    qorAt(".wine/drive_c/QOR");
    // The shipped text without the mark, as a user would write it.
    const std::string own = Entry + "Path=/home/me/QOR\n";
    fs::create_directories(entryFile().parent_path());
    test::writeFile(entryFile(), own);
    const test::CommandOutcome written = run({"--install-menu-entry"});
    // Installing fails rather than overwrite the user's entry.
    EXPECT_EQ(written.code, ExitCode::Failure);
    EXPECT_EQ(written.err, "qor-mission: " + entryFile().string() +
                               " is a menu entry of your own, which stays; remove it first to "
                               "have qor-mission write one\n");
    const test::CommandOutcome removed = run({"--remove-menu-entry"});
    // Removing fails too, and the file below must be unchanged.
    EXPECT_EQ(removed.code, ExitCode::Failure);
    EXPECT_EQ(removed.err, "qor-mission: " + entryFile().string() +
                               " is a menu entry of your own, which stays\n");
    EXPECT_EQ(readFile(entryFile()), own);
}

TEST_F(WineTest, NoHomeNoEntry)
{
    ::unsetenv("HOME");
    for (const std::string_view option : {"--install-menu-entry", "--remove-menu-entry"}) {
        const test::CommandOutcome result = run({option});
        EXPECT_EQ(result.code, ExitCode::Failure) << option;
        EXPECT_EQ(result.err,
                  "qor-mission: cannot tell where your menu entries go: neither "
                  "XDG_DATA_HOME nor HOME names a folder\n")
            << option;
    }
}

using Command = test::CommandTest;

// Each stands alone, and only the folder may follow --install-menu-entry.
TEST_F(Command, MenuOptionsStandAlone)
{
    // Each pair is an argument list and the usage error it must give.
    expectBadUsage({
        {{"--install-menu-entry="}, "option --install-menu-entry needs a folder name"},
        {{"--install-menu-entry", "a", "b"}, "unexpected argument 'b'"},
        {{"--install-menu-entry", "a", "--install-menu-entry", "b"},
         "--install-menu-entry takes one folder"},
        {{"--install-menu-entry", "--seed", "2"},
         "--install-menu-entry cannot be combined with --seed"},
        {{"--remove-menu-entry", "--install-menu-entry"},
         "--remove-menu-entry cannot be combined with --install-menu-entry"},
        {{"--remove-menu-entry", "x"}, "unexpected argument 'x'"},
        {{"--find-qor", "--list"}, "--find-qor cannot be combined with --list"},
        {{"--find-qor", "--aircraft", "EF2000"},
         "--find-qor writes nothing and cannot be combined with --aircraft"},
        {{"--check", "a.m", "--find-qor"}, "--check cannot be combined with --find-qor"},
        {{"--find-qor=yes"}, "option --find-qor takes no value"},
        {{"--install-menu-entry", "-x"}, "unknown option '-x'"},
    });
    // In the = form, the value is taken even when it starts with "-", unlike the separate "-x"
    // above, which is read as an option.
    EXPECT_EQ(
        parseArguments(std::vector<std::string_view>{"--install-menu-entry=-x"}).menuEntryFolder,
        "-x");
    // --help wins over --find-qor, and --find-qor given twice is accepted.
    EXPECT_EQ(parseArguments(std::vector<std::string_view>{"--find-qor", "--help"}).action,
              CommandAction::Help);
    EXPECT_EQ(parseArguments(std::vector<std::string_view>{"--find-qor", "--find-qor"}).action,
              CommandAction::FindQor);
    // No folder named leaves menuEntryFolder empty, which leads to the search seen in the tests
    // above.
    const CommandRequest none =
        parseArguments(std::vector<std::string_view>{"--install-menu-entry"});
    EXPECT_EQ(none.action, CommandAction::InstallMenuEntry);
    EXPECT_EQ(none.menuEntryFolder, "");
    // --version wins as the action, while the folder named before it is still recorded.
    const CommandRequest named =
        parseArguments(std::vector<std::string_view>{"--install-menu-entry", "Q", "--version"});
    EXPECT_EQ(named.action, CommandAction::Version);
    EXPECT_EQ(named.menuEntryFolder, "Q");
}

TEST(DesktopEntryString, EscapesWhatTheValueCannotHold)
{
    // Each text with the Path value it must give, or nullopt when no value can hold it.
    const struct {
        std::string text;
        std::optional<std::string> value;
    } cases[] = {
        {"/home/me/QOR", "/home/me/QOR"},
        {"/a b/c d", "/a b/c d"},
        {"/a\\b", "/a\\\\b"},
        {"/QOR $HOME `x` \"y\" 'z' %f", "/QOR $HOME `x` \"y\" 'z' %f"},
        {"/QOR ", "/QOR\\s"},
        {"/QOR  ", "/QOR \\s"},
        {"/\xC3\xA9t\xC3\xA9", "/\xC3\xA9t\xC3\xA9"},
        {"/a\nb", std::nullopt},
        {"/a\tb", std::nullopt},
        {"/a\rb", std::nullopt},
        {"/\xE9t\xE9", std::nullopt},
        {"/\xC2\x85", std::nullopt},
    };
    // The cases show that a backslash is doubled and a space at the end becomes \s (of two, only
    // the last), while $, quotes, % and valid UTF-8 pass unchanged; line breaks, tabs, CR, bytes
    // that are not UTF-8 and the two-byte sequence C2 85 give nullopt.
    for (const auto& [text, value] : cases) EXPECT_EQ(desktopEntryString(text), value) << text;
}

}  // namespace
}  // namespace qor::cli
