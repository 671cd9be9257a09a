#include "ui/accessibility.h"

#include "ui/form_builder.h"
#include "ui/selector.h"
#include "window_rules/window_rules.h"

#include <QApplication>
#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QProgressBar>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace qor::ui {

namespace {

double linearChannel(double value)
{
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor& colour)
{
    return 0.2126 * linearChannel(colour.redF()) + 0.7152 * linearChannel(colour.greenF()) +
           0.0722 * linearChannel(colour.blueF());
}

QColor mixed(const QColor& colour, const QColor& with, double share)
{
    const auto part = static_cast<float>(share);
    const auto channel = [part](float from, float to) { return from + (to - from) * part; };
    return QColor::fromRgbF(channel(colour.redF(), with.redF()),
                            channel(colour.greenF(), with.greenF()),
                            channel(colour.blueF(), with.blueF()));
}

// The background moved, in small steps, towards black or white, whichever
// stands further from the text, until the text is readable on it.
QColor readableBackground(const QColor& background, const QColor& text)
{
    const QColor away =
        contrastRatio(text, Qt::black) > contrastRatio(text, Qt::white) ? Qt::black : Qt::white;
    QColor shown = background;
    for (int step = 1; step <= 20 && contrastRatio(shown, text) < ReadableContrast; ++step) {
        shown = mixed(background, away, step / 20.0);
    }
    return shown;
}

}  // namespace

double contrastRatio(const QColor& first, const QColor& second)
{
    const double one = relativeLuminance(first);
    const double other = relativeLuminance(second);
    return (std::max(one, other) + 0.05) / (std::min(one, other) + 0.05);
}

QColor tickMarkColour(const QPalette& palette)
{
    const QColor window = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::WindowText);
    QColor shown = mixed(text, window, 0.5);
    for (int step = 1; step <= 10 && contrastRatio(shown, window) < GraphicsContrast; ++step) {
        shown = mixed(text, window, 0.5 - step / 20.0);
    }
    return shown;
}

// Only the selection colour is added to what the palette sets, so every
// other colour still follows the desktop, also when it changes later.
void makeSelectionReadable()
{
    QPalette palette = QApplication::palette();
    bool changed = false;
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        const QColor highlight = palette.color(group, QPalette::Highlight);
        const QColor readable =
            readableBackground(highlight, palette.color(group, QPalette::HighlightedText));
        if (readable != highlight) {
            palette.setColor(group, QPalette::Highlight, readable);
            changed = true;
        }
    }
    if (changed) {
        QApplication::setPalette(palette);
    }
}

void makeMainWindowAccessible(const Form& form)
{
    form.get<QProgressBar>(layout::form1::ProgressBar1)
        .setAccessibleName(toQString(rules::ProgressBarName));
    describeSkill(form);
}

// Screen readers read a slider's value as its number; its name, which they
// read again when it changes, carries the level's name with its caption.
void describeSkill(const Form& form)
{
    auto& skill = form.get<QSlider>(layout::form1::Skill);
    const QString level = form.get<QLabel>(layout::form1::Label3).text();
    skill.setAccessibleName(toQString(rules::skillBarName()) + ": " + level);
    skill.setAccessibleDescription(level);
}

}  // namespace qor::ui
