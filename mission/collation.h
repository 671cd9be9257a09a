#pragma once

#include <string_view>

namespace qor {

// The selectors' sort order: a case-insensitive word sort in which hyphens are
// ignored and other punctuation (space included) sorts before digits, digits
// before letters. Texts equal under those rules are ordered by their raw bytes,
// so the order is total and deterministic.
// Returns a negative number, zero or a positive number, as strcmp does.
int collate(std::string_view a, std::string_view b);

inline bool collatesBefore(std::string_view a, std::string_view b) { return collate(a, b) < 0; }

}  // namespace qor
