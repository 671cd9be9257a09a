#pragma once

#include "mission/mission_writer.h"

#include <string>

namespace qor::cli {

// A top-down SVG 1.1 picture of the mission on the x/z plane, in the
// simulator's units: the player and wingman with their heading values, each
// enemy flight in its own colour with its model, a scale bar and a legend
// with the wind. Claims no compass directions.
std::string missionMapSvg(const Mission& mission);

}  // namespace qor::cli
