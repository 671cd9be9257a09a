/*
 * Drives the Windows main window and its configure dialog for the shared scenarios by sending or
 * posting the messages that real input would produce, then pumping them so their effects land
 * before the next step. Reads go straight to controls, found by name in whichever window is
 * showing. Work that must happen while a modal loop runs, such as reading an error box or stepping
 * through the configure dialog, is done from thread timers, whose callbacks run inside that loop.
 * Those callbacks share state with the driver through the file-level boxBeingRead and modalRun.
 * Save faults, the seed source and the file dialog are replaced through hooks on the form and the
 * save code.
 */
#include "tests/win32/scenario_driver.h"

#include "mission/safe_save_windows.h"
#include "platform/windows_text.h"
#include "win32/selector.h"

#include <cwchar>
#include <new>

namespace qor::win32::test {
namespace {

using scenarios::Check;
using scenarios::Ending;
using scenarios::Key;

// A virtual-key code with the two modifiers a scenario key can need: the extended-key bit and
// Shift held down.
struct VirtualKey {
    UINT key;
    bool extended = false;  // the keypad's Enter
    bool shifted = false;
};

// Maps each scenario key to the key Windows would report: BackTab is Tab with Shift, and
// KeypadEnter is Return with the extended bit. A key outside the switch yields code 0.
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
        // The high bit marks a key as down; OR keeps any toggle bit the original state had.
        held[VK_SHIFT] |= 0x80;
        ::SetKeyboardState(held.data());
    }
    // Restores the copy taken before, so Shift never stays down past the press that needed it.
    // Copying is deleted so that the restore happens only once.
    ~ShiftHeld() { ::SetKeyboardState(before.data()); }
    ShiftHeld(const ShiftHeld&) = delete;
    ShiftHeld& operator=(const ShiftHeld&) = delete;

private:
    std::array<BYTE, 256> before{};
};

std::string utf8(std::wstring_view text) { return qor::wideToUtf8(text); }

// Where readAndCloseBox stores what it reads. The error presenter sets it for one box, and it is
// cleared after one read, so later ticks do nothing.
std::optional<scenarios::ShownErrorBox>* boxBeingRead = nullptr;

// Reads the error box that is up, from a timer while the box runs, and
// closes it with OK.
void CALLBACK readAndCloseBox(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND box = findOwnedDialog();
    // Returns without killing the timer while no box is up yet, so the next tick tries again.
    if (!box || !boxBeingRead) return;
    // Starts with the caption. The enumeration then fills in the buttons in child order, the
    // message text, and whether the icon is the system error icon.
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
            // An icon static is judged by comparing its handle with the shared system error icon.
            // Any other static with text is taken as the message, and the last such one wins.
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
    // Clears the pointer and kills the timer before posting OK, so a tick that arrives while the
    // box closes reads nothing.
    boxBeingRead = nullptr;
    ::KillTimer(nullptr, timer);
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
}

// Focuses the named control, then posts it a key down with repeat count 1.
void pressIn(TConfigure& dialog, std::string_view name, UINT key)
{
    ::SetFocus(controlOf(dialog, name));
    ::PostMessageW(controlOf(dialog, name), WM_KEYDOWN, key, 1);
}

// Ends the shown configure dialog the way the chosen ending says a pilot would. ByAStepWhileShown
// posts nothing, because the steps themselves must have ended it.
void endAsTheUser(TConfigure& dialog, Ending ending)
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
        case Ending::ByAStepWhileShown:
            break;
    }
}

// The configure dialog's modal run that the timer drives.
struct ModalRun {
    TConfigure* dialog = nullptr;
    Ending ending = Ending::Done;
    // Points at showConfigure's argument and is valid only during that call.
    const std::function<void()>* whileShown = nullptr;
    // Set before the steps run, so a tick delivered while they pump messages skips them.
    bool stepsTaken = false;
    bool ended = false;
    // Counted from the ending. With the 100 ms timer, ten ticks are about a second.
    int ticksSinceEnding = 0;
};
// The single shared run. showConfigure sets it and resets it to defaults once the dialog returns.
ModalRun modalRun;

