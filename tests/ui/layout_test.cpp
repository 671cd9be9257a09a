/*
 * Checks the main window and its configure dialog against their layout tables. For each row it
 * checks the control's class, parent, place, size, text, state, flags and font, and it checks that
 * no named control lacks a row. Further tests check that the Tab chain and the captions'
 * screen-reader order follow the table order. They also check that of two overlapping controls the
 * earlier row is on top. The skill slider and progress bar are held to the shared range and step
 * constants. `windows()` pairs each layout with its live window, so every check runs once per
 * window.
 */
#include "ui/Unit2.h"
#include "ui/application.h"
#include "ui/form_style.h"
#include "ui/selector.h"
#include "window_fixture.h"
#include "window_rules/window_layout.h"
#include "window_rules/window_rules.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>

namespace qor::ui::test {
namespace {

using layout::ControlRow;
using layout::Kind;
using layout::WindowLayout;

const char* qtClass(Kind kind)
{
    switch (kind) {
        // Bevels and panels are both plain `QFrame`s. They are told apart only by their row, not
        // by their class.
        case Kind::Bevel:
        case Kind::Panel:
            return "QFrame";
        case Kind::Label:
            return "QLabel";
        case Kind::Selector:
            return "QComboBox";
        case Kind::TrackBar:
            return "QSlider";
        case Kind::RadioButton:
            return "QRadioButton";
        case Kind::CheckBox:
            return "QCheckBox";
        case Kind::Button:
            return "QPushButton";
        case Kind::EditField:
            return "QLineEdit";
        case Kind::ProgressBar:
            return "QProgressBar";
    }
    // Reached only for a value outside the enumerators. The empty name then fails the class
    // comparison.
    return "";
}

QString shownText(const QWidget& control)
{
    // A check box or radio button is not a label, so it reaches the `QAbstractButton` case.
    // Sliders, frames and progress bars show no text here, so their rows must carry empty text.
    if (const auto* label = qobject_cast<const QLabel*>(&control)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) return button->text();
    if (const auto* box = qobject_cast<const QComboBox*>(&control)) return box->currentText();
    if (const auto* field = qobject_cast<const QLineEdit*>(&control)) return field->text();
    return {};
}

struct WrittenList {
    std::string_view selector;
    std::span<const std::string_view> entries;
    bool sorted;
};

// Each selector's first entries, written out in the order shown, and whether
// that order is the sorted one: Tod keeps the order it was given.
constexpr std::array<WrittenList, 4> WrittenLists{{
    {"Player", expected::BasePlayers, true},
    {"Map", expected::BaseMaps, true},
    {"Weather", expected::Weathers, true},
    {"Tod", expected::TimesOfDay, false},
}};

// A selector lists its entries as written, and its row is sorted when that
// order is; no other control is sorted.
void expectListedAsWritten(const QWidget& control, const ControlRow& row)
{
    const auto* box = qobject_cast<const QComboBox*>(&control);
    if (!box) {
        EXPECT_FALSE(row.has(layout::Sorted)) << row.name;
        return;
    }
    // The search looks up the row's name through the `selector` member. Any combo box without an
    // entry here fails rather than going unchecked.
    const auto written = std::ranges::find(WrittenLists, row.name, &WrittenList::selector);
    ASSERT_NE(written, WrittenLists.end()) << row.name << " has no list written out";
    EXPECT_EQ(ui::selectorEntries(*box),
              rules::EntryList(written->entries.begin(), written->entries.end()))
        << row.name;
    EXPECT_EQ(row.has(layout::Sorted), written->sorted) << row.name;
}

template <typename Widget, typename Property>
bool propertyOf(const QWidget& control, Property property)
{
    // A control of another type yields false. A row flagged `ThreeState` on anything but a check
    // box therefore fails, and an unflagged check box must not be tristate.
    const auto* widget = qobject_cast<const Widget*>(&control);
    return widget && (widget->*property)();
}

// The name a control's parent has in the layout: the window's class, or the
// panel's name.
QString parentName(const QWidget& control, const QWidget& window)
{
    const QWidget* parent = control.parentWidget();
    // Controls placed directly on the window are matched by the window's class name, and all
    // others by their parent panel's object name.
    return parent == &window ? QString::fromLatin1(window.metaObject()->className())
                             : parent->objectName();
}

void expectLayout(const QWidget& window, const WindowLayout& layout)
{
    EXPECT_EQ(window.metaObject()->className(), layout.name);
    EXPECT_EQ(window.windowTitle(), toQString(layout.caption));
    // The window's size is compared with the table's client area.
    EXPECT_EQ(window.size(), QSize(layout.clientWidth, layout.clientHeight));

    for (const ControlRow& row : layout.controls) {
        SCOPED_TRACE(row.name);
        const auto* found = window.findChild<QWidget*>(toQString(row.name));
        ASSERT_NE(found, nullptr);
        const QWidget& control = *found;
        EXPECT_EQ(control.metaObject()->className(), std::string_view(qtClass(row.kind)));
        EXPECT_EQ(parentName(control, window), toQString(row.parent));
        const layout::Place& place = row.place;
        EXPECT_EQ(control.pos(), QPoint(place.left, place.top));
        // Rows sized to their text have no fixed width or height to compare. Only their position
        // is checked.
        if (!row.has(layout::SizedToText)) {
            EXPECT_EQ(control.size(), QSize(place.width, place.height));
        }
        EXPECT_EQ(shownText(control), toQString(row.text));
        EXPECT_EQ(control.isEnabled(), row.enabled());
        expectListedAsWritten(control, row);
        EXPECT_EQ(propertyOf<QCheckBox>(control, &QCheckBox::isTristate),
                  row.has(layout::ThreeState));
        EXPECT_EQ(propertyOf<QPushButton>(control, &QPushButton::isDefault),
                  row.has(layout::DefaultButton));
        EXPECT_EQ(propertyOf<QAbstractButton>(control, &QAbstractButton::isChecked),
                  row.has(layout::Checked));
        // `isVisibleTo` is relative to the window, so hidden rows are checked even while the
        // window itself is not shown.
        EXPECT_EQ(!control.isVisibleTo(&window), row.has(layout::Hidden));
        EXPECT_EQ(control.font().family(), formFont(row.face()).family());
        // The pixel height the font resolves to must equal the face's height in the table.
        EXPECT_EQ(QFontInfo(control.font()).pixelSize(), row.face().height);
    }
}

// Every named control of the window has its row, so none goes unchecked.
void expectEveryControlListed(const QWidget& window, const WindowLayout& layout)
{
    QStringList rows;
    for (const ControlRow& row : layout.controls) {
        rows << toQString(row.name);
    }
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        const QString name = control->objectName();
        // Unnamed widgets, Qt's own `qt_`-prefixed children and widgets belonging to another
        // top-level window are not part of this layout.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) ||
            control->window() != &window) {
            continue;
        }
        EXPECT_TRUE(rows.contains(name)) << name.toStdString();
    }
    // A name repeated in the table shrinks the list here. Ten rows with one name repeated leave
    // nine names, and the count comparison fails.
    rows.removeDuplicates();
    EXPECT_EQ(rows.size(), static_cast<qsizetype>(layout.controls.size()));
}

