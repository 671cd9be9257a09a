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

// Every position the progress bar is given, in order.
class ProgressRecorder {
public:
    explicit ProgressRecorder(HWND bar) : bar_(bar)
    {
        ::SetWindowSubclass(bar_, record, 1, reinterpret_cast<DWORD_PTR>(this));
    }
    ~ProgressRecorder() { ::RemoveWindowSubclass(bar_, record, 1); }
    ProgressRecorder(const ProgressRecorder&) = delete;
    ProgressRecorder& operator=(const ProgressRecorder&) = delete;

    const std::vector<int>& positions() const { return positions_; }

private:
    static LRESULT CALLBACK record(HWND bar, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                   DWORD_PTR self)
    {
        if (message == PBM_SETPOS) {
            reinterpret_cast<ProgressRecorder*>(self)->positions_.push_back(int(wParam));
        }
        return ::DefSubclassProc(bar, message, wParam, lParam);
    }

    HWND bar_;
    std::vector<int> positions_;
};

std::wstring tooltipText(HWND tooltip, HWND owner, HWND tool)
{
    std::wstring text(1024, L'\0');
    TTTOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.hwnd = owner;
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    info.lpszText = text.data();
    ::SendMessageW(tooltip, TTM_GETTEXTW, text.size(), reinterpret_cast<LPARAM>(&info));
    text.resize(std::wcslen(text.c_str()));
    return text;
}

std::wstring withCarriageReturns(const std::string& lines)
{
    std::wstring text;
    for (const char character : lines) {
        if (character == '\n') text += L'\r';
        text += wchar_t(static_cast<unsigned char>(character));
    }
    return text;
}

int progressPosition(HWND bar) { return int(::SendMessageW(bar, PBM_GETPOS, 0, 0)); }

// The error box's text for a failed save of the mission in folder.
std::wstring saveErrorText(const std::filesystem::path& folder, std::wstring_view message,
                           std::wstring_view cause)
{
    return std::wstring(message) + L".\n" + (folder / L"vaskel.m").wstring() + L": " +
           std::wstring(cause) + L".";
}

// A full disk, as far as the mission's writes can tell.
class FullDisk {
public:
    FullDisk() { qor::limitReplaceFileWrites(0); }
    ~FullDisk() { qor::limitReplaceFileWrites(std::nullopt); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
};

TEST_F(WindowTest, GenerateWritesTheComposedMissionAndShowsTheSevenProgressSteps)
{
    EXPECT_EQ(progressPosition(control("ProgressBar1")), 0);
    retype(control("Player"), L"Su-27 Flanker");
    retype(control("Map"), L"Baltics");
    retype(control("Weather"), L"Foggy");
    ::SetFocus(control("Skill"));
    pressKey(VK_NEXT);
    click(control("Guns"));
    ProgressRecorder progress(control("ProgressBar1"));

    click(control("Generate"));

    MissionSettings settings;
    settings.aircraftText = "Su-27 Flanker";
    settings.theatreText = "Baltics";
    settings.weatherText = "Foggy";
    settings.skill = 2;
    settings.gunsOnly = true;
    EXPECT_EQ(missionFile(), composeMission(settings, FixedSeed).text());
    EXPECT_EQ(progress.positions(), (std::vector<int>{0, 10, 20, 30, 40, 90, 100}));
    EXPECT_EQ(progressPosition(control("ProgressBar1")), 100);
    EXPECT_TRUE(errors.empty());
}

TEST_F(WindowTest, TheProgressTooltipNamesTheFileTheSeedAndTheCommandOnThreeLines)
{
    HWND bar = control("ProgressBar1");
    EXPECT_EQ(tooltipText(form->progressTooltip(), form->handle(), bar), L"");
    retype(control("Player"), L"Rafale C");
    click(control("Generate"));
    MissionSettings settings;
    settings.aircraftText = "Rafale C";
    const std::wstring expected = L"Wrote " + (folder.path() / L"vaskel.m").wstring() + L"\r\n" +
                                  withCarriageReturns(qor::reproductionNote(settings, FixedSeed));
    EXPECT_EQ(tooltipText(form->progressTooltip(), form->handle(), bar), expected);
    EXPECT_NE(expected.find(L"43200000"), std::wstring::npos);
}

// The folder's name and the typed text, each beyond ASCII, shown as they are.
TEST_F(WindowTest, TheProgressTooltipShowsTheFolderAndTheTypedTextAsTheyAre)
{
    const std::filesystem::path flights = folder.path() / L"Fl\u00fcge";
    std::filesystem::create_directory(flights);
    ::SetCurrentDirectoryW(flights.c_str());
    retype(control("Player"), L"Rafale \u00e9");
    click(control("Generate"));
    const std::wstring shown =
        tooltipText(form->progressTooltip(), form->handle(), control("ProgressBar1"));
    EXPECT_EQ(shown.substr(0, shown.find(L'\r')), L"Wrote " + (flights / L"vaskel.m").wstring());
    EXPECT_NE(shown.find(L"--aircraft 'Rafale \u00e9'"), std::wstring::npos)
        << qor::wideToUtf8(shown);
    ::SetCurrentDirectoryW(folder.path().c_str());
}

TEST_F(WindowTest, ACharacterOutsideTheCodePageNamesNothingInTheCatalogue)
{
    // "Ŕafale C": best-fit mapping would make it "Rafale C".
    const std::wstring typed = L"\u0154afale C";
    BOOL lossy = FALSE;
    ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, typed.c_str(), -1, nullptr, 0, nullptr,
                          &lossy);
    if (!lossy) GTEST_SKIP() << "the ANSI code page holds U+0154";
    retype(control("Player"), typed);
    click(control("Generate"));
    MissionSettings rafale;
    rafale.aircraftText = "Rafale C";
    const std::string file = missionFile();
    EXPECT_NE(file, composeMission(rafale, FixedSeed).text());
    MissionSettings unknown;
    unknown.aircraftText = "no such aircraft";
    EXPECT_EQ(file, composeMission(unknown, FixedSeed).text());
}

