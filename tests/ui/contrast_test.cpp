/*
 * Checks that text stays readable against what it is drawn on, under the style's own palette and
 * under a dark desktop palette. `contrastRatio` is pinned first to known values, and
 * `makeSelectionReadable` is checked to change only the highlight colour. The parameterised
 * fixture sets the desktop palette, then `configureApplication`, then builds `TForm1`.
 * `enabledTexts` collects each text and background pair from a window's enabled widgets for
 * `expectReadable` to measure. Each test that changes the application palette restores
 * `QPalette()` afterwards, so later tests start from the default.
 */
#include "ui/Unit2.h"
#include "ui/accessibility.h"
#include "ui/application.h"
#include "window_fixture.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QPalette>
#include <QSlider>
#include <QStyle>
#include <QToolTip>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace qor::ui::test {
namespace {

TEST(ContrastRatioTest, MatchesTheKnownRatios)
{
    // The ratio is the same in either order, so callers need not sort the two colours first.
    EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(Qt::white, Qt::black), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
    EXPECT_NEAR(contrastRatio(Qt::black, QColor(0x35, 0x35, 0x35)), 1.7, 0.05);
}

struct SelectionCase {
    QColor highlight;
    QColor selectedText;
    bool readableAlready;
};

// Light and dark selected text, on colours readable already and on colours
// that have to be darkened or lightened.
TEST(SelectionTest, SelectedTextBecomesReadableAndReadableSelectionsStayAsTheyAre)
{
    const SelectionCase cases[] = {
        {QColor(0x30, 0x8c, 0xc6), Qt::white, false},
        {QColor(0x35, 0x84, 0xe4), Qt::white, false},
        {QColor(0x15, 0x53, 0x9e), Qt::white, true},
        {QColor(0x60, 0x60, 0x60), Qt::black, false},
        {QColor(0xa0, 0xa0, 0xa0), QColor(0x95, 0x95, 0x95), false},
        {QColor(0xff, 0xd7, 0x00), Qt::black, true},
    };
    for (const SelectionCase& selection : cases) {
        // The test starts from the current application palette so the other roles stay as they
        // are. `setColor` without a group writes every group, which overwrites what the previous
        // iteration's adjustment left behind.
        QPalette desktop = QApplication::palette();
        desktop.setColor(QPalette::Highlight, selection.highlight);
        desktop.setColor(QPalette::HighlightedText, selection.selectedText);
        QGuiApplication::setPalette(desktop);
        makeSelectionReadable();
        const QPalette shown = QApplication::palette();
        // Both groups are checked because a window that loses focus draws its selection with the
        // Inactive colours.
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            const QColor highlight = shown.color(group, QPalette::Highlight);
            EXPECT_GE(contrastRatio(highlight, selection.selectedText), ReadableContrast)
                << selection.highlight.name().toStdString() << " became "
                << highlight.name().toStdString();
            EXPECT_EQ(highlight == selection.highlight, selection.readableAlready)
                << selection.highlight.name().toStdString();
        }
        // The selected text colour is never altered, so the highlight alone has to reach
        // `ReadableContrast`.
        EXPECT_EQ(shown.color(QPalette::HighlightedText), selection.selectedText);
    }
    // This restores the default palette so the adjusted one does not leak into later tests in the
    // same process.
    QGuiApplication::setPalette(QPalette());
}

// A dark desktop palette of the kind GTK's Adwaita dark and KDE's Breeze dark
// hand to Qt through their platform themes.
QPalette darkDesktopPalette()
{
    const QColor window(0x35, 0x35, 0x35);
    const QColor text(0xee, 0xee, 0xec);
    // Qt's nine-colour constructor takes window text, button, light, dark, mid, text, bright text,
    // base and window, in that order. The roles after it are set one by one.
    QPalette palette(text, QColor(0x3c, 0x3c, 0x3c), QColor(0x50, 0x50, 0x50),
                     QColor(0x1e, 0x1e, 0x1e), QColor(0x2a, 0x2a, 0x2a), Qt::white, Qt::white,
                     QColor(0x2d, 0x2d, 0x2d), window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Highlight, QColor(0x15, 0x53, 0x9e));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, QColor(0x1e, 0x1e, 0x1e));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, QColor(0xa0, 0xa0, 0xa0));
    return palette;
}

