/*
 * Adapts the Qt main window and configure dialog to the rule views that the shared controllers
 * call. Each override looks up its widget in the Form by layout index, then reads or writes it,
 * converting between std::string and QString as UTF-8. The views hold references to the dialog and
 * the Form, so both must outlive them. Errors go through a replaceable presenter, and the
 * configure view's file choice goes through a replaceable OpenDialogRun.
 */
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

// The default presenter shows an error box over form and captures form by reference, so the dialog
// must outlive it.
QtMainWindowView::QtMainWindowView(QDialog& form, const Form& formControls,
                                   std::function<void()> runConfigure)
    : window(form),
      controls(formControls),
      openConfigure(std::move(runConfigure)),
      presentError([&form](const QString& text) { showErrorBox(&form, text); })
{
}

std::string QtMainWindowView::text(layout::ControlIndex selector) const
{
    // Returns the shown text, whether typed or an entry's, not the text of the current entry.
    return controls.get<QComboBox>(selector).currentText().toStdString();
}

int QtMainWindowView::skillPosition() const { return controls.get<QSlider>(form1::Skill).value(); }

rules::CheckState QtMainWindowView::checkState(layout::ControlIndex box) const
{
    switch (controls.get<QCheckBox>(box).checkState()) {
        case Qt::Checked:
            return rules::CheckState::Checked;
        case Qt::PartiallyChecked:
            return rules::CheckState::Greyed;
        case Qt::Unchecked:
            // Unchecked leaves the switch and takes the return after it, which also covers any
            // value outside the three states.
            break;
    }
    return rules::CheckState::Unchecked;
}

rules::EntryList QtMainWindowView::entries(const rules::SelectorRules& selector) const
{
    return selectorEntries(controls.get<QComboBox>(selector.control));
}

void QtMainWindowView::changeEntries(const rules::SelectorRules& selector,
                                     std::span<const rules::ListEdit> edits)
{
    editSelector(controls.get<QComboBox>(selector.control), edits);
}

void QtMainWindowView::setSkillCaption(std::string_view caption)
{
    auto& label = controls.get<QLabel>(form1::Label3);
    label.setText(toQString(caption));
    // The label is fitted to its new caption before the skill is described again.
    fitToText(label);
    describeSkill(controls);
}

void QtMainWindowView::setProgress(int percent)
{
    controls.get<QProgressBar>(form1::ProgressBar1).setValue(percent);
}

void QtMainWindowView::setProgressTooltip(std::string_view text)
{
    auto& bar = controls.get<QProgressBar>(form1::ProgressBar1);
    bar.setToolTip(toQString(text));
    // The tooltip is also set as the accessible description, so a screen reader gets it without
    // hovering.
    bar.setAccessibleDescription(bar.toolTip());
}

void QtMainWindowView::showWaitCursor()
{
    // Qt stacks override cursors, so each call needs exactly one restoreCursor.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The save blocks the event loop, which would show the cursor only after it.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtMainWindowView::restoreCursor() { QGuiApplication::restoreOverrideCursor(); }

void QtMainWindowView::showError(std::string_view text) { presentError(errorBoxText(text)); }

void QtMainWindowView::showConfigure() { openConfigure(); }

void QtMainWindowView::close() { window.close(); }

QtConfigureView::QtConfigureView(QDialog& configure, const Form& formControls, OpenDialogRun run)
    : dialog(configure), controls(formControls), runOpenDialog(std::move(run))
{
}

void QtConfigureView::runFileDialog(std::string& fileName)
{
    // Goes through a QString because OpenDialogRun edits one in place. A cancel leaves shown, and
    // therefore fileName, unchanged apart from the UTF-8 round trip.
    QString shown = toQString(fileName);
    runOpenDialog(shown);
    fileName = shown.toStdString();
}

void QtConfigureView::setEdit1(std::string_view text)
{
    controls.get<QLineEdit>(layout::configure::Edit1).setText(toQString(text));
}

void QtConfigureView::close() { dialog.close(); }

}  // namespace qor::ui