// Takes the steps inside the run, then ends it. A tick that comes while the
// steps deliver messages is left alone; should the dialog still show some
// ticks after the ending, the ending failed, and Done ends the run so that
// the test goes on.
void CALLBACK driveConfigure(HWND, UINT, UINT_PTR timer, DWORD)
{
    ModalRun& run = modalRun;
    if (!run.stepsTaken) {
        run.stepsTaken = true;
        (*run.whileShown)();
        // For this ending the steps must close the dialog. If they did not, the failure is
        // recorded and Done closes it.
        if (run.ending == Ending::ByAStepWhileShown && run.dialog->isShowing()) {
            ADD_FAILURE() << "the steps left the configure dialog showing";
            run.dialog->Button2Click();
        }
        endAsTheUser(*run.dialog, run.ending);
        run.ended = true;
    } else if (run.ended && ++run.ticksSinceEnding == 10) {
        ::KillTimer(nullptr, timer);
        // Ten ticks after the ending the dialog is still up, so this reports it and clicks Done so
        // that ConfigClick returns. The pre-increment comparison matches only once, and the timer
        // is killed first.
        ADD_FAILURE() << "the ending left the configure dialog showing";
        run.dialog->Button2Click();
    }
}

}  // namespace

// Keeps references to the form and the error list, which must outlive the driver. The mission file
// is vaskel.m inside folder.
Win32Driver::Win32Driver(TForm1& window, std::vector<std::wstring>& errors,
                         const std::filesystem::path& folder)
    : form(window), shownErrors(errors), missionFile(folder / L"vaskel.m")
{
}

Win32Driver::~Win32Driver()
{
    // Removes any write limit failSave set and drops any pointer into this driver's errorBox,
    // since both are process-wide and would outlast the test.
    qor::limitReplaceFileWrites(std::nullopt);
    boxBeingRead = nullptr;
}

// Asking makes no dialog window, which is made only when first shown.
HWND Win32Driver::shownWindow()
{
    return form.configure().isShowing() ? form.configure().handle() : form.handle();
}

HWND Win32Driver::control(const std::string& name)
{
    if (form.configure().isShowing()) return controlOf(form.configure(), name);
    return controlOf(form, name);
}

void Win32Driver::pump()
{
    // A quit code, once seen, is kept; a later pump that returns none does not clear it.
    if (const std::optional<int> code = pumpMessages()) quitCode = code;
}

using scenarios::Entries;
using scenarios::SaveFault;
using scenarios::Window;

void Win32Driver::click(const std::string& name)
{
    ::SendMessageW(control(name), BM_CLICK, 0, 0);
    // BM_CLICK is sent, not posted, so the click is handled before pump delivers whatever it
    // posted.
    pump();
}

void Win32Driver::mouseClick(const std::string& name) { win32::test::mouseClick(control(name)); }

// As Tab moves it, so that a button it lands on becomes the default.
void Win32Driver::focus(const std::string& name)
{
    ::SendMessageW(shownWindow(), WM_NEXTDLGCTL, WPARAM(control(name)), TRUE);
    pump();
}

void Win32Driver::press(Key key)
{
    const VirtualKey pressed = virtualKey(key);
    // Bit 24 of lParam is the extended-key flag.
    const LPARAM extended = pressed.extended ? LPARAM(1) << 24 : 0;
    std::optional<ShiftHeld> shift;
    // Shift stays held until this function returns, which is after pump, so the posted messages
    // are handled while the key state shows Shift down.
    if (pressed.shifted) shift.emplace();
    HWND focused = ::GetFocus();
    ::PostMessageW(focused, WM_KEYDOWN, pressed.key, 1 | extended);
    ::PostMessageW(focused, WM_KEYUP, pressed.key, LPARAM(0xC0000001) | extended);
    pump();
}