// A window's widgets among its parent's children, in the order Qt draws them
// (the last on top) and screen readers read them.
QWidgetList siblingsOf(const QWidget& control)
{
    QWidgetList siblings;
    // Only widget children are kept, so indices count widgets alone. The control must have a
    // parent widget.
    for (QObject* child : control.parentWidget()->children()) {
        if (child->isWidgetType()) siblings << static_cast<QWidget*>(child);
    }
    return siblings;
}

struct WindowCase {
    const WindowLayout& layout;
    const QWidget& window;
};

class LayoutTest : public WindowTest {
protected:
    std::array<WindowCase, 2> windows()
    {
        // The configure dialog comes from the form, so both layouts are checked against one live
        // form.
        return {{{layout::MainWindowLayout, form}, {layout::ConfigureLayout, form.configure()}}};
    }
};

TEST_F(LayoutTest, EachWindowHasEveryControlWhereTheLayoutPutsIt)
{
    for (const auto& [layout, window] : windows()) {
        SCOPED_TRACE(layout.name);
        expectLayout(window, layout);
        expectEveryControlListed(window, layout);
    }
}

TEST_F(LayoutTest, SkillBarAndProgressBarHaveTheSharedRangesAndSteps)
{
    const auto& skill = control<QSlider>("Skill");
    EXPECT_EQ(skill.minimum(), MinSkill);
    EXPECT_EQ(skill.maximum(), MaxSkill);
    EXPECT_EQ(skill.singleStep(), rules::SkillLineStep);
    EXPECT_EQ(skill.pageStep(), rules::SkillPageStep);
    EXPECT_EQ(skill.tickInterval(), rules::SkillTickInterval);
    const auto& progress = control<QProgressBar>("ProgressBar1");
    EXPECT_EQ(progress.minimum(), 0);
    EXPECT_EQ(progress.maximum(), rules::ProgressMaximum);
}

