/*
 * Drives scenario steps against the real main window and its configure dialog through QTest key,
 * mouse and wheel events. Controls are looked up by object name, in the configure dialog while it
 * is visible and in the main window otherwise. Some steps replace the window's hooks: the error
 * presenter, the seed source and the open-file dialog, as well as a connection on the progress
 * bar. These hooks record into the driver's fields (errorBox, positions, openDialogChoice,
 * openDialogRuns), and later queries read those fields back. The mission file lives in the current
 * folder under MissionFileName, where the save faults are set up and removed.
 */
#include "scenario_driver.h"

#include "../run_program.h"

#include "ui/error_display.h"
#include "window_fixture.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <fstream>
#include <functional>
#include <new>

namespace qor::ui::test {
namespace {

using scenarios::Check;
using scenarios::Ending;
using scenarios::Key;

// The std::string is read as UTF-8.
QString qText(const std::string& text) { return QString::fromStdString(text); }

// The style is asked for the arrow of an editable box with all sub-controls present, so a click at
// its centre lands on the drop arrow rather than the text field.
QRect arrowOf(QComboBox& box)
{
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    return box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow,
                                       &box);
}

struct QtKey {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// Keypad Enter is Key_Enter with the keypad modifier, distinct from the main Return key; BackTab
// carries Shift as a real keyboard would send it.
QtKey qtKey(Key key)
{
    switch (key) {
        case Key::Enter:
            return {Qt::Key_Return, {}};
        case Key::KeypadEnter:
            return {Qt::Key_Enter, Qt::KeypadModifier};
        case Key::Escape:
            return {Qt::Key_Escape, {}};
        case Key::Space:
            return {Qt::Key_Space, {}};
        case Key::Tab:
            return {Qt::Key_Tab, {}};
        case Key::BackTab:
            return {Qt::Key_Backtab, Qt::ShiftModifier};
        case Key::Left:
            return {Qt::Key_Left, {}};
        case Key::Right:
            return {Qt::Key_Right, {}};
        case Key::Home:
            return {Qt::Key_Home, {}};
        case Key::End:
            return {Qt::Key_End, {}};
        case Key::Up:
            return {Qt::Key_Up, {}};
        case Key::Down:
            return {Qt::Key_Down, {}};
        case Key::OpenList:
            return {Qt::Key_F4, {}};
    }
    // Reached only for a value outside the listed enumerators.
    return {Qt::Key_unknown, {}};
}

// Ends the configure dialog's modal run as the user would.
void endAsTheUser(TConfigure& shown, Ending ending)
{
    switch (ending) {
        case Ending::Done:
            child<QPushButton>(shown, "Button2").click();
            break;
        case Ending::EnterInTheField:
            QTest::keyClick(&child<QLineEdit>(shown, "Edit1"), Qt::Key_Return);
            break;
        case Ending::TitleBarClose:
            // Closes through the window handle, the way the title bar's close button asks, rather
            // than through QWidget::close.
            shown.windowHandle()->close();
            break;
        case Ending::Escape:
            QTest::keyClick(&shown, Qt::Key_Escape);
            break;
        // The steps themselves were to end the dialog; end checks that they did.
        case Ending::ByAStepWhileShown:
            break;
    }
}

// Should the dialog still show, the ending failed: the run is ended all the
// same, so that the test goes on.
void end(TConfigure& shown, Ending ending)
{
    endAsTheUser(shown, ending);
    if (!shown.isVisible()) return;
    ADD_FAILURE() << (ending == Ending::ByAStepWhileShown
                          ? "the steps left the configure dialog showing"
                          : "the ending left the configure dialog showing");
    // Reject ends the modal exec, so showConfigure's exec returns and the test goes on.
    shown.reject();
}

scenarios::ShownErrorBox readBox(const ShownBox& shown)
{
    std::vector<std::string> buttons;
    // Only a set holding just OK is recorded as "OK"; any other set gives an empty list.
    if (shown.buttons == QMessageBox::Ok) buttons.emplace_back("OK");
    return {shown.title.toStdString(), shown.text.toStdString(), buttons,
            shown.icon == QMessageBox::Critical};
}

}  // namespace

// The window and the error list are held by reference and must outlive the driver; the test fails
// if the window does not become active.
QtDriver::QtDriver(TForm1& window, QStringList& errors) : form(window), shownErrors(errors)
{
    form.show();
    form.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
}

// The recording lambda captures this, so dropping the connection keeps later value changes from
// writing into a destroyed driver.
QtDriver::~QtDriver() { QObject::disconnect(progressRecording); }

template <typename Widget>
Widget& QtDriver::control(const std::string& name)
{
    // While the dialog shows, every name resolves inside it, so main-window controls cannot be
    // reached then.
    if (configureShowing()) return dialogControl<Widget>(name.c_str());
    return child<Widget>(form, name.c_str());
}

template <typename Widget>
Widget& QtDriver::dialogControl(const char* name)
{
    return child<Widget>(form.configure(), name);
}

using scenarios::Entries;
using scenarios::SaveFault;
using scenarios::Window;

void QtDriver::click(const std::string& name) { control<QAbstractButton>(name).click(); }

void QtDriver::mouseClick(const std::string& name)
{
    QWidget& widget = control<QWidget>(name);
    QTest::mouseClick(&widget, Qt::LeftButton, {}, widget.rect().center());
}

void QtDriver::focus(const std::string& name) { control<QWidget>(name).setFocus(); }

// To the dropped list while one is up, as the keyboard's input goes there.
void QtDriver::press(Key key)
{
    // An open popup takes the key, through its focused child if it has one; otherwise the
    // application's focus widget does.
    QWidget* target = QApplication::activePopupWidget();
    if (target && target->focusWidget()) target = target->focusWidget();
    if (!target) target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr) << "nothing has the keyboard focus";
    const QtKey pressed = qtKey(key);
    QTest::keyClick(target, pressed.key, pressed.modifiers);
}

