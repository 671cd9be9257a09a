/*
 * Builds a window's widgets from its layout rows, in row order: each becomes a widget of its kind,
 * child of the window or of the panel its row names, then gets its name, geometry, font and state.
 * A panel's row must precede the rows inside it, as the parent is looked up among widgets already
 * made. Then captions are tied to what they label, overlapping siblings are restacked so earlier
 * rows draw on top, and Tab order follows row order.
 */
#include "ui/form_builder.h"

#include "ui/form_style.h"
#include "ui/selector.h"
#include "window_rules/window_rules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <span>

namespace qor::ui {

namespace {

using layout::ControlRow;
using layout::Kind;

QFrame* makeFrame(QWidget& parent, QFrame::Shape shape)
{
    auto* frame = new QFrame(&parent);
    frame->setFrameShape(shape);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

QComboBox* makeSelectorBox(QWidget& parent)
{
    auto* box = new QComboBox(&parent);
    makeSelector(*box);
    return box;
}

QSlider* makeSkillBar(QWidget& parent)
{
    auto* bar = new QSlider(Qt::Horizontal, &parent);
    bar->setRange(MinSkill, MaxSkill);
    bar->setSingleStep(rules::SkillLineStep);
    bar->setPageStep(rules::SkillPageStep);
    bar->setTickPosition(QSlider::TicksBelow);
    bar->setTickInterval(rules::SkillTickInterval);
    return bar;
}

QCheckBox* makeCheckBox(QWidget& parent, const ControlRow& row)
{
    auto* box = new QCheckBox(toQString(row.text), &parent);
    box->setTristate(row.has(layout::ThreeState));
    box->setChecked(row.has(layout::Checked));
    return box;
}

QRadioButton* makeRadioButton(QWidget& parent, const ControlRow& row)
{
    auto* button = new QRadioButton(toQString(row.text), &parent);
    button->setChecked(row.has(layout::Checked));
    return button;
}

QPushButton* makeButton(QWidget& parent, const ControlRow& row)
{
    auto* button = new QPushButton(toQString(row.text), &parent);
    button->setDefault(row.has(layout::DefaultButton));
    return button;
}

QProgressBar* makeProgressBar(QWidget& parent)
{
    auto* bar = new QProgressBar(&parent);
    bar->setRange(0, rules::ProgressMaximum);
    bar->setValue(0);
    bar->setTextVisible(false);
    return bar;
}

QWidget* makeControl(QWidget& parent, const ControlRow& row)
{
    switch (row.kind) {
        case Kind::Bevel:
            return makeFrame(parent, QFrame::Box);
        case Kind::Panel:
            return makeFrame(parent, QFrame::Panel);
        case Kind::Label:
            return new QLabel(toQString(row.text), &parent);
        case Kind::Selector:
            return makeSelectorBox(parent);
        case Kind::TrackBar:
            return makeSkillBar(parent);
        case Kind::RadioButton:
            return makeRadioButton(parent, row);
        case Kind::CheckBox:
            return makeCheckBox(parent, row);
        case Kind::Button:
            return makeButton(parent, row);
        case Kind::EditField:
            return new QLineEdit(toQString(row.text), &parent);
        case Kind::ProgressBar:
            return makeProgressBar(parent);
    }
    // Reached only for a kind value outside the listed cases, since each listed case returns.
    throw std::logic_error("unknown control kind");
}

// A control in the sans serif face keeps the font it takes from the window,
// which is that face.
void setUp(QWidget& control, const ControlRow& row)
{
    control.setObjectName(toQString(row.name));
    if (row.font != layout::FontRole::Sans) control.setFont(formFont(row.face()));
    const layout::Place& place = row.place;
    control.setGeometry(place.left, place.top, place.width, place.height);
    auto* label = qobject_cast<QLabel*>(&control);
    // Sized after setGeometry, so a label marked SizedToText keeps its layout position but takes
    // its width and height from its text instead of the layout.
    if (label && row.has(layout::SizedToText)) fitToText(*label);
    if (!row.enabled()) control.setEnabled(false);
    if (row.has(layout::Hidden)) control.hide();
}

bool overlap(const QWidget& one, const QWidget& other)
{
    // Geometry is relative to the parent, so only siblings are compared; a control inside a panel
    // never counts as overlapping a control of the window, even where their rectangles meet.
    return one.parentWidget() == other.parentWidget() &&
           one.geometry().intersects(other.geometry());
}

bool drawnOver(const QWidget& one, const QWidget& other)
{
    const QObjectList& siblings = one.parentWidget()->children();
    return siblings.indexOf(&one) > siblings.indexOf(&other);
}

// Qt draws a later sibling over an earlier one; the layout has the first row
// on top. A control goes beneath the earlier rows it overlaps and otherwise
// keeps its row's place, so that each caption still comes just before the
// control it labels.
void stackFirstRowOnTop(std::span<QWidget* const> controls)
{
    // Each pair is seen once, earlier row as upper, and stackUnder changes the child order that
    // later pairs read. Example: row 2 overlaps row 0 but not row 1; made after row 0, it is drawn
    // over it, so it goes under row 0 while row 1 keeps its place.
    for (std::size_t upper = 0; upper < controls.size(); ++upper) {
        for (std::size_t lower = upper + 1; lower < controls.size(); ++lower) {
            QWidget& below = *controls[lower];
            QWidget& above = *controls[upper];
            if (overlap(below, above) && drawnOver(below, above)) below.stackUnder(&above);
        }
    }
}

void followTabOrder(std::span<QWidget* const> controls)
{
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        // Controls without Tab focus, such as labels and frames, are skipped and leave previous
        // unchanged, so the chain runs straight across them.
        if (!(control->focusPolicy() & Qt::TabFocus)) continue;
        if (previous) QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

}  // namespace

Form::Form(QWidget& window, const layout::WindowLayout& layout)
{
    window.setWindowTitle(toQString(layout.caption));
    window.setFixedSize(layout.clientWidth, layout.clientHeight);
    const auto rows = layout.controls;
    controls_.reserve(rows.size());
    for (const ControlRow& row : rows) {
        // A row whose parent names no control becomes the window's child; a named panel must
        // already sit in controls_, or at() throws out_of_range.
        const auto panel = layout::findControl(rows, row.parent);
        QWidget& parent = panel ? *controls_.at(panel->index) : window;
        QWidget* control = makeControl(parent, row);
        setUp(*control, row);
        controls_.push_back(control);
    }
    // After the loop, since a caption may label a row made after it; restacking likewise needs
    // every control made.
    labelControls(rows);
    stackFirstRowOnTop(controls_);
    followTabOrder(controls_);
}

// A buddy, which Qt reports to screen readers as "labelled by" and which the
// caption's mnemonic, if it has one, gives the focus to. The caption then
// shows its access key underlined in place of the "&", and is sized again.
void Form::labelControls(std::span<const ControlRow> rows)
{
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const auto labelled = layout::findControl(rows, rows[index].labels);
        if (!labelled) continue;
        // Throws logic_error if a row that labels another control was not made as a label.
        auto& label = get<QLabel>({index});
        label.setBuddy(controls_.at(labelled->index));
        if (rows[index].has(layout::SizedToText)) fitToText(label);
    }
}

}  // namespace qor::ui
