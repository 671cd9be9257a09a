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
#include <QWindow>

#include <fstream>
#include <functional>
#include <new>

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

ScenarioDriver::ScenarioDriver(TForm1& window, QStringList& errors)
    : form(window), shownErrors(errors)
{
    form.show();
    form.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
}

ScenarioDriver::~ScenarioDriver() { QObject::disconnect(progressRecording); }

template <typename Widget>
Widget& ScenarioDriver::control(const std::string& name)
{
    return child<Widget>(form, name.c_str());
}

template <typename Widget>
Widget& ScenarioDriver::dialogControl(const char* name)
{
    return child<Widget>(form.configure(), name);
}

void ScenarioDriver::click(const std::string& name) { control<QAbstractButton>(name).click(); }

void ScenarioDriver::mouseClick(const std::string& name)
{
    QWidget& widget = control<QWidget>(name);
    QTest::mouseClick(&widget, Qt::LeftButton, {}, widget.rect().center());
}

void ScenarioDriver::focus(const std::string& name) { control<QWidget>(name).setFocus(); }

// To the dropped list while one is up, as the keyboard's input goes there.
void ScenarioDriver::press(Key key)
{
    QWidget* target = QApplication::activePopupWidget();
    if (target && target->focusWidget()) target = target->focusWidget();
    if (!target) target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr) << "nothing has the keyboard focus";
    const QtKey pressed = qtKey(key);
    QTest::keyClick(target, pressed.key, pressed.modifiers);
}

void ScenarioDriver::type(const std::string& selector, const std::string& text)
{
    QLineEdit& field = *control<QComboBox>(selector).lineEdit();
    field.selectAll();
    QTest::keyClicks(&field, qText(text));
}

void ScenarioDriver::dropWithMouse(const std::string& selector)
{
    QComboBox& box = control<QComboBox>(selector);
    QTest::mouseClick(&box, Qt::LeftButton, {}, arrowOf(box).center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box.view()->window())) << "the list did not drop";
}

void ScenarioDriver::clickEntry(const std::string& selector, const std::string& entry)
{
    QComboBox& box = control<QComboBox>(selector);
    QAbstractItemView& list = *box.view();
    const QModelIndex index = box.model()->index(
        box.findText(qText(entry), Qt::MatchExactly | Qt::MatchCaseSensitive), 0);
    ASSERT_TRUE(index.isValid()) << entry;
    list.scrollTo(index);
    // The list ignores a release that comes too soon after the press that dropped it.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(index).center());
}

void ScenarioDriver::setCheck(const std::string& name, Check state)
{
    const Qt::CheckState states[] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};
    control<QCheckBox>(name).setCheckState(states[static_cast<int>(state)]);
}

void ScenarioDriver::failSave(scenarios::SaveFault fault)
{
    const bool made = fault == scenarios::SaveFault::FolderInTheWay
                          ? QDir().mkdir(MissionFileName)
                          : QFile::link("/dev/full", MissionFileName);
    ASSERT_TRUE(made);
}

void ScenarioDriver::letSaveSucceed()
{
    ASSERT_TRUE(QDir().rmdir(MissionFileName) || QFile::remove(MissionFileName));
}

void ScenarioDriver::putMission(const std::string& bytes)
{
    std::ofstream(MissionFileName, std::ios::binary) << bytes;
}

void ScenarioDriver::seedFrom(std::uint32_t seed)
{
    form.setSeedSource([seed] { return seed; });
}

void ScenarioDriver::runOutOfMemory()
{
    form.setSeedSource([]() -> std::uint32_t { throw std::bad_alloc(); });
}

void ScenarioDriver::showErrorBoxes()
{
    form.setErrorPresenter([this](const QString& text) {
        QTimer::singleShot(0, [this] {
            ShownBox shown;
            answerErrorBox(shown);
            errorBox = readBox(shown);
        });
        showErrorBox(&form, text);
    });
}

void ScenarioDriver::recordProgress()
{
    positions.clear();
    progressRecording =
        QObject::connect(&control<QProgressBar>("ProgressBar1"), &QProgressBar::valueChanged,
                         [this](int value) { positions.push_back(value); });
}

// The file dialog answers with the choice, or after a cancel with the name it
// held before, as Qt's does.
void ScenarioDriver::locate(const std::optional<std::string>& choice)
{
    if (!openDialogScripted) {
        openDialogChoice = "qor.bat";
        form.configure().setOpenDialog([this] {
            ++openDialogRuns;
            return openDialogChoice;
        });
        openDialogScripted = true;
    }
    if (choice) openDialogChoice = qText(*choice);
    dialogControl<QPushButton>("Button1").click();
}

