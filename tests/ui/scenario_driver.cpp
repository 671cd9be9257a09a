#include "scenario_driver.h"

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

namespace qor::ui::test {
namespace {

using scenarios::Check;
using scenarios::Ending;
using scenarios::Key;

QString qText(const std::string& text) { return QString::fromStdString(text); }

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
    return {Qt::Key_unknown, {}};
}

// Ends the configure dialog's modal run as the user would.
void end(TConfigure& shown, Ending ending)
{
    switch (ending) {
        case Ending::Done:
            child<QPushButton>(shown, "Button2").click();
            break;
        case Ending::EnterInTheField:
            QTest::keyClick(&child<QLineEdit>(shown, "Edit1"), Qt::Key_Return);
            break;
        case Ending::TitleBarClose:
            shown.windowHandle()->close();
            break;
        case Ending::Escape:
            QTest::keyClick(&shown, Qt::Key_Escape);
            break;
    }
}

scenarios::ShownErrorBox readBox(const ShownBox& shown)
{
    std::vector<std::string> buttons;
    if (shown.buttons == QMessageBox::Ok) buttons.emplace_back("OK");
    return {shown.title.toStdString(), shown.text.toStdString(), buttons,
            shown.icon == QMessageBox::Critical};
}

}  // namespace

QtWindow::QtWindow(TForm1& window, QStringList& errors) : form(window), shownErrors(errors)
{
    form.show();
    form.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
}

QtWindow::~QtWindow() { QObject::disconnect(progressRecording); }

template <typename Widget>
Widget& QtWindow::control(const std::string& name)
{
    return child<Widget>(form, name.c_str());
}

template <typename Widget>
Widget& QtWindow::dialogControl(const char* name)
{
    return child<Widget>(form.configure(), name);
}

}  // namespace qor::ui::test

// The driver's members are specialised in the template's own namespace.
namespace qor::scenarios {

using namespace ui::test;

template <>
void DriverFor<QtWindow>::click(const std::string& name)
{
    window.control<QAbstractButton>(name).click();
}

template <>
void DriverFor<QtWindow>::mouseClick(const std::string& name)
{
    QWidget& widget = window.control<QWidget>(name);
    QTest::mouseClick(&widget, Qt::LeftButton, {}, widget.rect().center());
}

template <>
void DriverFor<QtWindow>::focus(const std::string& name)
{
    window.control<QWidget>(name).setFocus();
}

// To the dropped list while one is up, as the keyboard's input goes there.
template <>
void DriverFor<QtWindow>::press(Key key)
{
    QWidget* target = QApplication::activePopupWidget();
    if (target && target->focusWidget()) target = target->focusWidget();
    if (!target) target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr) << "nothing has the keyboard focus";
    const QtKey pressed = qtKey(key);
    QTest::keyClick(target, pressed.key, pressed.modifiers);
}

// A button's access key clicks it once its press has been shown.
template <>
void DriverFor<QtWindow>::pressAlt(char letter)
{
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr) << "nothing has the keyboard focus";
    QTest::keyClick(target, letter, Qt::AltModifier);
    const auto released = [this] {
        const auto buttons = window.form.findChildren<QAbstractButton*>();
        return std::none_of(buttons.begin(), buttons.end(),
                            [](const QAbstractButton* button) { return button->isDown(); });
    };
    EXPECT_TRUE(QTest::qWaitFor(released, 2000)) << "a button stays pressed";
}

// Over the selector's field, as the pointer would be; the field leaves the
// wheel to its selector.
template <>
void DriverFor<QtWindow>::wheel(const std::string& selector, int notches)
{
    QComboBox& box = window.control<QComboBox>(selector);
    const QPointF at = box.lineEdit()->geometry().center();
    QWheelEvent turned(at, box.mapToGlobal(at), {},
                       QPoint(0, -notches * QWheelEvent::DefaultDeltasPerStep), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&box, &turned);
}

template <>
void DriverFor<QtWindow>::type(const std::string& selector, const std::string& text)
{
    QLineEdit& field = *window.control<QComboBox>(selector).lineEdit();
    field.selectAll();
    QTest::keyClicks(&field, qText(text));
}

