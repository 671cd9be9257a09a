#pragma once

// The main window: the settings, Generate, the progress, and Quit.

#include "win32/dialog_window.h"
#include "win32/error_box.h"
#include "win32/main_window_view.h"
#include "win32/selector.h"

#include <windows.h>

#include <memory>

class TConfigure;

// Its handlers, GenerateClick and the others, are the shared controller's,
// working on the window's controls through its view.
class TForm1 : public qor::rules::MainWindowController {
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

private:
    // Once the window and its dialog are made; there is nothing to do then.
    void FormCreate();
    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool onCommand(int id, int code);
    void setUpSelectors();
    void setIcon(UINT dpi);

    qor::win32::DialogWindow window;
    qor::win32::DropDownMemory dropDown;
    std::unique_ptr<TConfigure> Configure;
    qor::win32::MainWindowView view;
};