void ScenarioDriver::typeLocation(const std::string& text)
{
    QLineEdit& field = dialogControl<QLineEdit>("Edit1");
    field.selectAll();
    QTest::keyClicks(&field, qText(text));
}

// The modal run as the main window starts it, which every ending cancels.
void ScenarioDriver::showConfigure(Ending ending)
{
    QTimer::singleShot(0, [ending] {
        auto* shown = qobject_cast<TConfigure*>(QApplication::activeModalWidget());
        if (!shown) {
            ADD_FAILURE() << "the configure dialog is not shown modally";
            return;
        }
        end(*shown, ending);
    });
    EXPECT_EQ(form.configure().exec(), QDialog::Rejected);
}

std::string ScenarioDriver::text(const std::string& name)
{
    QWidget& widget = control<QWidget>(name);
    if (auto* box = qobject_cast<QComboBox*>(&widget)) return box->currentText().toStdString();
    if (auto* label = qobject_cast<QLabel*>(&widget)) return label->text().toStdString();
    return control<QAbstractButton>(name).text().toStdString();
}

std::string ScenarioDriver::caption(scenarios::Window window)
{
    const QWidget& shown =
        window == scenarios::Window::Main ? static_cast<QWidget&>(form) : form.configure();
    return shown.windowTitle().toStdString();
}

Check ScenarioDriver::checkState(const std::string& name)
{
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

scenarios::Entries ScenarioDriver::entries(const std::string& selector)
{
    scenarios::Entries listed;
    for (const QString& entry : test::entries(control<QComboBox>(selector))) {
        listed.push_back(entry.toStdString());
    }
    return listed;
}

std::optional<std::string> ScenarioDriver::currentEntry(const std::string& selector)
{
    const QComboBox& box = control<QComboBox>(selector);
    if (box.currentIndex() < 0) return std::nullopt;
    return box.itemText(box.currentIndex()).toStdString();
}

std::optional<std::string> ScenarioDriver::highlighted(const std::string& selector)
{
    const QComboBox& box = control<QComboBox>(selector);
    const QModelIndex current = box.view()->currentIndex();
    if (!box.view()->isVisible() || !current.isValid()) return std::nullopt;
    return current.data().toString().toStdString();
}

bool ScenarioDriver::listShown(const std::string& selector)
{
    return control<QComboBox>(selector).view()->isVisible();
}

bool ScenarioDriver::enabled(const std::string& name) { return control<QWidget>(name).isEnabled(); }

bool ScenarioDriver::isDefault(const std::string& button)
{
    return control<QPushButton>(button).isDefault();
}

// The named control that has the keyboard focus, or holds what has it.
std::string ScenarioDriver::focused()
{
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (!widget->objectName().isEmpty() && !widget->objectName().startsWith("qt_")) {
            return widget->objectName().toStdString();
        }
    }
    return {};
}

int ScenarioDriver::skill() { return control<QSlider>("Skill").value(); }

std::pair<int, int> ScenarioDriver::skillRange()
{
    const QSlider& bar = control<QSlider>("Skill");
    return {bar.minimum(), bar.maximum()};
}

int ScenarioDriver::progress() { return control<QProgressBar>("ProgressBar1").value(); }

std::vector<int> ScenarioDriver::progressSteps() { return positions; }

std::optional<std::string> ScenarioDriver::mission()
{
    std::ifstream in(MissionFileName, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ScenarioDriver::missionPath()
{
    return QDir::current().absoluteFilePath(MissionFileName).toStdString();
}

std::vector<std::string> ScenarioDriver::errors()
{
    std::vector<std::string> texts;
    for (const QString& error : shownErrors) texts.push_back(error.toStdString());
    return texts;
}

std::optional<scenarios::ShownErrorBox> ScenarioDriver::lastErrorBox() { return errorBox; }

bool ScenarioDriver::windowOpen() { return form.isVisible() && form.isEnabled(); }

bool ScenarioDriver::configureShowing() { return form.configure().isVisible(); }

std::string ScenarioDriver::location()
{
    return dialogControl<QLineEdit>("Edit1").text().toStdString();
}

int ScenarioDriver::dialogRuns() { return openDialogRuns; }

}  // namespace qor::ui::test
