/*
 * Tests how checking and clearing the NATO check box adds and removes the expansion's entries in
 * the Player and Map selectors, while Weather keeps its list. The `WindowTest` fixture supplies
 * the form, the lookups by name, the entry readers and the collected `errors`. The tests also
 * check that the current or typed text of each selector survives the entries coming and going.
 */
#include "window_fixture.h"

#include <QCheckBox>

namespace qor::ui::test {
namespace {

const QStringList BasePlayers = qStrings(
    {"AV-8B Harrier II", "F/A-18C Hornet", "F-14B Tomcat", "F-22A Lightning II", "Rafale C",
     "Su-27 Flanker", "X-29 FSW", "X-31 EFM", "X-32 ASTOVL", "YAK-141 Freestyle"});
// The expansion entries fall between the base ones in sorted order rather than being appended.
// `EF2000` lands second, for example, and `SAAB Gripen` lands between `Rafale C` and `Su-27
// Flanker`.
const QStringList ExpandedPlayers =
    qStrings({"AV-8B Harrier II", "EF2000", "F/A-18C Hornet", "F-14B Tomcat", "F-16C Falcon",
              "F-22A Lightning II", "Rafale C", "SAAB Gripen", "Su-27 Flanker",
              "Su-35 Super Flanker", "X-29 FSW", "X-31 EFM", "X-32 ASTOVL", "YAK-141 Freestyle"});
const QStringList BaseMaps = qStrings({"Egypt", "France", "Vladivostok"});
const QStringList ExpandedMaps = qStrings({"Baltics", "Egypt", "France", "Vladivostok"});

class ExpansionTest : public WindowTest {
protected:
    void clickNato() { control<QCheckBox>("NATO").click(); }
};

TEST_F(ExpansionTest, CheckingAddsTheExpansionInSortedPlacesAndClearingRemovesIt)
{
    clickNato();
    EXPECT_EQ(entries(selector("Player")), ExpandedPlayers);
    EXPECT_EQ(entries(selector("Map")), ExpandedMaps);
    EXPECT_EQ(entries(selector("Weather")), qStrings({"Clear", "Cloudy", "Foggy"}));

    clickNato();
    EXPECT_EQ(entries(selector("Player")), BasePlayers);
    EXPECT_EQ(entries(selector("Map")), BaseMaps);
}

TEST_F(ExpansionTest, AnyNumberOfClicksNeitherDuplicatesNorLosesEntries)
{
    for (const int clicks : {2, 3, 10, 25}) {
        SCOPED_TRACE(clicks);
        for (int click = 0; click < clicks; ++click) {
            clickNato();
        }
        const bool expanded = control<QCheckBox>("NATO").isChecked();
        EXPECT_EQ(expanded, clicks % 2 == 1);
        EXPECT_EQ(entries(selector("Player")), expanded ? ExpandedPlayers : BasePlayers);
        EXPECT_EQ(entries(selector("Map")), expanded ? ExpandedMaps : BaseMaps);
        if (expanded) {
            clickNato();
        }
    }
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ExpansionTest, ClickingByKeyboardTogglesToo)
{
    showActive();
    control<QWidget>("NATO").setFocus();
    // Space on the focused check box toggles it. Map grows from 3 entries to 4 and then shrinks
    // back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(selector("Map").count(), 4);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(selector("Map").count(), 3);
}

TEST_F(ExpansionTest, RemovingTheCurrentEntryKeepsItsText)
{
    clickNato();
    choose(selector("Player"), "Su-35 Super Flanker");
    choose(selector("Map"), "Baltics");
    clickNato();

    for (const auto& [name, text] :
         {std::pair{"Player", "Su-35 Super Flanker"}, std::pair{"Map", "Baltics"}}) {
        SCOPED_TRACE(name);
        QComboBox& box = selector(name);
        EXPECT_EQ(box.currentText(), text);
        EXPECT_EQ(box.lineEdit()->text(), text);
        // The entry is gone from the list, yet the box and its edit field still show its text.
        EXPECT_EQ(box.findText(text), -1);
    }
    EXPECT_EQ(entries(selector("Player")), BasePlayers);
}

TEST_F(ExpansionTest, ShownEntriesStayCurrentWhileEntriesComeAndGo)
{
    QComboBox& player = selector("Player");
    // `X-32 ASTOVL` is at index 8 in the base list and index 12 in the expanded one. The current
    // index has to follow it, so Down then reaches `YAK-141 Freestyle`.
    choose(player, "X-32 ASTOVL");
    clickNato();
    EXPECT_EQ(player.currentText(), "X-32 ASTOVL");
    EXPECT_EQ(player.itemText(player.currentIndex()), "X-32 ASTOVL");
    clickNato();
    EXPECT_EQ(player.itemText(player.currentIndex()), "X-32 ASTOVL");
    QTest::keyClick(&player, Qt::Key_Down);
    EXPECT_EQ(player.currentText(), "YAK-141 Freestyle");
}

TEST_F(ExpansionTest, TypedTextsSurviveTheToggle)
{
    // The lowercase `rafale c` matches no entry exactly, so it is kept as typed text. Map and Tod
    // keep their defaults, `Egypt` and `Day`.
    type(selector("Player"), "rafale c");
    type(selector("Weather"), "Hail");
    clickNato();
    clickNato();
    EXPECT_EQ(selector("Player").currentText(), "rafale c");
    EXPECT_EQ(selector("Weather").currentText(), "Hail");
    EXPECT_EQ(selector("Map").currentText(), "Egypt");
    EXPECT_EQ(selector("Tod").currentText(), "Day");
}

TEST_F(ExpansionTest, ExpansionKeyTypedWhileClearBecomesCurrentOnceListed)
{
    QComboBox& map = selector("Map");
    type(map, "Baltics");
    clickNato();
    EXPECT_EQ(map.currentText(), "Baltics");
    // Once listed, `Baltics` sorts first, so the typed text becomes entry 0 and Down moves to
    // `Egypt`.
    EXPECT_EQ(map.currentIndex(), 0);
    QTest::keyClick(&map, Qt::Key_Down);
    EXPECT_EQ(map.currentText(), "Egypt");
}

}  // namespace
}  // namespace qor::ui::test
