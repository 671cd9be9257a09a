#include "../window_layout_table.h"
#include "mission/collation.h"
#include "ui/Unit2.h"
#include "ui/application.h"
#include "ui/selector.h"
#include "window_fixture.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace qor::ui::test {
namespace {

using layout::ControlRow;
using layout::Kind;
using layout::WindowLayout;

const char* qtClass(Kind kind)
{
    switch (kind) {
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
    return "";
}

QString shownText(const QWidget& control)
{
    if (const auto* label = qobject_cast<const QLabel*>(&control)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) return button->text();
    if (const auto* box = qobject_cast<const QComboBox*>(&control)) return box->currentText();
    if (const auto* field = qobject_cast<const QLineEdit*>(&control)) return field->text();
    return {};
}

bool listedInCollationOrder(const QWidget& control)
{
    const auto* box = qobject_cast<const QComboBox*>(&control);
    if (!box) return false;
    const rules::EntryList items = ui::entries(*box);
    return std::ranges::is_sorted(
        items, [](const std::string& a, const std::string& b) { return collatesBefore(a, b); });
}

template <typename Widget, typename Property>
bool propertyOf(const QWidget& control, Property property)
{
    const auto* widget = qobject_cast<const Widget*>(&control);
    return widget && (widget->*property)();
}

// The name a control's parent has in the layout: the window's class, or the
// panel's name.
QString parentName(const QWidget& control, const QWidget& window)
{
    const QWidget* parent = control.parentWidget();
    return parent == &window ? QString::fromLatin1(window.metaObject()->className())
                             : parent->objectName();
}

void expectLayout(const QWidget& window, const WindowLayout& layout)
{
    EXPECT_EQ(window.metaObject()->className(), layout.name);
    EXPECT_EQ(window.windowTitle(), toQString(layout.caption));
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
        if (!row.has(layout::SizedToText)) {
            EXPECT_EQ(control.size(), QSize(place.width, place.height));
        }
        EXPECT_EQ(shownText(control), toQString(row.text));
        EXPECT_EQ(control.isEnabled(), row.enabled());
        EXPECT_EQ(listedInCollationOrder(control), row.has(layout::Sorted));
        EXPECT_EQ(propertyOf<QCheckBox>(control, &QCheckBox::isTristate),
                  row.has(layout::ThreeState));
        EXPECT_EQ(propertyOf<QPushButton>(control, &QPushButton::isDefault),
                  row.has(layout::DefaultButton));
        EXPECT_EQ(propertyOf<QAbstractButton>(control, &QAbstractButton::isChecked),
                  row.has(layout::Checked));
        EXPECT_EQ(!control.isVisibleTo(&window), row.has(layout::Hidden));
        EXPECT_EQ(control.font().family(), toQString(row.font()));
        EXPECT_EQ(QFontInfo(control.font()).pixelSize(), row.fontHeight);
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
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) ||
            control->window() != &window) {
            continue;
        }
        EXPECT_TRUE(rows.contains(name)) << name.toStdString();
    }
    rows.removeDuplicates();
    EXPECT_EQ(rows.size(), static_cast<qsizetype>(layout.controls.size()));
}

using LayoutTest = WindowTest;

TEST_F(LayoutTest, MainWindowHasEveryControlWhereTheLayoutPutsIt)
{
    expectLayout(form, layout::MainWindowLayout);
    expectEveryControlListed(form, layout::MainWindowLayout);
}

TEST_F(LayoutTest, ConfigureDialogHasEveryControlWhereTheLayoutPutsIt)
{
    createConfigureDialog(form);
    ASSERT_NE(Configure, nullptr);
    expectLayout(*Configure, layout::ConfigureLayout);
    expectEveryControlListed(*Configure, layout::ConfigureLayout);
}

}  // namespace
}  // namespace qor::ui::test
