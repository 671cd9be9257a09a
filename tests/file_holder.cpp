// Holds a file open the way virus scanners and backup tools do, for the
// Windows save tests: file_holder PATH HOLD_MS GAP_MS TOTAL_MS SHARING, where
// SHARING is "all" (read, write and delete) or "read". It opens the file,
// keeps it HOLD_MS, closes it for GAP_MS, and so on until TOTAL_MS have
// passed; it says "held" on standard output once it first holds the file.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 6) return 2;
    const DWORD hold = std::wcstoul(argv[2], nullptr, 10);
    const DWORD gap = std::wcstoul(argv[3], nullptr, 10);
    const ULONGLONG end = ::GetTickCount64() + std::wcstoul(argv[4], nullptr, 10);
    const DWORD sharing = std::wcscmp(argv[5], L"all") == 0
                              ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE
                              : FILE_SHARE_READ;
    bool told = false;
    while (::GetTickCount64() < end) {
        const HANDLE file = ::CreateFileW(argv[1], GENERIC_READ, sharing, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE && !told) {
            std::puts("held");
            std::fflush(stdout);
            told = true;
        }
        ::Sleep(hold);
        if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
        ::Sleep(gap);
    }
    return told ? 0 : 1;
}