// The character with Alt held, as the keyboard's translation posts it.
void Win32Driver::pressAlt(char letter)
{
    // Bit 29 is the context code that marks Alt as down.
    constexpr LPARAM AltHeld = LPARAM(1) << 29;
    // Only ASCII capitals are lowered, so 'S' becomes 's'; any other character passes unchanged.
    const auto lower = wchar_t(letter >= 'A' && letter <= 'Z' ? letter - 'A' + 'a' : letter);
    HWND focused = ::GetFocus();
    ::PostMessageW(focused, WM_SYSCHAR, lower, 1 | AltHeld);
    pump();
}

// Posted to the selector under the pointer, as Windows sends it there.
void Win32Driver::wheel(const std::string& selector, int notches)
{
    ::PostMessageW(control(selector), WM_MOUSEWHEEL, MAKEWPARAM(0, -notches * WHEEL_DELTA), 0);
    pump();
}

void Win32Driver::type(const std::string& selector, const std::string& text)
{
    retype(control(selector), win32::widen(text));
}

void Win32Driver::dropWithMouse(const std::string& selector)
{
    dropWithTheMouse(control(selector));
}

void Win32Driver::clickEntry(const std::string& selector, const std::string& entry)
{
    win32::test::clickEntry(control(selector), win32::widen(entry));
}

void Win32Driver::setCheck(const std::string& name, Check state)
{
    // Indexed by Check's value: 0 unchecked, 1 checked, 2 indeterminate.
    const WPARAM states[] = {BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE};
    ::SendMessageW(control(name), BM_SETCHECK, states[static_cast<int>(state)], 0);
}

void Win32Driver::failSave(SaveFault fault)
{
    // A folder at the mission path stands in the way of the save. Any other fault sets the
    // replace-write limit to zero.
    if (fault == SaveFault::FolderInTheWay) {
        ASSERT_TRUE(std::filesystem::create_directory(missionFile));
    } else {
        qor::limitReplaceFileWrites(0);
    }
}

void Win32Driver::letSaveSucceed()
{
    qor::limitReplaceFileWrites(std::nullopt);
    std::error_code ignored;
    // The error code keeps remove from throwing when nothing is there. It also removes the empty
    // folder that FolderInTheWay made.
    std::filesystem::remove(missionFile, ignored);
}

void Win32Driver::putMission(const std::string& bytes) { qor::test::writeFile(missionFile, bytes); }

void Win32Driver::showErrorBoxes()
{
    form.setErrorPresenter([this](const wchar_t* text) {
        // Each shown box gets its own pointer and timer. The timer polls every 200 ms from inside
        // the box's loop until readAndCloseBox closes the box.
        boxBeingRead = &errorBox;
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 200, readAndCloseBox);
        win32::showErrorBox(form.handle(), text);
        ::KillTimer(nullptr, timer);
        // Cleared again in case the box closed without a read.
        boxBeingRead = nullptr;
    });
}

void Win32Driver::recordProgress()
{
    // Records each PBM_SETPOS the progress bar receives from now on; progressSteps reads them
    // back.
    progressRecorder =
        std::make_unique<MessageRecorder>(control("ProgressBar1"), std::vector<UINT>{PBM_SETPOS});
}

void Win32Driver::answerFileDialog(const std::optional<std::string>& choice)
{
    // The runner is installed only once; later calls change only openDialogChoice, which the
    // runner reads at each run.
    if (!openDialogScripted) {
        form.configure().setOpenFileRunner([this](HWND, std::wstring& fileName) {
            ++openDialogRuns;
            // With no choice the runner returns false and leaves fileName alone. Each run is
            // counted either way.
            if (!openDialogChoice) return false;
            fileName = *openDialogChoice;
            return true;
        });
        openDialogScripted = true;
    }
    openDialogChoice = choice ? std::optional(win32::widen(*choice)) : std::nullopt;
}

