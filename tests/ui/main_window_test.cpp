#include "mission/catalogue.h"
#include "ui/form_style.h"
#include "window_fixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontInfo>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStyleOptionComboBox>
#include <QToolTip>

#include <algorithm>
#include <span>
#include <string_view>
#include <utility>

namespace qor::ui::test {
namespace {

using MainWindowTest = WindowTest;

TEST_F(MainWindowTest, HasItsFixedCentredSizeAndTitleBarButtons)
{
    EXPECT_EQ(form.size(), QSize(352, 344));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());

    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Window);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);

    const QPoint offCentre = form.geometry().center() - form.screen()->availableGeometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 1);
}

// The icon's images are built into the program as pixels; each must be the
// PNG it was made from, pixel for pixel.
TEST_F(MainWindowTest, CarriesItsIconImagesAsDrawn)
{
    const QIcon icon = QApplication::windowIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (const int size : {16, 24, 32, 48, 64, 128}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(sizes.contains(QSize(size, size)));
        const QImage drawn(QStringLiteral(QOR_ICON_DIR "/qor-%1.png").arg(size));
        ASSERT_FALSE(drawn.isNull());
        const auto premultiplied = [](const QImage& image) {
            return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        };
        EXPECT_EQ(premultiplied(icon.pixmap(QSize(size, size)).toImage()), premultiplied(drawn));
    }
}

// Each takes any text typed, as typed: no completion offers an entry.
TEST_F(MainWindowTest, SelectorsAreEditableWithoutCompletion)
{
    for (const char* name : {"Player", "Map", "Weather", "Tod"}) {
        EXPECT_TRUE(selector(name).isEditable()) << name;
        EXPECT_EQ(selector(name).completer(), nullptr) << name;
    }
}

// The sorted selectors list their entries in the orders written out here.
TEST_F(MainWindowTest, SortedSelectorsFollowTheCollation)
{
    const std::pair<const char*, std::span<const std::string_view>> lists[] = {
        {"Player", expected::BasePlayers},
        {"Map", expected::BaseMaps},
        {"Weather", expected::Weathers},
    };
    for (const auto& [name, written] : lists) {
        QStringList shown;
        for (const std::string_view entry : written) shown << QString::fromUtf8(entry);
        EXPECT_EQ(entries(selector(name)), shown) << name;
    }
}

struct FontCase {
    const char* control;
    const char* family;
    int pixelSize;
};

// The design's faces are asked for as their installed metric twins, by name,
// and those are the fonts drawn: a name that is not installed would cost a
// sort of every font at start-up and leave the pick to fontconfig.
TEST_F(MainWindowTest, AsksForTheMetricTwinsOfTheDesignFontsAndGetsThem)
{
    const FontCase cases[] = {
        {"Label1", "Liberation Serif", 11}, {"Label4", "Liberation Serif", 11},
        {"Label3", "Liberation Sans", 11},  {"Player", "Liberation Sans", 11},
        {"NATO", "Liberation Sans", 11},    {"Generate", "Liberation Sans", 11},
        {"Label8", "Liberation Sans", 19},  {"Label9", "Liberation Sans", 13},
    };
    // The application's font too, in which Qt makes the line edits; what the
    // system draws keeps the desktop's.
    EXPECT_EQ(QApplication::font().family(), "Liberation Sans");
    EXPECT_EQ(QToolTip::font().toString(), desktopFont().toString());
    EXPECT_EQ(QApplication::font("QMenu").toString(), desktopFont().toString());
    for (const FontCase& expected : cases) {
        SCOPED_TRACE(expected.control);
        const QFont font = control<QWidget>(expected.control).font();
        EXPECT_EQ(font.family(), expected.family);
        EXPECT_EQ(QFontInfo(font).family(), expected.family);
        EXPECT_EQ(QFontInfo(font).pixelSize(), expected.pixelSize);
    }
}

int textWidth(const QWidget& widget, const QString& text)
{
    return widget.fontMetrics().horizontalAdvance(text);
}