// The table's order is the Tab order.
TEST_F(LayoutTest, TheFocusChainFollowsTheTableOrder)
{
    for (const auto& [layout, window] : windows()) {
        SCOPED_TRACE(layout.name);
        QStringList tableOrder;
        for (const ControlRow& row : layout.controls) {
            // Only rows whose widget takes Tab focus are part of the expected order.
            if (child<QWidget>(window, std::string(row.name).c_str()).focusPolicy() &
                Qt::TabFocus) {
                tableOrder << toQString(row.name);
            }
        }
        ASSERT_FALSE(tableOrder.isEmpty());
        QStringList chain;
        const QWidget& first = child<QWidget>(window, tableOrder.front().toLatin1().constData());
        // The walk starts at the first focusable row and stops when the chain wraps back to it.
        // The size bound also stops it once it has collected one name more than the table holds,
        // in case the chain never returns.
        for (const QWidget* widget = &first; chain.size() <= tableOrder.size();
             widget = widget->nextInFocusChain()) {
            if (tableOrder.contains(widget->objectName())) chain << widget->objectName();
            if (widget->nextInFocusChain() == &first) break;
        }
        EXPECT_EQ(chain, tableOrder);
    }
}

// A screen reader meets each caption just before the control it names.
TEST_F(LayoutTest, EachCaptionComesJustBeforeTheControlItLabels)
{
    for (const auto& [layout, window] : windows()) {
        for (const ControlRow& row : layout.controls) {
            if (row.labels.empty()) continue;
            SCOPED_TRACE(row.name);
            const auto& caption = child<QLabel>(window, std::string(row.name).c_str());
            auto& labelled = child<QWidget>(window, std::string(row.labels).c_str());
            EXPECT_EQ(caption.buddy(), &labelled);
            const QWidgetList siblings = siblingsOf(labelled);
            const qsizetype place = siblings.indexOf(&labelled);
            // A caption needs a sibling slot before its control, so a labelled control that is its
            // parent's first widget fails here.
            ASSERT_GT(place, 0);
            EXPECT_EQ(siblings.at(place - 1), &caption);
        }
    }
}

// Where controls overlap, as a check box on its panel does, the earlier row
// is drawn over the later one.
TEST_F(LayoutTest, OfOverlappingControlsTheEarlierRowLiesOnTop)
{
    int overlaps = 0;
    for (const auto& [layout, window] : windows()) {
        const auto rows = layout.controls;
        // Every later row is compared with every earlier one, but only between controls that share
        // a parent and whose rectangles intersect.
        for (std::size_t upper = 0; upper < rows.size(); ++upper) {
            const auto& above = child<QWidget>(window, std::string(rows[upper].name).c_str());
            for (std::size_t lower = upper + 1; lower < rows.size(); ++lower) {
                const auto& below = child<QWidget>(window, std::string(rows[lower].name).c_str());
                if (above.parentWidget() != below.parentWidget() ||
                    !above.geometry().intersects(below.geometry())) {
                    continue;
                }
                ++overlaps;
                const QWidgetList siblings = siblingsOf(above);
                // A higher index among the siblings means drawn later, so the earlier row has to
                // sit further back in its parent's children.
                EXPECT_GT(siblings.indexOf(&above), siblings.indexOf(&below))
                    << rows[upper].name << " under " << rows[lower].name;
            }
        }
    }
    // At least one overlap must exist, otherwise the stacking check above would pass without
    // comparing anything.
    EXPECT_GT(overlaps, 0) << "the layout has frames around its controls";
}

}  // namespace
}  // namespace qor::ui::test
