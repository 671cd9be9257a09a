#include "mission/mission_check.h"

#include "mission/catalogue.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace qor {

namespace {

constexpr std::size_t HeaderIndent = 0;
constexpr std::size_t PropertyIndent = 6;
constexpr std::size_t SidesIndent = 9;
constexpr int SidesEntries = 19;
constexpr int MinFlightSize = MinSkill + 3;
constexpr int MaxFlightSize = MaxSkill + 3;
constexpr std::size_t MaxNumberDigits = 9;
constexpr std::size_t MaxQuotedBytes = 60;

// The lines that tell the wingman from an enemy; two of them must agree, so
// that one damaged line does not change what the object is taken for.
constexpr std::array<std::string_view, 3> WingmanMarkers{
    "      pos 819300 10000 819300", "      nationality2 1", "      flags $4017"};
constexpr std::size_t WingmanLines = 12;
constexpr int WingmanMarkersNeeded = 2;

// Ends the check at its first defect.
struct DefectFound {
    MissionDefect defect;
};

[[noreturn]] void fail(std::size_t line, std::string what)
{
    throw DefectFound{{line, std::move(what)}};
}

bool isControlByte(unsigned char byte) { return byte < 0x20 || byte == 0x7f; }

std::string hexByte(unsigned char byte)
{
    constexpr std::string_view Digits = "0123456789abcdef";
    return {Digits[byte >> 4], Digits[byte & 0xf]};
}

// The text as a message shows it: quoted, shortened, every byte outside
// printable ASCII written as \xNN, so that the message stays one clean line.
std::string quoted(std::string_view text)
{
    std::string result = "\"";
    for (const char c : text.substr(0, MaxQuotedBytes)) {
        const auto byte = static_cast<unsigned char>(c);
        result += isControlByte(byte) || byte >= 0x80 ? "\\x" + hexByte(byte) : std::string(1, c);
    }
    return result + (text.size() > MaxQuotedBytes ? "...\"" : "\"");
}

std::string found(std::string_view text) { return text.empty() ? "an empty line" : quoted(text); }

std::string alias(int flight)
{
    std::string text = "-";
    return text.append(std::to_string(flight + 2));
}

// A decimal number as the writer writes it: digits only, no leading zero.
std::optional<std::uint32_t> number(std::string_view word)
{
    if (word.empty() || word.size() > MaxNumberDigits || (word.size() > 1 && word[0] == '0'))
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : word) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return value;
}

bool inRange(std::string_view word, std::uint32_t low, std::uint32_t high)
{
    const auto value = number(word);
    return value && *value >= low && *value <= high;
}

// The values of a property, split at single spaces; a double space gives an empty word.
std::vector<std::string_view> words(std::string_view values)
{
    std::vector<std::string_view> result;
    for (std::size_t space; (space = values.find(' ')) != values.npos;) {
        result.push_back(values.substr(0, space));
        values.remove_prefix(space + 1);
    }
    result.push_back(values);
    return result;
}

bool isFileOf(std::span<const CatalogueEntry> table, std::string_view file)
{
    return std::ranges::find(table, file, &CatalogueEntry::file) != table.end();
}

std::string filesOf(std::span<const CatalogueEntry> table)
{
    std::string list;
    for (std::size_t row = 0; row < table.size(); ++row) {
        list += row == 0 ? "" : row + 1 == table.size() ? " or " : ", ";
        list += table[row].file;
    }
    return list;
}

// Hands out the lines one at a time, each checked for its CR LF end, control
// bytes and trailing spaces before the caller sees it.
class LineReader {
public:
    explicit LineReader(std::string_view bytes) : rest_(bytes) {}

    bool atEnd() const { return rest_.empty(); }
    std::size_t number() const { return number_; }  // of the line read last

    std::optional<std::string_view> next()
    {
        if (rest_.empty()) return std::nullopt;
        ++number_;
        const std::size_t end = rest_.find('\n');
        if (end == rest_.npos) fail(number_, "the last line does not end with CR LF");
        if (end == 0 || rest_[end - 1] != '\r')
            fail(number_, "the line ends with LF alone, not CR LF");
        const std::string_view line = rest_.substr(0, end - 1);
        rest_.remove_prefix(end + 1);
        checkBytes(line);
        return line;
    }

