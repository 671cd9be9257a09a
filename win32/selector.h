#pragma once

// The drop-down selectors with an edit field. Their lists are kept in the
// program's own order, never sorted by the control (whose order would follow
// the user's locale), and what the user types stays as typed.

#include <windows.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qor::win32 {

inline constexpr const char* InsertFailedMessage = "Unable to insert a line";

std::wstring windowText(HWND window);

// The entries in list order.
std::wstring selectorEntry(HWND selector, int index);
int selectorCount(HWND selector);

// The index of the entry exactly equal to text, case included.
std::optional<int> findEntry(HWND selector, std::wstring_view text);

enum class ListOrder { Sorted, AsGiven };

// Lists the entries and shows initialText.
void fillSelector(HWND selector, std::span<const std::string_view> entries, ListOrder order,
                  std::string_view initialText);

// Adds the entry at its place in the sorted list unless it is listed already;
// the shown text stays. Throws std::runtime_error when the list is out of room.
void insertSorted(HWND selector, std::string_view entry);

// Removes the entry if listed; the shown text stays.
void removeEntry(HWND selector, std::string_view entry);

// Makes the entry equal to the shown text, if any, the current one, so that the
// arrow keys move on from it; the text and its caret stay as they are.
void selectShownEntry(HWND selector);

}  // namespace qor::win32
