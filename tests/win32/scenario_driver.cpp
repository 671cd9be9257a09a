#include "tests/win32/scenario_driver.h"

#include "mission/safe_save_windows.h"
#include "platform/windows_text.h"
#include "win32/selector.h"

#include <cwchar>

namespace qor::win32::test {
namespace {

using scenarios::Check;
using scenarios::Ending;
using scenarios::Key;

struct VirtualKey {
    UINT key;
    bool extended = false;  // the keypad's Enter
    bool shifted = false;
};

VirtualKey virtualKey(Key key)
{
    switch (key) {
        case Key::Enter:
            return {VK_RETURN};
        case Key::KeypadEnter:
            return {VK_RETURN, true};
        case Key::Escape:
            return {VK_ESCAPE};
        case Key::Space:
            return {VK_SPACE};
        case Key::Tab:
            return {VK_TAB};
        case Key::BackTab:
            return {VK_TAB, false, true};
        case Key::Left:
            return {VK_LEFT};
        case Key::Right:
            return {VK_RIGHT};
        case Key::Home:
            return {VK_HOME};
        case Key::End:
            return {VK_END};
        case Key::Up:
            return {VK_UP};
        case Key::Down:
            return {VK_DOWN};
        case Key::OpenList:
            return {VK_F4};
    }
    return {0};
}

// Holds Shift down in the thread's key state, where the dialog manager looks.
class ShiftHeld {
public:
    ShiftHeld()
    {
        ::GetKeyboardState(before.data());
        std::array<BYTE, 256> held = before;
        held[VK_SHIFT] |= 0x80;
        ::SetKeyboardState(held.data());
    }
    ~ShiftHeld() { ::SetKeyboardState(before.data()); }
    ShiftHeld(const ShiftHeld&) = delete;
    ShiftHeld& operator=(const ShiftHeld&) = delete;

private:
    std::array<BYTE, 256> before{};
};

std::string utf8(std::wstring_view text) { return qor::wideToUtf8(text); }

std::optional<scenarios::ShownErrorBox>* boxBeingRead = nullptr;

// Reads the error box that is up, from a timer while the box runs, and
// closes it with OK.
void CALLBACK readAndCloseBox(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND box = findOwnedDialog();
    if (!box || !boxBeingRead) return;
    scenarios::ShownErrorBox shown{utf8(windowText(box)), {}, {}, false};
    ::EnumChildWindows(
        box,
        [](HWND child, LPARAM into) {
            auto& read = *reinterpret_cast<scenarios::ShownErrorBox*>(into);
            wchar_t kind[32] = {};
            ::GetClassNameW(child, kind, 32);
            const auto style = ::GetWindowLongPtrW(child, GWL_STYLE);
            if (std::wstring_view(kind) == L"Button")
                read.buttons.push_back(utf8(windowText(child)));
            if (std::wstring_view(kind) == L"Static" && (style & SS_TYPEMASK) == SS_ICON) {
                const auto icon = ::SendMessageW(child, STM_GETICON, 0, 0);
                read.stopIcon = icon == reinterpret_cast<LRESULT>(::LoadIconW(nullptr, IDI_ERROR));
            } else if (std::wstring_view(kind) == L"Static" && !windowText(child).empty()) {
                read.text = utf8(windowText(child));
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&shown));
    *boxBeingRead = shown;
    boxBeingRead = nullptr;
    ::KillTimer(nullptr, timer);
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
}

void pressIn(TConfigure& dialog, std::string_view name, UINT key)
{
    ::SetFocus(controlOf(dialog, name));
    ::PostMessageW(controlOf(dialog, name), WM_KEYDOWN, key, 1);
}

TConfigure* shownDialog = nullptr;
Ending currentEnding = Ending::Done;
int timerTicks = 0;

void end(TConfigure& dialog, Ending ending)
{
    switch (ending) {
        case Ending::Done:
            ::PostMessageW(controlOf(dialog, "Button2"), BM_CLICK, 0, 0);
            break;
        case Ending::EnterInTheField:
            pressIn(dialog, "Edit1", VK_RETURN);
            break;
        case Ending::Escape:
            pressIn(dialog, "Edit1", VK_ESCAPE);
            break;
        case Ending::TitleBarClose:
            ::PostMessageW(dialog.handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
    }
}

// Ends the modal run once; should the dialog still show some ticks later,
// the ending failed, and Done ends the run so that the test goes on.
void CALLBACK endConfigure(HWND, UINT, UINT_PTR timer, DWORD)
{
    ++timerTicks;
    if (timerTicks == 1) {
        end(*shownDialog, currentEnding);
    } else if (timerTicks == 10) {
        ::KillTimer(nullptr, timer);
        ADD_FAILURE() << "the ending left the configure dialog showing";
        shownDialog->Button2Click();
    }
}

}  // namespace

Win32Window::Win32Window(TForm1& window, std::vector<std::wstring>& errors,
                         const std::filesystem::path& folder)
    : form(window), shownErrors(errors), missionFile(folder / L"vaskel.m")
{
}

Win32Window::~Win32Window()
{
    qor::limitReplaceFileWrites(std::nullopt);
    boxBeingRead = nullptr;
}

HWND Win32Window::control(const std::string& name) const { return controlOf(form, name); }

void Win32Window::pump()
{
    if (const std::optional<int> code = pumpMessages()) quitCode = code;
}

}  // namespace qor::win32::test

// The driver's members are specialised in the template's own namespace.
namespace qor::scenarios {

using namespace win32::test;

template <>
void DriverFor<Win32Window>::click(const std::string& name)
{
    ::SendMessageW(window.control(name), BM_CLICK, 0, 0);
    window.pump();
}

template <>
void DriverFor<Win32Window>::mouseClick(const std::string& name)
{
    win32::test::mouseClick(window.control(name));
}

// As Tab moves it, so that a button it lands on becomes the default.
template <>
void DriverFor<Win32Window>::focus(const std::string& name)
{
    ::SendMessageW(window.form.handle(), WM_NEXTDLGCTL, WPARAM(window.control(name)), TRUE);
    window.pump();
}

template <>
void DriverFor<Win32Window>::press(Key key)
{
    const VirtualKey pressed = virtualKey(key);
    const LPARAM extended = pressed.extended ? LPARAM(1) << 24 : 0;
    std::optional<ShiftHeld> shift;
    if (pressed.shifted) shift.emplace();
    HWND focused = ::GetFocus();
    ::PostMessageW(focused, WM_KEYDOWN, pressed.key, 1 | extended);
    ::PostMessageW(focused, WM_KEYUP, pressed.key, LPARAM(0xC0000001) | extended);
    window.pump();
}

// The character with Alt held, as the keyboard's translation posts it.
template <>
void DriverFor<Win32Window>::pressAlt(char letter)
{
    constexpr LPARAM AltHeld = LPARAM(1) << 29;
    const auto lower = wchar_t(letter >= 'A' && letter <= 'Z' ? letter - 'A' + 'a' : letter);
    HWND focused = ::GetFocus();
    ::PostMessageW(focused, WM_SYSCHAR, lower, 1 | AltHeld);
    window.pump();
}

// Posted to the selector under the pointer, as Windows sends it there.
template <>
void DriverFor<Win32Window>::wheel(const std::string& selector, int notches)
{
    ::PostMessageW(window.control(selector), WM_MOUSEWHEEL, MAKEWPARAM(0, -notches * WHEEL_DELTA),
                   0);
    window.pump();
}

template <>
void DriverFor<Win32Window>::type(const std::string& selector, const std::string& text)
{
    retype(window.control(selector), win32::widen(text));
}

template <>
void DriverFor<Win32Window>::dropWithMouse(const std::string& selector)
{
    dropWithTheMouse(window.control(selector));
}

template <>
void DriverFor<Win32Window>::clickEntry(const std::string& selector, const std::string& entry)
{
    win32::test::clickEntry(window.control(selector), win32::widen(entry));
}

template <>
void DriverFor<Win32Window>::setCheck(const std::string& name, Check state)
{
    const WPARAM states[] = {BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE};
    ::SendMessageW(window.control(name), BM_SETCHECK, states[static_cast<int>(state)], 0);
}

template <>
void DriverFor<Win32Window>::failSave(SaveFault fault)
{
    if (fault == SaveFault::FolderInTheWay) {
        ASSERT_TRUE(std::filesystem::create_directory(window.missionFile));
    } else {
        qor::limitReplaceFileWrites(0);
    }
}

template <>
void DriverFor<Win32Window>::letSaveSucceed()
{
    qor::limitReplaceFileWrites(std::nullopt);
    std::error_code ignored;
    std::filesystem::remove(window.missionFile, ignored);
}

template <>
void DriverFor<Win32Window>::putMission(const std::string& bytes)
{
    qor::test::writeFile(window.missionFile, bytes);
}

template <>
void DriverFor<Win32Window>::showErrorBoxes()
{
    window.form.setErrorPresenter([this](const wchar_t* text) {
        boxBeingRead = &window.errorBox;
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 200, readAndCloseBox);
        win32::showErrorBox(window.form.handle(), text);
        ::KillTimer(nullptr, timer);
        boxBeingRead = nullptr;
    });
}

template <>
void DriverFor<Win32Window>::recordProgress()
{
    window.progressRecorder = std::make_unique<MessageRecorder>(window.control("ProgressBar1"),
                                                                std::vector<UINT>{PBM_SETPOS});
}

// The file dialog answers with the choice, or is cancelled.
template <>
void DriverFor<Win32Window>::locate(const std::optional<std::string>& choice)
{
    if (!window.openDialogScripted) {
        window.form.configure().setOpenFileRunner([this](HWND, std::wstring& fileName) {
            ++window.openDialogRuns;
            if (!window.openDialogChoice) return false;
            fileName = *window.openDialogChoice;
            return true;
        });
        window.openDialogScripted = true;
    }
    window.openDialogChoice = choice ? std::optional(win32::widen(*choice)) : std::nullopt;
    window.form.configure().Button1Click();
    window.pump();
}

template <>
void DriverFor<Win32Window>::typeLocation(const std::string& text)
{
    HWND field = controlOf(window.form.configure(), "Edit1");
    ::SendMessageW(field, EM_SETSEL, 0, -1);
    ::SendMessageW(field, WM_CLEAR, 0, 0);
    typeInto(field, win32::widen(text));
}

// The modal run as the main window starts it, ended from a timer inside it.
template <>
void DriverFor<Win32Window>::showConfigure(Ending ending)
{
    shownDialog = &window.form.configure();
    currentEnding = ending;
    timerTicks = 0;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 100, endConfigure);
    window.form.ConfigClick();
    ::KillTimer(nullptr, timer);
    window.pump();
}

template <>
std::string DriverFor<Win32Window>::text(const std::string& name)
{
    return utf8(win32::windowText(window.control(name)));
}

template <>
std::string DriverFor<Win32Window>::caption(Window which)
{
    return utf8(win32::windowText(which == Window::Main ? window.form.handle()
                                                        : window.form.configure().handle()));
}

template <>
Check DriverFor<Win32Window>::checkState(const std::string& name)
{
    switch (::SendMessageW(window.control(name), BM_GETCHECK, 0, 0)) {
        case BST_CHECKED:
            return Check::Checked;
        case BST_INDETERMINATE:
            return Check::Greyed;
        default:
            return Check::Unchecked;
    }
}

template <>
Entries DriverFor<Win32Window>::entries(const std::string& selector)
{
    return win32::selectorEntries(window.control(selector));
}

template <>
std::optional<std::string> DriverFor<Win32Window>::currentEntry(const std::string& selector)
{
    const auto index = ::SendMessageW(window.control(selector), CB_GETCURSEL, 0, 0);
    if (index == CB_ERR) return std::nullopt;
    return entries(selector).at(std::size_t(index));
}

template <>
bool DriverFor<Win32Window>::listShown(const std::string& selector)
{
    return ::IsWindowVisible(listOf(window.control(selector)));
}

template <>
std::optional<std::string> DriverFor<Win32Window>::highlighted(const std::string& selector)
{
    if (!listShown(selector)) return std::nullopt;
    const auto index = ::SendMessageW(listOf(window.control(selector)), LB_GETCURSEL, 0, 0);
    if (index == LB_ERR) return std::nullopt;
    return entries(selector).at(std::size_t(index));
}

template <>
bool DriverFor<Win32Window>::enabled(const std::string& name)
{
    return ::IsWindowEnabled(window.control(name));
}

template <>
bool DriverFor<Win32Window>::isDefault(const std::string& button)
{
    return ::SendMessageW(window.form.handle(), DM_GETDEFID, 0, 0) ==
           MAKELRESULT(::GetDlgCtrlID(window.control(button)), DC_HASDEFID);
}

// The control with the keyboard focus, or the nearest that holds it.
template <>
std::string DriverFor<Win32Window>::focused()
{
    const auto holder = [this](HWND focus) -> std::optional<std::string> {
        for (const qor::layout::ControlRow& row : qor::layout::MainWindowLayout.controls) {
            if (window.control(std::string(row.name)) == focus) return std::string(row.name);
        }
        return std::nullopt;
    };
    for (HWND focus = ::GetFocus(); focus; focus = ::GetParent(focus)) {
        if (const auto name = holder(focus)) return *name;
    }
    return {};
}

template <>
int DriverFor<Win32Window>::skill()
{
    return int(::SendMessageW(window.control("Skill"), TBM_GETPOS, 0, 0));
}

template <>
std::pair<int, int> DriverFor<Win32Window>::skillRange()
{
    HWND bar = window.control("Skill");
    return {int(::SendMessageW(bar, TBM_GETRANGEMIN, 0, 0)),
            int(::SendMessageW(bar, TBM_GETRANGEMAX, 0, 0))};
}

template <>
int DriverFor<Win32Window>::progress()
{
    return int(::SendMessageW(window.control("ProgressBar1"), PBM_GETPOS, 0, 0));
}

template <>
std::vector<int> DriverFor<Win32Window>::progressSteps()
{
    std::vector<int> positions;
    if (window.progressRecorder) {
        for (const WPARAM position : window.progressRecorder->seen())
            positions.push_back(int(position));
    }
    return positions;
}

template <>
std::optional<std::string> DriverFor<Win32Window>::mission()
{
    if (!std::filesystem::is_regular_file(window.missionFile)) return std::nullopt;
    return qor::test::readFile(window.missionFile);
}

template <>
std::string DriverFor<Win32Window>::missionPath()
{
    return utf8(window.missionFile.wstring());
}

template <>
std::vector<std::string> DriverFor<Win32Window>::errors()
{
    std::vector<std::string> texts;
    for (const std::wstring& error : window.shownErrors) texts.push_back(utf8(error));
    return texts;
}

// Open: shown and taking input, and the program goes on; a program that
// ends does so with status 0.
template <>
bool DriverFor<Win32Window>::windowOpen()
{
    window.pump();
    if (window.quitCode) {
        EXPECT_EQ(*window.quitCode, 0) << "the program's status";
        return false;
    }
    HWND shown = window.form.handle();
    return ::IsWindow(shown) && ::IsWindowVisible(shown) && ::IsWindowEnabled(shown);
}

template <>
bool DriverFor<Win32Window>::configureShowing()
{
    return window.form.configure().isShowing() ||
           ::IsWindowVisible(window.form.configure().handle());
}

// The text the tooltip shows, its lines ended by '\n' again.
template <>
std::string DriverFor<Win32Window>::progressTip()
{
    std::wstring text(4096, L'\0');
    TTTOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.hwnd = window.form.handle();
    info.uId = reinterpret_cast<UINT_PTR>(controlOf(window.form, "ProgressBar1"));
    info.lpszText = text.data();
    ::SendMessageW(window.form.progressTooltip(), TTM_GETTEXTW, text.size(),
                   reinterpret_cast<LPARAM>(&info));
    text.resize(std::wcslen(text.c_str()));
    std::erase(text, L'\r');
    return utf8(text);
}

template <>
std::string DriverFor<Win32Window>::location()
{
    return utf8(win32::windowText(controlOf(window.form.configure(), "Edit1")));
}

}  // namespace qor::scenarios

namespace qor::win32::test {

void runScenario(const scenarios::Scenario& scenario, TForm1& form,
                 std::vector<std::wstring>& errors, const std::filesystem::path& folder)
{
    scenarios::DriverFor<Win32Window> window(form, errors, folder);
    scenarios::runScenario(scenario, window);
}

}  // namespace qor::win32::test
