/*
 * Shows the main window and runs its message loop; a std::exception thrown on the way becomes an
 * error box and exit status 1.
 */
#include "win32/application.h"

#include "win32/Unit1.h"
#include "win32/error_box.h"
#include "window_rules/window_controller.h"

#include <exception>

namespace qor::win32 {

int runApplication(int showCommand)
{
    try {
        initialiseControls();
        TForm1 form;
        form.show(showCommand);
        return runMessageLoop();
    } catch (const std::exception& error) {
        rules::showError(error, [](std::string_view text) {
            presentText(text, [](const wchar_t* boxText) { showErrorBox(nullptr, boxText); });
        });
        return 1;
    }
}

}  // namespace qor::win32
