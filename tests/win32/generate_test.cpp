/*
 * Drives the main window's Generate button through the WindowTest fixture and checks what follows:
 * the progress bar's tooltip, the messages gathered in errors, the bar's position, and the written
 * vaskel.m against composeMission at FixedSeed. Helpers build the expected strings, with line ends
 * made CRLF as the tooltip shows them and a failed save's message put together as the error box
 * words it. Tests that change the folder's state, such as the current directory, a file's
 * attributes or an open handle on vaskel.m, undo the change right after the click.
 */
#include "tests/win32/window_fixture.h"
#include "window_rules/window_rules.h"

#include "mission/reproduction.h"
#include "mission/safe_save_windows.h"
#include "platform/windows_text.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

namespace qor::win32::test {
namespace {

// Each byte becomes the wide character of the same value, and a '\r' goes before every '\n', so
// "a\nb" gives L"a\r\nb".
std::wstring withCarriageReturns(const std::string& lines)
{
    std::wstring text;
    for (const char character : lines) {
        if (character == '\n') text += L'\r';
        // Going through unsigned char keeps a byte of 0xE9 as U+00E9 rather than sign-extending
        // it.
        text += wchar_t(static_cast<unsigned char>(character));
    }
    return text;
}

int progressPosition(HWND bar) { return int(::SendMessageW(bar, PBM_GETPOS, 0, 0)); }

// The error box's text for a failed save of the mission in folder.
std::wstring saveErrorText(const std::filesystem::path& folder, std::wstring_view message,
                           std::wstring_view cause)
{
    // With folder C:\t this gives "<message>.\nC:\t\vaskel.m: <cause>.", with a bare '\n' between
    // message and path.
    return std::wstring(message) + L".\n" + (folder / L"vaskel.m").wstring() + L": " +
           std::wstring(cause) + L".";
}

TEST_F(WindowTest, TheProgressTooltipNamesTheFileTheSeedAndTheCommandOnThreeLines)
{
    HWND bar = control("ProgressBar1");
    // Before any generation the tooltip names only the file that Generate would write.
    EXPECT_EQ(tooltipText(form->progressTooltip(), form->handle(), bar),
              L"Generate Mission writes " + (folder.path() / L"vaskel.m").wstring());
    retype(control("Player"), L"Rafale C");
    click(control("Generate"));
    MissionSettings settings;
    settings.aircraftText = "Rafale C";
    // Only the aircraft is set here, so the window's other fields must still hold MissionSettings'
    // defaults for the note to match.
    const std::wstring expected = L"Wrote " + (folder.path() / L"vaskel.m").wstring() + L"\r\n" +
                                  withCarriageReturns(qor::reproductionNote(settings, FixedSeed));
    EXPECT_EQ(tooltipText(form->progressTooltip(), form->handle(), bar), expected);
    // Guards against a note that leaves out the seed it was made with.
    EXPECT_NE(expected.find(std::to_wstring(FixedSeed)), std::wstring::npos);
}

// The folder's name and the typed text, each beyond ASCII, shown as they are.
TEST_F(WindowTest, TheProgressTooltipShowsTheFolderAndTheTypedTextAsTheyAre)
{
    // The save goes to the current directory, so moving into a folder named with U+00FC makes the
    // path in the tooltip carry that name.
    const std::filesystem::path flights = folder.path() / L"Fl\u00fcge";
    std::filesystem::create_directory(flights);
    ::SetCurrentDirectoryW(flights.c_str());
    retype(control("Player"), L"Rafale \u00e9");
    click(control("Generate"));
    const std::wstring shown =
        tooltipText(form->progressTooltip(), form->handle(), control("ProgressBar1"));
    // Only the first line, up to the first '\r', holds the path that was written.
    EXPECT_EQ(shown.substr(0, shown.find(L'\r')), L"Wrote " + (flights / L"vaskel.m").wstring());
    // On failure the tooltip is printed as UTF-8 so the non-ASCII text can be read in the log.
    EXPECT_NE(shown.find(L"\\qor-mission.exe --aircraft \"Rafale \u00e9\""), std::wstring::npos)
        << qor::wideToUtf8(shown);
    ::SetCurrentDirectoryW(folder.path().c_str());
}

TEST_F(WindowTest, ACharacterOutsideTheCodePageNamesNothingInTheCatalogue)
{
    // "Ŕafale C": best-fit mapping would make it "Rafale C".
    const std::wstring typed = L"\u0154afale C";
    // With no output buffer the call only measures, but it still sets lossy when some character
    // has no exact form in the ANSI code page.
    BOOL lossy = FALSE;
    ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, typed.c_str(), -1, nullptr, 0, nullptr,
                          &lossy);
    // On a code page that does hold U+0154 the text converts exactly and there is nothing to test.
    if (!lossy) GTEST_SKIP() << "the ANSI code page holds U+0154";
    retype(control("Player"), typed);
    click(control("Generate"));
    MissionSettings rafale;
    rafale.aircraftText = "Rafale C";
    const std::string file = missionFile();
    EXPECT_NE(file, composeMission(rafale, FixedSeed).text());
    MissionSettings unknown;
    unknown.aircraftText = "no such aircraft";
    // The typed text counts as no known aircraft at all, rather than being folded into Rafale C.
    EXPECT_EQ(file, composeMission(unknown, FixedSeed).text());
}

TEST_F(WindowTest, AReadOnlyFileIsNamedAsTheCause)
{
    const std::filesystem::path mission = folder.path() / "vaskel.m";
    qor::test::writeFile(mission, "earlier\r\n");
    ::SetFileAttributesW(mission.c_str(), FILE_ATTRIBUTE_READONLY);
    // The read-only flag is cleared right after the click so that nothing left behind keeps the
    // file from being removed.
    click(control("Generate"));
    ::SetFileAttributesW(mission.c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], saveErrorText(folder.path(), L"Cannot create file vaskel.m",
                                       L"the file is read-only; clear Read-only in its "
                                       L"Properties"));
    // The bar is expected to stay at 90 after the failed save.
    EXPECT_EQ(progressPosition(control("ProgressBar1")), 90);
}

