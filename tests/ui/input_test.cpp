#include "window_fixture.h"

#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>
#include <string_view>

// How the focus shows in the main window, whatever the platform theme. These
// tests, with the window scenarios, also run on an X display under the GTK
// platform theme, whose key bindings have Enter press a focused check box.
namespace qor::ui::test {
namespace {

using InputTest = WindowTest;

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
