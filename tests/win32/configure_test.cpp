#include "tests/win32/window_fixture.h"

#include <filesystem>

namespace qor::win32::test {
namespace {

// Stands in for the system's open-file dialog: records the file name it was
// given and answers with the next choice (an empty one cancels).
class ScriptedOpenDialog {
public:
    explicit ScriptedOpenDialog(std::vector<std::wstring> choices) : choices_(std::move(choices)) {}

    TConfigure::OpenFileRunner runner()
    {
        return [this](HWND, std::wstring& fileName) {
            given.push_back(fileName);
            const std::wstring choice = choices_.at(given.size() - 1);
            if (choice.empty()) return false;
            fileName = choice;
            return true;
        };
    }

    std::vector<std::wstring> given;

private:
    std::vector<std::wstring> choices_;
};

class ConfigureTest : public WindowTest {
protected:
    TConfigure& dialog() { return form->configure(); }
    std::wstring locationText() { return windowText(controlOf(dialog(), "Edit1")); }
};

TEST_F(ConfigureTest, LocateShowsTheDirectoryOfTheChosenFileAndKeepsItOnCancel)
{
    ScriptedOpenDialog files({L"D:\\GAMES\\QOR\\QOR.BAT", L"", L"E:QOR.BAT"});
    dialog().setOpenFileRunner(files.runner());
    EXPECT_EQ(locationText(), L"C:\\");

    dialog().Button1Click();
    EXPECT_EQ(locationText(), L"D:\\GAMES\\QOR\\");
    dialog().Button1Click();
    EXPECT_EQ(locationText(), L"D:\\GAMES\\QOR\\") << "a cancel keeps the last choice";
    dialog().Button1Click();
    EXPECT_EQ(locationText(), L"E:");
    EXPECT_EQ(files.given, (std::vector<std::wstring>{L"qor.bat", L"D:\\GAMES\\QOR\\QOR.BAT",
                                                      L"D:\\GAMES\\QOR\\QOR.BAT"}));
}

TEST_F(ConfigureTest, CancellingTheFirstLocateEmptiesTheLocation)
{
    ScriptedOpenDialog files({L""});
    dialog().setOpenFileRunner(files.runner());
    dialog().Button1Click();
    EXPECT_EQ(locationText(), L"");
}

// Ends the configure dialog's modal run the way a step names, from a timer
// that fires inside that run.
struct EndingStep {
    const char* name;
    std::function<void(TConfigure&)> end;
};

TConfigure* shownDialog = nullptr;
const EndingStep* currentStep = nullptr;

int timerTicks = 0;

// Takes the step once; should the dialog still show some ticks later, the
// step failed, and Done ends the run so that the test goes on.
void CALLBACK endConfigure(HWND, UINT, UINT_PTR timer, DWORD)
{
    ++timerTicks;
    if (timerTicks == 1) {
        currentStep->end(*shownDialog);
    } else if (timerTicks == 10) {
        ::KillTimer(nullptr, timer);
        ADD_FAILURE() << currentStep->name << " left the dialog showing";
        shownDialog->Button2Click();
    }
}

void pressIn(TConfigure& dialog, std::string_view name, UINT key)
{
    ::SetFocus(controlOf(dialog, name));
    ::PostMessageW(controlOf(dialog, name), WM_KEYDOWN, key, 1);
}

TEST_F(ConfigureTest, DoneEnterEscapeAndCloseEachEndTheModalRun)
{
    EXPECT_FALSE(::IsWindowEnabled(control("Config"))) << "unreachable as designed";
    EXPECT_FALSE(::IsWindowVisible(dialog().handle()));
    const EndingStep steps[] = {
        {"Done", [](TConfigure& d) { ::PostMessageW(controlOf(d, "Button2"), BM_CLICK, 0, 0); }},
        {"Enter", [](TConfigure& d) { pressIn(d, "Edit1", VK_RETURN); }},
        {"Escape", [](TConfigure& d) { pressIn(d, "Edit1", VK_ESCAPE); }},
        {"close", [](TConfigure& d) { ::PostMessageW(d.handle(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (const EndingStep& step : steps) {
        SCOPED_TRACE(step.name);
        shownDialog = &dialog();
        currentStep = &step;
        timerTicks = 0;
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 100, endConfigure);
        form->ConfigClick();
        ::KillTimer(nullptr, timer);
        EXPECT_FALSE(dialog().isShowing());
        EXPECT_FALSE(::IsWindowVisible(dialog().handle()));
        EXPECT_TRUE(::IsWindowEnabled(form->handle()));
        EXPECT_EQ(pumpMessages(), std::nullopt) << "the program goes on";
    }
    EXPECT_EQ(locationText(), L"C:\\");
}

// What the system's open-file dialog showed, read by a timer while it runs,
// then cancelled.
struct SeenOpenDialog {
    std::wstring fileName;
    std::wstring filter;
    bool readOnlyTicked = false;
    bool cancelled = false;
};

SeenOpenDialog* seenOpen = nullptr;

void CALLBACK readAndCancelOpenDialog(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND dialog = findOwnedDialog(L"Configure QOR Mission Generator");
    if (!dialog || seenOpen->cancelled) return;
    // The dialog's own control ids: the file name (an edit, or a combo box
    // holding one), the filter list and the read-only box.
    constexpr int FileNameEdit = 0x480, FileNameCombo = 0x47c, FilterCombo = 0x470,
                  ReadOnly = 0x410;
    HWND name = ::GetDlgItem(dialog, FileNameCombo);
    if (!name) name = ::GetDlgItem(dialog, FileNameEdit);
    seenOpen->fileName = windowText(name);
    seenOpen->filter = windowText(::GetDlgItem(dialog, FilterCombo));
    seenOpen->readOnlyTicked = ::IsDlgButtonChecked(dialog, ReadOnly) == BST_CHECKED;
    seenOpen->cancelled = true;
    ::KillTimer(nullptr, timer);
    ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
}

TEST_F(ConfigureTest, LocateRunsTheSystemsOpenDialogForTheLauncher)
{
    SeenOpenDialog seen;
    seenOpen = &seen;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 300, readAndCancelOpenDialog);
    dialog().Button1Click();
    ::KillTimer(nullptr, timer);
    seenOpen = nullptr;
    ASSERT_TRUE(seen.cancelled) << "no open dialog appeared";
    EXPECT_EQ(seen.fileName, L"qor.bat");
    EXPECT_EQ(seen.filter, L"QOR Executeable (QOR.BAT)");
    EXPECT_TRUE(seen.readOnlyTicked);
    EXPECT_EQ(locationText(), L"") << "the directory part of qor.bat";
    EXPECT_EQ(std::filesystem::current_path(), folder.path()) << "the current directory stays";
}

TEST_F(ConfigureTest, TheDialogHasTheDesignsCaptionAndTabOrder)
{
    EXPECT_EQ(windowText(dialog().handle()), L"Configure QOR Mission Generator");
    EXPECT_EQ(::GetWindow(dialog().handle(), GW_OWNER), form->handle());
    const auto style = ::GetWindowLongPtrW(dialog().handle(), GWL_STYLE);
    EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
    EXPECT_NE(style & WS_SYSMENU, 0);
    const auto defaultId = ::SendMessageW(dialog().handle(), DM_GETDEFID, 0, 0);
    EXPECT_EQ(HIWORD(defaultId), DC_HASDEFID);
    EXPECT_EQ(LOWORD(defaultId), ::GetDlgCtrlID(controlOf(dialog(), "Button2")));
    HWND next = ::GetNextDlgTabItem(dialog().handle(), controlOf(dialog(), "Edit1"), FALSE);
    EXPECT_EQ(next, controlOf(dialog(), "Button1"));
    next = ::GetNextDlgTabItem(dialog().handle(), next, FALSE);
    EXPECT_EQ(next, controlOf(dialog(), "Button2"));
}

}  // namespace
}  // namespace qor::win32::test