// The ink of a label's text, placed where the label draws it.
QRect inkRect(const QLabel& label)
{
    const QRect ink = label.fontMetrics().boundingRect(QRect(), Qt::TextShowMnemonic, label.text());
    const QRect contents = label.contentsRect();
    return QRect(contents.left() + ink.left(), contents.top(), ink.width(),
                 label.fontMetrics().height());
}

TEST_F(MainWindowTest, EveryLabelFitsItsTextAndStaysInsideItsFrame)
{
    const QRect column = control<QWidget>("Bevel1").geometry();
    QSlider& skill = control<QSlider>("Skill");
    for (int position = MinSkill; position <= MaxSkill; ++position) {
        skill.setValue(position);
        for (QLabel* label : form.findChildren<QLabel*>()) {
            SCOPED_TRACE(label->text().toStdString());
            EXPECT_TRUE(label->rect().contains(inkRect(*label)));
            EXPECT_TRUE(label->parentWidget()->rect().contains(label->geometry()));
            if (label->parentWidget() == &form && label->y() < column.bottom()) {
                EXPECT_TRUE(column.contains(label->geometry()));
            }
        }
    }
}

TEST_F(MainWindowTest, EveryButtonCaptionFits)
{
    for (QAbstractButton* button : form.findChildren<QAbstractButton*>()) {
        SCOPED_TRACE(button->objectName().toStdString());
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<QCheckBox*>(button)) {
            contents = QStyle::SE_CheckBoxContents;
        } else if (!qobject_cast<QPushButton*>(button)) {
            contents = QStyle::SE_RadioButtonContents;
        }
        const QRect room = button->style()->subElementRect(contents, &option, button);
        EXPECT_LE(textWidth(*button, QString(button->text()).remove('&')), room.width());
        EXPECT_LE(button->fontMetrics().height(), room.height());
    }
}

TEST_F(MainWindowTest, EverySelectorTextFitsItsEditField)
{
    control<QCheckBox>("NATO").click();
    for (const char* name : {"Player", "Map", "Weather", "Tod"}) {
        QComboBox& box = selector(name);
        QStyleOptionComboBox option;
        option.initFrom(&box);
        option.editable = true;
        const QRect field = box.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                        QStyle::SC_ComboBoxEditField, &box);
        const QStringList texts = entries(box) << box.currentText();
        for (const QString& text : texts) {
            EXPECT_LE(textWidth(box, text), field.width()) << name << ": " << text.toStdString();
        }
    }
}

TEST_F(MainWindowTest, EveryControlLiesInsideTheWindow)
{
    for (QWidget* widget : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (widget->isWindow()) continue;  // the configure dialog
        EXPECT_TRUE(form.rect().contains(widget->geometry())) << widget->objectName().toStdString();
    }
}

struct SkillKeyCase {
    int start;
    Qt::Key key;
    int expected;
};

// Qt's slider keys: Up and Page Up raise the skill, Down and Page Down lower it.
TEST_F(MainWindowTest, SkillFollowsTheVerticalAndPageKeys)
{
    const SkillKeyCase cases[] = {
        {0, Qt::Key_Up, 1},       {2, Qt::Key_Down, 1},   {0, Qt::Key_PageUp, 2},
        {3, Qt::Key_PageDown, 1}, {3, Qt::Key_PageUp, 4}, {1, Qt::Key_PageDown, 0},
    };
    QSlider& skill = control<QSlider>("Skill");
    for (const SkillKeyCase& test : cases) {
        SCOPED_TRACE(testing::Message() << "from " << test.start << " key " << test.key);
        skill.setValue(test.start);
        QTest::keyClick(&skill, test.key);
        EXPECT_EQ(skill.value(), test.expected);
        EXPECT_EQ(control<QLabel>("Label3").text().toStdString(),
                  expected::SkillNames.at(test.expected));
    }
}

// Escape given to the dialog itself, where Qt's dialogs take it as a cancel.
TEST_F(MainWindowTest, EscapeOnTheWindowItselfDoesNotCloseIt)
{
    showActive();
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
}

}  // namespace
}  // namespace qor::ui::test
