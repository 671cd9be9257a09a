#pragma once

#include "tests/win32/window_fixture.h"
#include "tests/window_scenarios.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qor::win32::test {

// The Windows window as the scenarios drive it, with the messages and the
// input the system delivers.
struct Win32Window {
    Win32Window(TForm1& window, std::vector<std::wstring>& errors,
                const std::filesystem::path& folder);
    ~Win32Window();

    HWND control(const std::string& name) const;
    // Delivers the waiting messages, remembering whether one ended the program.
    void pump();

    TForm1& form;
    std::vector<std::wstring>& shownErrors;
    std::filesystem::path missionFile;
    std::optional<int> quitCode;
    std::unique_ptr<MessageRecorder> progressRecorder;
    std::optional<scenarios::ShownErrorBox> errorBox;
    bool openDialogScripted = false;
    std::optional<std::wstring> openDialogChoice;
    int openDialogRuns = 0;
};

// Runs the scenario in the window, whose missions land in folder, through its
// driver, whose members are defined beside this.
void runScenario(const scenarios::Scenario& scenario, TForm1& form,
                 std::vector<std::wstring>& errors, const std::filesystem::path& folder);

}  // namespace qor::win32::test
