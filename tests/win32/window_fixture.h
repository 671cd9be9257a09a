#pragma once

// Creates the real Windows window and drives it through window messages, as
// the system delivers them, through the program's own message dispatch.

#include "tests/expected_texts.h"
#include "tests/test_support.h"
#include "win32/Unit1.h"
#include "win32/Unit2.h"
#include "win32/ansi_text.h"
#include "win32/dialog_window.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cwchar>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qor::win32::test {

inline constexpr std::uint32_t FixedSeed = qor::expected::NoonSeed;

// The row of that name among the window's rows, so that tests may name the
// controls they drive as the table does.
inline qor::layout::ControlIndex rowNamed(const qor::layout::WindowLayout& layout,
                                          std::string_view name)
{
    if (const auto found = qor::layout::findControl(layout.controls, name)) return *found;
    throw std::logic_error("no control " + std::string(name));
}

inline HWND controlOf(const TForm1& form, std::string_view name)
{
    return form.control(rowNamed(qor::layout::MainWindowLayout, name));
}

inline HWND controlOf(TConfigure& dialog, std::string_view name)
{
    return dialog.control(rowNamed(qor::layout::ConfigureLayout, name));
}

// Delivers every waiting message; remembers a WM_QUIT's exit code.
inline std::optional<int> pumpMessages()
{
    std::optional<int> quitCode;
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            quitCode = static_cast<int>(message.wParam);
            continue;
        }
        dispatchMessage(message);
    }
    return quitCode;
}

// A key pressed and released on the window with the keyboard focus.
inline void pressKey(UINT key)
{
    HWND focus = ::GetFocus();
    ::PostMessageW(focus, WM_KEYDOWN, key, 1);
    ::PostMessageW(focus, WM_KEYUP, key, LPARAM(0xC0000001));
    pumpMessages();
}

// The edit field inside a drop-down selector.
inline HWND editOf(HWND selector)
{
    COMBOBOXINFO parts{};
    parts.cbSize = sizeof(parts);
    ::GetComboBoxInfo(selector, &parts);
    return parts.hwndItem;
}

// The text that the tooltip shows for one tool of its owner.
inline std::wstring tooltipText(HWND tooltip, HWND owner, HWND tool)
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

inline HWND listOf(HWND selector)
{
    COMBOBOXINFO parts{};
    parts.cbSize = sizeof(parts);
    ::GetComboBoxInfo(selector, &parts);
    return parts.hwndList;
}

// Characters typed into an edit field, each as WM_CHAR.
inline void typeInto(HWND edit, std::wstring_view text)
{
    for (const wchar_t character : text) ::PostMessageW(edit, WM_CHAR, character, 1);
    pumpMessages();
}

// Clears a selector's edit field and types text into it.
inline void retype(HWND selector, std::wstring_view text)
{
    HWND edit = editOf(selector);
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    ::SendMessageW(edit, WM_CLEAR, 0, 0);
    typeInto(edit, text);
}

inline void click(HWND button)
{
    ::SendMessageW(button, BM_CLICK, 0, 0);
    pumpMessages();
}

// How long input the system was given may take to arrive.
inline constexpr DWORD InputBound = 5000;

// Delivers messages until the left button's release, which the system hands
// on after the input it was given, has been delivered, or InputBound has
// passed; then the messages it caused. False when it did not come.
inline bool pumpUntilButtonReleased()
{
    const ULONGLONG deadline = ::GetTickCount64() + InputBound;
    bool released = false;
    for (ULONGLONG now = ::GetTickCount64(); !released && now < deadline;
         now = ::GetTickCount64()) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(deadline - now), QS_ALLINPUT);
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) continue;
            if (message.message == WM_LBUTTONUP) released = true;
            dispatchMessage(message);
        }
    }
    pumpMessages();
    return released;
}

// When the fixture's last mouse click was made.
inline ULONGLONG lastMouseClick = 0;

// The left mouse button pressed and released at the middle of a part of the
// window (in its client coordinates), as the mouse does it: the system finds
// the window under the pointer.
inline void mouseClick(HWND window, const RECT& part)
{
    POINT point{(part.left + part.right) / 2, (part.top + part.bottom) / 2};
    ::ClientToScreen(window, &point);
    ::SetCursorPos(point.x, point.y);
    std::array<INPUT, 2> presses{};
    for (INPUT& press : presses) press.type = INPUT_MOUSE;
    presses[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    presses[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(UINT(presses.size()), presses.data(), sizeof(INPUT));
    EXPECT_TRUE(pumpUntilButtonReleased()) << "the click did not arrive";
    lastMouseClick = ::GetTickCount64();
}

inline void mouseClick(HWND window)
{
    RECT client;
    ::GetClientRect(window, &client);
    mouseClick(window, client);
}

// Delivers messages until the double-click time has passed since the last
// mouse click, so that the next click makes no double click with it.
inline void pumpPastDoubleClickTime()
{
    const ULONGLONG clickable = lastMouseClick + ::GetDoubleClickTime() + 1;
    for (ULONGLONG now = ::GetTickCount64(); now < clickable; now = ::GetTickCount64()) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(clickable - now), QS_ALLINPUT);
        pumpMessages();
    }
}