    // The text of a line still to come, `ahead` lines after the next one,
    // unchecked; empty past the end.
    std::string_view peek(std::size_t ahead) const
    {
        std::string_view rest = rest_;
        for (; ahead > 0 && !rest.empty(); --ahead) {
            const std::size_t end = rest.find('\n');
            rest.remove_prefix(end == rest.npos ? rest.size() : end + 1);
        }
        std::string_view line = rest.substr(0, rest.find('\n'));
        if (line.ends_with('\r')) line.remove_suffix(1);
        return line;
    }

private:
    void checkBytes(std::string_view line) const
    {
        const auto control = std::ranges::find_if(line, [](char c) {
            return c != '\x01' && isControlByte(static_cast<unsigned char>(c));
        });
        if (control != line.end()) {
            const auto byte = static_cast<unsigned char>(*control);
            fail(number_, byte == '\r' ? "a CR that does not end the line"
                                       : "unexpected control byte 0x" + hexByte(byte));
        }
        if (line.ends_with(' ')) fail(number_, "trailing space");
    }

    std::string_view rest_;
    std::size_t number_ = 0;
};

// The enemy flights read so far. The first flight's size fixes the skill
// level, and with it how many flights follow and how large each is.
class Flights {
public:
    int aircraft() const { return aircraft_; }
    int skill() const { return *size_ - MinFlightSize; }

    bool complete() const { return size_ && current_ + 1 == flightCount() && inCurrent_ == *size_; }

    bool mayGrow() const { return current_ >= 0 && inCurrent_ < size_.value_or(MaxFlightSize); }

    bool mayStartNext() const
    {
        if (current_ < 0) return true;
        if (!size_) return inCurrent_ >= MinFlightSize;
        return inCurrent_ == *size_ && current_ + 1 < flightCount();
    }

    std::optional<int> flightFor(std::string_view aliasValue) const
    {
        if (mayGrow() && aliasValue == alias(current_)) return current_;
        if (mayStartNext() && aliasValue == alias(current_ + 1)) return current_ + 1;
        return std::nullopt;
    }

    std::string aliasExpectation() const
    {
        std::string expected;
        if (mayGrow()) expected = "\"alias " + alias(current_) + "\"";
        if (mayGrow() && mayStartNext()) expected += " or ";
        if (mayStartNext()) expected += "\"alias " + alias(current_ + 1) + "\"";
        if (current_ < 0 || (mayGrow() && mayStartNext())) return expected;
        return expected + " (" + reason() + ")";
    }

    std::string remainingExpectation() const
    {
        if (current_ < 0) return "the first enemy aircraft";
        return "another enemy aircraft (" + shape() + ")";
    }

    std::string shape() const
    {
        if (!size_) return "a mission has 2 to 6 flights of 3 to 7 aircraft";
        return "skill " + std::to_string(skill()) + " has " + std::to_string(flightCount()) +
               " flights of " + std::to_string(*size_) + " aircraft";
    }

    // Adds an aircraft with the given model to the flight that flightFor gave;
    // returns the model the flight already has where this one differs.
    std::optional<std::string_view> add(int flight, std::string_view model)
    {
        ++aircraft_;
        if (flight == current_) {
            ++inCurrent_;
            if (model != model_) return model_;
            return std::nullopt;
        }
        if (current_ == 0) size_ = inCurrent_;
        current_ = flight;
        inCurrent_ = 1;
        model_ = model;
        return std::nullopt;
    }

private:
    int flightCount() const { return skill() + 2; }

    std::string reason() const
    {
        const std::string flight = "flight " + alias(current_);
        if (!mayGrow()) {
            if (!size_)
                return "a flight has at most " + std::to_string(MaxFlightSize) + " aircraft";
            return flight + " has all its " + std::to_string(*size_) + " aircraft";
        }
        if (!size_) return "a flight has at least " + std::to_string(MinFlightSize) + " aircraft";
        return flight + " has " + std::to_string(inCurrent_) + " of its " + std::to_string(*size_) +
               " aircraft";
    }

    int current_ = -1;  // the flight read last; its aliases are -(current_ + 2)
    int inCurrent_ = 0;
    int aircraft_ = 0;
    std::optional<int> size_;  // known once the second flight starts
    std::string_view model_;
};

