#pragma once

// The windows' layout at 96 pixels per inch, control by control, as the
// window tests of every toolkit check it. Plain data: no toolkit types.

#include <span>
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
    Disabled = 1u << 0,
    Sorted = 1u << 1,  // a selector whose entries take their collation place
    ThreeState = 1u << 2,
    DefaultButton = 1u << 3,
    Checked = 1u << 4,
    Hidden = 1u << 5,
    // A label whose size follows its text in the font the window gets; a size
    // given is the one its text had in the layout's own font.
    SizedToText = 1u << 6,
    SerifFont = 1u << 7,  // "MS Serif" rather than "MS Sans Serif"
};

inline constexpr std::string_view SansSerif = "MS Sans Serif";
inline constexpr std::string_view Serif = "MS Serif";

struct Place {
    int left;
    int top;
    int width;  // 0 x 0 where the layout gives no size
    int height;
};

struct ControlRow {
    std::string_view name;
    std::string_view parent;  // the window's class or the panel that contains it
    Kind kind;
    Place place;
    std::string_view text;  // caption, or a selector's or field's initial text
    unsigned flags;
    int fontHeight = 11;  // in pixels

    constexpr bool has(Flag flag) const { return (flags & flag) != 0; }
    constexpr bool enabled() const { return !has(Disabled); }
    constexpr std::string_view font() const { return has(SerifFont) ? Serif : SansSerif; }
};

struct WindowLayout {
    std::string_view name;  // the window's class
    std::string_view caption;
    int clientWidth;
    int clientHeight;
    std::span<const ControlRow> controls;
};

using enum Kind;
inline constexpr unsigned SerifCaption = SizedToText | SerifFont;

// clang-format off
inline constexpr ControlRow MainWindowControls[] = {
    {"Bevel1",       "TForm1", Bevel,       {8, 8, 161, 249},    "",                            0},
    {"Label1",       "TForm1", Label,       {16, 8, 0, 0},       "Player Aircraft",             SerifCaption},
    {"Player",       "TForm1", Selector,    {16, 24, 145, 21},   "F-22A Lightning II",          Sorted},
    {"Label5",       "TForm1", Label,       {16, 48, 0, 0},      "Select Map",                  SerifCaption},
    {"Map",          "TForm1", Selector,    {16, 64, 145, 21},   "Egypt",                       Sorted},
    {"Label6",       "TForm1", Label,       {16, 88, 0, 0},      "Weather",                     SerifCaption},
    {"Weather",      "TForm1", Selector,    {16, 104, 145, 21},  "Clear",                       Sorted},
    {"Label7",       "TForm1", Label,       {16, 128, 0, 0},     "Time of Day",                 SerifCaption},
    {"Tod",          "TForm1", Selector,    {16, 144, 145, 21},  "Day",                         Disabled},
    {"Label2",       "TForm1", Label,       {16, 184, 0, 0},     "Skill Level",                 SerifCaption},
    {"Label3",       "TForm1", Label,       {72, 184, 0, 0},     "Easy",                        SizedToText},
    {"Skill",        "TForm1", TrackBar,    {16, 200, 150, 45},  "",                            0},
    {"Label8",       "TForm1", Label,       {32, 264, 113, 24},  "V0.01b Alpha",                SizedToText,           19},
    {"Label9",       "TForm1", Label,       {40, 288, 93, 16},   "by a QOR pilot",              SizedToText,           13},
    {"Panel3",       "TForm1", Panel,       {184, 8, 161, 65},   "",                            0},
    {"Label4",       "Panel3", Label,       {16, 8, 0, 0},       "Mission Type",                SerifCaption},
    {"Mtype1",       "Panel3", RadioButton, {16, 24, 113, 17},   "Interception",                Checked},
    {"Mtype2",       "Panel3", RadioButton, {16, 40, 113, 17},   "Interdiction",                Disabled},
    {"Panel2",       "TForm1", Panel,       {184, 80, 161, 33},  "",                            0},
    {"NATO",         "TForm1", CheckBox,    {192, 88, 137, 17},  "NATO Fighters Present",       0},
    {"Panel1",       "TForm1", Panel,       {184, 120, 161, 81}, "",                            0},
    {"Fawacs",       "TForm1", CheckBox,    {192, 128, 145, 17}, "Friendly AWACS",              Disabled},
    {"Eawacs",       "TForm1", CheckBox,    {192, 144, 145, 17}, "Enemy AWACS",                 Disabled},
    {"Wingman",      "Panel1", CheckBox,    {8, 40, 97, 17},     "Wingman",                     Disabled | ThreeState},
    {"Guns",         "Panel1", CheckBox,    {8, 56, 97, 17},     "Guns Only",                   0},
    {"Config",       "TForm1", Button,      {184, 208, 161, 25}, "Configure Mission Generator", Disabled},
    {"Generate",     "TForm1", Button,      {184, 240, 161, 25}, "Generate Mission",            DefaultButton},
    {"Quit",         "TForm1", Button,      {184, 272, 161, 25}, "Quit",                        0},
    {"ProgressBar1", "TForm1", ProgressBar, {8, 312, 337, 17},   "",                            0},
};

inline constexpr ControlRow ConfigureControls[] = {
    {"Label1",  "TConfigure", Label,     {8, 16, 0, 0},    "Location Of QOR", SerifCaption},
    {"Edit1",   "TConfigure", EditField, {8, 32, 217, 21}, "C:\\",            0},
    {"Button1", "TConfigure", Button,    {232, 32, 75, 17}, "Locate",         0},
    {"Button2", "TConfigure", Button,    {8, 64, 75, 25},  "Done",            DefaultButton},
};
// clang-format on

inline constexpr WindowLayout MainWindowLayout{"TForm1", "QOR Random Mission Generator 0.01b", 352,
                                               344, MainWindowControls};
inline constexpr WindowLayout ConfigureLayout{"TConfigure", "Configure QOR Mission Generator", 319,
                                              104, ConfigureControls};

}  // namespace qor::layout
