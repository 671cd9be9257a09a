#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The texts the programs must show, written out once for every test that
// checks them. They are typed here by hand, not taken from the production
// code, so that a wrong table or a wrong generated constant fails.
namespace qor::expected {

inline constexpr std::string_view ProductName = "QOR Random Mission Generator";
inline constexpr std::string_view Release = "0.01b";
inline constexpr std::string_view VersionCaption = "V0.01b Alpha";
inline constexpr std::string_view MainWindowTitle = "QOR Random Mission Generator 0.01b";
inline constexpr std::string_view CommandVersion = "qor-mission 0.01b\n";
inline constexpr std::string_view ConfigureTitle = "Configure QOR Mission Generator";
// The error box is captioned with the product's name alone.
inline constexpr std::string_view ErrorBoxTitle = ProductName;

// The causes under a failed save's message, in the system's words: on
// Windows, in those of Windows' own messages, with what the user can do.
#ifdef _WIN32
inline constexpr std::string_view FolderInTheWayCause =
    "is a folder; rename or move the folder and try again";
inline constexpr std::string_view MissingFolderCause = "The system cannot find the path specified";
inline constexpr std::string_view DiskFullCause =
    "There is not enough space on the disk; make room and try again";
#else
inline constexpr std::string_view FolderInTheWayCause = "Is a directory";
inline constexpr std::string_view MissingFolderCause = "No such file or directory";
inline constexpr std::string_view DiskFullCause = "No space left on device";
#endif

// Noon UTC as a clock seed: the seed of every mission the window tests make.
inline constexpr std::uint32_t NoonSeed = 43200000;

inline constexpr std::array<std::string_view, 5> SkillNames{"Easy", "Medium", "Hard", "Expert",
                                                            "Impossilbe?"};

// The selectors' lists as shown, without and with the expansion (NATO checked).
inline constexpr std::array<std::string_view, 10> BasePlayers{
    "AV-8B Harrier II", "F/A-18C Hornet", "F-14B Tomcat", "F-22A Lightning II", "Rafale C",
    "Su-27 Flanker",    "X-29 FSW",       "X-31 EFM",     "X-32 ASTOVL",        "YAK-141 Freestyle",
};
inline constexpr std::array<std::string_view, 14> ExpandedPlayers{
    "AV-8B Harrier II",   "EF2000",   "F/A-18C Hornet", "F-14B Tomcat",      "F-16C Falcon",
    "F-22A Lightning II", "Rafale C", "SAAB Gripen",    "Su-27 Flanker",     "Su-35 Super Flanker",
    "X-29 FSW",           "X-31 EFM", "X-32 ASTOVL",    "YAK-141 Freestyle",
};
inline constexpr std::array<std::string_view, 3> BaseMaps{"Egypt", "France", "Vladivostok"};
inline constexpr std::array<std::string_view, 4> ExpandedMaps{"Baltics", "Egypt", "France",
                                                              "Vladivostok"};
inline constexpr std::array<std::string_view, 3> Weathers{"Clear", "Cloudy", "Foggy"};
inline constexpr std::array<std::string_view, 4> TimesOfDay{"Dawn", "Dusk", "Night", "Midday"};

}  // namespace qor::expected
