/*
 * Checks what a screen reader is told about the main window and its configure dialog, going
 * through each widget's QAccessible interface rather than the widget itself. labelledBy collects
 * the Name of every interface in a widget's Label relations. The tests compare those names, and
 * the skill slider's name and description, with the captions and the expected skill names.
 */
#include "ui/Unit2.h"
#include "ui/application.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QLabel>
#include <QSlider>

namespace qor::ui::test {
namespace {

QAccessibleInterface& accessible(QWidget& widget)
{
    // Throws rather than returning null, so a widget without an interface fails the test with its
    // object name instead of being dereferenced.
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(&widget);
    if (!interface) {
        throw std::logic_error("no accessible interface for " + widget.objectName().toStdString());
    }
    return *interface;
}

// The texts of what labels the widget, as a screen reader is told them.
QStringList labelledBy(QWidget& widget)
{
    QStringList labels;
    // Only Label relations are asked for, so each returned interface is one that labels this
    // widget.
    for (const auto& [label, relation] : accessible(widget).relations(QAccessible::Label)) {
        labels << label->text(QAccessible::Name);
    }
    return labels;
}

struct LabelledCase {
    const char* control;
    const char* label;
    const char* caption;
};

using AccessibilityTest = WindowTest;

// The caption reads as it is shown: its access key's "&" is no part of its name.
TEST_F(AccessibilityTest, EachSelectorAndTheSkillBarIsLabelledByItsCaption)
{
    const LabelledCase cases[] = {
        {"Player", "Label1", "Player Aircraft"}, {"Map", "Label5", "Select Map"},
        {"Weather", "Label6", "Weather"},        {"Tod", "Label7", "Time of Day"},
        {"Skill", "Label2", "Skill Level"},
    };
    for (const LabelledCase& labelled : cases) {
        EXPECT_EQ(labelledBy(control<QWidget>(labelled.control)), QStringList{labelled.caption})
            << labelled.control;
        // The caption on screen, stripped of its & access-key marker, must equal the name the
        // screen reader hears.
        EXPECT_EQ(control<QLabel>(labelled.label).text().remove('&'), labelled.caption);
    }
}

TEST_F(AccessibilityTest, TheConfigureDialogsFieldIsLabelledByItsCaption)
{
    EXPECT_EQ(labelledBy(child<QWidget>(form.configure(), "Edit1")),
              QStringList{"Location Of QOR"});
}

TEST_F(AccessibilityTest, TheProgressBarIsNamedProgress)
{
    EXPECT_EQ(accessible(control<QWidget>("ProgressBar1")).text(QAccessible::Name), "Progress");
}

TEST_F(AccessibilityTest, TheSkillBarsNameTellsTheLevelAsItMoves)
{
    auto& skill = control<QSlider>("Skill");
    const auto name = [&skill] { return accessible(skill).text(QAccessible::Name).toStdString(); };
    // Before any move the slider sits at position 0.
    EXPECT_EQ(name(), "Skill Level: " + std::string(expected::SkillNames[0]));
    // Positions in mixed order check that the name follows each move, not only a steady upward
    // walk.
    for (const int position : {2, 4, 1, 3, 0}) {
        skill.setValue(position);
        EXPECT_EQ(name(), "Skill Level: " + std::string(expected::SkillNames.at(position)))
            << position;
    }
}

TEST_F(AccessibilityTest, TheSkillBarsDescriptionFollowsTheSkillName)
{
    auto& skill = control<QSlider>("Skill");
    const auto description = [&skill] {
        return accessible(skill).text(QAccessible::Description).toStdString();
    };
    EXPECT_EQ(description(), expected::SkillNames[0]);
    // A different order from the name test, with the description expected to be the bare skill
    // name, without the "Skill Level: " prefix.
    for (const int position : {3, 1, 4, 0, 2}) {
        skill.setValue(position);
        EXPECT_EQ(description(), expected::SkillNames.at(position)) << position;
    }
}

}  // namespace
}  // namespace qor::ui::test
