#include "ui/window_views.h"

#include "ui/accessibility.h"
#include "ui/form_style.h"
#include "ui/selector.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSlider>

namespace qor::ui {

namespace form1 = layout::form1;

MainWindowView::MainWindowView(QDialog& form, const Form& formControls)
    : window(form),
      controls(formControls),
      presentError([&form](const QString& text) { showErrorBox(&form, text); })
{
}

std::string MainWindowView::text(layout::ControlIndex selector) const
{
    return controls.get<QComboBox>(selector).currentText().toStdString();
}

int MainWindowView::skillPosition() const { return controls.get<QSlider>(form1::Skill).value(); }

rules::CheckState MainWindowView::checkState(layout::ControlIndex box) const
{
    switch (controls.get<QCheckBox>(box).checkState()) {
        case Qt::Checked:
            return rules::CheckState::Checked;
        case Qt::PartiallyChecked:
            return rules::CheckState::Greyed;
        case Qt::Unchecked:
            break;
    }
    return rules::CheckState::Unchecked;
}

rules::EntryList MainWindowView::entries(const rules::SelectorRules& selector) const
{
    return ui::entries(controls.get<QComboBox>(selector.control));
}

void MainWindowView::applyEdits(const rules::SelectorRules& selector,
                                std::span<const rules::ListEdit> edits)
{
    ui::applyEdits(controls.get<QComboBox>(selector.control), edits);
}

void MainWindowView::setSkillCaption(std::string_view caption)
{
    auto& label = controls.get<QLabel>(form1::Label3);
    label.setText(toQString(caption));
    fitToText(label);
    describeSkill(controls);
}

void MainWindowView::setProgress(int percent)
{
    controls.get<QProgressBar>(form1::ProgressBar1).setValue(percent);
}

void MainWindowView::setProgressTooltip(std::string_view text)
{
    auto& bar = controls.get<QProgressBar>(form1::ProgressBar1);
    bar.setToolTip(toQString(text));
    bar.setAccessibleDescription(bar.toolTip());
}

void MainWindowView::showWaitCursor()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The save blocks the event loop, which would show the cursor only after it.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void MainWindowView::restoreCursor() { QGuiApplication::restoreOverrideCursor(); }

void MainWindowView::showError(std::string_view text) { presentError(errorBoxText(text)); }

void MainWindowView::showConfigure()
{
    window.findChild<QDialog*>(QStringLiteral("Configure"))->exec();
}

void MainWindowView::close() { window.close(); }

ConfigureView::ConfigureView(QDialog& configure, const Form& formControls, OpenDialogRun run)
    : dialog(configure), controls(formControls), runOpenDialog(std::move(run))
{
}

void ConfigureView::runFileDialog(std::string& fileName)
{
    fileName = runOpenDialog().toStdString();
}

void ConfigureView::setEdit1(std::string_view text)
{
    controls.get<QLineEdit>(layout::configure::Edit1).setText(toQString(text));
}

void ConfigureView::close() { dialog.close(); }

}  // namespace qor::ui