// A button's access key clicks it once its press has been shown.
void QtDriver::pressAlt(char letter)
{
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr) << "nothing has the keyboard focus";
    QTest::keyClick(target, letter, Qt::AltModifier);
    // Waits up to two seconds until no button under the window is held down, so the next step sees
    // the click completed.
    const auto released = [this] {
        const auto buttons = form.findChildren<QAbstractButton*>();
        return std::none_of(buttons.begin(), buttons.end(),
                            [](const QAbstractButton* button) { return button->isDown(); });
    };
    EXPECT_TRUE(QTest::qWaitFor(released, 2000)) << "a button stays pressed";
}

// Over the selector's field, as the pointer would be; the field leaves the
// wheel to its selector.
void QtDriver::wheel(const std::string& selector, int notches)
{
    QComboBox& box = control<QComboBox>(selector);
    const QPointF at = box.lineEdit()->geometry().center();
    // Positive notches give a negative vertical delta, toward the user; for example, 2 notches at
    // 120 per step give -240.
    QWheelEvent turned(at, box.mapToGlobal(at), {},
                       QPoint(0, -notches * QWheelEvent::DefaultDeltasPerStep), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
    // Sent to the box itself rather than its line edit.
    QApplication::sendEvent(&box, &turned);
}

void QtDriver::type(const std::string& selector, const std::string& text)
{
    QLineEdit& field = *control<QComboBox>(selector).lineEdit();
    // Selecting everything first makes the typed text replace what the field held.
    field.selectAll();
    QTest::keyClicks(&field, qText(text));
}

void QtDriver::dropWithMouse(const std::string& selector)
{
    QComboBox& box = control<QComboBox>(selector);
    QTest::mouseClick(&box, Qt::LeftButton, {}, arrowOf(box).center());
    // Fails the step unless the popup's window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box.view()->window())) << "the list did not drop";
}

void QtDriver::clickEntry(const std::string& selector, const std::string& entry)
{
    QComboBox& box = control<QComboBox>(selector);
    QAbstractItemView& list = *box.view();
    const QModelIndex index = box.model()->index(
        box.findText(qText(entry), Qt::MatchExactly | Qt::MatchCaseSensitive), 0);
    ASSERT_TRUE(index.isValid()) << entry;
    list.scrollTo(index);
    // The list ignores a release that comes within the double-click interval
    // of the press that dropped it: the entry is clicked until the list takes
    // a click and closes.
    const QPoint middle = list.visualRect(index).center();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        // The click repeats until the list closes or qWaitFor's default timeout runs out.
        if (list.isVisible()) QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, middle);
        return !list.isVisible();
    })) << "the list took no click";
}

void QtDriver::setCheck(const std::string& name, Check state)
{
    // Indexed by the Check enumerator's integer value, so this array must follow that enum's
    // order: Unchecked, Checked, Greyed.
    const Qt::CheckState states[] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};
    control<QCheckBox>(name).setCheckState(states[static_cast<int>(state)]);
}

