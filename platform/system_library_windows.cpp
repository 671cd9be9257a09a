/*
 * Loads the DLL from the system folder only, then looks up the named function.
 */
#include "platform/system_library.h"

namespace qor {

FARPROC systemFunction(const wchar_t* library, const char* function)
{
    HMODULE module = ::LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return module ? ::GetProcAddress(module, function) : nullptr;
}

}  // namespace qor
