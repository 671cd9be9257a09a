#include "ui/title_bar.h"
#include "ui/form_style.h"
#include "ui/selector.h"
#include "window_fixture.h"
#include "window_rules/window_layout.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QWidget>

namespace qor::ui::test {
namespace {

// Qt's own title bar leaves the title the frame's width less 35 pixels on
// the left (frame, icon and gaps) and 76 on the right (buttons and gaps).
constexpr int FrameWidthAroundClient = 6;
constexpr int RoomLeft = 35;
constexpr int RoomRight = 76;

qreal advance(const QString& title, const QFont& font)
{
    return QFontMetricsF(font).horizontalAdvance(title);
}

QFont barFont(const QFont& font)
{
    QFont bar(font);
    bar.setPixelSize(14);
    return bar;
}

struct TitleCase {
    const char* name;
    QString title;
    bool widerThanTheDesign;
};

void PrintTo(const TitleCase& titleCase, std::ostream* out) { *out << titleCase.name; }

class TitleBarWidth : public ::testing::TestWithParam<TitleCase> {};

// Centred by its width in the window's font, as the bar does before its first
// paint, or in its own, as it does after, the title lies within the room.
TEST_P(TitleBarWidth, GivesTheTitleRoomCentredEitherWay)
{
    const QFont font = formFont(layout::fontFace(layout::FontRole::Sans));
    const QString& title = GetParam().title;
    const int frame = clientWidthForTitle(title, font) + FrameWidthAroundClient;
    const qreal drawn = advance(title, barFont(font));
    for (const qreal centred : {advance(title, font), drawn}) {
        const qreal left = (frame - centred) / 2;
        EXPECT_GE(left, RoomLeft) << "centred by " << centred;
        EXPECT_LE(left + drawn + 1, frame - RoomRight) << "centred by " << centred;
    }
}

TEST_P(TitleBarWidth, WidensTheWindowOnlyForALongTitle)
{
    const QFont font = formFont(layout::fontFace(layout::FontRole::Sans));
    EXPECT_EQ(clientWidthForTitle(GetParam().title, font) > layout::MainWindowLayout.clientWidth,
              GetParam().widerThanTheDesign);
}

INSTANTIATE_TEST_SUITE_P(
    Titles, TitleBarWidth,
    ::testing::Values(
        TitleCase{"MainWindow", toQString(layout::MainWindowLayout.caption), true},
        TitleCase{"Short", QStringLiteral("QOR"), false},
        TitleCase{"Long", QStringLiteral("QOR Random Mission Generator 0.01b, a longer title"),
                  true}),
    [](const ::testing::TestParamInfo<TitleCase>& titleCase) {
        return std::string(titleCase.param.name);
    });

TEST(TitleBar, OffWaylandTheWindowKeepsItsDesignSize)
{
    ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    EXPECT_FALSE(qtDrawsTitleBar());
    QWidget window;
    window.setWindowTitle(toQString(layout::MainWindowLayout.caption));
    window.setFixedSize(100, 50);
    fitTitleBar(window);
    EXPECT_EQ(window.size(), QSize(100, 50));
}

}  // namespace
}  // namespace qor::ui::test