void QtDriver::failSave(SaveFault fault)
{
    // As root the full disk is a device node of the test's own, so that a
    // save gone wrong replaces nothing of the machine's; a user, who may make
    // no device node, links the machine's, which no user's save can replace.
    const bool made = fault == SaveFault::FolderInTheWay ? QDir().mkdir(MissionFileName)
                      : ::geteuid() == 0 ? qor::test::makeFullDevice(MissionFileName)
                                         : QFile::link("/dev/full", MissionFileName);
    ASSERT_TRUE(made);
}

void QtDriver::letSaveSucceed()
{
    // Removes whichever fault was set up: the folder first, else the device node or link.
    ASSERT_TRUE(QDir().rmdir(MissionFileName) || QFile::remove(MissionFileName));
}

void QtDriver::putMission(const std::string& bytes)
{
    // Truncates the file and writes the bytes unchanged, in binary.
    std::ofstream(MissionFileName, std::ios::binary) << bytes;
}

void QtDriver::showErrorBoxes()
{
    // The answer is queued before showErrorBox because the box blocks in its own modal loop; that
    // loop runs the queued answer, which closes the box and keeps what it showed in errorBox.
    form.setErrorPresenter([this](const QString& text) {
        QTimer::singleShot(0, [this] {
            ShownBox shown;
            answerErrorBox(shown);
            errorBox = readBox(shown);
        });
        ui::showErrorBox(&form, text);
    });
}

void QtDriver::recordProgress()
{
    // Earlier records are cleared; each later value change appends one position.
    positions.clear();
    progressRecording =
        QObject::connect(&control<QProgressBar>("ProgressBar1"), &QProgressBar::valueChanged,
                         [this](int value) { positions.push_back(value); });
}

void QtDriver::answerFileDialog(const std::optional<std::string>& choice)
{
    // The hook is installed once; later calls only change the choice it applies. Each run counts
    // itself, and without a choice fileName is left as it was.
    if (!openDialogScripted) {
        form.configure().setOpenDialog([this](QString& fileName) {
            ++openDialogRuns;
            if (openDialogChoice) fileName = *openDialogChoice;
        });
        openDialogScripted = true;
    }
    openDialogChoice = choice ? std::optional(qText(*choice)) : std::nullopt;
}

void QtDriver::locate() { dialogControl<QPushButton>("Button1").click(); }

void QtDriver::typeLocation(const std::string& text)
{
    QLineEdit& field = dialogControl<QLineEdit>("Edit1");
    field.selectAll();
    QTest::keyClicks(&field, qText(text));
}

// The modal run as the main window starts it, which every ending cancels.
// The steps run inside it, from its own event loop, where the keyboard's
// input goes to the dialog.
void QtDriver::showConfigure(Ending ending, const std::function<void()>& whileShown)
{
    TConfigure& dialog = form.configure();
    // Queued with the dialog as context so it runs inside exec's loop. whileShown is held by
    // reference, which stays valid because exec does not return until this has run.
    QTimer::singleShot(0, &dialog, [&dialog, ending, &whileShown] {
        if (QApplication::activeModalWidget() != &dialog) {
            ADD_FAILURE() << "the configure dialog is not shown modally";
        } else if (!QTest::qWaitFor([&dialog] { return dialog.isActiveWindow(); })) {
            ADD_FAILURE() << "the configure dialog did not become active";
        } else {
            whileShown();
        }
        end(dialog, ending);
    });
    // Every ending, including a failed one cut short by end, must leave the dialog rejected.
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
}

std::string QtDriver::text(const std::string& name)
{
    QWidget& widget = control<QWidget>(name);
    // A selector gives its current text and a label its text; any other name is read as a button's
    // caption.
    if (auto* box = qobject_cast<QComboBox*>(&widget)) return box->currentText().toStdString();
    if (auto* label = qobject_cast<QLabel*>(&widget)) return label->text().toStdString();
    return control<QAbstractButton>(name).text().toStdString();
}

std::string QtDriver::caption(Window which)
{
    const QWidget& shown = which == Window::Main ? static_cast<QWidget&>(form) : form.configure();
    return shown.windowTitle().toStdString();
}

