/*
 * Starts the built window program as a separate process and checks it from outside: that its main
 * window appears, that both Quit and closing the window end it with status 0, and that its file
 * carries an icon, a manifest and version resources. start launches the program, polls the
 * top-level windows for a visible one of that process with the expected title, and prints how long
 * that took. waitForExit then collects the exit status and closes both process handles, ending the
 * process with 99 if it does not exit in time.
 */
#include "tests/win32/window_fixture.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace qor::win32::test {
namespace {

std::wstring programPath()
{
    std::wstring path(MAX_PATH, L'\0');
    // GetModuleFileNameW returns the count of characters it copied, which trims the MAX_PATH
    // buffer to the path.
    path.resize(::GetModuleFileNameW(nullptr, path.data(), DWORD(path.size())));
    // Keeping the last backslash makes the result the program beside this test.
    return path.substr(0, path.find_last_of(L'\\') + 1) + widen(QOR_WINDOW_PROGRAM);
}

// Filled by CreateProcessW; window stays null until the program's main window is found.
struct Running {
    PROCESS_INFORMATION process{};
    HWND window = nullptr;
};

HWND findWindowOf(DWORD processId)
{
    struct Search {
        DWORD processId;
        HWND found = nullptr;
    } search{processId};
    ::EnumWindows(
        [](HWND window, LPARAM data) {
            auto* wanted = reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            // All three must hold: the same process, visible, and the main window's title.
            if (owner == wanted->processId && ::IsWindowVisible(window) &&
                windowText(window) == widen(qor::expected::MainWindowTitle)) {
                wanted->found = window;
                // Returning FALSE stops EnumWindows at the first match.
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Starts the program and waits until its window shows; reports how long that took.
Running start()
{
    Running running;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    // Quoting the path keeps a space in it from splitting the command line; the buffer stays
    // writable because CreateProcessW may modify it.
    std::wstring commandLine = L"\"" + programPath() + L"\"";
    const auto started = std::chrono::steady_clock::now();
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &running.process)) {
        ADD_FAILURE() << "cannot start the program";
        return running;
    }
    ::WaitForInputIdle(running.process.hProcess, 20000);
    // Up to 400 tries 25 ms apart, about 10 s, before giving up with a null window.
    for (int tries = 0; tries < 400 && !running.window; ++tries) {
        running.window = findWindowOf(running.process.dwProcessId);
        if (!running.window) ::Sleep(25);
    }
    const auto shown = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    std::printf("the window showed %lld ms after the program started\n",
                static_cast<long long>(shown.count()));
    return running;
}

DWORD waitForExit(const Running& running)
{
    DWORD status = STILL_ACTIVE;
    // Exit status is read only if the process ended within 20 s; otherwise it is ended with 99 and
    // STILL_ACTIVE is returned, which fails the check for 0.
    if (::WaitForSingleObject(running.process.hProcess, 20000) == WAIT_OBJECT_0) {
        ::GetExitCodeProcess(running.process.hProcess, &status);
    } else {
        ::TerminateProcess(running.process.hProcess, 99);
    }
    ::CloseHandle(running.process.hThread);
    ::CloseHandle(running.process.hProcess);
    return status;
}

struct Ending {
    const char* name;
    void (*end)(HWND window);
};

TEST(Program, QuitAndCloseEndTheProgramWithStatusZero)
{
    const Ending endings[] = {
        {"Quit",
         [](HWND window) {
             // The Quit button is found by its class and its text, whose '&' marks the accelerator
             // letter.
             HWND quit = ::FindWindowExW(window, nullptr, L"Button", L"&Quit");
             ::PostMessageW(quit, BM_CLICK, 0, 0);
         }},
        {"close", [](HWND window) { ::PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        const Running running = start();
        ASSERT_NE(running.window, nullptr) << "no window appeared";
        ending.end(running.window);
        // waitForExit also closes the handles, so each ending starts a fresh process.
        EXPECT_EQ(waitForExit(running), 0u);
    }
}

// The program's resources, read from its file as Windows' shell reads them.
TEST(Program, CarriesItsIconManifestAndVersion)
{
    const std::wstring path = programPath();
    HMODULE program = ::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(program, nullptr);
    // Both resources are looked for under id 1; loading as a data file runs none of the program's
    // code.
    EXPECT_NE(::FindResourceW(program, MAKEINTRESOURCEW(1), RT_GROUP_ICON), nullptr);
    EXPECT_NE(::FindResourceW(program, MAKEINTRESOURCEW(1), RT_MANIFEST), nullptr);
    ::FreeLibrary(program);

    std::vector<char> info(::GetFileVersionInfoSizeW(path.c_str(), nullptr));
    ASSERT_FALSE(info.empty());
    ASSERT_TRUE(::GetFileVersionInfoW(path.c_str(), 0, DWORD(info.size()), info.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT size = 0;
    ASSERT_TRUE(::VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &size));
    const std::string numbers = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
                                std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
                                std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." +
                                std::to_string(LOWORD(fixed->dwFileVersionLS));
    EXPECT_EQ(numbers, QOR_FILE_VERSION);
    wchar_t* release = nullptr;
    // The string table read is the US English, Unicode one.
    ASSERT_TRUE(::VerQueryValueW(info.data(), L"\\StringFileInfo\\040904B0\\ProductVersion",
                                 reinterpret_cast<void**>(&release), &size));
    EXPECT_EQ(std::wstring(release), widen(QOR_RELEASE));
}

}  // namespace
}  // namespace qor::win32::test
