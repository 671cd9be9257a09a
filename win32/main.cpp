/*
 * Windows entry point that hands the show-window flag to runApplication.
 */
#include "win32/application.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE /*hInstance*/, HINSTANCE /*hPrevInstance*/, PWSTR /*lpCmdLine*/,
                    int nShowCmd)
{
    return qor::win32::runApplication(nShowCmd);
}
