#pragma once

#include <QString>

#include <span>
#include <string_view>

class QComboBox;

namespace qor::ui {

inline constexpr const char* InsertFailedMessage = "Unable to insert a line";

QString toQString(std::string_view text);

// An editable drop-down whose typed text is never completed, corrected or
// added to the list, and whose current entry follows the text whenever the
// text is one of the entries.
void makeSelector(QComboBox& box);

// Fills the list in collation order and shows initialText.
void fillSorted(QComboBox& box, std::span<const std::string_view> entries,
                std::string_view initialText);

// Fills the list in the given order and shows initialText.
void fillUnsorted(QComboBox& box, std::span<const std::string_view> entries,
                  std::string_view initialText);

// Adds the entry at its collation place unless it is listed already.
// The shown text stays as it was. Throws std::runtime_error on failure.
void insertSorted(QComboBox& box, std::string_view entry);

// Removes the entry if listed; the shown text stays as it was, even when
// the entry removed was the current one.
void removeEntry(QComboBox& box, std::string_view entry);

// Makes the entry equal to the shown text, if there is one, the current one.
void selectShownEntry(QComboBox& box);

}  // namespace qor::ui
