#include "win32/dialog_window.h"

#include "win32/ansi_text.h"
#include "window_rules/window_rules.h"

#include <commctrl.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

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

using qor::layout::ControlRow;
using qor::layout::Kind;

DWORD buttonStyle(const ControlRow& row)
{
    switch (row.kind) {
        case Kind::CheckBox:
            return row.has(qor::layout::ThreeState) ? BS_AUTO3STATE : BS_AUTOCHECKBOX;
        case Kind::RadioButton:
            return BS_AUTORADIOBUTTON;
        default:
            return row.has(qor::layout::DefaultButton) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    }
}

ControlClass controlClass(const ControlRow& row)
{
    switch (row.kind) {
        case Kind::Bevel:
            return {PanelClassName, 0};
        case Kind::Panel:
            return {PanelClassName, 0, WS_EX_CONTROLPARENT};
        case Kind::Label:
            // A caption with an access key gives it to the control it labels.
            if (qor::layout::accessKey(row.text)) return {WC_STATICW, SS_LEFTNOWORDWRAP};
            return {WC_STATICW, SS_LEFTNOWORDWRAP | SS_NOPREFIX};
        case Kind::Selector:
            return {WC_COMBOBOXW, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP};
        case Kind::TrackBar:
            return {TRACKBAR_CLASSW, TBS_HORZ | TBS_AUTOTICKS | TBS_BOTTOM | WS_TABSTOP};
        case Kind::CheckBox:
        case Kind::RadioButton:
        case Kind::Button:
            return {WC_BUTTONW, buttonStyle(row) | WS_TABSTOP};
        case Kind::ProgressBar:
            return {PROGRESS_CLASSW, 0};
        case Kind::EditField:
            return {WC_EDITW, ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE};
    }
    throw std::logic_error("unknown control kind");
}

// The track bar is the skill bar and the progress bar counts percents: their
// ranges and steps come with their kind, as the rest comes with their rows.
void setUpRange(HWND control, Kind kind)
{
    if (kind == Kind::TrackBar) {
        ::SendMessageW(control, TBM_SETRANGE, FALSE, MAKELPARAM(qor::MinSkill, qor::MaxSkill));
        ::SendMessageW(control, TBM_SETTICFREQ, qor::rules::SkillTickInterval, 0);
        ::SendMessageW(control, TBM_SETLINESIZE, 0, qor::rules::SkillLineStep);
        ::SendMessageW(control, TBM_SETPAGESIZE, 0, qor::rules::SkillPageStep);
        ::SendMessageW(control, TBM_SETPOS, TRUE, qor::MinSkill);
    }
    if (kind == Kind::ProgressBar) {
        ::SendMessageW(control, PBM_SETRANGE32, 0, qor::rules::ProgressMaximum);
        ::SendMessageW(control, PBM_SETPOS, 0, 0);
    }
}

// Each control starts a group of its own, but radio buttons in a row form one,
// so that the arrows move between them.
bool startsGroup(std::span<const ControlRow> controls, std::size_t index)
{
    return index == 0 || controls[index].kind != Kind::RadioButton ||
           controls[index - 1].kind != Kind::RadioButton;
}

// The captions in a font of their own: black on the standard colours, and the
// system's text colour on any other, so that a dark or high-contrast scheme
// keeps them readable.
bool isCaptionInOwnFont(const ControlRow& control)
{
    return control.kind == Kind::Label && control.font != qor::layout::FontRole::Sans;
}

SIZE textExtent(HWND window, HFONT font, const std::wstring& text)
{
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

}  // namespace

std::optional<WPARAM> changeKeepingFocusShown(WPARAM change)
{
    const WORD action = LOWORD(change);
    const WORD marks = HIWORD(change);
    if (action == UIS_INITIALIZE) return MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS);
    if (action != UIS_SET || !(marks & UISF_HIDEFOCUS)) return change;
    const WORD otherMarks = marks & ~UISF_HIDEFOCUS;
    if (!otherMarks) return std::nullopt;
    return MAKEWPARAM(UIS_SET, otherMarks);
}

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

Form::Form(const qor::layout::WindowLayout& layout, DWORD style, HWND owner) : layout_(layout)
{
    // An empty dialog template: no menu, the dialog class, no title, no controls.
    alignas(4) std::array<WORD, 12> dialogTemplate{LOWORD(style), HIWORD(style)};
    window_ = ::CreateDialogIndirectParamW(::GetModuleHandleW(nullptr),
                                           reinterpret_cast<LPCDLGTEMPLATEW>(dialogTemplate.data()),
                                           owner, dialogProcedure, reinterpret_cast<LPARAM>(this));
    if (!window_) throw std::runtime_error("Cannot create the window");
    ::SetWindowTextW(window_, widen(layout_.caption).c_str());
    dpi_ = ::GetDpiForWindow(window_);
    deleteFonts(makeFonts());
    createControls();
    resizeWindow(nullptr);
    centreOnMonitor();
    showFocusMarks();
}

