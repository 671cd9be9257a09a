/*
 * Checks the label placement of missionMapLayout: overlapsIn counts labels that overlap other
 * labels and labels that overlap any dot, using MapBox::overlaps. One test sweeps composed
 * missions over many seeds, every skill and both wingman settings and wants no overlap, one pins a
 * fixed mission, and one fixes what MapBox counts as overlapping.
 */
#include "cli/svg_map.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace qor::cli {
namespace {

struct Overlaps {
    int labelOnLabel = 0;
    int labelOnDot = 0;
};

Overlaps overlapsIn(const MapLayout& layout)
{
    Overlaps found;
    for (std::size_t a = 0; a < layout.labels.size(); ++a) {
        // b starts past a, so each pair of labels is counted once and no label is compared with
        // itself; every dot, its own included, is checked against each label.
        for (std::size_t b = a + 1; b < layout.labels.size(); ++b)
            found.labelOnLabel += layout.labels[a].overlaps(layout.labels[b]);
        for (const MapBox& dot : layout.dots) found.labelOnDot += layout.labels[a].overlaps(dot);
    }
    return found;
}

// Over many missions of every skill, the most crowded ones included, no label
// lies on another or on a dot.
TEST(MapLabels, NoLabelLiesOnAnotherOrOnADot)
{
    Overlaps total;
    int maps = 0;
    for (std::uint32_t seed = 0; seed < 1000; ++seed) {
        for (int skill = MinSkill; skill <= MaxSkill; ++skill) {
            for (const bool wingman : {false, true}) {
                // The product wraps modulo 2^32; the multiplier is odd, so the 1000 consecutive
                // loop values give 1000 distinct seeds spread over the whole range.
                const Mission mission =
                    composeMission(test::settingsWith(skill, wingman), seed * 2654435761u);
                const MapLayout layout = missionMapLayout(mission);
                const Overlaps found = overlapsIn(layout);
                // The per-map check names the failing seed and skill, and the totals below give
                // the sums over all maps in one message.
                EXPECT_EQ(found.labelOnLabel + found.labelOnDot, 0)
                    << "seed " << mission.seed() << ", skill " << skill;
                total.labelOnLabel += found.labelOnLabel;
                total.labelOnDot += found.labelOnDot;
                ++maps;
            }
        }
    }
    EXPECT_EQ(total.labelOnLabel, 0) << "in " << maps << " maps";
    EXPECT_EQ(total.labelOnDot, 0) << "in " << maps << " maps";
}

// The README's example, whose labels lay on each other and on dots.
TEST(MapLabels, ReadmeExampleIsClear)
{
    MissionSettings settings = test::settingsWith(3, true);
    settings.aircraftText = "Su-27 Flanker";
    settings.theatreText = "Vladivostok";
    const MapLayout layout = missionMapLayout(composeMission(settings, 52312077));
    // The layout has one dot more than labels: the wingman's dot shares the player's label.
    EXPECT_EQ(layout.labels.size(), layout.dots.size() - 1)
        << "the wingman's label is the player's";
    const Overlaps found = overlapsIn(layout);
    EXPECT_EQ(found.labelOnLabel, 0);
    EXPECT_EQ(found.labelOnDot, 0);
}

TEST(MapBox, OverlapsOnlyWhatItShares)
{
    // Boxes that share only an edge, such as x = 20 here, do not overlap, while one lying wholly
    // inside does.
    const MapBox box{10, 10, 20, 20};
    EXPECT_TRUE(box.overlaps({15, 15, 25, 25}));
    EXPECT_TRUE(box.overlaps({12, 12, 14, 14}));
    EXPECT_FALSE(box.overlaps({20, 10, 30, 20}));
    EXPECT_FALSE(box.overlaps({10, 21, 20, 30}));
}

}  // namespace
}  // namespace qor::cli
