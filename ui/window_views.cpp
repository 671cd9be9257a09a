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

MainWindowView::MainWindowView(QDialog& form)
    : window(form), presentError([&form](const QString& text) { showErrorBox(&form, text); })
{
}

template <typename Widget>
Widget& MainWindowView::control(layout::ControlIndex name) const
{
    return *qobject_cast<Widget*>(&controlOf(window, layout::MainWindowControls[name.index]));
}

std::string MainWindowView::text(layout::ControlIndex selector) const
{
    return control<QComboBox>(selector).currentText().toStdString();
}

int MainWindowView::skillPosition() const { return control<QSlider>(form1::Skill).value(); }

rules::CheckState MainWindowView::checkState(layout::ControlIndex box) const
{
    switch (control<QCheckBox>(box).checkState()) {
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
    return ui::entries(control<QComboBox>(selector.control));
}

void MainWindowView::applyEdits(const rules::SelectorRules& selector,
                                std::span<const rules::ListEdit> edits)
{
    ui::applyEdits(control<QComboBox>(selector.control), edits);
}

void MainWindowView::setSkillCaption(std::string_view caption)
{
    auto& label = control<QLabel>(form1::Label3);
    label.setText(toQString(caption));
    fitToText(label);
    describeSkill(window);
}

void MainWindowView::setProgress(int percent)
{
    control<QProgressBar>(form1::ProgressBar1).setValue(percent);
}

void MainWindowView::setProgressTooltip(std::string_view text)
{
    control<QProgressBar>(form1::ProgressBar1).setToolTip(toQString(text));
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

ConfigureView::ConfigureView(QDialog& configure, OpenDialogRun run)
    : dialog(configure), runOpenDialog(std::move(run))
{
}

void ConfigureView::runFileDialog(std::string& fileName)
{
    fileName = runOpenDialog().toStdString();
}

void ConfigureView::setEdit1(std::string_view text)
{
    const layout::ControlRow& row = layout::ConfigureControls[layout::configure::Edit1.index];
    qobject_cast<QLineEdit*>(&controlOf(dialog, row))->setText(toQString(text));
}

void ConfigureView::close() { dialog.close(); }

}  // namespace qor::ui
