#include "win32/dialog_window.h"

#include "win32/ansi_text.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace qor::win32 {

namespace {

constexpr const wchar_t* PanelClassName = L"QorPanel";
constexpr ATOM DialogClassAtom = 0x8002;
// The drop-down list's height: the closed box keeps its design height.
constexpr int SelectorListHeight = 200;

// A panel hosts controls, so it hands their notifications on to the window.
LRESULT CALLBACK panelProcedure(HWND panel, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
        case WM_COMMAND:
        case WM_NOTIFY:
        case WM_HSCROLL:
        case WM_VSCROLL:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            return ::SendMessageW(::GetParent(panel), message, wParam, lParam);
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = ::BeginPaint(panel, &paint);
            RECT frame;
            ::GetClientRect(panel, &frame);
            ::DrawEdge(dc, &frame, BDR_RAISEDINNER, BF_RECT);
            ::EndPaint(panel, &paint);
            return 0;
        }
        default:
            return ::DefWindowProcW(panel, message, wParam, lParam);
    }
}

struct ControlClass {
    const wchar_t* name;
    DWORD style;
    DWORD extendedStyle = 0;
};

ControlClass controlClass(ControlKind kind)
{
    switch (kind) {
        case ControlKind::Bevel:
            return {PanelClassName, 0};
        case ControlKind::Panel:
            return {PanelClassName, 0, WS_EX_CONTROLPARENT};
        case ControlKind::Label:
            return {WC_STATICW, SS_LEFTNOWORDWRAP | SS_NOPREFIX};
        case ControlKind::Selector:
            return {WC_COMBOBOXW, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP};
        case ControlKind::TrackBar:
            return {TRACKBAR_CLASSW, TBS_HORZ | TBS_AUTOTICKS | TBS_BOTTOM | WS_TABSTOP};
        case ControlKind::CheckBox:
            return {WC_BUTTONW, BS_AUTOCHECKBOX | WS_TABSTOP};
        case ControlKind::ThreeStateCheckBox:
            return {WC_BUTTONW, BS_AUTO3STATE | WS_TABSTOP};
        case ControlKind::RadioButton:
            return {WC_BUTTONW, BS_AUTORADIOBUTTON | WS_TABSTOP};
        case ControlKind::Button:
            return {WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP};
        case ControlKind::DefaultButton:
            return {WC_BUTTONW, BS_DEFPUSHBUTTON | WS_TABSTOP};
        case ControlKind::ProgressBar:
            return {PROGRESS_CLASSW, 0};
        case ControlKind::Edit:
            return {WC_EDITW, ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE};
    }
    throw std::logic_error("unknown control kind");
}

// Each control starts a group of its own, but radio buttons in a row form one,
// so that the arrows move between them.
bool startsGroup(std::span<const ControlLayout> controls, std::size_t index)
{
    return index == 0 || controls[index].kind != ControlKind::RadioButton ||
           controls[index - 1].kind != ControlKind::RadioButton;
}

struct FontFace {
    const wchar_t* face;
    int height;
};

FontFace fontFace(FontRole role)
{
    switch (role) {
        case FontRole::Sans:
            return {L"MS Sans Serif", DefaultFontHeight};
        case FontRole::Serif:
            return {L"MS Serif", DefaultFontHeight};
        case FontRole::Version:
            return {L"MS Sans Serif", 19};
        case FontRole::Credit:
            return {L"MS Sans Serif", 13};
    }
    throw std::logic_error("unknown font role");
}

// The serif captions: black on the standard colours, and the system's text
// colour on any other, so that a dark or high-contrast scheme keeps them
// readable.
bool isSerifCaption(const ControlLayout& control)
{
    return control.kind == ControlKind::Label && control.font != FontRole::Sans;
}

SIZE textExtent(HWND window, HFONT font)
{
    const std::wstring text = windowText(window);
    HDC dc = ::GetDC(window);
    HGDIOBJ previous = ::SelectObject(dc, font);
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &extent);
    ::SelectObject(dc, previous);
    ::ReleaseDC(window, dc);
    return extent;
}

int closedHeight(HWND selector)
{
    RECT closed;
    ::GetWindowRect(selector, &closed);
    return closed.bottom - closed.top;
}