Check QtDriver::checkState(const std::string& name)
{
    // Check boxes report all three states; any other button reports only checked or unchecked.
    if (auto* box = qobject_cast<QCheckBox*>(&control<QWidget>(name))) {
        switch (box->checkState()) {
            case Qt::Unchecked:
                return Check::Unchecked;
            case Qt::Checked:
                return Check::Checked;
            case Qt::PartiallyChecked:
                return Check::Greyed;
        }
    }
    return control<QAbstractButton>(name).isChecked() ? Check::Checked : Check::Unchecked;
}

Entries QtDriver::entries(const std::string& selector)
{
    Entries listed;
    for (const QString& entry : ui::test::entries(control<QComboBox>(selector))) {
        listed.push_back(entry.toStdString());
    }
    return listed;
}

std::optional<std::string> QtDriver::currentEntry(const std::string& selector)
{
    const QComboBox& box = control<QComboBox>(selector);
    // With no current entry, index -1, there is nothing to report.
    if (box.currentIndex() < 0) return std::nullopt;
    return box.itemText(box.currentIndex()).toStdString();
}

std::optional<std::string> QtDriver::highlighted(const std::string& selector)
{
    const QComboBox& box = control<QComboBox>(selector);
    const QModelIndex current = box.view()->currentIndex();
    // A highlight counts only while the list is dropped.
    if (!box.view()->isVisible() || !current.isValid()) return std::nullopt;
    return current.data().toString().toStdString();
}

bool QtDriver::listShown(const std::string& selector)
{
    return control<QComboBox>(selector).view()->isVisible();
}

bool QtDriver::enabled(const std::string& name) { return control<QWidget>(name).isEnabled(); }

bool QtDriver::isDefault(const std::string& button)
{
    return control<QPushButton>(button).isDefault();
}

// The named control that has the keyboard focus, or holds what has it.
std::string QtDriver::focused()
{
    // Walks up from the focus widget past unnamed widgets and those named with the qt_ prefix;
    // returns an empty string if none is named.
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (!widget->objectName().isEmpty() && !widget->objectName().startsWith("qt_")) {
            return widget->objectName().toStdString();
        }
    }
    return {};
}

int QtDriver::skill() { return control<QSlider>("Skill").value(); }

std::pair<int, int> QtDriver::skillRange()
{
    const QSlider& bar = control<QSlider>("Skill");
    return {bar.minimum(), bar.maximum()};
}

int QtDriver::progress() { return control<QProgressBar>("ProgressBar1").value(); }

// Returns a copy of the positions recorded since recordProgress.
std::vector<int> QtDriver::progressSteps() { return positions; }

std::optional<std::string> QtDriver::mission()
{
    std::ifstream in(MissionFileName, std::ios::binary);
    // A file that cannot be opened, an absent one included, gives no mission.
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string QtDriver::missionPath()
{
    // Resolved against the current folder, where every mission file step works.
    return QDir::current().absoluteFilePath(MissionFileName).toStdString();
}

std::vector<std::string> QtDriver::errors()
{
    std::vector<std::string> texts;
    for (const QString& error : shownErrors) texts.push_back(error.toStdString());
    return texts;
}

// A window that shows but is disabled does not count as open.
bool QtDriver::windowOpen() { return form.isVisible() && form.isEnabled(); }

bool QtDriver::configureShowing() { return form.configure().isVisible(); }

std::string QtDriver::location() { return dialogControl<QLineEdit>("Edit1").text().toStdString(); }

void QtDriver::seedFrom(std::uint32_t seed)
{
    // Every seed the window asks for is this fixed value.
    form.setSeedSource([seed] { return seed; });
}

void QtDriver::runOutOfMemory()
{
    // Any seed request throws bad_alloc, so generation meets an out-of-memory failure.
    form.setSeedSource([]() -> std::uint32_t { throw std::bad_alloc(); });
}

std::optional<scenarios::ShownErrorBox> QtDriver::lastErrorBox() { return errorBox; }

// The tooltip, which the progress bar's accessible description repeats.
std::string QtDriver::progressTip()
{
    const QProgressBar& bar = control<QProgressBar>("ProgressBar1");
    // Also checks that the accessible description matches the tooltip.
    EXPECT_EQ(bar.accessibleDescription(), bar.toolTip());
    return bar.toolTip().toStdString();
}

// Counts the open-file dialog runs since answerFileDialog first installed the hook.
int QtDriver::dialogRuns() { return openDialogRuns; }

}  // namespace qor::ui::test
