#pragma once

#include <cstddef>
#include <string_view>

namespace qor {

namespace collation_detail {

// The classes in their sort order, each above the 256 values of a byte.
enum CharClass { Punctuation = 0, Digit = 0x100, Letter = 0x200, Other = 0x300 };

// A character's class and value in one number. ASCII's classes, whatever the
// locale, so that the order is the same everywhere and at compile time.
constexpr int weightOf(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) return Other + byte;
    if (byte >= '0' && byte <= '9') return Digit + byte;
    if (byte >= 'a' && byte <= 'z') return Letter + byte;
    if (byte >= 'A' && byte <= 'Z') return Letter + byte - 'A' + 'a';
    return Punctuation + byte;
}

// Advances past hyphens, which the word sort ignores.
constexpr std::size_t skipHyphens(std::string_view text, std::size_t at)
{
    while (at < text.size() && text[at] == '-') ++at;
    return at;
}

constexpr int sign(int difference) { return difference < 0 ? -1 : difference > 0 ? 1 : 0; }

}  // namespace collation_detail

// The selectors' sort order: a case-insensitive word sort in which hyphens are
// ignored and other punctuation (space included) sorts before digits, digits
// before letters. Texts equal under those rules are ordered by their raw bytes,
// so the order is total and deterministic.
// Returns a negative number, zero or a positive number, as strcmp does.
constexpr int collate(std::string_view a, std::string_view b)
{
    using namespace collation_detail;
    std::size_t i = skipHyphens(a, 0);
    std::size_t j = skipHyphens(b, 0);
    while (i < a.size() && j < b.size()) {
        if (const int order = weightOf(a[i]) - weightOf(b[j]); order != 0) return sign(order);
        i = skipHyphens(a, i + 1);
        j = skipHyphens(b, j + 1);
    }
    const bool aLeft = i < a.size();
    const bool bLeft = j < b.size();
    if (aLeft != bLeft) return aLeft ? 1 : -1;
    return sign(a.compare(b));
}

constexpr bool collatesBefore(std::string_view a, std::string_view b) { return collate(a, b) < 0; }

}  // namespace qor
