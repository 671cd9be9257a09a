#pragma once

// The two windows' controls at 96 pixels per inch, row by row. Every front end
// builds its windows from these rows. The row order is the Tab order and the
// stacking order (the first row lies on top), and each caption comes just
// before the control it labels. The caption of each control the user can
// reach holds its access key after an "&", as both toolkits mark one; no two
// alike in a window.

#include "mission/catalogue.h"
#include "mission/release.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qor::layout {

enum class Kind {
    Bevel,     // a raised frame around a group of controls
    Panel,     // a raised panel, which may contain controls
    Label,     // static text
    Selector,  // a drop-down list with an edit field
    TrackBar,  // horizontal
    RadioButton,
    CheckBox,
    Button,
    EditField,  // a single-line text field
    ProgressBar,
};

enum Flag : unsigned {
    Disabled = 1U << 0,
    Sorted = 1U << 1,  // a selector whose entries take their collation place
    ThreeState = 1U << 2,
    DefaultButton = 1U << 3,
    Checked = 1U << 4,
    Hidden = 1U << 5,
    // A label whose size follows its text in the font the window gets; a size
    // given is the one its text had in the layout's own font.
    SizedToText = 1U << 6,
};

enum class FontRole { Sans, Serif, Version, Credit };

struct FontFace {
    std::string_view family;
    int height;  // in pixels
};

inline constexpr int DesignDpi = 96;
inline constexpr int DefaultFontHeight = 11;
inline constexpr std::string_view SansSerifFamily = "MS Sans Serif";
inline constexpr std::string_view SerifFamily = "MS Serif";

inline constexpr std::array FontRoles{FontRole::Sans, FontRole::Serif, FontRole::Version,
                                      FontRole::Credit};

constexpr FontFace fontFace(FontRole role)
{
    switch (role) {
        case FontRole::Serif:
            return {SerifFamily, DefaultFontHeight};
        case FontRole::Version:
            return {SansSerifFamily, 19};
        case FontRole::Credit:
            return {SansSerifFamily, 13};
        case FontRole::Sans:
            break;
    }
    return {SansSerifFamily, DefaultFontHeight};
}

struct Place {
    int left;
    int top;
    int width;  // 0 x 0 where the layout gives no size
    int height;
};

// A caption as it reads, without the "&" before its access key.
inline std::string shownCaption(std::string_view text)
{
    std::string shown;
    for (const char c : text) {
        if (c != '&') shown += c;
    }
    return shown;
}

// The letter after the caption's "&"; none when it has no access key.
constexpr std::optional<char> accessKey(std::string_view text)
{
    const std::size_t mark = text.find('&');
    if (mark == std::string_view::npos || mark + 1 == text.size()) return std::nullopt;
    return text[mark + 1];
}

struct ControlRow {
    std::string_view name;
    std::string_view parent;  // the window's class or the panel that contains it
    Kind kind;
    Place place;
    std::string_view text;  // caption, or a selector's or field's initial text
    unsigned flags;
    FontRole font = FontRole::Sans;
    std::string_view labels = {};  // the control this caption names to screen readers

    constexpr bool has(Flag flag) const { return (flags & flag) != 0; }
    constexpr bool enabled() const { return !has(Disabled); }
    constexpr FontFace face() const { return fontFace(font); }
};

struct WindowLayout {
    std::string_view name;  // the window's class
    std::string_view caption;
    int clientWidth;
    int clientHeight;
    std::span<const ControlRow> controls;
};

// The title, the main window's caption and Label8's text ("V0.01b Alpha"),
// from the release that CMake holds.
inline constexpr std::string_view ApplicationTitle = ProductName;
inline constexpr std::string_view MainCaption = MainWindowTitle;
using qor::VersionCaption;

using enum Kind;
using enum FontRole;

// clang-format off
inline constexpr ControlRow MainWindowControls[] = {
    {"NATO",         "TForm1", CheckBox,    {192, 88, 137, 17},  "&NATO Fighters Present",      0},
    {"Label1",       "TForm1", Label,       {16, 8, 0, 0},       "&Player Aircraft",            SizedToText, Serif, "Player"},
    {"Player",       "TForm1", Selector,    {16, 24, 145, 21},   InitialPlayerText,             Sorted},
    {"Label2",       "TForm1", Label,       {16, 184, 0, 0},     "&Skill Level",                SizedToText, Serif, "Skill"},
    {"Skill",        "TForm1", TrackBar,    {16, 200, 150, 45},  "",                            0},
    {"Label3",       "TForm1", Label,       {72, 184, 0, 0},     "Easy",                        SizedToText},
    {"Fawacs",       "TForm1", CheckBox,    {192, 128, 145, 17}, "Friendly AWACS",              Disabled},
    {"Eawacs",       "TForm1", CheckBox,    {192, 144, 145, 17}, "Enemy AWACS",                 Disabled},
    {"Panel1",       "TForm1", Panel,       {184, 120, 161, 81}, "",                            0},
    {"Wingman",      "Panel1", CheckBox,    {8, 40, 97, 17},     "Wingman",                     Disabled | ThreeState},
    {"Guns",         "Panel1", CheckBox,    {8, 56, 97, 17},     "Guns &Only",                  0},
    {"Panel2",       "TForm1", Panel,       {184, 80, 161, 33},  "",                            0},
    {"Generate",     "TForm1", Button,      {184, 240, 161, 25}, "&Generate Mission",           DefaultButton},
    {"Quit",         "TForm1", Button,      {184, 272, 161, 25}, "&Quit",                       0},
    {"Config",       "TForm1", Button,      {184, 208, 161, 25}, "Configure Mission Generator", Disabled},
    {"Panel3",       "TForm1", Panel,       {184, 8, 161, 65},   "",                            0},
    {"Label4",       "Panel3", Label,       {16, 8, 0, 0},       "Mission Type",                SizedToText, Serif},
    {"Mtype1",       "Panel3", RadioButton, {16, 24, 113, 17},   "&Interception",               Checked},
    {"Mtype2",       "Panel3", RadioButton, {16, 40, 113, 17},   "Interdiction",                Disabled},
    {"Label5",       "TForm1", Label,       {16, 48, 0, 0},      "Select &Map",                 SizedToText, Serif, "Map"},
    {"Map",          "TForm1", Selector,    {16, 64, 145, 21},   InitialTheatreText,            Sorted},
    {"Label6",       "TForm1", Label,       {16, 88, 0, 0},      "&Weather",                    SizedToText, Serif, "Weather"},
    {"Weather",      "TForm1", Selector,    {16, 104, 145, 21},  InitialWeatherText,            Sorted},
    {"Label7",       "TForm1", Label,       {16, 128, 0, 0},     "Time of Day",                 SizedToText, Serif, "Tod"},
    {"Tod",          "TForm1", Selector,    {16, 144, 145, 21},  InitialTimeOfDayText,          Disabled},
    {"ProgressBar1", "TForm1", ProgressBar, {8, 312, 337, 17},   "",                            0},
    {"Label8",       "TForm1", Label,       {32, 264, 113, 24},  VersionCaption,                SizedToText, Version},
    {"Label9",       "TForm1", Label,       {40, 288, 93, 16},   "by a QOR pilot",              SizedToText, Credit},
    {"Bevel1",       "TForm1", Bevel,       {8, 8, 161, 249},    "",                            0},
};

