/*
 * Builds and drives the Win32 main window. The constructor makes the window, the hidden configure
 * dialog, the view and the controller in member order, then fills the selectors, sets the icon and
 * installs the message handler. onMessage routes window messages: button clicks, skill-slider
 * moves and closing go to the controller's handlers, selector notifications go to the drop-down
 * memory, and DPI changes go to the icon and the tooltip. The configure dialog takes the window's
 * handle as its owner, so window must be made before Configure.
 */
#include "win32/Unit1.h"

#include "win32/Unit2.h"
#include "win32/selector.h"
#include "window_rules/window_rules.h"

#include <commctrl.h>

namespace {

namespace form1 = qor::layout::form1;

// Without WS_THICKFRAME or WS_MAXIMIZEBOX, the window can be neither resized nor maximised.
constexpr DWORD MainWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr int IconResource = 1;

HWND selectorControl(const qor::win32::Form& window, const qor::rules::SelectorRules& selector)
{
    return window.control(selector.control);
}

}  // namespace

// Members initialise in declaration order (window, dropDown, Configure, view, handlers). The
// view's lambda captures this and reaches Configure only when it runs.
TForm1::TForm1()
    : window(qor::layout::MainWindowLayout, MainWindowStyle, nullptr),
      Configure(std::make_unique<TConfigure>(window.handle())),
      view(window, [this] { Configure->ShowModal(); }),
      handlers(view)
{
    setUpSelectors();
    setIcon(window.dpi());
    window.setHandler([this](UINT message, WPARAM wParam, LPARAM lParam) {
        return onMessage(message, wParam, lParam);
    });
    // Runs after setUpSelectors, so the lists already hold their entries.
    handlers.showMissionTarget();
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::show(int showCommand)
{
    ::ShowWindow(handle(), showCommand);
    ::SetFocus(control(form1::NATO));
}

void TForm1::setErrorPresenter(qor::win32::ErrorPresenter presenter)
{
    view.setErrorPresenter(std::move(presenter));
}

void TForm1::setSeedSource(qor::rules::MainWindowController::SeedSource source)
{
    handlers.setSeedSource(std::move(source));
}

void TForm1::setUpSelectors()
{
    for (const qor::rules::SelectorRules* selector : qor::rules::Selectors) {
        qor::win32::fillSelector(selectorControl(window, *selector), *selector);
    }
}

void TForm1::setIcon(UINT dpi)
{
    HINSTANCE program = ::GetModuleHandleW(nullptr);
    // Loads both icon sizes, each at the system metric for this DPI. LR_SHARED leaves the icons to
    // the system, so none is destroyed here, and reloading on a DPI change leaks nothing.
    for (const auto& [kind, metric] : {std::pair{ICON_BIG, SM_CXICON}, {ICON_SMALL, SM_CXSMICON}}) {
        const int size = ::GetSystemMetricsForDpi(metric, dpi);
        HANDLE icon = ::LoadImageW(program, MAKEINTRESOURCEW(IconResource), IMAGE_ICON, size, size,
                                   LR_DEFAULTCOLOR | LR_SHARED);
        // A failed load keeps the icon of that size the window already had.
        if (icon) ::SendMessageW(handle(), WM_SETICON, kind, reinterpret_cast<LPARAM>(icon));
    }
}

bool TForm1::onMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
        case WM_COMMAND:
            // The control id is in the low word and the notification code in the high word.
            return onCommand(LOWORD(wParam), HIWORD(wParam));
        case WM_HSCROLL:
            // Only the skill slider's scrolls are handled; any other control's go to the default
            // handling.
            if (reinterpret_cast<HWND>(lParam) != control(form1::Skill)) return false;
            SkillChange();
            return true;
        case WM_SETCURSOR:
            // The pointer over the progress bar: its tooltip is wanted now.
            if (reinterpret_cast<HWND>(wParam) == control(form1::ProgressBar1))
                view.progressTooltip();
            // Returns false so the default handling still sets the cursor.
            return false;
        case WM_CLOSE:
            QuitClick();
            return true;
        case WM_DESTROY:
            ::PostQuitMessage(0);
            // The quit message ends the message loop; the destruction itself is left to the
            // default handling.
            return false;
        case WM_DPICHANGED:
            // The new DPI is in the high word, and the low word holds the same value.
            setIcon(HIWORD(wParam));
            view.scaleTooltip(HIWORD(wParam));
            return false;
        default:
            return false;
    }
}

bool TForm1::onCommand(int id, int code)
{
    // Escape: the window stays, and no control has IDCANCEL's id.
    if (id == IDCANCEL) return true;
    // Every click is reported as handled, even from a button that none of these ids match.
    if (code == BN_CLICKED) {
        using qor::win32::Form;
        if (id == Form::controlId(form1::Generate)) GenerateClick();
        if (id == Form::controlId(form1::NATO)) NATOClick();
        if (id == Form::controlId(form1::Quit)) QuitClick();
        if (id == Form::controlId(form1::Config)) ConfigClick();
        return true;
    }
    // Other notifications go to the drop-down memory with that selector's control; an id that no
    // selector has is left unhandled.
    for (const qor::rules::SelectorRules* selector : qor::rules::Selectors) {
        if (id == qor::win32::Form::controlId(selector->control)) {
            return dropDown.onNotification(selectorControl(window, *selector), code);
        }
    }
    return false;
}

void TForm1::FormCreate() {}