void Win32Driver::locate()
{
    // Calls the dialog's Button1 handler directly rather than through a message.
    form.configure().Button1Click();
    pump();
}

void Win32Driver::typeLocation(const std::string& text)
{
    // Selects all the text and clears it, so typeInto starts from an empty field.
    HWND field = controlOf(form.configure(), "Edit1");
    ::SendMessageW(field, EM_SETSEL, 0, -1);
    ::SendMessageW(field, WM_CLEAR, 0, 0);
    typeInto(field, win32::widen(text));
}

// The modal run as the main window starts it, driven from a timer inside it,
// whose messages go through the dialog's own loop.
void Win32Driver::showConfigure(Ending ending, const std::function<void()>& whileShown)
{
    // whileShown is held by address and stays valid until ConfigClick returns.
    modalRun = {&form.configure(), ending, &whileShown};
    // A thread timer with no window fires from whatever loop the thread is running, here the
    // dialog's modal loop that ConfigClick starts.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 100, driveConfigure);
    form.ConfigClick();
    ::KillTimer(nullptr, timer);
    // Resets the shared run before pumping what the dialog left queued.
    modalRun = {};
    pump();
}

std::string Win32Driver::text(const std::string& name)
{
    return utf8(win32::windowText(control(name)));
}

std::string Win32Driver::caption(Window which)
{
    return utf8(
        win32::windowText(which == Window::Main ? form.handle() : form.configure().handle()));
}

Check Win32Driver::checkState(const std::string& name)
{
    // Any value other than checked or indeterminate reads as unchecked.
    switch (::SendMessageW(control(name), BM_GETCHECK, 0, 0)) {
        case BST_CHECKED:
            return Check::Checked;
        case BST_INDETERMINATE:
            return Check::Greyed;
        default:
            return Check::Unchecked;
    }
}

Entries Win32Driver::entries(const std::string& selector)
{
    return win32::selectorEntries(control(selector));
}

std::optional<std::string> Win32Driver::currentEntry(const std::string& selector)
{
    const auto index = ::SendMessageW(control(selector), CB_GETCURSEL, 0, 0);
    // No selection gives nullopt; at throws if the index lies past the entries.
    if (index == CB_ERR) return std::nullopt;
    return entries(selector).at(std::size_t(index));
}

bool Win32Driver::listShown(const std::string& selector)
{
    return ::IsWindowVisible(listOf(control(selector)));
}

std::optional<std::string> Win32Driver::highlighted(const std::string& selector)
{
    // Only a dropped list has a highlight.
    if (!listShown(selector)) return std::nullopt;
    const auto index = ::SendMessageW(listOf(control(selector)), LB_GETCURSEL, 0, 0);
    if (index == LB_ERR) return std::nullopt;
    return entries(selector).at(std::size_t(index));
}

bool Win32Driver::enabled(const std::string& name) { return ::IsWindowEnabled(control(name)); }

bool Win32Driver::isDefault(const std::string& button)
{
    // DM_GETDEFID gives the default id in the low word and DC_HASDEFID in the high word. The two
    // compare equal only when the window has a default and that default is this button.
    return ::SendMessageW(shownWindow(), DM_GETDEFID, 0, 0) ==
           MAKELRESULT(::GetDlgCtrlID(control(button)), DC_HASDEFID);
}

// The control of the shown window with the keyboard focus, or the nearest
// that holds it.
std::string Win32Driver::focused()
{
    // Uses the same test as control(), so names are looked up in the layout of the window they
    // resolve in.
    const qor::layout::WindowLayout& shown =
        form.configure().isShowing() ? qor::layout::ConfigureLayout : qor::layout::MainWindowLayout;
    const auto holder = [this, &shown](HWND focus) -> std::optional<std::string> {
        for (const qor::layout::ControlRow& row : shown.controls) {
            if (control(std::string(row.name)) == focus) return std::string(row.name);
        }
        return std::nullopt;
    };
    // Climbs from the focused window through its parents and returns the first that is a named
    // control of the layout. If none is, the result is an empty string.
    for (HWND focus = ::GetFocus(); focus; focus = ::GetParent(focus)) {
        if (const auto name = holder(focus)) return *name;
    }
    return {};
}

