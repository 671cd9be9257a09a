#include "ui/title_bar.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace qor::ui {

namespace {

// The title bar's geometry, in logical pixels from the edges of the frame,
// which is 3 wide on each side: on the left the icon, 22 wide between gaps of
// 5; on the right a margin of 8, three buttons 18 wide 5 apart, and a gap of 5
// before the title.
constexpr int FrameSide = 3;
constexpr int TitleLeft = FrameSide + 5 + 22 + 5;
constexpr int TitleRightReserve = 8 + 3 * 18 + 2 * 5 + 5;
constexpr int TitlePixelSize = 14;
// A glyph's ink may reach a pixel past its advance, and the centring rounds.
constexpr qreal InkSlack = 2;

qreal titleAdvance(const QString& title, const QFont& font)
{
    return QFontMetricsF(font).horizontalAdvance(title);
}

// The bar centres the title by a width it measured in the application's font
// as it stood before the first paint, and in its own font afterwards; the
// title, drawn in its own font, lies within the bar in both.
qreal frameWidthForTitle(qreal drawnWidth, qreal centredWidth)
{
    const qreal fromLeft = centredWidth + 2 * TitleLeft;
    const qreal fromRight = 2 * (drawnWidth + InkSlack + TitleRightReserve) - centredWidth;
    return std::max(fromLeft, fromRight);
}

}  // namespace

bool qtDrawsTitleBar()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland")) &&
           qEnvironmentVariableIsEmpty("QT_WAYLAND_DISABLE_WINDOWDECORATION");
}

int clientWidthForTitle(const QString& title, const QFont& font)
{
    QFont barFont(font);
    barFont.setPixelSize(TitlePixelSize);
    const qreal drawn = titleAdvance(title, barFont);
    qreal frame = 0;
    for (const qreal centred : {titleAdvance(title, font), drawn}) {
        frame = std::max(frame, frameWidthForTitle(drawn, centred));
    }
    return static_cast<int>(std::ceil(frame)) - 2 * FrameSide;
}

void fitTitleBar(QWidget& window)
{
    if (!qtDrawsTitleBar()) return;
    const int width = clientWidthForTitle(window.windowTitle(), QGuiApplication::font());
    if (width > window.width()) window.setFixedWidth(width);
}

}  // namespace qor::ui