using Accepts = std::function<bool(std::string_view)>;

class MissionParser {
public:
    explicit MissionParser(std::string_view bytes) : lines_(bytes) {}

    MissionCheck parse()
    {
        header();
        player();
        const bool wingman = wingmanFollows();
        if (wingman) this->wingman();
        enemies();
        MissionCheck check;
        check.wingman = wingman;
        check.objects = 1 + (wingman ? 1 : 0) + static_cast<std::size_t>(flights_.aircraft());
        check.skill = flights_.skill();
        return check;
    }

private:
    // Reads the next line, which must hold `indent` spaces and then a text
    // that `accepts` takes; `expected` describes that text. Returns the text.
    // A wrong text is named before a wrong indent: a line out of place is
    // more likely than a line misplaced by a space.
    std::string_view take(std::size_t indent, const std::string& expected, const Accepts& accepts)
    {
        const auto line = lines_.next();
        if (!line)
            fail(lines_.number() + 1, "expected " + expected + ", found the end of the file");
        const std::size_t spaces = std::min(line->find_first_not_of(' '), line->size());
        const std::string_view text = line->substr(spaces);
        if (text.empty() || !accepts(text)) {
            fail(lines_.number(), "expected " + expected + ", found " + found(text));
        }
        if (spaces != indent) fail(lines_.number(), indentation(indent, spaces));
        return text;
    }

    static std::string indentation(std::size_t expected, std::size_t spaces)
    {
        const std::string count = spaces == 0 ? "none" : std::to_string(spaces);
        if (expected == 0) return "expected no indent, found " + count + " spaces";
        return "expected an indent of " + std::to_string(expected) + " spaces, found " + count;
    }

    void exact(std::size_t indent, std::string_view text)
    {
        take(indent, quoted(text), [text](std::string_view line) { return line == text; });
    }

    // A line "keyword values" whose values `accepts` takes; returns the values.
    std::string_view keyword(std::size_t indent, std::string_view name, const std::string& expected,
                             const Accepts& accepts)
    {
        const auto matches = [&](std::string_view text) {
            return text.size() > name.size() && text.starts_with(name) &&
                   text[name.size()] == ' ' && accepts(text.substr(name.size() + 1));
        };
        return take(indent, expected, matches).substr(name.size() + 1);
    }

    std::string_view property(std::string_view name, const std::string& expected,
                              const Accepts& accepts)
    {
        return keyword(PropertyIndent, name, expected, accepts);
    }

    void properties(std::initializer_list<std::string_view> texts)
    {
        for (const std::string_view text : texts) exact(PropertyIndent, text);
    }

    void header()
    {
        exact(HeaderIndent, "textFormat");
        take(HeaderIndent, "\"armplane\" or \"gunsonly\"",
             [](std::string_view text) { return text == "armplane" || text == "gunsonly"; });
        keyword(HeaderIndent, "map", "\"map\" and a terrain file: " + filesOf(TheatreTable),
                [](std::string_view file) { return isFileOf(TheatreTable, file); });
        exact(HeaderIndent, "clouds 0");
        keyword(HeaderIndent, "wind", "\"wind A B\" with A from 0 to 358 and B from 0 to 109",
                [](std::string_view values) {
                    const auto w = words(values);
                    return w.size() == 2 && inRange(w[0], 0, 358) && inRange(w[1], 0, 109);
                });
        keyword(HeaderIndent, "layer",
                "\"layer\", a weather layer file (" + filesOf(WeatherTable) + ") and 0",
                [](std::string_view values) {
                    const auto w = words(values);
                    return w.size() == 2 && isFileOf(WeatherTable, w[0]) && w[1] == "0";
                });
        exact(HeaderIndent, "sides2");
        for (int entry = 0; entry < SidesEntries; ++entry)
            exact(SidesIndent, entry == 1 ? "$0" : "$80");
        for (const std::string_view text : {"time 12 0", "usGroundSkill 2", "usAirSkill 2",
                                            "themGroundSkill 2", "themAirSkill 1"})
            exact(HeaderIndent, text);
    }