int Win32Driver::skill() { return int(::SendMessageW(control("Skill"), TBM_GETPOS, 0, 0)); }

std::pair<int, int> Win32Driver::skillRange()
{
    HWND bar = control("Skill");
    return {int(::SendMessageW(bar, TBM_GETRANGEMIN, 0, 0)),
            int(::SendMessageW(bar, TBM_GETRANGEMAX, 0, 0))};
}

int Win32Driver::progress()
{
    return int(::SendMessageW(control("ProgressBar1"), PBM_GETPOS, 0, 0));
}

std::vector<int> Win32Driver::progressSteps()
{
    std::vector<int> positions;
    if (progressRecorder) {
        // Empty unless recordProgress was called.
        for (const WPARAM position : progressRecorder->seen()) positions.push_back(int(position));
    }
    return positions;
}

std::optional<std::string> Win32Driver::mission()
{
    // A missing file, or the folder failSave made, reads as no mission.
    if (!std::filesystem::is_regular_file(missionFile)) return std::nullopt;
    return qor::test::readFile(missionFile);
}

std::string Win32Driver::missionPath() { return utf8(missionFile.wstring()); }

std::vector<std::string> Win32Driver::errors()
{
    std::vector<std::string> texts;
    for (const std::wstring& error : shownErrors) texts.push_back(utf8(error));
    return texts;
}

// Open: shown and taking input, and the program goes on; a program that
// ends does so with status 0.
bool Win32Driver::windowOpen()
{
    // Pumps first, so a quit posted by the last step is seen. Once the program has quit, the
    // window never counts as open again.
    pump();
    if (quitCode) {
        EXPECT_EQ(*quitCode, 0) << "the program's status";
        return false;
    }
    HWND shown = form.handle();
    return ::IsWindow(shown) && ::IsWindowVisible(shown) && ::IsWindowEnabled(shown);
}

bool Win32Driver::configureShowing()
{
    // Either the form's own flag or the window being visible counts as showing.
    return form.configure().isShowing() || ::IsWindowVisible(form.configure().handle());
}

// The text the tooltip shows, its lines ended by '\n' again.
std::string Win32Driver::progressTip()
{
    // The buffer holds 4096 wide characters, the most TTM_GETTEXTW may write here. The string is
    // then cut at the first null.
    std::wstring text(4096, L'\0');
    TTTOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.hwnd = form.handle();
    // The tool is identified by the main window plus the progress bar's handle as its id.
    info.uId = reinterpret_cast<UINT_PTR>(controlOf(form, "ProgressBar1"));
    info.lpszText = text.data();
    ::SendMessageW(form.progressTooltip(), TTM_GETTEXTW, text.size(),
                   reinterpret_cast<LPARAM>(&info));
    text.resize(std::wcslen(text.c_str()));
    // Dropping each '\r' turns "\r\n" line ends into '\n'.
    std::erase(text, L'\r');
    return utf8(text);
}

std::string Win32Driver::location()
{
    return utf8(win32::windowText(controlOf(form.configure(), "Edit1")));
}

void Win32Driver::seedFrom(std::uint32_t seed)
{
    // Each seed the form draws from its source is this value.
    form.setSeedSource([seed] { return seed; });
}

void Win32Driver::runOutOfMemory()
{
    // The seed source throws bad_alloc at each call.
    form.setSeedSource([]() -> std::uint32_t { throw std::bad_alloc(); });
}

std::optional<scenarios::ShownErrorBox> Win32Driver::lastErrorBox() { return errorBox; }

int Win32Driver::dialogRuns() { return openDialogRuns; }

}  // namespace qor::win32::test
