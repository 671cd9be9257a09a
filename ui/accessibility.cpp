#include "ui/accessibility.h"

#include "ui/form_style.h"
#include "ui_Unit1.h"

#include <QApplication>
#include <QColor>
#include <QLabel>
#include <QPalette>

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
    const auto channel = [share](double from, double to) { return from + (to - from) * share; };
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

// A buddy without a mnemonic in its caption: the caption's text stays as it
// is, and no shortcut key is added.
void labelControls(QWidget& window, const layout::WindowLayout& layout)
{
    for (const layout::ControlRow& row : layout.controls) {
        const auto labelled = layout::findControl(layout.controls, row.labels);
        auto* caption = qobject_cast<QLabel*>(&controlOf(window, row));
        if (labelled && caption) {
            caption->setBuddy(&controlOf(window, layout.controls[labelled->index]));
        }
    }
}

void makeMainWindowAccessible(QWidget& window, Ui::TForm1& form)
{
    labelControls(window, layout::MainWindowLayout);
    form.ProgressBar1->setAccessibleName(QStringLiteral("Progress"));
    describeSkill(window);
}

void describeSkill(const QWidget& window)
{
    const auto& rows = layout::MainWindowControls;
    const auto* caption =
        qobject_cast<QLabel*>(&controlOf(window, rows[layout::form1::Label3.index]));
    controlOf(window, rows[layout::form1::Skill.index]).setAccessibleDescription(caption->text());
}

}  // namespace qor::ui
