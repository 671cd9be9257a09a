/*
 * Fuzz entry point for the mission check: each input is checked, and the process aborts when the
 * answer breaks the check's promises, so the fuzzer keeps that input as a crash.
 */
#include "mission/catalogue.h"
#include "mission/mission_check.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool isPrintable(char c) { return c >= 0x20 && c < 0x7f; }

// Beyond what the sanitizers catch: the answer must keep the check's promises.
bool keepsPromises(std::string_view bytes, const qor::MissionCheck& check)
{
    if (check.ok()) {
        // Skill 0 expects 2 × 3 = 6 enemies, so objects must be 7, or 8 with a wingman.
        const auto enemies = static_cast<std::size_t>((check.skill + 2) * (check.skill + 3));
        return check.skill >= qor::MinSkill && check.skill <= qor::MaxSkill &&
               check.objects == 1 + (check.wingman ? 1 : 0) + enemies;
    }
    // Newlines plus one, so a defect on a last line with no newline still counts; empty input has
    // one line.
    const auto lines = static_cast<std::size_t>(std::ranges::count(bytes, '\n')) + 1;
    const std::string& what = check.defect->what;
    return !what.empty() && std::ranges::all_of(what, isPrintable) && check.defect->line <= lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!keepsPromises(bytes, qor::checkMission(bytes))) std::abort();
    return 0;
}