TEST_F(WindowTest, AFailedSaveShowsItsMessageWithAFullStopAndTheWindowCarriesOn)
{
    std::filesystem::create_directory(folder.path() / "vaskel.m");
    click(control("Generate"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              saveErrorText(folder.path(), L"Cannot create file vaskel.m", L"Is a directory"));
    EXPECT_EQ(progressPosition(control("ProgressBar1")), 90);

    std::filesystem::remove(folder.path() / "vaskel.m");
    click(control("Generate"));
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(missionFile(), composeMission(MissionSettings{}, FixedSeed).text());
}

// Whatever the save knows of why it failed, the box says under the message,
// after the file's full path. The progress bar stays where the save began.
TEST_F(WindowTest, AFailedSaveSaysWhereAndWhyUnderTheMessage)
{
    const std::filesystem::path mission = folder.path() / "vaskel.m";
    const struct {
        const char* name;
        std::function<void()> prepare;
        std::wstring_view message;
        std::wstring_view cause;
        bool diskFull = false;
    } cases[] = {
        {"a folder of that name", [&] { std::filesystem::create_directory(mission); },
         L"Cannot create file vaskel.m", L"Is a directory"},
        {"a read-only file",
         [&] {
             qor::test::writeFile(mission, "earlier\r\n");
             ::SetFileAttributesW(mission.c_str(), FILE_ATTRIBUTE_READONLY);
         },
         L"Cannot create file vaskel.m", L"the file is read-only"},
        {"a full disk", [] {}, L"Stream write error", L"No space left on device", true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        errors.clear();
        test.prepare();
        {
            std::optional<FullDisk> full;
            if (test.diskFull) full.emplace();
            click(control("Generate"));
        }
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], saveErrorText(folder.path(), test.message, test.cause));
        EXPECT_EQ(progressPosition(control("ProgressBar1")), 90);
        ::SetFileAttributesW(mission.c_str(), FILE_ATTRIBUTE_NORMAL);
        std::error_code ignored;
        std::filesystem::remove(mission, ignored);
    }
}