inline constexpr ControlRow ConfigureControls[] = {
    {"Label1",  "TConfigure", Label,     {8, 16, 0, 0},     "&Location Of QOR", SizedToText, Serif, "Edit1"},
    {"Edit1",   "TConfigure", EditField, {8, 32, 217, 21},  "C:\\",            0},
    {"Button1", "TConfigure", Button,    {232, 32, 75, 17}, "L&ocate",         0},
    {"Button2", "TConfigure", Button,    {8, 64, 75, 25},   "&Done",           DefaultButton},
};
// clang-format on

// Whether no two captions of the rows share an access key, in either case.
constexpr bool accessKeysDiffer(std::span<const ControlRow> rows)
{
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    for (std::size_t one = 0; one < rows.size(); ++one) {
        for (std::size_t other = one + 1; other < rows.size(); ++other) {
            const auto key = accessKey(rows[one].text);
            const auto otherKey = accessKey(rows[other].text);
            if (key && otherKey && upper(*key) == upper(*otherKey)) return false;
        }
    }
    return true;
}
static_assert(accessKeysDiffer(MainWindowControls));
static_assert(accessKeysDiffer(ConfigureControls));

inline constexpr WindowLayout MainWindowLayout{"TForm1", MainCaption, 352, 344, MainWindowControls};
inline constexpr WindowLayout ConfigureLayout{"TConfigure", "Configure QOR Mission Generator", 319,
                                              104, ConfigureControls};

// --- Controls by name, known at compile time ----------------------------------

// A control's place among its window's rows.
struct ControlIndex {
    std::size_t index;
};

constexpr std::optional<ControlIndex> findControl(std::span<const ControlRow> rows,
                                                  std::string_view name)
{
    for (std::size_t index = 0; index < rows.size(); ++index) {
        if (rows[index].name == name) return ControlIndex{index};
    }
    return std::nullopt;
}

// The row of that name; a name that is no row does not compile.
consteval ControlIndex controlNamed(std::span<const ControlRow> rows, std::string_view name)
{
    if (const auto found = findControl(rows, name)) return *found;
    throw "no control of that name";
}

namespace form1 {
inline constexpr ControlIndex NATO = controlNamed(MainWindowControls, "NATO");
inline constexpr ControlIndex Player = controlNamed(MainWindowControls, "Player");
inline constexpr ControlIndex Label2 = controlNamed(MainWindowControls, "Label2");
inline constexpr ControlIndex Skill = controlNamed(MainWindowControls, "Skill");
inline constexpr ControlIndex Label3 = controlNamed(MainWindowControls, "Label3");
inline constexpr ControlIndex Wingman = controlNamed(MainWindowControls, "Wingman");
inline constexpr ControlIndex Guns = controlNamed(MainWindowControls, "Guns");
inline constexpr ControlIndex Generate = controlNamed(MainWindowControls, "Generate");
inline constexpr ControlIndex Quit = controlNamed(MainWindowControls, "Quit");
inline constexpr ControlIndex Config = controlNamed(MainWindowControls, "Config");
inline constexpr ControlIndex Map = controlNamed(MainWindowControls, "Map");
inline constexpr ControlIndex Weather = controlNamed(MainWindowControls, "Weather");
inline constexpr ControlIndex Tod = controlNamed(MainWindowControls, "Tod");
inline constexpr ControlIndex ProgressBar1 = controlNamed(MainWindowControls, "ProgressBar1");
}  // namespace form1

namespace configure {
inline constexpr ControlIndex Edit1 = controlNamed(ConfigureControls, "Edit1");
inline constexpr ControlIndex Button1 = controlNamed(ConfigureControls, "Button1");
inline constexpr ControlIndex Button2 = controlNamed(ConfigureControls, "Button2");
}  // namespace configure

}  // namespace qor::layout
