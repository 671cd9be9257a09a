/*
 * Orders two texts as the selectors sort them. Hyphens are skipped on both sides, and each
 * remaining pair of characters is compared first by class (punctuation, digit, letter, other) and
 * then by byte, with letters folded to lower case. The first difference decides; otherwise the
 * text with characters left sorts after, and full ties fall back to raw bytes.
 */
#include "mission/collation.h"

#include <algorithm>
#include <cctype>
#include <compare>

namespace qor {

namespace {

enum class CharClass { Punctuation, Digit, Letter, Other };

struct SortWeight {
    CharClass charClass;
    unsigned char value;
    // The defaulted <=> compares charClass first, so a class outranks any byte value.
    auto operator<=>(const SortWeight&) const = default;
};

SortWeight weightOf(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) return {CharClass::Other, byte};
    if (std::isdigit(byte)) return {CharClass::Digit, byte};
    if (std::isalpha(byte))
        return {CharClass::Letter, static_cast<unsigned char>(std::tolower(byte))};
    return {CharClass::Punctuation, byte};
}

// Advances past hyphens, which the word sort ignores.
std::size_t skipHyphens(std::string_view text, std::size_t at)
{
    while (at < text.size() && text[at] == '-') ++at;
    return at;
}

int toInt(std::strong_ordering order) { return order < 0 ? -1 : order > 0 ? 1 : 0; }

}  // namespace

int collate(std::string_view a, std::string_view b)
{
    std::size_t i = skipHyphens(a, 0);
    std::size_t j = skipHyphens(b, 0);
    while (i < a.size() && j < b.size()) {
        if (auto order = weightOf(a[i]) <=> weightOf(b[j]); order != 0) return toInt(order);
        i = skipHyphens(a, i + 1);
        j = skipHyphens(b, j + 1);
    }
    const bool aLeft = i < a.size();
    const bool bLeft = j < b.size();
    if (aLeft != bLeft) return aLeft ? 1 : -1;
    // E.g. "X-29" and "X29" tie on weights; raw bytes put "X-29" first, as '-' is below '2'.
    return toInt(a <=> b);
}

}  // namespace qor
