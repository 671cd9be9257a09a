/*
 * Declares the Qt views that the shared rule controllers drive: one for the main window and one
 * for the configure dialog. Each holds references to its dialog and to the Form that finds its
 * widgets by layout index. Each also holds a replaceable callable for the step it hands off:
 * presenting errors, showing the configure dialog, or running a file dialog. The setters replace
 * those callables after construction.
 */
#pragma once

#include "ui/error_display.h"
#include "ui/form_builder.h"
#include "ui/open_dialog.h"
#include "window_rules/window_controller.h"

#include <functional>

class QDialog;

namespace qor::ui {

// The main window's widgets as its handlers see them, found by their rows'
// names.
class QtMainWindowView final : public rules::MainWindowView {
public:
    // runConfigure shows the configure dialog modally.
    QtMainWindowView(QDialog& form, const Form& controls, std::function<void()> runConfigure);

    // Replaces the way showError presents its text; by default it is an error box over the form.
    void setErrorPresenter(ErrorPresenter presenter) { presentError = std::move(presenter); }

private:
    std::string text(layout::ControlIndex selector) const override;
    int skillPosition() const override;
    rules::CheckState checkState(layout::ControlIndex box) const override;
    rules::EntryList entries(const rules::SelectorRules& selector) const override;
    void changeEntries(const rules::SelectorRules& selector,
                       std::span<const rules::ListEdit> edits) override;
    void setSkillCaption(std::string_view caption) override;
    void setProgress(int percent) override;
    void setProgressTooltip(std::string_view text) override;
    // The strings read from Qt widgets are already UTF-8, so the settings pass through unchanged.
    MissionSettings inUtf8(MissionSettings settings) const override { return settings; }
    void showWaitCursor() override;
    void restoreCursor() override;
    void showError(std::string_view text) override;
    void showConfigure() override;
    void close() override;

    // Held by reference: the dialog and the Form must outlive the view.
    QDialog& window;
    const Form& controls;
    std::function<void()> openConfigure;
    ErrorPresenter presentError;
};

// The configure dialog's widgets as its handlers see them.
class QtConfigureView final : public rules::ConfigureView<char> {
public:
    QtConfigureView(QDialog& configure, const Form& controls, OpenDialogRun run);

    // Replaces the dialog that runFileDialog runs.
    void setOpenDialog(OpenDialogRun run) { runOpenDialog = std::move(run); }

private:
    void runFileDialog(std::string& fileName) override;
    void setEdit1(std::string_view text) override;
    void close() override;

    QDialog& dialog;
    const Form& controls;
    OpenDialogRun runOpenDialog;
};

}  // namespace qor::ui
