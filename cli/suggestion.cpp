/*
 * Suggests the one candidate that is close to a mistyped text, by a case-insensitive edit distance
 * of at most MaxDistance.
 */
#include "cli/suggestion.h"

#include <algorithm>
#include <cctype>
#include <numeric>
#include <vector>

namespace qor::cli {

namespace {

constexpr std::size_t MaxDistance = 2;

bool sameLetter(char a, char b)
{
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
}

// Levenshtein distance, ignoring letter case, computed one row at a time.
std::size_t editDistance(std::string_view a, std::string_view b)
{
    // Only one row of the table is kept: before row[j] is overwritten it holds the cell above, and
    // diagonal holds the cell above-left. For "instal" against "Install" the result is 1.
    std::vector<std::size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), std::size_t{0});
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min(
                {row[j] + 1, row[j - 1] + 1, diagonal + (sameLetter(a[i - 1], b[j - 1]) ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

bool isClose(std::string_view text, std::string_view candidate)
{
    const std::size_t longer = std::max(text.size(), candidate.size());
    const std::size_t shorter = std::min(text.size(), candidate.size());
    // The edit distance is at least the difference in length, so candidates whose lengths differ
    // by more than 2 are skipped without computing it.
    return longer - shorter <= MaxDistance && editDistance(text, candidate) <= MaxDistance;
}

}  // namespace

std::optional<std::string_view> onlyCloseMatch(std::string_view text,
                                               std::span<const std::string_view> candidates)
{
    std::optional<std::string_view> match;
    for (const std::string_view candidate : candidates) {
        if (!isClose(text, candidate)) continue;
        // A second close candidate ends the search with nothing.
        if (match) return std::nullopt;
        match = candidate;
    }
    return match;
}

}  // namespace qor::cli