// The selector's arrow, clicked with the mouse: the list drops. Not so soon
// after another click that the two would make a double click.
inline void dropWithTheMouse(HWND selector)
{
    pumpPastDoubleClickTime();
    COMBOBOXINFO parts{};
    parts.cbSize = sizeof(parts);
    ::GetComboBoxInfo(selector, &parts);
    mouseClick(selector, parts.rcButton);
}

// The entry, clicked with the mouse in the dropped list, brought into view first.
inline void clickEntry(HWND selector, std::wstring_view entry)
{
    HWND list = listOf(selector);
    const auto index = ::SendMessageW(selector, CB_FINDSTRINGEXACT, WPARAM(-1),
                                      reinterpret_cast<LPARAM>(std::wstring(entry).c_str()));
    ASSERT_NE(index, CB_ERR);
    RECT item{};
    RECT shown{};
    ::GetClientRect(list, &shown);
    ::SendMessageW(list, LB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&item));
    if (item.top < 0 || item.bottom > shown.bottom) {
        ::SendMessageW(list, LB_SETTOPINDEX, WPARAM(index), 0);
        ::SendMessageW(list, LB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&item));
    }
    mouseClick(list, item);
}

// The class atom of the system's dialog windows, "#32770".
inline constexpr ULONG_PTR DialogClassAtom = 0x8002;

// The windows of this thread that have no parent: the main window, its
// drop-downs' lists, and whatever else has been made.
inline std::vector<HWND> topLevelWindows()
{
    std::vector<HWND> windows;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM found) {
            reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// A visible dialog of this thread that has an owner, such as a message box or
// a file dialog, other than one captioned except; nullptr while none is up.
inline HWND findOwnedDialog(std::wstring_view except = {})
{
    const std::vector<HWND> windows = topLevelWindows();
    const auto found = std::ranges::find_if(windows, [except](HWND window) {
        return ::GetClassLongPtrW(window, GCW_ATOM) == DialogClassAtom &&
               ::IsWindowVisible(window) && ::GetWindow(window, GW_OWNER) != nullptr &&
               (except.empty() || windowText(window) != except);
    });
    return found == windows.end() ? nullptr : *found;
}

// The wParam of every message of the given kinds that reaches a window's
// procedure, in order.
class MessageRecorder {
public:
    MessageRecorder(HWND window, std::vector<UINT> kinds)
        : window_(window), kinds_(std::move(kinds))
    {
        ::SetWindowSubclass(window_, record, 1, reinterpret_cast<DWORD_PTR>(this));
    }
    ~MessageRecorder() { ::RemoveWindowSubclass(window_, record, 1); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    const std::vector<WPARAM>& seen() const { return seen_; }

private:
    static LRESULT CALLBACK record(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR, DWORD_PTR self)
    {
        auto& recorder = *reinterpret_cast<MessageRecorder*>(self);
        if (std::ranges::find(recorder.kinds_, message) != recorder.kinds_.end()) {
            recorder.seen_.push_back(wParam);
        }
        return ::DefSubclassProc(window, message, wParam, lParam);
    }

    HWND window_;
    std::vector<UINT> kinds_;
    std::vector<WPARAM> seen_;
};

class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initialiseControls(); }

    void SetUp() override
    {
        ::SetCurrentDirectoryW(folder.path().wstring().c_str());
        form = std::make_unique<TForm1>();
        form->setErrorPresenter([this](const wchar_t* text) { errors.emplace_back(text); });
        form->setSeedSource([this] {
            ++seedsTaken;
            return FixedSeed;
        });
        form->show(SW_SHOWNORMAL);
        ::SetForegroundWindow(form->handle());
        pumpMessages();
    }

    void TearDown() override
    {
        form.reset();
        pumpMessages();
        ::SetCurrentDirectoryW(std::filesystem::temp_directory_path().wstring().c_str());
    }

    HWND control(std::string_view name) const { return controlOf(*form, name); }

    // Moves the focus as Tab does, so that a button it lands on becomes the default.
    void focus(std::string_view name)
    {
        ::SendMessageW(form->handle(), WM_NEXTDLGCTL, WPARAM(control(name)), TRUE);
        pumpMessages();
    }

    std::string missionFile() const { return qor::test::readFile(folder.path() / "vaskel.m"); }

    qor::test::TemporaryDirectory folder;
    std::unique_ptr<TForm1> form;
    std::vector<std::wstring> errors;
    int seedsTaken = 0;
};

}  // namespace qor::win32::test
