#pragma once

#include "mission/mission_writer.h"

#include <string>
#include <vector>

namespace qor::cli {

// A top-down SVG 1.1 picture of the mission on the x/z plane, in the
// simulator's units: the player and wingman with their heading values, each
// enemy flight in its own colour with its model, a scale bar and a legend
// with the wind. Claims no compass directions.
std::string missionMapSvg(const Mission& mission);

// A rectangle of the picture, in its pixels.
struct MapBox {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    bool overlaps(const MapBox& other) const
    {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

// Where the picture puts its marks on the plot: the room each text label
// takes, as wide as its letters at most, and each aircraft's dot or ring.
struct MapLayout {
    std::vector<MapBox> labels;
    std::vector<MapBox> dots;
};

// The picture's labels are placed beside their aircraft where they lie on no
// other label and no dot, trying a few places around each.
MapLayout missionMapLayout(const Mission& mission);

}  // namespace qor::cli
