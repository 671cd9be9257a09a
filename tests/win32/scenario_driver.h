/*
 * Declares the Windows driver for the shared window scenarios. It exposes the actions and reads
 * the scenarios call, plus private helpers that route each name to the shown window and pump
 * messages. The driver borrows the form and the error list, owns the progress recorder, and keeps
 * what the error box and file dialog hooks record.
 */
#pragma once

#include "tests/win32/window_fixture.h"
#include "tests/window_scenarios.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qor::win32::test {

// The Windows window as the scenarios drive it, with the messages and the
// input the system delivers; its missions land in folder.
class Win32Driver final : public scenarios::WindowDriver {
public:
    // form and errors are held by reference and must outlive the driver.
    Win32Driver(TForm1& window, std::vector<std::wstring>& errors,
                const std::filesystem::path& folder);
    // Not copyable, since the form's hooks capture this.
    Win32Driver(const Win32Driver&) = delete;
    Win32Driver& operator=(const Win32Driver&) = delete;
    ~Win32Driver() override;

    void click(const std::string& control) override;
    void mouseClick(const std::string& control) override;
    void focus(const std::string& control) override;
    void press(scenarios::Key key) override;
    void pressAlt(char letter) override;
    void wheel(const std::string& selector, int notches) override;
    void type(const std::string& selector, const std::string& text) override;
    void dropWithMouse(const std::string& selector) override;
    void clickEntry(const std::string& selector, const std::string& entry) override;
    void setCheck(const std::string& control, scenarios::Check state) override;
    void failSave(scenarios::SaveFault fault) override;
    void letSaveSucceed() override;
    void putMission(const std::string& bytes) override;
    void seedFrom(std::uint32_t seed) override;
    void runOutOfMemory() override;
    void showErrorBoxes() override;
    void recordProgress() override;
    void answerFileDialog(const std::optional<std::string>& choice) override;
    void locate() override;
    void typeLocation(const std::string& text) override;
    void showConfigure(scenarios::Ending ending, const std::function<void()>& whileShown) override;

    std::string text(const std::string& control) override;
    std::string caption(scenarios::Window which) override;
    scenarios::Check checkState(const std::string& control) override;
    scenarios::Entries entries(const std::string& selector) override;
    std::optional<std::string> currentEntry(const std::string& selector) override;
    std::optional<std::string> highlighted(const std::string& selector) override;
    bool listShown(const std::string& selector) override;
    bool enabled(const std::string& control) override;
    bool isDefault(const std::string& button) override;
    std::string focused() override;
    int skill() override;
    std::pair<int, int> skillRange() override;
    int progress() override;
    std::vector<int> progressSteps() override;
    std::optional<std::string> mission() override;
    std::string missionPath() override;
    std::vector<std::string> errors() override;
    std::optional<scenarios::ShownErrorBox> lastErrorBox() override;
    bool windowOpen() override;
    bool configureShowing() override;
    std::string location() override;
    int dialogRuns() override;
    std::string progressTip() override;

private:
    // The configure dialog while it shows, else the main window.
    HWND shownWindow();
    // The named control of the shown window.
    HWND control(const std::string& name);
    // Delivers the waiting messages, remembering whether one ended the program.
    void pump();

    TForm1& form;
    // The error list the fixture collects; errors() converts it to UTF-8.
    std::vector<std::wstring>& shownErrors;
    // vaskel.m inside the test's folder. The fault, save and mission methods all use this path.
    std::filesystem::path missionFile;
    // Set by pump when a message ended the program, and kept from then on.
    std::optional<int> quitCode;
    // Null until recordProgress is called; progressSteps returns nothing while it is null.
    std::unique_ptr<MessageRecorder> progressRecorder;
    // Filled by readAndCloseBox through boxBeingRead; each box that is read replaces the previous
    // one.
    std::optional<scenarios::ShownErrorBox> errorBox;
    // Keeps the file dialog runner from being installed twice.
    bool openDialogScripted = false;
    // What the next run of the file dialog answers; nullopt makes it return false.
    std::optional<std::wstring> openDialogChoice;
    // How many times the file dialog runner has run.
    int openDialogRuns = 0;
};

}  // namespace qor::win32::test
