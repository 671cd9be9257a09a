#pragma once

// The drop-down selectors with an edit field. Their entries go where the
// shared rules put them, never sorted by the control (whose order would follow
// the user's locale), and what the user types stays as typed.

#include "window_rules/window_rules.h"

#include <windows.h>

#include <string>

namespace qor::win32 {

// The entries in list order, in UTF-8.
qor::rules::EntryList selectorEntries(HWND selector);

// Lists the selector's first entries and shows its first text.
void fillSelector(HWND selector, const qor::rules::SelectorRules& rules);

// Makes the changes; the shown text stays. Throws std::runtime_error with the
// rules' message when an entry cannot be inserted.
void editSelector(HWND selector, std::span<const qor::rules::ListEdit> edits);

// Makes the entry equal to the shown text, if any, the current one, so that the
// arrow keys move on from it; the text and its caret stay as they are.
void selectShownEntry(HWND selector);

// What a window's selectors need of their notifications: closing the list
// without a choice keeps what was typed, closing it with one (a click on an
// entry, or Enter) keeps that entry, and the entry equal to the shown text
// stays the current one while the user types.
class DropDownMemory {
public:
    // Handles a selector's notification code; false when it is none of theirs.
    bool onNotification(HWND selector, int code);

private:
    std::wstring textBeforeDrop;
    bool cancelled = false;
};

}  // namespace qor::win32
