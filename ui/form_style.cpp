#include "ui/form_style.h"

#include <QFontMetrics>
#include <QLabel>
#include <QScreen>

namespace qor::ui {

QFont formFont(const QString& family, int pixelHeight)
{
    QFont font(family);
    font.setPixelSize(pixelHeight);
    return font;
}

QFont sansFont(int pixelHeight) { return formFont(QStringLiteral("MS Sans Serif"), pixelHeight); }

QFont serifFont(int pixelHeight) { return formFont(QStringLiteral("MS Serif"), pixelHeight); }

void centreOnScreen(QWidget& window)
{
    const QRect available = window.screen()->availableGeometry();
    window.move(available.center() - window.rect().center());
}

void fitToText(QLabel& label)
{
    const QFontMetrics metrics(label.font());
    const int inkWidth = metrics.boundingRect(label.text()).right() + 1;
    label.resize(label.sizeHint().expandedTo(QSize(inkWidth, 0)));
}

}  // namespace qor::ui