struct DesktopCase {
    const char* name;
    // When the optional is empty, the fixture leaves the application palette untouched.
    std::optional<QPalette> palette;  // none: the style's and platform's own
};

std::string desktopName(const ::testing::TestParamInfo<DesktopCase>& info)
{
    // Used as the instantiation's name generator, so the instances are named `Light` and `Dark`.
    return info.param.name;
}

// This lets googletest print a parameter as its name rather than as raw bytes.
void PrintTo(const DesktopCase& desktop, std::ostream* out) { *out << desktop.name; }

// The background a widget's text is drawn on: its own for the surfaces the
// style paints (buttons, fields), otherwise that of the nearest widget that
// fills its background, at last the window.
QColor backgroundUnder(const QWidget& widget, QPalette::ColorGroup group)
{
    // The style paints any role other than `Window` behind the widget itself, so that role's
    // colour is the background.
    if (widget.backgroundRole() != QPalette::Window) {
        return widget.palette().color(group, widget.backgroundRole());
    }
    const QWidget* surface = &widget;
    // The loop ends at the top-level widget at the latest, because `isWindow` is true there. It
    // therefore never follows a null parent.
    while (!surface->isWindow() && !surface->autoFillBackground()) {
        surface = surface->parentWidget();
    }
    return surface->palette().color(group, surface->backgroundRole());
}

struct TextOnBackground {
    std::string where;
    QColor text;
    QColor background;
};

std::string describe(const QWidget& widget, QPalette::ColorGroup group, const char* part)
{
    // Widgets without an object name are reported by class name. An example result is "QComboBox
    // selection, inactive window".
    const QString name = widget.objectName().isEmpty()
                             ? QString::fromLatin1(widget.metaObject()->className())
                             : widget.objectName();
    return name.toStdString() + part + (group == QPalette::Active ? "" : ", inactive window");
}

// Each text an enabled widget may show, with what it is drawn on, in an
// active and in an inactive window.
std::vector<TextOnBackground> enabledTexts(const QWidget& window)
{
    std::vector<TextOnBackground> texts;
    // `findChildren` searches recursively but leaves out the window itself. Widgets created inside
    // composite controls are therefore measured too.
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isEnabled()) {
            continue;
        }
        const QPalette& palette = widget->palette();
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            texts.push_back({describe(*widget, group, ""),
                             palette.color(group, widget->foregroundRole()),
                             backgroundUnder(*widget, group)});
            // Item views and line edits also draw selected text. For them, the highlighted-text
            // and highlight pair is added next to the normal foreground.
            if (qobject_cast<const QAbstractItemView*>(widget) ||
                qobject_cast<const QLineEdit*>(widget)) {
                texts.push_back({describe(*widget, group, " selection"),
                                 palette.color(group, QPalette::HighlightedText),
                                 palette.color(group, QPalette::Highlight)});
            }
        }
    }
    return texts;
}

class ContrastTest : public ::testing::TestWithParam<DesktopCase> {
protected:
    // The desktop's palette is in place before the program sets itself up,
    // as a platform theme puts it.
    ContrastTest()
    {
        // The palette goes in before `configureApplication`, so the program's setup sees the
        // desktop colours as it would under a platform theme.
        if (GetParam().palette) {
            QGuiApplication::setPalette(*GetParam().palette);
        }
        configureApplication();
        form = std::make_unique<TForm1>();
    }

