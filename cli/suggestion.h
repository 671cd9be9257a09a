#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace qor::cli {

// The one candidate that differs from text by at most two letters inserted,
// removed or changed, ignoring letter case; nothing when none or several do,
// as a guess between several would mislead.
std::optional<std::string_view> onlyCloseMatch(std::string_view text,
                                               std::span<const std::string_view> candidates);

}  // namespace qor::cli
