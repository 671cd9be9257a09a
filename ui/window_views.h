#pragma once

#include "ui/error_display.h"
#include "ui/form_builder.h"
#include "ui/open_dialog.h"
#include "window_rules/window_controller.h"

#include <functional>

class QDialog;

namespace qor::ui {

// The main window's widgets as its handlers see them, found by their rows'
// names, and the handlers that work on them.
class MainWindowView final : public rules::MainWindowView {
public:
    // The configure dialog is the window's child of that object name.
    MainWindowView(QDialog& form, const Form& controls);

    void setErrorPresenter(ErrorPresenter presenter) { presentError = std::move(presenter); }

private:
    std::string text(layout::ControlIndex selector) const override;
    int skillPosition() const override;
    rules::CheckState checkState(layout::ControlIndex box) const override;
    rules::EntryList entries(const rules::SelectorRules& selector) const override;
    void applyEdits(const rules::SelectorRules& selector,
                    std::span<const rules::ListEdit> edits) override;
    void setSkillCaption(std::string_view caption) override;
    void setProgress(int percent) override;
    void setProgressTooltip(std::string_view text) override;
    MissionSettings inUtf8(MissionSettings settings) const override { return settings; }
    void showWaitCursor() override;
    void restoreCursor() override;
    void showError(std::string_view text) override;
    void showConfigure() override;
    void close() override;

    QDialog& window;
    const Form& controls;
    ErrorPresenter presentError;
};

// The configure dialog's widgets as its handlers see them, and the handlers.
class ConfigureView final : public rules::ConfigureView<char> {
public:
    ConfigureView(QDialog& configure, const Form& controls, OpenDialogRun run);

    rules::ConfigureController<char>& handlers() { return controller; }
    void setOpenDialog(OpenDialogRun run) { runOpenDialog = std::move(run); }

private:
    // The dialog keeps its own file name, which it returns also after a cancel.
    void runFileDialog(std::string& fileName) override;
    void setEdit1(std::string_view text) override;
    void close() override;

    QDialog& dialog;
    const Form& controls;
    OpenDialogRun runOpenDialog;
    rules::ConfigureController<char> controller{*this};
};

}  // namespace qor::ui
