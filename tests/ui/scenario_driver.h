/*
 * Declares QtDriver, which carries out the shared window scenarios on a Qt TForm1 by overriding
 * each action and query of scenarios::WindowDriver. The driver keeps references to the window and
 * to the list its errors are collected in, so both must outlive it. Private templates find named
 * controls, and the fields carry state between calls: positions, a progress connection, the last
 * error box and the scripted open-file dialog.
 */
#pragma once

#include "../window_scenarios.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

#include <QMetaObject>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <utility>

#include <optional>
#include <string>
#include <vector>

namespace qor::ui::test {

// The Qt window as the scenarios drive it, with QTest's mouse and keys: shown
// and active while its driver lives.
class QtDriver final : public scenarios::WindowDriver {
public:
    // Binds the driver to the window and the error list it keeps by reference; neither is owned,
    // so the caller's objects must live longer than the driver.
    QtDriver(TForm1& window, QStringList& errors);
    // Copying is deleted so that only one object's destructor ends each driver.
    QtDriver(const QtDriver&) = delete;
    QtDriver& operator=(const QtDriver&) = delete;
    ~QtDriver() override;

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
    // The callback runs while the configure dialog is up, and ending picks how that showing
    // finishes.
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
    // The named control of the configure dialog while it shows, else of the
    // main window.
    template <typename Widget>
    Widget& control(const std::string& name);
    // Looks up a control of the configure dialog by its plain C name, unlike control, which takes
    // a std::string.
    template <typename Widget>
    Widget& dialogControl(const char* name);

    // References, not copies: scenario actions act on the caller's window and report into the
    // caller's list.
    TForm1& form;
    QStringList& shownErrors;
    std::vector<int> positions;
    QMetaObject::Connection progressRecording;
    // Same type as lastErrorBox returns, empty until a box is recorded.
    std::optional<scenarios::ShownErrorBox> errorBox;
    // State for the scripted open-file dialog: whether it is scripted, its answer (possibly none)
    // and a run count starting at zero.
    bool openDialogScripted = false;
    std::optional<QString> openDialogChoice;
    int openDialogRuns = 0;
};

}  // namespace qor::ui::test
