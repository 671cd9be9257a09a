#pragma once

#include "mission/catalogue.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// The simulator's text mission format as this program writes it: the header
// and the three kinds of object, line by line. The writer composes from these
// tables and the check reads against them.
namespace qor {

// A place on the simulator's x/z plane, in the simulator's own units.
struct GroundPoint {
    std::uint32_t x = 0;
    std::uint32_t z = 0;
    friend bool operator==(const GroundPoint&, const GroundPoint&) = default;
};

inline constexpr GroundPoint PlayerPosition{819200, 819200};
inline constexpr GroundPoint WingmanPosition{819300, 819300};

}  // namespace qor

namespace qor::format {

inline constexpr std::string_view LineEnd = "\r\n";

inline constexpr std::size_t HeaderIndent = 0;
inline constexpr std::size_t PropertyIndent = 6;  // object properties and the closing "."
inline constexpr std::size_t SidesIndent = 9;

// The numbers the writer draws; random(n) gives 0 to n - 1.
inline constexpr std::uint32_t WindADraw = 359;
inline constexpr std::uint32_t WindBDraw = 110;
inline constexpr std::uint32_t HeadingDraw = 359;
inline constexpr std::uint32_t EnemyPlaceBase = 820200;
inline constexpr std::uint32_t EnemyPlaceDraw = 100000;
inline constexpr auto EnemyModelDraw = static_cast<std::uint32_t>(EnemyModelCount);

// The values a draw can give, both ends included.
struct Range {
    std::uint32_t low;
    std::uint32_t high;
};

constexpr Range drawn(std::uint32_t n, std::uint32_t base = 0) { return {base, base + n - 1}; }

inline constexpr Range WindARange = drawn(WindADraw);
inline constexpr Range WindBRange = drawn(WindBDraw);
inline constexpr Range HeadingRange = drawn(HeadingDraw);
inline constexpr Range EnemyPlaceRange = drawn(EnemyPlaceDraw, EnemyPlaceBase);

// What a line holds after its keyword, one space before each value.
enum class Value {
    None,         // the keyword alone
    Fixed,        // the fixed values
    Armament,     // the whole line is ArmedKeyword or GunsOnlyKeyword
    Terrain,      // a terrain file of TheatreTable
    Layer,        // a layer file of WeatherTable, then the fixed values
    Wind,         // a number of WindARange, then one of WindBRange
    Sides,        // the keyword alone, then the sides table's entries
    PlayerModel,  // a model file of PlayerAircraftTable
    EnemyModel,   // a model file of EnemyModelList
    Heading,      // a number of HeadingRange, then the fixed values
    Place,        // x, the fixed values (the altitude), z
    Alias,        // an enemy flight's alias, with its minus sign
};

struct Line {
    std::string_view keyword;
    Value value = Value::None;
    std::string_view fixed = {};
    bool marksWingman = false;  // a wingman's line that no enemy writes
};

inline constexpr std::string_view ArmedKeyword = "armplane";
inline constexpr std::string_view GunsOnlyKeyword = "gunsonly";

inline constexpr int SidesEntries = 19;

// Only the second entry of the sides table differs from the others.
constexpr std::string_view sidesEntry(int index) { return index == 1 ? "$0" : "$80"; }

inline constexpr std::array<Line, 12> Header{{
    {"textFormat"},
    {{}, Value::Armament},
    {"map", Value::Terrain},
    {"clouds", Value::Fixed, "0"},
    {"wind", Value::Wind},
    {"layer", Value::Layer, "0"},
    {"sides2", Value::Sides},
    {"time", Value::Fixed, "12 0"},
    {"usGroundSkill", Value::Fixed, "2"},
    {"usAirSkill", Value::Fixed, "2"},
    {"themGroundSkill", Value::Fixed, "2"},
    {"themAirSkill", Value::Fixed, "1"},
}};

inline constexpr std::size_t HeaderLines = Header.size() + SidesEntries;

// Each object is this line at HeaderIndent, its properties, then ObjectEnd.
inline constexpr std::string_view ObjectStart = "obj";
inline constexpr std::string_view ObjectEnd = ".";

struct ObjectFormat {
    std::span<const Line> properties;
    std::optional<GroundPoint> place;  // where the object always is; none where it is drawn

    constexpr std::size_t lineCount() const { return properties.size() + 2; }
};

inline constexpr std::array<Line, 11> PlayerProperties{{
    {"type", Value::PlayerModel},
    {"pos", Value::Place, "10000"},
    {"angle", Value::Heading, "0 0"},
    {"nationality2", Value::Fixed, "1"},
    {"flags", Value::Fixed, "$17"},
    {"speed", Value::Fixed, "720"},
    {"alias", Value::Fixed, "-1"},
    {"controller", Value::Fixed, "$80"},
    {"name", Value::Fixed, "\x01Player\x01"},
    {"skill", Value::Fixed, "1"},
    {"react", Value::Fixed, "$c000 $0 $0"},
}};

// Flies the player's model with the player's heading.
inline constexpr std::array<Line, 10> WingmanProperties{{
    {"type", Value::PlayerModel},
    {"pos", Value::Place, "10000", true},
    {"angle", Value::Heading, "0 0"},
    {"nationality2", Value::Fixed, "1", true},
    {"flags", Value::Fixed, "$4017", true},
    {"speed", Value::Fixed, "720"},
    {"alias", Value::Fixed, "-1"},
    {"skill", Value::Fixed, "1"},
    {"searchdist", Value::Fixed, "25"},
    {"react", Value::Fixed, "$c000 $0 $0"},
}};

// The keyword that the summary and the map name a flight by.
inline constexpr std::string_view AliasKeyword = "alias";

inline constexpr std::array<Line, 10> EnemyProperties{{
    {"type", Value::EnemyModel},
    {"pos", Value::Place, "20000"},
    {"angle", Value::Fixed, "225 0 0"},
    {"nationality2", Value::Fixed, "$80"},
    {"flags", Value::Fixed, "$4097"},
    {"speed", Value::Fixed, "560"},
    {AliasKeyword, Value::Alias},
    {"skill", Value::Fixed, "1"},
    {"react", Value::Fixed, "$c000 $0 $0"},
    {"searchdist", Value::Fixed, "25"},
}};

inline constexpr ObjectFormat Player{PlayerProperties, PlayerPosition};
inline constexpr ObjectFormat Wingman{WingmanProperties, WingmanPosition};
inline constexpr ObjectFormat Enemy{EnemyProperties, std::nullopt};

// The enemy flights of a skill level: skill + 2 flights of skill + 3
// aircraft, the first flight with alias -2, the next -3 and so on.
inline constexpr int FlightsOverSkill = 2;
inline constexpr int FlightSizeOverSkill = 3;
inline constexpr std::uint32_t FirstEnemyAlias = 2;

constexpr int flightCount(int skill) { return skill + FlightsOverSkill; }
constexpr int flightSize(int skill) { return skill + FlightSizeOverSkill; }
constexpr int skillOfFlightSize(int size) { return size - FlightSizeOverSkill; }
constexpr std::uint32_t enemyAlias(int flight)
{
    return static_cast<std::uint32_t>(flight) + FirstEnemyAlias;
}

inline constexpr int MinFlights = flightCount(MinSkill);
inline constexpr int MaxFlights = flightCount(MaxSkill);
inline constexpr int MinFlightSize = flightSize(MinSkill);
inline constexpr int MaxFlightSize = flightSize(MaxSkill);

}  // namespace qor::format
