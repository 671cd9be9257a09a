#pragma once

// Where each control of the two windows sits, in pixels at 96 DPI, in the order
// the controls are created. That order is the Tab order and the stacking order
// (the first created lies on top), and each caption comes just before the
// control it names, so that Windows' accessibility names the control after it.

#include <span>
#include <string>
#include <string_view>

namespace qor::win32 {

enum class ControlKind {
    Bevel,
    Panel,
    Label,
    Selector,
    TrackBar,
    CheckBox,
    ThreeStateCheckBox,
    RadioButton,
    Button,
    DefaultButton,
    ProgressBar,
    Edit,
};

enum class FontRole { Sans, Serif, Version, Credit };

struct ControlLayout {
    std::string_view name;
    std::string_view parent;  // empty for the window itself
    ControlKind kind;
    int left;
    int top;
    int width;  // a label fits its text: its size here is its size in the layout's own font
    int height;
    std::string_view text;
    bool enabled;
    FontRole font;
};

struct WindowLayout {
    std::string caption;
    int clientWidth;
    int clientHeight;
    std::span<const ControlLayout> controls;
};

const WindowLayout& mainWindowLayout();
const WindowLayout& configureLayout();

inline constexpr int DesignDpi = 96;
inline constexpr int DefaultFontHeight = 11;

}  // namespace qor::win32
