#include "window_fixture.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>

#include <cstdlib>
#include <string_view>

// What the mouse and the keys do in the main window, whatever the platform
// theme. These tests also run on an X display under the GTK platform theme,
// whose key bindings have Enter press a focused check box.
namespace qor::ui::test {
namespace {

using InputTest = WindowTest;

MissionSettings settingsWith(const char* aircraft, const char* theatre,
                             const char* weather = "Clear")
{
    MissionSettings settings;
    settings.aircraftText = aircraft;
    settings.theatreText = theatre;
    settings.weatherText = weather;
    return settings;
}

// The platform theme the run was started for, if it says.
std::string_view expectedTheme()
{
    const char* theme = std::getenv("QOR_EXPECTED_PLATFORM_THEME");
    return theme ? theme : "";
}

// A run meant for the GTK theme that does not get it would hold nothing: a
// check box of a bare dialog, where nothing steers Enter, takes Enter there.
TEST(PlatformTheme, IsTheOneTheRunWasStartedFor)
{
    if (expectedTheme().empty()) GTEST_SKIP() << "no platform theme asked for";
    QDialog bare;
    QVBoxLayout layout(&bare);
    QCheckBox box(QStringLiteral("Box"));
    layout.addWidget(&box);
    bare.show();
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(box.isChecked(), expectedTheme() == "gtk3")
        << "the platform theme is not " << expectedTheme();
}

QRect arrowOf(QComboBox& box)
{
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    return box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow,
                                       &box);
}

// Drops the list with a click on its arrow, and clicks the entry.
void pickWithTheMouse(QComboBox& box, const QString& entry)
{
    QTest::mouseClick(&box, Qt::LeftButton, {}, arrowOf(box).center());
    QAbstractItemView& list = *box.view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.window())) << "the list did not drop";
    const QModelIndex index =
        box.model()->index(box.findText(entry, Qt::MatchExactly | Qt::MatchCaseSensitive), 0);
    ASSERT_TRUE(index.isValid()) << entry.toStdString();
    list.scrollTo(index);
    // The list ignores a release that comes too soon after the press that dropped it.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(index).center());
}

TEST_F(InputTest, AnEntryClickedWithTheMouseIsTakenAndGenerateWritesIt)
{
    showActive();
    const struct {
        const char* selector;
        QString entry;
    } picks[] = {{"Weather", "Foggy"}, {"Map", "France"}, {"Player", "Su-27 Flanker"}};
    for (const auto& pick : picks) {
        SCOPED_TRACE(pick.selector);
        QComboBox& box = selector(pick.selector);
        pickWithTheMouse(box, pick.entry);
        EXPECT_FALSE(box.view()->isVisible());
        EXPECT_EQ(box.currentText(), pick.entry);
    }
    QPushButton& generate = control<QPushButton>("Generate");
    QTest::mouseClick(&generate, Qt::LeftButton, {}, generate.rect().center());
    EXPECT_EQ(missionFile(), expectedMission(settingsWith("Su-27 Flanker", "France", "Foggy")));
    EXPECT_TRUE(errors.isEmpty());
}

// Enter in the dropped list takes the entry highlighted and closes the list;
// only the next Enter generates.
TEST_F(InputTest, EnterInTheDroppedListTakesTheHighlightedEntryAndGeneratesNothing)
{
    showActive();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "keypad Enter");
        QComboBox& map = selector("Map");
        map.setFocus();
        map.showPopup();
        QAbstractItemView& list = *map.view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list.window()));
        list.setCurrentIndex(map.model()->index(map.findText("France"), 0));
        QTest::keyClick(&list, key);
        EXPECT_FALSE(list.isVisible());
        EXPECT_EQ(map.currentText(), "France");
        EXPECT_EQ(missionFile(), std::nullopt);

        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(missionFile(), expectedMission(settingsWith("F-22A Lightning II", "France")));
        ASSERT_TRUE(QFile::remove(MissionFileName));
        choose(map, "Egypt");
    }
}

// The keypad's Enter comes with the keypad's modifier.
TEST_F(InputTest, TheKeypadsEnterOnACheckBoxGeneratesAndLeavesTheBox)
{
    showActive();
    for (const char* name : {"NATO", "Guns"}) {
        SCOPED_TRACE(name);
        QCheckBox& box = control<QCheckBox>(name);
        box.setFocus();
        QTest::keyClick(&box, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_FALSE(box.isChecked());
        EXPECT_EQ(missionFile(), expectedMission(MissionSettings{}));
        ASSERT_TRUE(QFile::remove(MissionFileName));
    }
}

// The other radio button and the wingman's box are disabled.
TEST_F(InputTest, SpaceTogglesTheCheckBoxesAndGeneratesNothing)
{
    showActive();
    for (const char* name : {"NATO", "Guns", "NATO", "Guns"}) {
        SCOPED_TRACE(name);
        QAbstractButton& button = control<QAbstractButton>(name);
        const bool before = button.isChecked();
        button.setFocus();
        QTest::keyClick(&button, Qt::Key_Space);
        EXPECT_NE(button.isChecked(), before);
    }
    EXPECT_EQ(missionFile(), std::nullopt);
}

QImage look(QWidget& widget) { return widget.grab().toImage(); }

// The focus shows at once, before any key is pressed, also where it came
// with a mouse click.
TEST_F(InputTest, TheFocusShowsFromTheFirstFrame)
{
    showActive();
    QCheckBox& nato = control<QCheckBox>("NATO");
    QCheckBox& guns = control<QCheckBox>("Guns");
    ASSERT_EQ(focusedControl(), "NATO");
    const QImage natoFocused = look(nato);
    const QImage gunsAlone = look(guns);

    QTest::mouseClick(&guns, Qt::LeftButton, {}, guns.rect().center());
    ASSERT_EQ(focusedControl(), "Guns");
    EXPECT_NE(look(nato), natoFocused) << "the focus on NATO did not show";
    guns.setChecked(false);
    EXPECT_NE(look(guns), gunsAlone) << "the focus a click gave did not show";
}

TEST_F(InputTest, OnTheDefaultButtonTheFocusLooksDifferentFromBeingTheDefault)
{
    showActive();
    QPushButton& generate = control<QPushButton>("Generate");
    ASSERT_TRUE(generate.isDefault());
    const QImage merelyDefault = look(generate);
    generate.setFocus();
    ASSERT_TRUE(generate.isDefault());
    EXPECT_NE(look(generate), merelyDefault);
}

}  // namespace
}  // namespace qor::ui::test
