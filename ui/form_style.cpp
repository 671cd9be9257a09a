#include "ui/form_style.h"

#include "ui/selector.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>

#include <string_view>

namespace qor::ui {

namespace {

struct MetricTwin {
    std::string_view designFamily;
    const char* installedFamily;
};

// The design's faces are Windows bitmap fonts. Their metric twins, which the
// package depends on, are asked for by name: a family that is not installed
// makes fontconfig sort every installed font, once for each size, which took
// a tenth of the window's start-up.
constexpr MetricTwin MetricTwins[] = {
    {layout::SansSerifFamily, "Liberation Sans"},
    {layout::SerifFamily, "Liberation Serif"},
};

QString installedFamily(std::string_view designFamily)
{
    for (const MetricTwin& twin : MetricTwins) {
        if (twin.designFamily == designFamily) return QString::fromLatin1(twin.installedFamily);
    }
    return toQString(designFamily);
}

}  // namespace

QFont formFont(layout::FontFace face)
{
    QFont font(installedFamily(face.family));
    font.setPixelSize(face.height);
    return font;
}

QFont desktopFont() { return QFontDatabase::systemFont(QFontDatabase::GeneralFont); }

void centreOnScreen(QWidget& window)
{
    const QRect available = window.screen()->availableGeometry();
    window.move(available.center() - window.rect().center());
}

void fitToText(QLabel& label)
{
    const QFontMetrics metrics(label.font());
    const int inkWidth =
        metrics.boundingRect(QRect(), Qt::TextShowMnemonic, label.text()).right() + 1;
    label.resize(label.sizeHint().expandedTo(QSize(inkWidth, 0)));
}

}  // namespace qor::ui