// A drop-down's closed height follows its font; the height of its edit field
// sets it, closed height = field height + frame. Systems differ in that frame
// (wine also adds to the height it is given), so it is measured once.
void fitSelectorHeight(HWND selector, int height)
{
    const int closed = closedHeight(selector);
    if (closed == height) return;
    const auto trial = ::SendMessageW(selector, CB_GETITEMHEIGHT, WPARAM(-1), 0) + height - closed;
    ::SendMessageW(selector, CB_SETITEMHEIGHT, WPARAM(-1), trial);
    const int frame = closedHeight(selector) - int(trial);
    if (frame + trial != height) {
        ::SendMessageW(selector, CB_SETITEMHEIGHT, WPARAM(-1), height - frame);
    }
}

}  // namespace

void initialiseControls()
{
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_BAR_CLASSES |
                                                        ICC_PROGRESS_CLASS | ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);
    WNDCLASSEXW panel{};
    panel.cbSize = sizeof(panel);
    panel.lpfnWndProc = panelProcedure;
    panel.hInstance = ::GetModuleHandleW(nullptr);
    panel.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    panel.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
    panel.lpszClassName = PanelClassName;
    ::RegisterClassExW(&panel);
}

DialogWindow::DialogWindow(const WindowLayout& layout, DWORD style, HWND owner) : layout_(layout)
{
    // An empty dialog template: no menu, the dialog class, no title, no controls.
    alignas(4) std::array<WORD, 12> dialogTemplate{LOWORD(style), HIWORD(style)};
    window_ = ::CreateDialogIndirectParamW(::GetModuleHandleW(nullptr),
                                           reinterpret_cast<LPCDLGTEMPLATEW>(dialogTemplate.data()),
                                           owner, dialogProcedure, reinterpret_cast<LPARAM>(this));
    if (!window_) throw std::runtime_error("Cannot create the window");
    ::SetWindowTextW(window_, widen(layout_.caption).c_str());
    createControls();
    applyLayout(::GetDpiForWindow(window_));
    centreOnMonitor();
}

DialogWindow::~DialogWindow()
{
    handler_ = nullptr;
    if (window_) ::DestroyWindow(window_);
    for (HFONT font : fonts_) ::DeleteObject(font);
}

INT_PTR CALLBACK DialogWindow::dialogProcedure(HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        ::SetWindowLongPtrW(window, DWLP_USER, lParam);
        return FALSE;
    }
    auto* self = reinterpret_cast<DialogWindow*>(::GetWindowLongPtrW(window, DWLP_USER));
    return self ? self->dispatch(message, wParam, lParam) : FALSE;
}

INT_PTR DialogWindow::dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (handler_ && handler_(message, wParam, lParam)) return TRUE;
    switch (message) {
        case WM_DPICHANGED:
            applyLayout(HIWORD(wParam));
            resizeWindow(reinterpret_cast<const RECT*>(lParam));
            return TRUE;
        case WM_CTLCOLORSTATIC:
            return colourCaption(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam));
        case WM_NCDESTROY:
            window_ = nullptr;
            controls_.clear();
            return FALSE;
        default:
            return FALSE;
    }
}

void DialogWindow::createControls()
{
    const auto controls = layout_.controls;
    for (std::size_t index = 0; index < controls.size(); ++index) {
        const ControlLayout& control = controls[index];
        const ControlClass kind = controlClass(control.kind);
        DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | kind.style;
        if (startsGroup(controls, index)) style |= WS_GROUP;
        if (!control.enabled) style |= WS_DISABLED;
        HWND parent = control.parent.empty() ? window_ : controls_[indexOf(control.parent)];
        HWND created = ::CreateWindowExW(
            kind.extendedStyle, kind.name, widen(control.text).c_str(), style, 0, 0, 0, 0, parent,
            reinterpret_cast<HMENU>(INT_PTR{FirstControlId + int(index)}), nullptr, nullptr);
        if (!created) throw std::runtime_error("Cannot create the window's controls");
        controls_.push_back(created);
        if (control.kind == ControlKind::DefaultButton) {
            ::SendMessageW(window_, DM_SETDEFID, FirstControlId + index, 0);
        }
    }
}

