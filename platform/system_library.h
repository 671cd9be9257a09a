#pragma once

// Windows only: functions of system DLLs that a program needs only now and
// then, loaded when first called rather than when the program starts, where
// each DLL and those it brings in would add to the start-up time.

#include <windows.h>

namespace qor {

// The function's address in the DLL, loaded from the system folder alone
// (never from the program's or the current folder); nullptr if either is
// missing. The DLL stays loaded until the program ends.
FARPROC systemFunction(const wchar_t* library, const char* function);

template <typename Function>
Function* systemFunction(const wchar_t* library, const char* function)
{
    return reinterpret_cast<Function*>(
        reinterpret_cast<void (*)()>(systemFunction(library, function)));
}

}  // namespace qor