    void player()
    {
        exact(HeaderIndent, "obj");
        playerModel_ =
            property("type", "\"type\" and one of the catalogue's player model files",
                     [](std::string_view file) { return isFileOf(PlayerAircraftTable, file); });
        exact(PropertyIndent, "pos 819200 10000 819200");
        angleValues_ =
            property("angle", "\"angle H 0 0\" with H from 0 to 358", [](std::string_view values) {
                const auto w = words(values);
                return w.size() == 3 && inRange(w[0], 0, 358) && w[1] == "0" && w[2] == "0";
            });
        properties({"nationality2 1", "flags $17", "speed 720", "alias -1", "controller $80",
                    "name \x01Player\x01", "skill 1", "react $c000 $0 $0", "."});
    }

    bool wingmanFollows() const
    {
        int markers = 0;
        for (std::size_t ahead = 0; ahead < WingmanLines; ++ahead) {
            markers += std::ranges::count(WingmanMarkers, lines_.peek(ahead));
        }
        return markers >= WingmanMarkersNeeded;
    }

    void wingman()
    {
        exact(HeaderIndent, "obj");
        const std::string type = "type " + std::string(playerModel_);
        take(PropertyIndent, quoted(type) + ", the player's model",
             [&](std::string_view text) { return text == type; });
        exact(PropertyIndent, "pos 819300 10000 819300");
        const std::string angle = "angle " + std::string(angleValues_);
        take(PropertyIndent, quoted(angle) + ", the player's heading",
             [&](std::string_view text) { return text == angle; });
        properties({"nationality2 1", "flags $4017", "speed 720", "alias -1", "skill 1",
                    "searchdist 25", "react $c000 $0 $0", "."});
    }

    void enemies()
    {
        while (!flights_.complete()) {
            if (lines_.atEnd()) {
                fail(lines_.number() + 1, "expected \"obj\" of " + flights_.remainingExpectation() +
                                              ", found the end of the file");
            }
            enemy();
        }
        if (!lines_.atEnd()) {
            fail(lines_.number() + 1, "expected the end of the file (" + flights_.shape() +
                                          "), found " + found(lines_.peek(0)));
        }
    }

    void enemy()
    {
        exact(HeaderIndent, "obj");
        const std::size_t typeLine = lines_.number() + 1;
        const std::string_view model = property(
            "type", "\"type\" and one of the 42 enemy model files", [](std::string_view file) {
                return std::ranges::find(EnemyModelList, file) != EnemyModelList.end();
            });
        property("pos", "\"pos X 20000 Z\" with X and Z from 820200 to 920199",
                 [](std::string_view values) {
                     const auto w = words(values);
                     return w.size() == 3 && inRange(w[0], 820200, 920199) && w[1] == "20000" &&
                            inRange(w[2], 820200, 920199);
                 });
        properties({"angle 225 0 0", "nationality2 $80", "flags $4097", "speed 560"});
        joinFlight(property("alias", flights_.aliasExpectation(),
                            [this](std::string_view value) {
                                return flights_.flightFor(value).has_value();
                            }),
                   model, typeLine);
        properties({"skill 1", "react $c000 $0 $0", "searchdist 25", "."});
    }

    void joinFlight(std::string_view aliasValue, std::string_view model, std::size_t typeLine)
    {
        const int flight = *flights_.flightFor(aliasValue);
        if (const auto flightModel = flights_.add(flight, model)) {
            fail(typeLine, "expected " + quoted("type " + std::string(*flightModel)) +
                               " like the rest of flight " + alias(flight) + ", found " +
                               quoted("type " + std::string(model)));
        }
    }

    LineReader lines_;
    Flights flights_;
    std::string_view playerModel_;
    std::string_view angleValues_;
};

}  // namespace

MissionCheck checkMission(std::string_view bytes)
{
    MissionCheck check;
    if (bytes.empty()) {
        check.defect = MissionDefect{0, "the file is empty"};
    } else if (bytes.size() > MaxCheckedBytes) {
        check.defect = MissionDefect{0, "larger than " + std::to_string(MaxCheckedBytes) +
                                            " bytes, far more than any mission holds"};
    } else {
        try {
            check = MissionParser(bytes).parse();
        } catch (const DefectFound& found) {
            check.defect = found.defect;
        }
    }
    return check;
}

}  // namespace qor
