#include "win32/application.h"

#include "win32/Unit1.h"
#include "win32/error_box.h"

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
        presentError(error, [](const wchar_t* text) { showErrorBox(nullptr, text); });
        return 1;
    }
}

}  // namespace qor::win32
