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

// Each run is handed the last file chosen, the launcher's name before any.
TEST_F(ConfigureTest, LocateHandsTheDialogTheLastChoice)
{
    ScriptedOpenDialog files({L"D:\\GAMES\\QOR\\QOR.BAT", L"", L"E:QOR.BAT"});
    dialog().setOpenFileRunner(files.runner());
    for (int run = 0; run < 3; ++run) dialog().Button1Click();
    EXPECT_EQ(files.given, (std::vector<std::wstring>{L"qor.bat", L"D:\\GAMES\\QOR\\QOR.BAT",
                                                      L"D:\\GAMES\\QOR\\QOR.BAT"}));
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

TEST_F(ConfigureTest, TheDialogHasOnlyASystemMenuAndTheDesignsTabOrder)
{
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
