#pragma once

// What a screen reader is told of a control: the system's own accessible
// object for it, but with a name, value or description the window sets.

#include <windows.h>

#include <array>
#include <optional>
#include <string>

namespace qor::win32 {

enum class AccessibleText { Name, Value, Description };

// While it lives, a screen reader that asks for the control's accessible
// object gets the system's standard one with these texts in place of its
// own. The system libraries this takes are loaded when a screen reader first
// asks; where one is missing, the control keeps the standard object.
class AccessibleTexts {
public:
    explicit AccessibleTexts(HWND control);
    AccessibleTexts(const AccessibleTexts&) = delete;
    AccessibleTexts& operator=(const AccessibleTexts&) = delete;
    ~AccessibleTexts();

    // Sets the text and tells screen readers that it changed.
    void set(AccessibleText kind, std::wstring text);
    // The text set, or nullptr where the standard object's own is read.
    const std::wstring* find(AccessibleText kind) const;

private:
    HWND control_;
    std::array<std::optional<std::wstring>, 3> texts_;
};

}  // namespace qor::win32