// A program that holds vaskel.m without letting others replace it fails the
// save once the save has waited for it.
TEST_F(WindowTest, AFileHeldByAnotherProgramIsNamedAsInUse)
{
    const std::filesystem::path mission = folder.path() / "vaskel.m";
    qor::test::writeFile(mission, "earlier\r\n");
    // Share mode 0 lets no other open succeed, and the handle stays open through the whole click,
    // the save's wait included.
    const HANDLE held = ::CreateFileW(mission.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    click(control("Generate"));
    ::CloseHandle(held);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], saveErrorText(folder.path(), L"Cannot create file vaskel.m",
                                       L"the file is in use by another program; close it "
                                       L"there and try again"));
    // The failed save leaves the earlier content untouched.
    EXPECT_EQ(missionFile(), "earlier\r\n");
}

// While another program holds vaskel.m so that it cannot be replaced, the
// save waits for it, and the window shows the wait cursor meanwhile. A
// second thread, sharing the window's input and so its cursor, watches for
// it and then lets the file go.
TEST_F(WindowTest, ASaveThatWaitsShowsTheWaitCursorUntilItEnds)
{
    const std::filesystem::path mission = folder.path() / "vaskel.m";
    qor::test::writeFile(mission, "earlier\r\n");
    // Unlike the test before, FILE_SHARE_READ lets others read the file, but it still cannot be
    // replaced while held.
    const HANDLE held = ::CreateFileW(mission.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const HCURSOR waitCursor = ::LoadCursorW(nullptr, IDC_WAIT);
    const DWORD windowThread = ::GetCurrentThreadId();
    // Atomic because the watcher writes it while the test thread reads it after the join.
    std::atomic<bool> sawWaitCursor = false;
    std::thread watcher([&] {
        ::AttachThreadInput(::GetCurrentThreadId(), windowThread, TRUE);
        // Up to 300 looks about 5 ms apart, roughly 1.5 s; the handle is closed either at the
        // first sighting or when the looks run out.
        for (int look = 0; look < 300 && !sawWaitCursor; ++look) {
            sawWaitCursor = ::GetCursor() == waitCursor;
            ::Sleep(5);
        }
        ::AttachThreadInput(::GetCurrentThreadId(), windowThread, FALSE);
        ::CloseHandle(held);
    });
    // The click returns only when the save ends, and the save can end well only after the watcher
    // closes the handle.
    click(control("Generate"));
    watcher.join();

    EXPECT_TRUE(sawWaitCursor);
    // Once the save is over the cursor must be back to something other than the wait cursor.
    EXPECT_NE(::GetCursor(), waitCursor);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(missionFile(), composeMission(MissionSettings{}, FixedSeed).text());
}

}  // namespace
}  // namespace qor::win32::test
