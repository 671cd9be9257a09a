#pragma once

// The main window: the settings, Generate, the progress, and Quit.

#include "win32/dialog_window.h"
#include "win32/error_box.h"
#include "win32/selector.h"
#include "win32/window_views.h"
#include "window_rules/window_controller.h"

#include <windows.h>

#include <memory>

class TConfigure;

// Its controls, the configure dialog, its view of the controls and its
// handlers are made in that order; each handler is the shared controller's.
class TForm1 {
public:
    // Creates the window hidden, with the configure dialog hidden beside it.
    TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;
    ~TForm1();

    void show(int showCommand);
    HWND handle() const { return window.handle(); }
    HWND control(qor::layout::ControlIndex name) const { return window.control(name); }
    UINT dpi() const { return window.dpi(); }
    // The progress bar's tooltip, which tells the last mission's seed.
    HWND progressTooltip() { return view.progressTooltip(); }
    TConfigure& configure() { return *Configure; }

    // Where every handler's error is shown: the error box unless replaced.
    void setErrorPresenter(qor::win32::ErrorPresenter presenter);
    void setSeedSource(qor::rules::MainWindowController::SeedSource source);

    void GenerateClick() { handlers.GenerateClick(); }
    void NATOClick() { handlers.NATOClick(); }
    void SkillChange() { handlers.SkillChange(); }
    void QuitClick() { handlers.QuitClick(); }
    void ConfigClick() { handlers.ConfigClick(); }

private:
    // Runs once the window and its dialog are made; the window needs nothing more then.
    void FormCreate();
    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool onCommand(int id, int code);
    void setUpSelectors();
    void setIcon(UINT dpi);

    qor::win32::Form window;
    qor::win32::DropDownMemory dropDown;
    std::unique_ptr<TConfigure> Configure;
    qor::win32::Win32MainWindowView view;
    qor::rules::MainWindowController handlers;
};