Form::~Form()
{
    handler_ = nullptr;
    if (window_) ::DestroyWindow(window_);
    deleteFonts(fonts_);
}

INT_PTR CALLBACK Form::dialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        ::SetWindowLongPtrW(window, DWLP_USER, lParam);
        return FALSE;
    }
    auto* self = reinterpret_cast<Form*>(::GetWindowLongPtrW(window, DWLP_USER));
    return self ? self->dispatch(message, wParam, lParam) : FALSE;
}

INT_PTR Form::dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (handler_ && handler_(message, wParam, lParam)) return TRUE;
    switch (message) {
        case WM_CHANGEUISTATE:
        case WM_UPDATEUISTATE:
            return keepFocusShown(message, wParam, lParam);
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

// The change is made in place of the one asked for: as the system asks it
// at the start, the window's own marks would wait for a key.
INT_PTR Form::keepFocusShown(UINT message, WPARAM wParam, LPARAM lParam)
{
    const std::optional<WPARAM> made = changeKeepingFocusShown(wParam);
    if (made == wParam) return FALSE;
    if (made) ::SendMessageW(window_, message, *made, lParam);
    return TRUE;
}

void Form::showFocusMarks()
{
    ::SendMessageW(window_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
}

// Each control is made in its place, at its size and in its font, as the
// system does for a dialog template: placing and sizing it again afterwards
// costs as much again (a drop-down list also moves its list each time).
void Form::createControls()
{
    const auto controls = layout_.controls;
    for (std::size_t index = 0; index < controls.size(); ++index) {
        const ControlRow& control = controls[index];
        const ControlClass kind = controlClass(control);
        DWORD style = WS_CHILD | WS_CLIPSIBLINGS | kind.style;
        if (!control.has(qor::layout::Hidden)) style |= WS_VISIBLE;
        if (startsGroup(controls, index)) style |= WS_GROUP;
        if (!control.enabled()) style |= WS_DISABLED;
        const auto panel = qor::layout::findControl(controls, control.parent);
        HWND parent = panel ? controls_.at(panel->index) : window_;
        const std::wstring text = widen(control.text);
        const RECT place = placeOf(control, widen(qor::layout::shownCaption(control.text)));
        HWND created = ::CreateWindowExW(
            kind.extendedStyle, kind.name, text.c_str(), style, place.left, place.top,
            place.right - place.left, place.bottom - place.top, parent,
            reinterpret_cast<HMENU>(INT_PTR{FirstControlId + int(index)}), nullptr, nullptr);
        if (!created) throw std::runtime_error("Cannot create the window's controls");
        controls_.push_back(created);
        setFont(created, control);
        if (control.has(qor::layout::DefaultButton)) {
            ::SendMessageW(window_, DM_SETDEFID, FirstControlId + index, 0);
        }
        if (control.has(qor::layout::Checked)) ::SendMessageW(created, BM_SETCHECK, BST_CHECKED, 0);
        setUpRange(created, control.kind);
    }
}

// The control's place and size at the window's DPI; a caption sized to its
// text measures the text it shows in its font.
RECT Form::placeOf(const ControlRow& control, const std::wstring& text) const
{
    int width = scaled(control.place.width);
    int height = scaled(control.place.height);
    if (control.has(qor::layout::SizedToText)) {
        const SIZE extent = textExtent(window_, fontOf(control), text);
        width = extent.cx;
        height = extent.cy;
    }
    if (control.kind == Kind::Selector) height += scaled(SelectorListHeight);
    const int left = scaled(control.place.left);
    const int top = scaled(control.place.top);
    return {left, top, left + width, top + height};
}

// The fonts of the window's DPI; returns the fonts they replace.
Form::Fonts Form::makeFonts()
{
    const Fonts previous = fonts_;
    for (const qor::layout::FontRole role : qor::layout::FontRoles) {
        const qor::layout::FontFace face = qor::layout::fontFace(role);
        fonts_[std::size_t(role)] =
            ::CreateFontW(-scaled(face.height), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                          DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                          DEFAULT_PITCH | FF_DONTCARE, widen(face.family).c_str());
    }
    fittedItemHeight_.reset();
    return previous;
}

void Form::deleteFonts(const Fonts& fonts)
{
    for (HFONT font : fonts) {
        if (font) ::DeleteObject(font);
    }
}

// The row's font, and a drop-down's closed height, which follows its font.
void Form::setFont(HWND window, const ControlRow& control)
{
    ::SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(fontOf(control)), FALSE);
    if (control.kind == Kind::Selector) fitSelectorHeight(window, scaled(control.place.height));
}

// A drop-down's closed height follows its font; the height of its edit field
// sets it, closed height = field height + frame. Systems differ in that frame
// (wine also adds to the height it is given), so it is measured on the first
// drop-down of a font and the field height found is tried first on the others.
void Form::fitSelectorHeight(HWND selector, int height)
{
    if (closedHeight(selector) == height) return;
    if (fittedItemHeight_) {
        ::SendMessageW(selector, CB_SETITEMHEIGHT, WPARAM(-1), *fittedItemHeight_);
        if (closedHeight(selector) == height) return;
    }
    const int closed = closedHeight(selector);
    LRESULT itemHeight =
        ::SendMessageW(selector, CB_GETITEMHEIGHT, WPARAM(-1), 0) + height - closed;
    ::SendMessageW(selector, CB_SETITEMHEIGHT, WPARAM(-1), itemHeight);
    const int frame = closedHeight(selector) - int(itemHeight);
    if (frame + itemHeight != height) {
        itemHeight = height - frame;
        ::SendMessageW(selector, CB_SETITEMHEIGHT, WPARAM(-1), itemHeight);
    }
    // What was asked for, which is not always what CB_GETITEMHEIGHT tells.
    fittedItemHeight_ = itemHeight;
}

// Again for another DPI: new fonts, places and sizes.
void Form::applyLayout(UINT dpi)
{
    dpi_ = dpi;
    const Fonts previous = makeFonts();
    for (std::size_t index = 0; index < controls_.size(); ++index) {
        const ControlRow& control = layout_.controls[index];
        HWND window = controls_[index];
        const RECT place = placeOf(control, windowText(window));
        ::SetWindowPos(window, nullptr, place.left, place.top, place.right - place.left,
                       place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
        setFont(window, control);
    }
    deleteFonts(previous);
    resizeWindow(nullptr);
    ::InvalidateRect(window_, nullptr, TRUE);
}

void Form::resizeWindow(const RECT* suggested)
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

void Form::centreOnMonitor()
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

void Form::fitLabelToText(qor::layout::ControlIndex control)
{
    HWND label = controls_.at(control.index);
    const SIZE extent =
        textExtent(label, fontOf(layout_.controls[control.index]), windowText(label));
    ::SetWindowPos(label, nullptr, 0, 0, extent.cx, extent.cy,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::InvalidateRect(label, nullptr, TRUE);
}

int Form::scaled(int pixels) const { return ::MulDiv(pixels, int(dpi_), qor::layout::DesignDpi); }

HFONT Form::fontOf(const ControlRow& row) const { return fonts_[std::size_t(row.font)]; }

int Form::controlId(qor::layout::ControlIndex control)
{
    return FirstControlId + int(control.index);
}

INT_PTR Form::colourCaption(HWND control, HDC dc) const
{
    const auto found = std::find(controls_.begin(), controls_.end(), control);
    if (found == controls_.end() ||
        !isCaptionInOwnFont(layout_.controls[found - controls_.begin()])) {
        return FALSE;
    }
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<INT_PTR>(::GetSysColorBrush(COLOR_BTNFACE));
}

void Form::runModal(qor::layout::ControlIndex focus)
{
    HWND owner = ::GetWindow(window_, GW_OWNER);
    if (owner) ::EnableWindow(owner, FALSE);
    ::ShowWindow(window_, SW_SHOW);
    ::SetFocus(control(focus));
    MSG message;
    while (::IsWindowVisible(window_)) {
        if (::GetMessageW(&message, nullptr, 0, 0) <= 0) {
            ::PostQuitMessage(static_cast<int>(message.wParam));
            endModal();
            break;
        }
        dispatchMessage(message);
    }
    if (owner) ::SetActiveWindow(owner);
}

// The owner is enabled before the window hides, so that it, and no other
// program's window, becomes the active one.
void Form::endModal()
{
    if (HWND owner = ::GetWindow(window_, GW_OWNER)) ::EnableWindow(owner, TRUE);
    ::ShowWindow(window_, SW_HIDE);
}

FormOnDemand::FormOnDemand(const qor::layout::WindowLayout& layout, DWORD style, HWND owner,
                           MessageHandler handler)
    : layout_(layout), style_(style), owner_(owner), handler_(std::move(handler))
{
}

Form& FormOnDemand::get()
{
    if (!window_) {
        window_.emplace(layout_, style_, owner_);
        window_->setHandler(handler_);
    }
    return *window_;
}

namespace {

bool isSelector(HWND window)
{
    wchar_t name[16]{};
    ::GetClassNameW(window, name, int(std::size(name)));
    return std::wstring_view(name) == WC_COMBOBOXW;
}

// The wheel turns only the selector that has the focus, not one the pointer
// merely passes over: the message goes to the window under the pointer.
bool turnsUnfocusedSelector(const MSG& message)
{
    if (message.message != WM_MOUSEWHEEL || !message.hwnd) return false;
    HWND selector = isSelector(message.hwnd) ? message.hwnd : ::GetParent(message.hwnd);
    if (!selector || !isSelector(selector)) return false;
    HWND focus = ::GetFocus();
    return focus != selector && ::GetParent(focus) != selector;
}

}  // namespace

void dispatchMessage(MSG& message)
{
    if (turnsUnfocusedSelector(message)) return;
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