    ~ContrastTest() override
    {
        // The form is destroyed while the test palette is still set. Only then is the default
        // palette restored for the next instance.
        form.reset();
        QGuiApplication::setPalette(QPalette());
    }

    static void expectReadable(const QWidget& window)
    {
        const std::vector<TextOnBackground> texts = enabledTexts(window);
        // Each enabled widget adds at least two entries, one per group. This guard stops a window
        // with almost no widgets from passing with nothing measured.
        ASSERT_GT(texts.size(), 3u);
        for (const TextOnBackground& shown : texts) {
            EXPECT_GE(contrastRatio(shown.text, shown.background), ReadableContrast)
                << shown.where << ": " << shown.text.name().toStdString() << " on "
                << shown.background.name().toStdString();
        }
    }

    std::unique_ptr<TForm1> form;
};

TEST_P(ContrastTest, EveryTextOfTheMainWindowIsReadable) { expectReadable(*form); }

TEST_P(ContrastTest, EveryTextOfTheConfigureDialogIsReadable) { expectReadable(form->configure()); }

TEST_P(ContrastTest, TheProgressBarsTooltipIsReadable)
{
    // The tooltip palette is read from `QToolTip`, so this checks what `configureApplication`
    // leaves there, not the form's palette.
    const QPalette palette = QToolTip::palette();
    EXPECT_GE(
        contrastRatio(palette.color(QPalette::ToolTipText), palette.color(QPalette::ToolTipBase)),
        ReadableContrast);
}

// The skill bar's tick marks, below the bar, as drawn: the strongest colour
// there against the window.
TEST_P(ContrastTest, TheSkillBarsTickMarksStandOutFromTheWindow)
{
    auto& skill = child<QSlider>(*form, "Skill");
    const QImage drawn = skill.grab().toImage();
    const QColor window = form->palette().color(QPalette::Window);
    // The scan covers the bottom `PM_SliderTickmarkOffset` rows of the grabbed slider, where ticks
    // drawn below the groove fall.
    const int tickSize = skill.style()->pixelMetric(QStyle::PM_SliderTickmarkOffset);
    // The scan keeps the highest contrast of any pixel in that strip. It starts at 1, so a strip
    // showing only the window colour cannot reach `GraphicsContrast`.
    double strongest = 1;
    for (int y = drawn.height() - tickSize; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            strongest = std::max(strongest, contrastRatio(drawn.pixelColor(x, y), window));
        }
    }
    EXPECT_GE(strongest, GraphicsContrast);
    // The colour the program picks for tick marks is checked as well as the pixels it actually
    // drew.
    EXPECT_GE(contrastRatio(tickMarkColour(form->palette()), window), GraphicsContrast);
}

// The captions take the palette's text colour, which is black in the style's
// standard palette as in the window's design.
TEST_P(ContrastTest, CaptionsTakeThePalettesTextColour)
{
    const QColor text = form->palette().color(QPalette::WindowText);
    for (const char* name :
         {"Label1", "Label2", "Label4", "Label5", "Label6", "Label7", "Label8", "Label9"}) {
        // Each caption is checked individually, since a caption with its own palette entry would
        // stop following the window's text colour.
        EXPECT_EQ(child<QLabel>(*form, name).palette().color(QPalette::WindowText), text) << name;
    }
    EXPECT_EQ(child<QLabel>(form->configure(), "Label1").palette().color(QPalette::WindowText),
              text);
    // Only the style's own palette has a known text colour. The dark case only needs the captions
    // to match the window.
    if (!GetParam().palette) {
        EXPECT_EQ(text, QColor(Qt::black));
    }
}

// Two instances run: the style's and platform's own palette, and the dark palette built above.
INSTANTIATE_TEST_SUITE_P(Desktops, ContrastTest,
                         ::testing::Values(DesktopCase{"Light", std::nullopt},
                                           DesktopCase{"Dark", darkDesktopPalette()}),
                         desktopName);

}  // namespace
}  // namespace qor::ui::test
