#include "ui/form_style.h"

#include "ui/selector.h"

#include <QFontMetrics>
#include <QLabel>
#include <QScreen>

#include <stdexcept>
#include <string>

namespace qor::ui {

QFont formFont(layout::FontFace face)
{
    QFont font(toQString(face.family));
    font.setPixelSize(face.height);
    return font;
}

QWidget& controlOf(const QWidget& window, const layout::ControlRow& row)
{
    auto* control = window.findChild<QWidget*>(toQString(row.name));
    if (!control) throw std::logic_error("no control " + std::string(row.name));
    return *control;
}

void applyFonts(QWidget& window, const layout::WindowLayout& layout)
{
    window.setFont(formFont(layout::fontFace(layout::FontRole::Sans)));
    for (const layout::ControlRow& row : layout.controls) {
        QWidget& control = controlOf(window, row);
        if (row.font != layout::FontRole::Sans) control.setFont(formFont(row.face()));
        auto* label = qobject_cast<QLabel*>(&control);
        if (label && row.has(layout::SizedToText)) fitToText(*label);
    }
}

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
