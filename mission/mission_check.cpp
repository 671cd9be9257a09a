/*
 * Checks that a buffer of bytes is a mission in the form the format:: tables describe, stopping at
 * the first defect with its line number and a one-line ASCII message. LineReader hands out CR LF
 * lines after refusing control bytes and trailing spaces. MissionParser walks the tables line by
 * line: header, player, a wingman when enough of its marker lines lie ahead, then enemy objects.
 * Flights follows the enemies' aliases to learn the flight size, and from it the skill and how
 * many flights must follow. Defects are thrown as DefectFound and caught in checkMission, which
 * also refuses empty and oversized input before parsing.
 */
#include "mission/mission_check.h"

#include "mission/catalogue.h"
#include "mission/mission_format.h"
#include "mission/shown_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace qor {

namespace {

using format::HeaderIndent;
using format::PropertyIndent;
using format::Value;

// Nine digits reach at most 999999999, below the 4294967295 a uint32 holds, so number() cannot
// overflow.
constexpr std::size_t MaxNumberDigits = 9;
// The longest part of a quoted text that a message shows, passed to shownText.
constexpr std::size_t MaxQuotedBytes = 60;

// Of the wingman's lines that no enemy writes, this many must be found in
// place, so that one damaged line does not change what the object is taken for.
constexpr int WingmanMarkersNeeded = 2;

// Ends the check at its first defect.
struct DefectFound {
    // Thrown by fail and caught only in checkMission, so parsing stops at once from any depth.
    MissionDefect defect;
};

// Marked noreturn, so callers go on as though the test had passed.
[[noreturn]] void fail(std::size_t line, std::string what)
{
    throw DefectFound{{line, std::move(what)}};
}

std::string hexByte(unsigned char byte)
{
    constexpr std::string_view Digits = "0123456789abcdef";
    // High nibble first, lower case: 0x1b becomes "1b".
    return {Digits[byte >> 4], Digits[byte & 0xf]};
}

// The text as a message shows it: quoted, shortened and escaped, every byte
// beyond ASCII too, so that the message stays one clean line of ASCII.
std::string quoted(std::string_view text)
{
    std::string result(1, '"');
    result.append(shownText(text, MaxQuotedBytes, Encoding::AsciiOnly)).append(1, '"');
    return result;
}

// An empty text is named in words; quoting it would show only a pair of quotes.
std::string found(std::string_view text) { return text.empty() ? "an empty line" : quoted(text); }

std::string alias(int flight)
{
    // The alias as written: "-" followed by the number that format::enemyAlias gives for the
    // flight.
    std::string text = "-";
    return text.append(std::to_string(format::enemyAlias(flight)));
}

// A decimal number as the writer writes it: digits only, no leading zero.
std::optional<std::uint32_t> number(std::string_view word)
{
    // Refuses an empty word, one of more than nine digits and a leading zero, so "0" passes but
    // "007" and "" do not.
    if (word.empty() || word.size() > MaxNumberDigits || (word.size() > 1 && word[0] == '0'))
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : word) {
        // Any other byte, a sign or a space included, makes the word no number.
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return value;
}

bool inRange(std::string_view word, format::Range range)
{
    const auto value = number(word);
    // A word that is no number is outside every range.
    return value && *value >= range.low && *value <= range.high;
}

std::string rangeText(format::Range range)
{
    return "from " + std::to_string(range.low) + " to " + std::to_string(range.high);
}

std::string joinedWords(std::initializer_list<std::string_view> words)
{
    std::string text;
    for (const std::string_view word : words) {
        // Empty words are dropped, so a line with no fixed part gets no trailing space, which the
        // reader would refuse.
        if (word.empty()) continue;
        if (!text.empty()) text += ' ';
        text += word;
    }
    return text;
}

// The text of a line whose values are all known: fixed, or a fixed place.
std::string knownText(const format::Line& line, std::optional<GroundPoint> place)
{
    // E.g. keyword K, fixed F and a place of x 100, z 200 give "K 100 F 200". A place line without
    // a place falls through to keyword and fixed alone.
    if (line.value == Value::Place && place) {
        return joinedWords(
            {line.keyword, std::to_string(place->x), line.fixed, std::to_string(place->z)});
    }
    return joinedWords({line.keyword, line.fixed});
}

// Splits values at their first space; there is no rest without one.
std::pair<std::string_view, std::optional<std::string_view>> firstWord(std::string_view values)
{
    const std::size_t space = values.find(' ');
    // E.g. "A B C" splits into "A" and "B C", and "A" into "A" and nullopt, which equals no fixed
    // text.
    if (space == std::string_view::npos) return {values, std::nullopt};
    return {values.substr(0, space), values.substr(space + 1)};
}

// The values of a property, split at single spaces; a double space gives an empty word.
std::vector<std::string_view> words(std::string_view values)
{
    std::vector<std::string_view> result;
    // E.g. "3  5" gives "3", "" and "5", so a doubled space makes three words; "" gives one empty
    // word.
    for (std::size_t space; (space = values.find(' ')) != std::string_view::npos;) {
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
        // Joins with commas, and with "or" before the last: the weather table gives "DAY2E.LAY,
        // CLOUD1E.LAY or FOG1E.LAY".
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
    // Zero before the first next(); take reports the end of the file as number() + 1.
    std::size_t number() const { return number_; }  // of the line read last

    std::optional<std::string_view> next()
    {
        if (rest_.empty()) return std::nullopt;
        // Counts the line before any test, so a defect found next names this line.
        ++number_;
        const std::size_t end = rest_.find('\n');
        if (end == std::string_view::npos) fail(number_, "the last line does not end with CR LF");
        // end == 0 means the line starts with LF, so there is no CR to look at.
        if (end == 0 || rest_[end - 1] != '\r')
            fail(number_, "the line ends with LF alone, not CR LF");
        // The line's text without its CR LF; checkBytes sees only that.
        const std::string_view line = rest_.substr(0, end - 1);
        rest_.remove_prefix(end + 1);
        checkBytes(line);
        return line;
    }

    // The text of a line still to come, `ahead` lines after the next one,
    // unchecked; empty past the end.
    std::string_view peek(std::size_t ahead) const
    {
        // Works on a copy, so peeking never moves the reader. It tolerates a missing LF or CR; the
        // next() that reads the line judges it.
        std::string_view rest = rest_;
        for (; ahead > 0 && !rest.empty(); --ahead) {
            const std::size_t end = rest.find('\n');
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        }
        // E.g. with the rest "a\r\nb", peek(0) is "a" and peek(1) is "b"; past the end it is
        // empty.
        std::string_view line = rest.substr(0, rest.find('\n'));
        if (line.ends_with('\r')) line.remove_suffix(1);
        return line;
    }

private:
    void checkBytes(std::string_view line) const
    {
        // The byte 0x01 is let through; any other byte that isControlByte takes is a defect.
        const auto* const control =
            std::ranges::find_if(line, [](char c) { return c != '\x01' && isControlByte(c); });
        if (control != line.end()) {
            const auto byte = static_cast<unsigned char>(*control);
            // A CR is named as one that does not end the line; any other such byte is shown in
            // hex.
            fail(number_, byte == '\r' ? "a CR that does not end the line"
                                       : "unexpected control byte 0x" + hexByte(byte));
        }
        // Checked after the control bytes, so a line with both is reported for its control byte.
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
    // Dereferences size_: every call here comes after size_ is known, through complete(), shape()
    // or flightCount().
    int skill() const { return format::skillOfFlightSize(*size_); }

    // True once the last flight, index flightCount() - 1, holds its full size.
    bool complete() const { return size_ && current_ + 1 == flightCount() && inCurrent_ == *size_; }

    bool mayGrow() const
    {
        // While size_ is unknown, the current flight may grow to MaxFlightSize.
        return current_ >= 0 && inCurrent_ < size_.value_or(format::MaxFlightSize);
    }

    // The first flight may always start. While size_ is unknown the current flight needs at least
    // MinFlightSize aircraft; after that it must be full, with flights still to come.
    bool mayStartNext() const
    {
        if (current_ < 0) return true;
        if (!size_) return inCurrent_ >= format::MinFlightSize;
        return inCurrent_ == *size_ && current_ + 1 < flightCount();
    }

    std::optional<int> flightFor(std::string_view aliasValue) const
    {
        // The current flight is tried first, then the next; an alias that fits neither gives
        // nullopt and the line is refused.
        if (mayGrow() && aliasValue == alias(current_)) return current_;
        if (mayStartNext() && aliasValue == alias(current_ + 1)) return current_ + 1;
        return std::nullopt;
    }

    std::string aliasExpectation(std::string_view keyword) const
    {
        const auto aliasLine = [keyword](int flight) {
            return quoted(joinedWords({keyword, alias(flight)}));
        };
        std::string expected;
        if (mayGrow()) expected = aliasLine(current_);
        if (mayGrow() && mayStartNext()) expected += " or ";
        if (mayStartNext()) expected += aliasLine(current_ + 1);
        // The reason is added only when exactly one of the two was possible: e.g. a full current
        // flight gives just the next flight's line and "(flight ... has all its 3 aircraft)".
        if (current_ < 0 || (mayGrow() && mayStartNext())) return expected;
        return expected + " (" + reason() + ")";
    }

    std::string remainingExpectation() const
    {
        if (current_ < 0) return "the first enemy aircraft";
        // Used when the file ends before complete(), to say what was still due.
        return "another enemy aircraft (" + shape() + ")";
    }

    std::string shape() const
    {
        if (!size_) {
            return "a mission has " + std::to_string(format::MinFlights) + " to " +
                   std::to_string(format::MaxFlights) + " flights of " +
                   std::to_string(format::MinFlightSize) + " to " +
                   std::to_string(format::MaxFlightSize) + " aircraft";
        }
        return "skill " + std::to_string(skill()) + " has " + std::to_string(flightCount()) +
               " flights of " + std::to_string(*size_) + " aircraft";
    }

    // Adds an aircraft with the given model to the flight that flightFor gave;
    // returns the model the flight already has where this one differs.
    std::optional<std::string_view> add(int flight, std::string_view model)
    {
        // Counts each aircraft read, for parse's object count.
        ++aircraft_;
        if (flight == current_) {
            ++inCurrent_;
            // The first aircraft of a flight fixes model_; a later one that differs is reported
            // against it.
            if (model != model_) return model_;
            return std::nullopt;
        }
        // Leaving flight 0 fixes size_. E.g. three aircraft in it and then an alias of flight 1
        // make every flight three aircraft and set the skill through skillOfFlightSize(3).
        if (current_ == 0) size_ = inCurrent_;
        current_ = flight;
        inCurrent_ = 1;
        // A view into the checked bytes, which outlive the parser.
        model_ = model;
        return std::nullopt;
    }

private:
    int flightCount() const { return format::flightCount(skill()); }

    std::string reason() const
    {
        const std::string flight = "flight " + alias(current_);
        if (!mayGrow()) {
            if (!size_)
                return "a flight has at most " + std::to_string(format::MaxFlightSize) +
                       " aircraft";
            return flight + " has all its " + std::to_string(*size_) + " aircraft";
        }
        if (!size_)
            return "a flight has at least " + std::to_string(format::MinFlightSize) + " aircraft";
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
    // Builds each wingman marker line as it would be written, indent included, so that raw peeked
    // lines can be compared whole.
    explicit MissionParser(std::string_view bytes) : lines_(bytes)
    {
        for (const format::Line& line : format::Wingman.properties) {
            if (line.marksWingman) {
                wingmanMarkers_.push_back(std::string(PropertyIndent, ' ') +
                                          knownText(line, format::Wingman.place));
            }
        }
    }

    MissionCheck parse()
    {
        // The file's order: header, player, an optional wingman, then the enemy flights; each step
        // reads on from where the last stopped.
        header();
        object(format::Player);
        const bool wingman = wingmanFollows();
        if (wingman) object(format::Wingman);
        enemies();
        MissionCheck check;
        check.wingman = wingman;
        // The player, the wingman if any, and every enemy aircraft; the skill is known because
        // enemies() ran until complete().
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
        // Past the last line, so the line blamed is number() + 1.
        if (!line)
            fail(lines_.number() + 1, "expected " + expected + ", found the end of the file");
        // find_first_not_of gives npos on an empty line, and min turns that into 0 spaces and an
        // empty text, which is refused.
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
        // E.g. an expected 4 with none found reads "expected an indent of 4 spaces, found none".
        if (expected == 0) return "expected no indent, found " + count + " spaces";
        return "expected an indent of " + std::to_string(expected) + " spaces, found " + count;
    }

    void exact(std::size_t indent, std::string_view text)
    {
        // The expectation shown is the quoted text itself.
        take(indent, quoted(text), [text](std::string_view line) { return line == text; });
    }

    // A line "keyword values" whose values `accepts` takes; returns the values.
    std::string_view keyword(std::size_t indent, std::string_view name, const std::string& expected,
                             const Accepts& accepts)
    {
        const auto matches = [&](std::string_view text) {
            // The name, one space and accepted values: for name "K", "K v" gives "v", while "K"
            // alone, "Kv" and values the test refuses are rejected.
            return text.size() > name.size() && text.starts_with(name) &&
                   text[name.size()] == ' ' && accepts(text.substr(name.size() + 1));
        };
        return take(indent, expected, matches).substr(name.size() + 1);
    }

    void header()
    {
        for (const format::Line& line : format::Header) {
            this->line(HeaderIndent, line, std::nullopt);
            // The Sides line is followed by SidesEntries fixed lines at their own indent.
            if (line.value == Value::Sides) {
                for (int entry = 0; entry < format::SidesEntries; ++entry)
                    exact(format::SidesIndent, format::sidesEntry(entry));
            }
        }
    }

    void object(const format::ObjectFormat& object)
    {
        // ObjectStart sits at the header's indent, ObjectEnd at the properties' indent.
        exact(HeaderIndent, format::ObjectStart);
        for (const format::Line& line : object.properties)
            this->line(PropertyIndent, line, object.place);
        exact(PropertyIndent, format::ObjectEnd);
    }

    void line(std::size_t indent, const format::Line& line, std::optional<GroundPoint> place)
    {
        switch (line.value) {
            // Lines with no drawn value are compared whole.
            case Value::None:
            case Value::Sides:
            case Value::Fixed:
                exact(indent, knownText(line, place));
                break;
            case Value::Armament:
                armament(indent);
                break;
            case Value::Terrain:
                keyword(indent, line.keyword,
                        quoted(line.keyword) + " and a terrain file: " + filesOf(TheatreTable),
                        [](std::string_view file) { return isFileOf(TheatreTable, file); });
                break;
            case Value::Layer:
                layer(indent, line);
                break;
            case Value::Wind:
                wind(indent, line);
                break;
            case Value::PlayerModel:
                playerModel(indent, line);
                break;
            case Value::Heading:
                heading(indent, line);
                break;
            case Value::Place:
                // A format with a fixed place must repeat it exactly; without one, the place is
                // drawn within EnemyPlaceRange.
                if (place) {
                    exact(indent, knownText(line, place));
                } else {
                    drawnPlace(indent, line);
                }
                break;
            case Value::EnemyModel:
                enemyModel(indent, line);
                break;
            case Value::Alias:
                // The alias is first tested against the flights; joinFlight then adds the enemy
                // with the model read last.
                joinFlight(keyword(indent, line.keyword, flights_.aliasExpectation(line.keyword),
                                   [this](std::string_view value) {
                                       return flights_.flightFor(value).has_value();
                                   }));
                break;
        }
    }

    void armament(std::size_t indent)
    {
        using format::ArmedKeyword;
        using format::GunsOnlyKeyword;
        // Either keyword alone, with no values.
        take(indent, quoted(ArmedKeyword) + " or " + quoted(GunsOnlyKeyword),
             [](std::string_view text) { return text == ArmedKeyword || text == GunsOnlyKeyword; });
    }

    void layer(std::size_t indent, const format::Line& line)
    {
        keyword(indent, line.keyword,
                quoted(line.keyword) + ", a weather layer file (" + filesOf(WeatherTable) +
                    ") and " + std::string(line.fixed),
                [&line](std::string_view values) {
                    const auto [file, rest] = firstWord(values);
                    // E.g. "FOG1E.LAY" followed by the line's fixed text passes; a known file with
                    // other trailing text, or none, fails.
                    return isFileOf(WeatherTable, file) && rest == line.fixed;
                });
    }

    void wind(std::size_t indent, const format::Line& line)
    {
        using format::WindARange;
        using format::WindBRange;
        keyword(indent, line.keyword,
                quoted(joinedWords({line.keyword, "A B"})) + " with A " + rangeText(WindARange) +
                    " and B " + rangeText(WindBRange),
                [](std::string_view values) {
                    const auto w = words(values);
                    // Exactly two words, so a missing or extra value or a doubled space fails.
                    return w.size() == 2 && inRange(w[0], WindARange) && inRange(w[1], WindBRange);
                });
    }

    // The player's model is one of the catalogue's; a wingman repeats it.
    void playerModel(std::size_t indent, const format::Line& line)
    {
        // Set by the player's line, so the wingman's must give the same file, byte for byte.
        if (playerModel_) {
            const std::string type = joinedWords({line.keyword, *playerModel_});
            take(indent, quoted(type) + ", the player's model",
                 [&](std::string_view text) { return text == type; });
            return;
        }
        // A view into the checked bytes, kept for the wingman's line.
        playerModel_ =
            keyword(indent, line.keyword,
                    quoted(line.keyword) + " and one of the catalogue's player model files",
                    [](std::string_view file) { return isFileOf(PlayerAircraftTable, file); });
    }

    // The player's heading is drawn; a wingman repeats it.
    void heading(std::size_t indent, const format::Line& line)
    {
        if (headingValues_) {
            const std::string angle = joinedWords({line.keyword, *headingValues_});
            take(indent, quoted(angle) + ", the player's heading",
                 [&](std::string_view text) { return text == angle; });
            return;
        }
        // Keeps the heading and the fixed text after it, both of which the wingman must repeat.
        headingValues_ =
            keyword(indent, line.keyword,
                    quoted(joinedWords({line.keyword, "H", line.fixed})) + " with H " +
                        rangeText(format::HeadingRange),
                    [&line](std::string_view values) {
                        const auto [value, rest] = firstWord(values);
                        return inRange(value, format::HeadingRange) && rest == line.fixed;
                    });
    }

    void drawnPlace(std::size_t indent, const format::Line& line)
    {
        using format::EnemyPlaceRange;
        keyword(indent, line.keyword,
                quoted(joinedWords({line.keyword, "X", line.fixed, "Z"})) + " with X and Z " +
                    rangeText(EnemyPlaceRange),
                [&line](std::string_view values) {
                    const std::size_t first = values.find(' ');
                    // The first and last spaces bound the fixed text, which may itself hold
                    // spaces; first < last needs two distinct spaces. E.g. with fixed F, "120 F
                    // 300" passes when both numbers lie in EnemyPlaceRange.
                    const std::size_t last = values.rfind(' ');
                    return first != std::string_view::npos && first < last &&
                           inRange(values.substr(0, first), EnemyPlaceRange) &&
                           values.substr(first + 1, last - first - 1) == line.fixed &&
                           inRange(values.substr(last + 1), EnemyPlaceRange);
                });
    }

    void enemyModel(std::size_t indent, const format::Line& line)
    {
        modelKeyword_ = line.keyword;
        // The line about to be read, kept so that a mixed flight, found only at the alias, can
        // blame the model line.
        modelLine_ = lines_.number() + 1;
        enemyModel_ =
            keyword(indent, line.keyword,
                    quoted(line.keyword) + " and one of the " + std::to_string(EnemyModelCount) +
                        " enemy model files",
                    [](std::string_view file) {
                        return std::ranges::find(EnemyModelList, file) != EnemyModelList.end();
                    });
    }

    bool wingmanFollows() const
    {
        int markers = 0;
        for (std::size_t ahead = 0; ahead < format::Wingman.lineCount(); ++ahead) {
            // Looks only at the next Wingman.lineCount() lines, unchecked; an object taken for a
            // wingman is then checked line by line by object().
            markers += static_cast<int>(std::ranges::count(wingmanMarkers_, lines_.peek(ahead)));
        }
        return markers >= WingmanMarkersNeeded;
    }

    void enemies()
    {
        // Each pass reads one whole enemy object; Flights decides when enough have come.
        while (!flights_.complete()) {
            if (lines_.atEnd()) {
                fail(lines_.number() + 1, "expected " + quoted(format::ObjectStart) + " of " +
                                              flights_.remainingExpectation() +
                                              ", found the end of the file");
            }
            object(format::Enemy);
        }
        // Anything after the last flight is refused and shown by its first line.
        if (!lines_.atEnd()) {
            fail(lines_.number() + 1, "expected the end of the file (" + flights_.shape() +
                                          "), found " + found(lines_.peek(0)));
        }
    }

    // Adds the enemy just read to the flight its alias names.
    void joinFlight(std::string_view aliasValue)
    {
        // Cannot be nullopt: keyword accepted this alias through the same flightFor, with the same
        // state.
        const int flight = *flights_.flightFor(aliasValue);
        if (const auto flightModel = flights_.add(flight, enemyModel_)) {
            // The mixed flight is blamed on the model line, not on the alias line being read.
            fail(modelLine_, "expected " + quoted(joinedWords({modelKeyword_, *flightModel})) +
                                 " like the rest of flight " + alias(flight) + ", found " +
                                 quoted(joinedWords({modelKeyword_, enemyModel_})));
        }
    }

    LineReader lines_;
    Flights flights_;
    std::vector<std::string> wingmanMarkers_;
    std::optional<std::string_view> playerModel_;
    std::optional<std::string_view> headingValues_;
    std::string_view modelKeyword_;
    std::string_view enemyModel_;
    std::size_t modelLine_ = 0;  // the line of the enemy's model, blamed for a mixed flight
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
            // Only DefectFound is caught here; on a defect the other fields keep their defaults.
            check = MissionParser(bytes).parse();
        } catch (const DefectFound& found) {
            check.defect = found.defect;
        }
    }
    return check;
}

}  // namespace qor