void DialogWindow::applyLayout(UINT dpi)
{
    dpi_ = dpi;
    const std::array<HFONT, 4> previous = fonts_;
    for (const FontRole role :
         {FontRole::Sans, FontRole::Serif, FontRole::Version, FontRole::Credit}) {
        const FontFace face = fontFace(role);
        fonts_[std::size_t(role)] =
            ::CreateFontW(-scaled(face.height), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                          DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                          DEFAULT_PITCH | FF_DONTCARE, face.face);
    }
    for (std::size_t index = 0; index < controls_.size(); ++index) {
        const ControlLayout& control = layout_.controls[index];
        HWND window = controls_[index];
        HFONT font = fonts_[std::size_t(control.font)];
        ::SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        int width = scaled(control.width);
        int height = scaled(control.height);
        if (control.kind == ControlKind::Label) {
            const SIZE extent = textExtent(window, font);
            width = extent.cx;
            height = extent.cy;
        }
        if (control.kind == ControlKind::Selector) height += scaled(SelectorListHeight);
        ::SetWindowPos(window, nullptr, scaled(control.left), scaled(control.top), width, height,
                       SWP_NOZORDER | SWP_NOACTIVATE);
        if (control.kind == ControlKind::Selector)
            fitSelectorHeight(window, scaled(control.height));
    }
    for (HFONT font : previous) ::DeleteObject(font);
    resizeWindow(nullptr);
    ::InvalidateRect(window_, nullptr, TRUE);
}

void DialogWindow::resizeWindow(const RECT* suggested)
{
    const int width = scaled(layout_.clientWidth);
    const int height = scaled(layout_.clientHeight);
    RECT frame{0, 0, width, height};
    const auto style = static_cast<DWORD>(::GetWindowLongPtrW(window_, GWL_STYLE));
    const auto extendedStyle = static_cast<DWORD>(::GetWindowLongPtrW(window_, GWL_EXSTYLE));
    ::AdjustWindowRectExForDpi(&frame, style, FALSE, extendedStyle, dpi_);
    const UINT keepPlace = suggested ? 0 : SWP_NOMOVE;
    constexpr UINT keepOrder = SWP_NOZORDER | SWP_NOACTIVATE;
    ::SetWindowPos(window_, nullptr, suggested ? suggested->left : 0,
                   suggested ? suggested->top : 0, frame.right - frame.left,
                   frame.bottom - frame.top, keepPlace | keepOrder);
    // The frame may keep the metrics of another DPI than the one asked for.
    RECT client;
    ::GetClientRect(window_, &client);
    if (client.right != width || client.bottom != height) {
        ::SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left + width - client.right,
                       frame.bottom - frame.top + height - client.bottom, SWP_NOMOVE | keepOrder);
    }
}

void DialogWindow::centreOnMonitor()
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(::MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor);
    RECT frame;
    ::GetWindowRect(window_, &frame);
    const RECT& screen = monitor.rcMonitor;
    const int left = screen.left + (screen.right - screen.left - (frame.right - frame.left)) / 2;
    const int top = screen.top + (screen.bottom - screen.top - (frame.bottom - frame.top)) / 2;
    ::SetWindowPos(window_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void DialogWindow::fitLabelToText(std::string_view name)
{
    const std::size_t index = indexOf(name);
    HWND label = controls_[index];
    const SIZE extent = textExtent(label, fonts_[std::size_t(layout_.controls[index].font)]);
    ::SetWindowPos(label, nullptr, 0, 0, extent.cx, extent.cy,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::InvalidateRect(label, nullptr, TRUE);
}

int DialogWindow::scaled(int pixels) const { return ::MulDiv(pixels, int(dpi_), DesignDpi); }

std::size_t DialogWindow::indexOf(std::string_view name) const
{
    const auto controls = layout_.controls;
    const auto found = std::find_if(controls.begin(), controls.end(),
                                    [name](const ControlLayout& row) { return row.name == name; });
    if (found == controls.end()) throw std::out_of_range("no control " + std::string(name));
    return std::size_t(found - controls.begin());
}

HWND DialogWindow::control(std::string_view name) const { return controls_.at(indexOf(name)); }

int DialogWindow::controlId(std::string_view name) const
{
    return FirstControlId + int(indexOf(name));
}

INT_PTR DialogWindow::colourCaption(HWND control, HDC dc) const
{
    const auto found = std::find(controls_.begin(), controls_.end(), control);
    if (found == controls_.end() || !isSerifCaption(layout_.controls[found - controls_.begin()])) {
        return FALSE;
    }
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<INT_PTR>(::GetSysColorBrush(COLOR_BTNFACE));
}

void dispatchMessage(MSG& message)
{
    HWND root = message.hwnd ? ::GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    const bool isDialog = root && ::GetClassLongPtrW(root, GCW_ATOM) == DialogClassAtom;
    if (isDialog && ::IsDialogMessageW(root, &message)) return;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
}

int runMessageLoop()
{
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) dispatchMessage(message);
    return static_cast<int>(message.wParam);
}

}  // namespace qor::win32