template <>
void DriverFor<QtWindow>::dropWithMouse(const std::string& selector)
{
    QComboBox& box = window.control<QComboBox>(selector);
    QTest::mouseClick(&box, Qt::LeftButton, {}, arrowOf(box).center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box.view()->window())) << "the list did not drop";
}

template <>
void DriverFor<QtWindow>::clickEntry(const std::string& selector, const std::string& entry)
{
    QComboBox& box = window.control<QComboBox>(selector);
    QAbstractItemView& list = *box.view();
    const QModelIndex index = box.model()->index(
        box.findText(qText(entry), Qt::MatchExactly | Qt::MatchCaseSensitive), 0);
    ASSERT_TRUE(index.isValid()) << entry;
    list.scrollTo(index);
    // The list ignores a release that comes too soon after the press that dropped it.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(index).center());
}

template <>
void DriverFor<QtWindow>::setCheck(const std::string& name, Check state)
{
    const Qt::CheckState states[] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};
    window.control<QCheckBox>(name).setCheckState(states[static_cast<int>(state)]);
}

template <>
void DriverFor<QtWindow>::failSave(SaveFault fault)
{
    const bool made = fault == SaveFault::FolderInTheWay
                          ? QDir().mkdir(MissionFileName)
                          : QFile::link("/dev/full", MissionFileName);
    ASSERT_TRUE(made);
}

template <>
void DriverFor<QtWindow>::letSaveSucceed()
{
    ASSERT_TRUE(QDir().rmdir(MissionFileName) || QFile::remove(MissionFileName));
}

template <>
void DriverFor<QtWindow>::putMission(const std::string& bytes)
{
    std::ofstream(MissionFileName, std::ios::binary) << bytes;
}

template <>
void DriverFor<QtWindow>::showErrorBoxes()
{
    window.form.setErrorPresenter([this](const QString& text) {
        QTimer::singleShot(0, [this] {
            ShownBox shown;
            answerErrorBox(shown);
            window.errorBox = readBox(shown);
        });
        ui::showErrorBox(&window.form, text);
    });
}

template <>
void DriverFor<QtWindow>::recordProgress()
{
    window.positions.clear();
    window.progressRecording =
        QObject::connect(&window.control<QProgressBar>("ProgressBar1"), &QProgressBar::valueChanged,
                         [this](int value) { window.positions.push_back(value); });
}

// The file dialog answers with the choice, or after a cancel with the name it
// held before, as Qt's does.
template <>
void DriverFor<QtWindow>::locate(const std::optional<std::string>& choice)
{
    if (!window.openDialogScripted) {
        window.openDialogChoice = "qor.bat";
        window.form.configure().setOpenDialog([this] {
            ++window.openDialogRuns;
            return window.openDialogChoice;
        });
        window.openDialogScripted = true;
    }
    if (choice) window.openDialogChoice = qText(*choice);
    window.dialogControl<QPushButton>("Button1").click();
}

template <>
void DriverFor<QtWindow>::typeLocation(const std::string& text)
{
    QLineEdit& field = window.dialogControl<QLineEdit>("Edit1");
    field.selectAll();
    QTest::keyClicks(&field, qText(text));
}

// The modal run as the main window starts it, which every ending cancels.
template <>
void DriverFor<QtWindow>::showConfigure(Ending ending)
{
    QTimer::singleShot(0, [ending] {
        auto* shown = qobject_cast<TConfigure*>(QApplication::activeModalWidget());
        if (!shown) {
            ADD_FAILURE() << "the configure dialog is not shown modally";
            return;
        }
        end(*shown, ending);
    });
    EXPECT_EQ(window.form.configure().exec(), QDialog::Rejected);
}

template <>
std::string DriverFor<QtWindow>::text(const std::string& name)
{
    QWidget& widget = window.control<QWidget>(name);
    if (auto* box = qobject_cast<QComboBox*>(&widget)) return box->currentText().toStdString();
    if (auto* label = qobject_cast<QLabel*>(&widget)) return label->text().toStdString();
    return window.control<QAbstractButton>(name).text().toStdString();
}

template <>
std::string DriverFor<QtWindow>::caption(Window which)
{
    const QWidget& shown =
        which == Window::Main ? static_cast<QWidget&>(window.form) : window.form.configure();
    return shown.windowTitle().toStdString();
}

