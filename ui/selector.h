#pragma once

#include "window_rules/window_rules.h"

#include <QString>

#include <span>
#include <string_view>

class QComboBox;

namespace qor::ui {

QString toQString(std::string_view text);

// An editable drop-down whose typed text is never completed, corrected or
// added to the list, and whose current entry follows the text whenever the
// text is one of the entries.
void makeSelector(QComboBox& box);

// Fills the list with the selector's entries and shows its initial text.
void fillSelector(QComboBox& box, const rules::SelectorRules& selector);

// The list's texts, in displayed order.
rules::EntryList selectorEntries(const QComboBox& box);

// Makes the changes to the list in order. The shown text stays as it was, even
// when an entry removed was the current one. Throws std::runtime_error when an
// entry cannot be inserted.
void editSelector(QComboBox& box, std::span<const rules::ListEdit> edits);

// Makes the entry equal to the shown text, if there is one, the current one.
void selectShownEntry(QComboBox& box);

}  // namespace qor::ui
