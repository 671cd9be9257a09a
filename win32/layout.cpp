/*
 * Holds the two windows' layouts as compile-time tables of controls. Each entry gives a name, a
 * parent panel, a kind, a position and size, a caption, whether the control starts enabled, and a
 * font role. mainWindowLayout and configureLayout pair each table with a window caption and client
 * size, held in function-local statics that are built on the first call and kept for the rest of
 * the program, so the references and spans they return stay valid. The main window's caption joins
 * the application title and the release with one space.
 */
#include "win32/layout.h"

#include "mission/release.h"
#include "window_rules/window_rules.h"

#include <array>

namespace qor::win32 {

namespace {

using enum ControlKind;
using enum FontRole;

// A child names its panel in parent, and each panel is listed before its children: Panel1 before
// Wingman and Guns, Panel3 before Label4 and both radio buttons. NATO, Fawacs and Eawacs sit
// inside the rectangles of Panel2 and Panel1 but are children of the window, so their coordinates
// are the window's. NATO is listed ahead of Panel2, so it lies above that panel. Label3 starts
// without text; the skill handler writes its caption later and fits the label to it.
constexpr std::array MainControls{
    ControlLayout{"NATO", "", CheckBox, 192, 88, 137, 17, "NATO Fighters Present", true, Sans},
    ControlLayout{"Label1", "", Label, 16, 8, 0, 0, "Player Aircraft", true, Serif},
    ControlLayout{"Player", "", Selector, 16, 24, 145, 21, "", true, Sans},
    ControlLayout{"Label2", "", Label, 16, 184, 0, 0, "Skill Level", true, Serif},
    ControlLayout{"Skill", "", TrackBar, 16, 200, 150, 45, "", true, Sans},
    ControlLayout{"Label3", "", Label, 72, 184, 0, 0, "", true, Sans},
    ControlLayout{"Fawacs", "", CheckBox, 192, 128, 145, 17, "Friendly AWACS", false, Sans},
    ControlLayout{"Eawacs", "", CheckBox, 192, 144, 145, 17, "Enemy AWACS", false, Sans},
    ControlLayout{"Panel1", "", Panel, 184, 120, 161, 81, "", true, Sans},
    ControlLayout{"Wingman", "Panel1", ThreeStateCheckBox, 8, 40, 97, 17, "Wingman", false, Sans},
    ControlLayout{"Guns", "Panel1", CheckBox, 8, 56, 97, 17, "Guns Only", true, Sans},
    ControlLayout{"Panel2", "", Panel, 184, 80, 161, 33, "", true, Sans},
    ControlLayout{"Generate", "", DefaultButton, 184, 240, 161, 25, "Generate Mission", true, Sans},
    ControlLayout{"Quit", "", Button, 184, 272, 161, 25, "Quit", true, Sans},
    ControlLayout{"Config", "", Button, 184, 208, 161, 25, "Configure Mission Generator", false,
                  Sans},
    ControlLayout{"Panel3", "", Panel, 184, 8, 161, 65, "", true, Sans},
    ControlLayout{"Label4", "Panel3", Label, 16, 8, 0, 0, "Mission Type", true, Serif},
    ControlLayout{"Mtype1", "Panel3", RadioButton, 16, 24, 113, 17, "Interception", true, Sans},
    ControlLayout{"Mtype2", "Panel3", RadioButton, 16, 40, 113, 17, "Interdiction", false, Sans},
    ControlLayout{"Label5", "", Label, 16, 48, 0, 0, "Select Map", true, Serif},
    ControlLayout{"Map", "", Selector, 16, 64, 145, 21, "", true, Sans},
    ControlLayout{"Label6", "", Label, 16, 88, 0, 0, "Weather", true, Serif},
    ControlLayout{"Weather", "", Selector, 16, 104, 145, 21, "", true, Sans},
    ControlLayout{"Label7", "", Label, 16, 128, 0, 0, "Time of Day", true, Serif},
    ControlLayout{"Tod", "", Selector, 16, 144, 145, 21, "", false, Sans},
    ControlLayout{"ProgressBar1", "", ProgressBar, 8, 312, 337, 17, "", true, Sans},
    ControlLayout{"Label8", "", Label, 32, 264, 113, 24, "V0.01b Alpha", true, Version},
    ControlLayout{"Label9", "", Label, 40, 288, 93, 16, "by a QOR pilot", true, Credit},
    ControlLayout{"Bevel1", "", Bevel, 8, 8, 161, 249, "", true, Sans},
};

// Button1 (Locate) runs the file dialog and rewrites Edit1 with the directory of the chosen file.
// Button2 is the default button that closes the dialog.
constexpr std::array ConfigureControls{
    ControlLayout{"Label1", "", Label, 8, 16, 0, 0, "Location Of QOR", true, Serif},
    ControlLayout{"Edit1", "", Edit, 8, 32, 217, 21, "C:\\", true, Sans},
    ControlLayout{"Button1", "", Button, 232, 32, 75, 17, "Locate", true, Sans},
    ControlLayout{"Button2", "", DefaultButton, 8, 64, 75, 25, "Done", true, Sans},
};

}  // namespace

const WindowLayout& mainWindowLayout()
{
    // The caption string is built once, on the first call, and the layout then refers to the
    // constant MainControls table.
    static const WindowLayout layout{
        std::string(qor::rules::ApplicationTitle) + " " + std::string(qor::Release), 352, 344,
        MainControls};
    return layout;
}

const WindowLayout& configureLayout()
{
    // The caption is fixed, so this layout needs nothing from the release.
    static const WindowLayout layout{"Configure QOR Mission Generator", 319, 104,
                                     ConfigureControls};
    return layout;
}

}  // namespace qor::win32