// A program that holds vaskel.m without letting others replace it fails the
// save once the save has waited for it.
TEST_F(WindowTest, AFileHeldByAnotherProgramIsNamedAsInUse)
{
    const std::filesystem::path mission = folder.path() / "vaskel.m";
    qor::test::writeFile(mission, "earlier\r\n");
    const HANDLE held = ::CreateFileW(mission.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    click(control("Generate"));
    ::CloseHandle(held);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], saveErrorText(folder.path(), L"Cannot create file vaskel.m",
                                       L"in use by another program"));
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
    const HANDLE held = ::CreateFileW(mission.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const HCURSOR waitCursor = ::LoadCursorW(nullptr, IDC_WAIT);
    const DWORD windowThread = ::GetCurrentThreadId();
    std::atomic<bool> sawWaitCursor = false;
    std::thread watcher([&] {
        ::AttachThreadInput(::GetCurrentThreadId(), windowThread, TRUE);
        for (int look = 0; look < 300 && !sawWaitCursor; ++look) {
            sawWaitCursor = ::GetCursor() == waitCursor;
            ::Sleep(5);
        }
        ::AttachThreadInput(::GetCurrentThreadId(), windowThread, FALSE);
        ::CloseHandle(held);
    });
    click(control("Generate"));
    watcher.join();

    EXPECT_TRUE(sawWaitCursor);
    EXPECT_NE(::GetCursor(), waitCursor);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(missionFile(), composeMission(MissionSettings{}, FixedSeed).text());
}

TEST_F(WindowTest, RunningOutOfMemoryShowsOutOfMemoryAndTheWindowCarriesOn)
{
    form->setSeedSource([]() -> std::uint32_t { throw std::bad_alloc(); });
    click(control("Generate"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], L"Out of memory.");
    form->setSeedSource([] { return FixedSeed; });
    click(control("Generate"));
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(missionFile(), composeMission(MissionSettings{}, FixedSeed).text());
}

// What the error box showed, read by a timer while the box runs, then closed with OK.
struct SeenBox {
    std::wstring caption;
    std::wstring text;
    std::vector<std::wstring> buttons;
    bool hasStopIcon = false;
    bool closed = false;
};

SeenBox* seenBox = nullptr;

void CALLBACK readAndCloseBox(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND box = findOwnedDialog();
    if (!box || seenBox->closed) return;
    seenBox->caption = windowText(box);
    ::EnumChildWindows(
        box,
        [](HWND child, LPARAM) {
            wchar_t kind[32] = {};
            ::GetClassNameW(child, kind, 32);
            const auto style = ::GetWindowLongPtrW(child, GWL_STYLE);
            if (std::wstring_view(kind) == L"Button") seenBox->buttons.push_back(windowText(child));
            if (std::wstring_view(kind) == L"Static" && (style & SS_TYPEMASK) == SS_ICON) {
                const auto icon = ::SendMessageW(child, STM_GETICON, 0, 0);
                seenBox->hasStopIcon =
                    icon == reinterpret_cast<LRESULT>(::LoadIconW(nullptr, IDI_ERROR));
            } else if (std::wstring_view(kind) == L"Static" && !windowText(child).empty()) {
                seenBox->text = windowText(child);
            }
            return TRUE;
        },
        0);
    seenBox->closed = true;
    ::KillTimer(nullptr, timer);
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
}

TEST_F(WindowTest, TheRealErrorBoxIsCaptionedWithTheTitleAndClosesWithOk)
{
    form->setErrorPresenter([this](const wchar_t* text) { showErrorBox(form->handle(), text); });
    std::filesystem::create_directory(folder.path() / "vaskel.m");
    SeenBox seen;
    seenBox = &seen;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 200, readAndCloseBox);
    click(control("Generate"));
    ::KillTimer(nullptr, timer);
    seenBox = nullptr;
    ASSERT_TRUE(seen.closed) << "no error box appeared";
    EXPECT_EQ(seen.caption, L"QOR Random Mission Generator");
    EXPECT_EQ(seen.text,
              saveErrorText(folder.path(), L"Cannot create file vaskel.m", L"Is a directory"));
    EXPECT_EQ(seen.buttons, std::vector<std::wstring>{L"OK"});
    EXPECT_TRUE(seen.hasStopIcon);
    EXPECT_TRUE(::IsWindow(form->handle()));
    EXPECT_TRUE(::IsWindowEnabled(form->handle()));
}

}  // namespace
}  // namespace qor::win32::test
