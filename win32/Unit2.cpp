#include "win32/Unit2.h"

#include "win32/selector.h"

#include <commdlg.h>

#include <vector>

namespace {

constexpr DWORD ConfigureStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr std::size_t FileNameRoom = 32768;

// The directory part of a file name: up to and including its last "\", "/" or
// ":", or nothing.
std::wstring directoryPart(const std::wstring& fileName)
{
    const std::size_t separator = fileName.find_last_of(L"\\/:");
    return separator == std::wstring::npos ? std::wstring() : fileName.substr(0, separator + 1);
}

}  // namespace

bool runLauncherDialog(HWND owner, std::wstring& fileName)
{
    std::vector<wchar_t> chosen(FileNameRoom, L'\0');
    fileName.copy(chosen.data(), std::min(fileName.size(), FileNameRoom - 1));
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = L"QOR Executeable (QOR.BAT)\0qor.bat\0";
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = chosen.data();
    dialog.nMaxFile = DWORD(chosen.size());
    dialog.lpstrInitialDir = L"c:\\";
    dialog.Flags = LauncherDialogOptions;
    if (!::GetOpenFileNameW(&dialog)) return false;
    fileName = chosen.data();
    return true;
}

TConfigure::TConfigure(HWND owner)
    : window(qor::win32::configureLayout(), ConfigureStyle, owner), openFile(runLauncherDialog)
{
    window.setHandler([this](UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
        return onMessage(message, wParam, lParam, result);
    });
}

void TConfigure::ShowModal()
{
    HWND owner = ::GetWindow(handle(), GW_OWNER);
    if (owner) ::EnableWindow(owner, FALSE);
    window.centreOnMonitor();
    ::ShowWindow(handle(), SW_SHOW);
    ::SetFocus(control("Edit1"));
    showing = true;
    MSG message;
    while (showing) {
        if (::GetMessageW(&message, nullptr, 0, 0) <= 0) {
            ::PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        qor::win32::dispatchMessage(message);
    }
    showing = false;
    if (owner) ::EnableWindow(owner, TRUE);
    ::ShowWindow(handle(), SW_HIDE);
    if (owner) ::SetActiveWindow(owner);
}

void TConfigure::endModal() { showing = false; }

bool TConfigure::onMessage(UINT message, WPARAM wParam, LPARAM, INT_PTR&)
{
    if (message == WM_CLOSE) {
        endModal();
        return true;
    }
    if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) return false;
    const int id = LOWORD(wParam);
    if (id == IDCANCEL || id == window.controlId("Button2")) Button2Click();
    if (id == window.controlId("Button1")) Button1Click();
    return true;
}

void TConfigure::Button1Click()
{
    openFile(handle(), fileName);
    ::SetWindowTextW(control("Edit1"), directoryPart(fileName).c_str());
}

void TConfigure::Button2Click() { endModal(); }
