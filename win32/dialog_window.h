#pragma once

// A window of the dialog class, so that the system's dialog manager gives it
// the keyboard of a dialog: Tab and the arrows move the focus, Enter presses
// the default button (or the button that has the focus), Escape sends IDCANCEL.
// Its controls come from the window's rows and are placed, sized and given
// their fonts for the window's DPI, again whenever the DPI changes.

#include "window_rules/window_layout.h"

#include <windows.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qor::win32 {

// Registers the controls' window classes; once per process, before any window.
void initialiseControls();

// Focus marks show wherever the focus is, from the start and after mouse
// input, where the system would hide them until a key is pressed: of a
// change to the focus and accelerator marks (WM_CHANGEUISTATE's and
// WM_UPDATEUISTATE's wParam), the change a window makes in its place;
// nullopt when there is nothing left to change.
std::optional<WPARAM> changeKeepingFocusShown(WPARAM change);

// Handles a message for the window; returns true when handled.
using MessageHandler = std::function<bool(UINT message, WPARAM wParam, LPARAM lParam)>;

// A window laid out from its rows, the role ui::Form plays for the Qt window.
class Form {
public:
    // owner: the window this one stays above, or nullptr. The window starts hidden.
    Form(const qor::layout::WindowLayout& layout, DWORD style, HWND owner);
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;
    ~Form();

    void setHandler(MessageHandler handler) { handler_ = std::move(handler); }

    HWND handle() const { return window_; }
    HWND control(qor::layout::ControlIndex control) const { return controls_.at(control.index); }
    static int controlId(qor::layout::ControlIndex control);
    UINT dpi() const { return dpi_; }
    int scaled(int pixels) const;

    void fitLabelToText(qor::layout::ControlIndex control);
    void centreOnMonitor();

    // Shows the window modally, as the system's dialog boxes are: its owner
    // disabled and the focus on the control until endModal hides it again.
    void runModal(qor::layout::ControlIndex focus);
    void endModal();

private:
    using Fonts = std::array<HFONT, qor::layout::FontRoles.size()>;

    static INT_PTR CALLBACK dialogProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    INT_PTR dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR keepFocusShown(UINT message, WPARAM wParam, LPARAM lParam);
    void showFocusMarks();
    void createControls();
    RECT placeOf(const qor::layout::ControlRow& control, const std::wstring& text) const;
    Fonts makeFonts();
    static void deleteFonts(const Fonts& fonts);
    void setFont(HWND window, const qor::layout::ControlRow& control);
    void fitSelectorHeight(HWND selector, int height);
    void applyLayout(UINT dpi);
    void resizeWindow(const RECT* suggested);
    INT_PTR colourCaption(HWND control, HDC dc) const;

    HFONT fontOf(const qor::layout::ControlRow& row) const;

    const qor::layout::WindowLayout& layout_;
    HWND window_ = nullptr;
    std::vector<HWND> controls_;
    Fonts fonts_{};
    UINT dpi_ = qor::layout::DesignDpi;
    std::optional<LRESULT> fittedItemHeight_;
    MessageHandler handler_;
};

// A dialog window made when first needed, as a window adds to the start-up.
class FormOnDemand {
public:
    FormOnDemand(const qor::layout::WindowLayout& layout, DWORD style, HWND owner,
                 MessageHandler handler);

    Form& get();
    // The window, or nullptr while it is not made.
    const Form* ifMade() const { return window_ ? &*window_ : nullptr; }

private:
    const qor::layout::WindowLayout& layout_;
    DWORD style_;
    HWND owner_;
    MessageHandler handler_;
    std::optional<Form> window_;
};

// Gives a message to the dialog manager of the dialog it is for, or else
// dispatches it: what every message loop of the program does.
void dispatchMessage(MSG& message);

// Runs the message loop until WM_QUIT; returns its exit code.
int runMessageLoop();

// The first control id; the ids follow in layout order, none of them IDOK or
// IDCANCEL, so that Escape's IDCANCEL names no control.
inline constexpr int FirstControlId = 100;

}  // namespace qor::win32
