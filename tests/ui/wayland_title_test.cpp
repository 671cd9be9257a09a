// Run by wayland_title_test.sh on a headless Wayland compositor, where Qt
// draws the window's title bar itself: what the compositor shows of the
// window has the whole title in it.
#include "ui/Unit1.h"

#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace qor::ui::test {
namespace {

// The title bar's rows and the columns its title may take, as Qt's own
// decoration lays them out in a frame of that width.
constexpr int FrameSide = 3;
constexpr int TitleBarHeight = 30;
constexpr int TitleLeft = 35;
constexpr int TitleRightReserve = 76;

// A pixel that differs this much in any channel is ink.
constexpr int InkDifference = 40;

struct Columns {
    int first = 0;
    int last = -1;
    int width() const { return last - first + 1; }
};

bool differs(QRgb one, QRgb other)
{
    return std::abs(qRed(one) - qRed(other)) > InkDifference ||
           std::abs(qGreen(one) - qGreen(other)) > InkDifference ||
           std::abs(qBlue(one) - qBlue(other)) > InkDifference;
}

// The first and last columns of the area with a pixel unlike the background.
Columns inkColumns(const QImage& image, const QRect& area, QRgb background)
{
    Columns ink{area.right() + 1, area.left() - 1};
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!differs(image.pixel(x, y), background)) continue;
            ink.first = std::min(ink.first, x);
            ink.last = std::max(ink.last, x);
        }
    }
    return ink;
}

// What the compositor shows, taken by weston-screenshooter into the folder.
std::optional<QImage> screenshot(const QTemporaryDir& folder)
{
    QProcess shooter;
    shooter.setWorkingDirectory(folder.path());
    shooter.start(QStringLiteral("weston-screenshooter"), {});
    if (!shooter.waitForFinished(10000) || shooter.exitCode() != 0) return std::nullopt;
    QDir dir(folder.path());
    const QStringList shots = dir.entryList({QStringLiteral("*.png")}, QDir::Files);
    if (shots.isEmpty()) return std::nullopt;
    QImage image(dir.filePath(shots.first()));
    for (const QString& shot : shots) dir.remove(shot);
    return image.convertToFormat(QImage::Format_RGB32);
}

// Everything that is not the background, which is the window with its frame.
QRect shownWindow(const QImage& image, QRgb background)
{
    QRect window;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background) window |= QRect(x, y, 1, 1);
        }
    }
    return window;
}

// How wide the title's ink is, drawn as the title bar draws it: in the
// application's font at 14 pixels.
int titleInkWidth(const QString& title, QRgb ink, QRgb background)
{
    QImage image(800, TitleBarHeight, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    QFont font = QGuiApplication::font();
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(QColor(ink));
    painter.drawText(QPoint(100, 20), title);
    painter.end();
    return inkColumns(image, image.rect(), background).width();
}

QRgb darkest(const QImage& image, const QRect& area)
{
    QRgb found = qRgb(255, 255, 255);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(image.pixel(x, y)) < qGray(found)) found = image.pixel(x, y);
        }
    }
    return found;
}

class WaylandTitleBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("wayland"));
        ASSERT_TRUE(qEnvironmentVariableIsSet("QOR_SCREEN_BACKGROUND"));
        ASSERT_TRUE(folder.isValid());
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // The compositor shows the window once it has drawn its first frame.
        ASSERT_TRUE(waitUntilShown());
    }

    // Takes what the compositor shows until the window in it has the frame
    // of the window's size around it.
    ::testing::AssertionResult waitUntilShown()
    {
        const QSize frame = form.size() + QSize(2 * FrameSide, TitleBarHeight + FrameSide);
        const bool shown = QTest::qWaitFor(
            [&] {
                const std::optional<QImage> taken = screenshot(folder);
                if (!taken) return false;
                shot = *taken;
                window = shownWindow(shot, background);
                return window.size() == frame;
            },
            20000);
        if (shown) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "the compositor shows " << window.width() << " x " << window.height()
               << ", not the window's frame of " << frame.width() << " x " << frame.height();
    }

    void expectWholeTitle() const
    {
        const QRect titleRoom(window.left() + TitleLeft, window.top() + 2,
                              window.width() - TitleLeft - TitleRightReserve, TitleBarHeight - 4);
        const QRgb bar = shot.pixel(titleRoom.left(), window.top() + 1);
        const Columns title = inkColumns(shot, titleRoom, bar);
        ASSERT_GT(title.width(), 0) << "no title in the title bar";
        const int whole = titleInkWidth(form.windowTitle(), darkest(shot, titleRoom), bar);
        EXPECT_NEAR(title.width(), whole, 3)
            << "the title bar shows " << title.width() << " pixels of a title " << whole << " wide";
        EXPECT_GT(title.first, titleRoom.left()) << "the title is cut on the left";
        EXPECT_LT(title.last, titleRoom.right()) << "the title is cut on the right";
    }

    const QRgb background = QColor::fromString(qEnvironmentVariable("QOR_SCREEN_BACKGROUND")).rgb();
    QTemporaryDir folder{QDir::currentPath() + QStringLiteral("/shot-XXXXXX")};
    TForm1 form;
    QImage shot;
    QRect window;
};

TEST_F(WaylandTitleBar, ShowsTheWholeTitleInItsFirstFrame) { expectWholeTitle(); }

// The bar centres its title anew once it has drawn it, as when the window is
// made active or resized: here a pixel wider and back.
TEST_F(WaylandTitleBar, ShowsTheWholeTitleOnceTheBarIsDrawnAgain)
{
    const int width = form.width();
    form.setFixedWidth(width + 1);
    ASSERT_TRUE(waitUntilShown());
    form.setFixedWidth(width);
    ASSERT_TRUE(waitUntilShown());
    expectWholeTitle();
}

}  // namespace
}  // namespace qor::ui::test