template <>
Check DriverFor<QtWindow>::checkState(const std::string& name)
{
    if (auto* box = qobject_cast<QCheckBox*>(&window.control<QWidget>(name))) {
        switch (box->checkState()) {
            case Qt::Unchecked:
                return Check::Unchecked;
            case Qt::Checked:
                return Check::Checked;
            case Qt::PartiallyChecked:
                return Check::Greyed;
        }
    }
    return window.control<QAbstractButton>(name).isChecked() ? Check::Checked : Check::Unchecked;
}

template <>
Entries DriverFor<QtWindow>::entries(const std::string& selector)
{
    Entries listed;
    for (const QString& entry : ui::test::entries(window.control<QComboBox>(selector))) {
        listed.push_back(entry.toStdString());
    }
    return listed;
}

template <>
std::optional<std::string> DriverFor<QtWindow>::currentEntry(const std::string& selector)
{
    const QComboBox& box = window.control<QComboBox>(selector);
    if (box.currentIndex() < 0) return std::nullopt;
    return box.itemText(box.currentIndex()).toStdString();
}

template <>
std::optional<std::string> DriverFor<QtWindow>::highlighted(const std::string& selector)
{
    const QComboBox& box = window.control<QComboBox>(selector);
    const QModelIndex current = box.view()->currentIndex();
    if (!box.view()->isVisible() || !current.isValid()) return std::nullopt;
    return current.data().toString().toStdString();
}

template <>
bool DriverFor<QtWindow>::listShown(const std::string& selector)
{
    return window.control<QComboBox>(selector).view()->isVisible();
}

template <>
bool DriverFor<QtWindow>::enabled(const std::string& name)
{
    return window.control<QWidget>(name).isEnabled();
}

template <>
bool DriverFor<QtWindow>::isDefault(const std::string& button)
{
    return window.control<QPushButton>(button).isDefault();
}

// The named control that has the keyboard focus, or holds what has it.
template <>
std::string DriverFor<QtWindow>::focused()
{
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (!widget->objectName().isEmpty() && !widget->objectName().startsWith("qt_")) {
            return widget->objectName().toStdString();
        }
    }
    return {};
}

template <>
int DriverFor<QtWindow>::skill()
{
    return window.control<QSlider>("Skill").value();
}

template <>
std::pair<int, int> DriverFor<QtWindow>::skillRange()
{
    const QSlider& bar = window.control<QSlider>("Skill");
    return {bar.minimum(), bar.maximum()};
}

template <>
int DriverFor<QtWindow>::progress()
{
    return window.control<QProgressBar>("ProgressBar1").value();
}

template <>
std::vector<int> DriverFor<QtWindow>::progressSteps()
{
    return window.positions;
}

template <>
std::optional<std::string> DriverFor<QtWindow>::mission()
{
    std::ifstream in(MissionFileName, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

template <>
std::string DriverFor<QtWindow>::missionPath()
{
    return QDir::current().absoluteFilePath(MissionFileName).toStdString();
}

template <>
std::vector<std::string> DriverFor<QtWindow>::errors()
{
    std::vector<std::string> texts;
    for (const QString& error : window.shownErrors) texts.push_back(error.toStdString());
    return texts;
}

template <>
bool DriverFor<QtWindow>::windowOpen()
{
    return window.form.isVisible() && window.form.isEnabled();
}

template <>
bool DriverFor<QtWindow>::configureShowing()
{
    return window.form.configure().isVisible();
}

// The tooltip, which the progress bar's accessible description repeats.
template <>
std::string DriverFor<QtWindow>::progressTip()
{
    const QProgressBar& bar = window.control<QProgressBar>("ProgressBar1");
    EXPECT_EQ(bar.accessibleDescription(), bar.toolTip());
    return bar.toolTip().toStdString();
}

template <>
std::string DriverFor<QtWindow>::location()
{
    return window.dialogControl<QLineEdit>("Edit1").text().toStdString();
}

}  // namespace qor::scenarios

namespace qor::ui::test {

void runScenario(const scenarios::Scenario& scenario, TForm1& form, QStringList& errors)
{
    scenarios::DriverFor<QtWindow> window(form, errors);
    scenarios::runScenario(scenario, window);
}

}  // namespace qor::ui::test
