/*
 * Draws the mission as an SVG picture of the x/z plane. A Frame fits a square around the player,
 * wingman and every enemy aircraft, snaps it to grid lines and maps simulator units to pixels. A
 * LabelPlacer then picks a spot for each text label that avoids dots, earlier labels and the
 * plot's edge, and SvgWriter collects the elements as text. missionMapSvg places every label
 * before drawing anything, then draws in a fixed order so that later elements paint over earlier
 * ones. missionMapLayout runs the same framing and placement without drawing.
 */
#include "cli/svg_map.h"

#include "cli/text_output.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <span>
#include <string_view>
#include <utility>

namespace qor::cli {

namespace {

// The canvas in pixels: the plot is a 560-pixel square whose top left is at (80, 50), and the
// legend starts 30 pixels to its right, at x = 670.
constexpr int Width = 900;
constexpr int Height = 680;
constexpr double PlotLeft = 80;
constexpr double PlotTop = 50;
constexpr double PlotSide = 560;
constexpr double LegendLeft = PlotLeft + PlotSide + 30;

// Also the unit the frame's edges are rounded to, and the length of the scale bar.
constexpr std::uint32_t GridStep = 10000;  // simulator units between grid lines
// Margin in simulator units added around the outermost objects before rounding, so that no dot
// sits on the plot's border.
constexpr std::uint32_t FramePadding = 2000;

// Told apart by most colour-blind readers too.
constexpr std::array<std::string_view, format::MaxFlights> FlightColours{
    "#d55e00", "#0072b2", "#009e73", "#cc79a7", "#e69f00", "#56b4e9"};

// By snprintf rather than std::to_chars, whose floating-point tables would
// add several hundred kilobytes to the Windows command.
std::string number(double value)
{
    // snprintf returns the length it would have written, so a longer value is cut to the 31
    // characters that fit; a length of zero or less falls back to "0.0".
    std::array<char, 32> text{};
    const int length = std::snprintf(text.data(), text.size(), "%.1f", value);
    if (length <= 0) return "0.0";
    return {text.data(), std::min(std::size_t(length), text.size() - 1)};
}

// The square of the plane that the plot shows, on grid lines, with every
// object inside.
class Frame {
public:
    // The bounds start at the player and widen to take in the wingman and every enemy position,
    // then are padded and snapped outwards to GridStep. side_ is the larger span, so the plot
    // stays square. For example, x from 12 000 to 47 000 pads to 10 000..49 000 and rounds to 10
    // 000..50 000, giving a side of 40 000 unless z spans more.
    explicit Frame(const MissionFacts& facts)
    {
        GroundPoint lowest = facts.player;
        GroundPoint highest = facts.player;
        const auto include = [&](const GroundPoint& point) {
            lowest = {std::min(lowest.x, point.x), std::min(lowest.z, point.z)};
            highest = {std::max(highest.x, point.x), std::max(highest.z, point.z)};
        };
        if (facts.wingman) include(*facts.wingman);
        for (const EnemyFlight& flight : facts.flights())
            std::ranges::for_each(flight.positions(), include);
        low_ = {roundDown(lowest.x - FramePadding), roundDown(lowest.z - FramePadding)};
        side_ = std::max(roundUp(highest.x + FramePadding) - low_.x,
                         roundUp(highest.z + FramePadding) - low_.z);
    }

    // Linear in x: low_.x lands on PlotLeft and low_.x + side_ lands on PlotLeft + PlotSide.
    double px(std::uint32_t x) const { return PlotLeft + (x - low_.x) * scale(); }
    // The z axis grows upwards, as on a chart of the plane seen from above.
    double py(std::uint32_t z) const { return PlotTop + PlotSide - (z - low_.z) * scale(); }
    // Pixels per unit; with a side of 40 000 that is 560 / 40 000 = 0.014, so one grid step is 140
    // pixels.
    double scale() const { return PlotSide / side_; }
    GroundPoint low() const { return low_; }
    std::uint32_t side() const { return side_; }

private:
    // For example, 23 456 rounds down to 20 000 and up to 30 000, while an exact multiple of
    // GridStep stays as it is.
    static std::uint32_t roundDown(std::uint32_t value) { return value / GridStep * GridStep; }
    static std::uint32_t roundUp(std::uint32_t value) { return roundDown(value + GridStep - 1); }

    GroundPoint low_;
    std::uint32_t side_ = GridStep;
};

// Builds the document in memory: drawHeader must write the opening svg element through raw()
// first, and finish() appends the closing tag to a copy of the text.
class SvgWriter {
public:
    TextOutput& raw() { return out_; }

    void line(double x1, double y1, double x2, double y2, std::string_view style)
    {
        out_ << "<line x1=\"" << number(x1) << "\" y1=\"" << number(y1) << "\" x2=\"" << number(x2)
             << "\" y2=\"" << number(y2) << "\" " << style << "/>\n";
    }

    void circle(double x, double y, double r, std::string_view style)
    {
        out_ << "<circle cx=\"" << number(x) << "\" cy=\"" << number(y) << "\" r=\"" << number(r)
             << "\" " << style << "/>\n";
    }

    // Text with a white halo, so that grid lines and markers do not hide it.
    void text(double x, double y, std::string_view content, std::string_view style = "",
              std::string_view anchor = "start")
    {
        // Each text is written twice, first with a thick white stroke and then plainly, so the
        // halo lies beneath the letters.
        for (std::string_view halo : {" stroke=\"#ffffff\" stroke-width=\"3\"", ""}) {
            out_ << "<text x=\"" << number(x) << "\" y=\"" << number(y) << "\" text-anchor=\""
                 << anchor << '"' << halo << (style.empty() ? "" : " ") << style << '>' << content
                 << "</text>\n";
        }
    }

    std::string finish() { return out_.text() + "</svg>\n"; }

private:
    StringOutput out_;
};

// Runs first because it opens the svg element that finish() closes; the white rectangle gives the
// picture an opaque background.
void drawHeader(SvgWriter& svg, const Mission& mission)
{
    const std::string width = std::to_string(Width);
    const std::string height = std::to_string(Height);
    svg.raw() << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" << width
              << "\" height=\"" << height << "\" viewBox=\"0 0 " << width << ' ' << height
              << "\" font-family=\"DejaVu Sans, Liberation Sans, Arial, sans-serif\" "
                 "font-size=\"12\">\n"
              << "<title>QOR mission, seed " << mission.seed() << "</title>\n"
              << "<rect x=\"0\" y=\"0\" width=\"" << width << "\" height=\"" << height
              << "\" fill=\"#ffffff\"/>\n";
    // The title's baseline at y 30 lies above the plot, which starts at 50.
    svg.text(PlotLeft, 30,
             "Mission of seed " + std::to_string(mission.seed()) + " on " +
                 std::string(mission.facts().terrain) + ", seen from above",
             "font-size=\"16\"");
}

// Draws one vertical and one horizontal line per GridStep from frame.low(), both axes sharing one
// offset because the frame is square. A side of 40 000 gives five lines each way, at offsets 0 to
// 40 000. x values are printed under the plot, centred, and z values to its left, right-aligned.
void drawGrid(SvgWriter& svg, const Frame& frame)
{
    const double right = PlotLeft + PlotSide;
    const double bottom = PlotTop + PlotSide;
    for (std::uint32_t offset = 0; offset <= frame.side(); offset += GridStep) {
        const std::uint32_t x = frame.low().x + offset;
        const std::uint32_t z = frame.low().z + offset;
        svg.line(frame.px(x), PlotTop, frame.px(x), bottom, "stroke=\"#dddddd\"");
        svg.line(PlotLeft, frame.py(z), right, frame.py(z), "stroke=\"#dddddd\"");
        svg.text(frame.px(x), bottom + 16, std::to_string(x), "font-size=\"10\"", "middle");
        svg.text(PlotLeft - 6, frame.py(z) + 4, std::to_string(z), "font-size=\"10\"", "end");
    }
    // The border comes after the grid lines, so it covers their ends.
    svg.raw() << "<rect x=\"" << number(PlotLeft) << "\" y=\"" << number(PlotTop) << "\" width=\""
              << number(PlotSide) << "\" height=\"" << number(PlotSide)
              << "\" fill=\"none\" stroke=\"#888888\"/>\n";
    svg.text(right, bottom + 34, "x", "font-style=\"italic\"", "end");
    svg.text(PlotLeft - 6, PlotTop - 8, "z", "font-style=\"italic\"", "end");
}

// Drawn 50 pixels below the plot, one GridStep long in pixels, with a tick at each end.
void drawScaleBar(SvgWriter& svg, const Frame& frame)
{
    const double left = PlotLeft;
    const double y = PlotTop + PlotSide + 50;
    const double right = left + GridStep * frame.scale();
    const std::string_view style = "stroke=\"#000000\" stroke-width=\"2\"";
    svg.line(left, y, right, y, style);
    svg.line(left, y - 5, left, y + 5, style);
    svg.line(right, y - 5, right, y + 5, style);
    svg.text(right + 8, y + 4, std::to_string(GridStep) + " units");
}

// The wingman's label is built from the same playerModel and heading as the player's; only the
// first word differs.
std::string headingLabel(std::string_view who, const MissionFacts& facts)
{
    return std::string(who) + " " + std::string(facts.playerModel) + ", heading " +
           std::to_string(facts.heading);
}

// Where a label's text is drawn: its baseline's start, end or middle.
struct TextPlace {
    double x = 0;
    double y = 0;
    std::string_view anchor = "start";
};

// The room a text takes at most, from an estimate of its letters' width.
struct TextSize {
    double width = 0;
    double fontSize = 0;
};

constexpr double FlightLabelSize = 10;
constexpr double FriendLabelSize = 12;
constexpr double FriendLineStep = 16;
constexpr double FlightDotRadius = 4.5;
constexpr double PlayerDotRadius = 4;
constexpr double WingmanRingRadius = 8;
// How much further out than beside its dot a crowded label may go.
constexpr int MaxLabelStep = 50;

// Wider than the letters of the fonts named are on average, bold ones too.
TextSize sizeOf(std::string_view text, double fontSize, bool bold = false)
{
    // Estimates width as characters times font size times 0.62, or 0.7 for bold; a 10-character
    // label at size 10 gets 62 pixels. The character count is text.size(), in bytes.
    return {static_cast<double>(text.size()) * fontSize * (bold ? 0.7 : 0.62), fontSize};
}

// The room of `lines` lines of text of that size, the first at the place.
MapBox boxOf(const TextPlace& place, const TextSize& size, int lines = 1)
{
    // The left edge follows the anchor. The top lies 0.8 of the font size above the baseline and
    // the bottom 0.25 below the last line's baseline, each further line being FriendLineStep
    // lower, with a 1-pixel margin all round. A start-anchored 62-pixel label at (100, 200), size
    // 10, takes 99..163 across and 191..203.5 down.
    const double left = place.anchor == "start" ? place.x
                        : place.anchor == "end" ? place.x - size.width
                                                : place.x - size.width / 2;
    return {left - 1, place.y - 0.8 * size.fontSize - 1, left + size.width + 1,
            place.y + (lines - 1) * FriendLineStep + 0.25 * size.fontSize + 1};
}

MapBox dotBox(double x, double y, double radius)
{
    return {x - radius, y - radius, x + radius, y + radius};
}

// Puts each label at the first of its places where it lies on no label put
// before, no dot and nothing outside the plot; where none is clear, at the
// place with the fewest of them.
class LabelPlacer {
public:
    // All dot boxes are known from the start, so even the first labels placed avoid dots of
    // aircraft handled later.
    explicit LabelPlacer(std::vector<MapBox> dots) { layout_.dots = std::move(dots); }

    // Stops at the first candidate with no hits; otherwise it keeps the earliest candidate with
    // the fewest, since only a strictly smaller count replaces it. The chosen box is recorded so
    // that later labels avoid it. places must not be empty, as places[best] is read in any case.
    TextPlace place(std::span<const TextPlace> places, const TextSize& size, int lines = 1)
    {
        std::size_t best = 0;
        int fewest = std::numeric_limits<int>::max();
        for (std::size_t index = 0; index < places.size() && fewest > 0; ++index) {
            const int hits = hitsOf(boxOf(places[index], size, lines));
            if (hits < fewest) {
                fewest = hits;
                best = index;
            }
        }
        layout_.labels.push_back(boxOf(places[best], size, lines));
        return places[best];
    }

    const MapLayout& layout() const { return layout_; }

private:
    // Counts one hit per recorded label and per dot the box overlaps, the aircraft's own dot
    // included, plus one if the box leaves the plot square.
    int hitsOf(const MapBox& box) const
    {
        const auto hit = [&](const MapBox& other) { return box.overlaps(other); };
        const bool inside = box.left >= PlotLeft && box.top >= PlotTop &&
                            box.right <= PlotLeft + PlotSide && box.bottom <= PlotTop + PlotSide;
        return static_cast<int>(std::ranges::count_if(layout_.labels, hit) +
                                std::ranges::count_if(layout_.dots, hit)) +
               (inside ? 0 : 1);
    }

    MapLayout layout_;
};

// The places tried for an enemy's label, nearest first: beside the dot on the
// side towards the middle of the plot, as one flight's aircraft lie anywhere
// in the enemies' square, then on the other side, above, below and aslant,
// and so again further out.
std::vector<TextPlace> flightLabelPlaces(double x, double y)
{
    // A dot in the left half tries its right side first, start-anchored; a dot in the right half
    // tries its left side first, end-anchored.
    const bool leftHalf = x < PlotLeft + PlotSide / 2;
    const double inward = leftHalf ? 1 : -1;
    const auto side = [](double direction) -> std::string_view {
        return direction > 0 ? "start" : "end";
    };
    std::vector<TextPlace> places;
    // Six rings, at steps 0 to 50, each adding 8 places, 48 in all. For a left-half dot at (100,
    // 300), ring 0 begins (107, 303.5, start), (93, 303.5, end), (100, 292, middle), (100, 315,
    // middle), then the four slanted places.
    for (int step = 0; step <= MaxLabelStep; step += 10) {
        const double beside = 7 + step;
        places.push_back({x + inward * beside, y + 3.5, side(inward)});
        places.push_back({x - inward * beside, y + 3.5, side(-inward)});
        places.push_back({x, y - 8 - step, "middle"});
        places.push_back({x, y + 15 + step, "middle"});
        for (const double direction : {inward, -inward}) {
            places.push_back({x + direction * (5 + step), y - 6 - step, side(direction)});
            places.push_back({x + direction * (5 + step), y + 13 + step, side(direction)});
        }
    }
    return places;
}

// The places tried for the player's label, with the wingman's a line below
// it: below and right of the dot, above it, then on the left.
std::array<TextPlace, 4> friendLabelPlaces(double x, double y, int lines)
{
    // A baseline raised one FriendLineStep per extra line, so that a block placed above ends just
    // above the dot; with two lines and y = 300 it is 276.
    const double above = y - 8 - (lines - 1) * FriendLineStep;
    return {{{x + 10, y + 16, "start"},
             {x + 10, above, "start"},
             {x - 10, y + 16, "end"},
             {x - 10, above, "end"}}};
}

// Every label's place: the player's first (the wingman's follows it), then
// each flight's aircraft's.
struct LabelPlaces {
    // flights follows the order of facts.flights(), with one place per position, in the order of
    // positions().
    TextPlace player;
    std::vector<std::vector<TextPlace>> flights;
    MapLayout layout;
};

// Order: the player, the wingman's ring at its larger radius, then every enemy position.
std::vector<MapBox> dotsOf(const Frame& frame, const MissionFacts& facts)
{
    std::vector<MapBox> dots{
        dotBox(frame.px(facts.player.x), frame.py(facts.player.z), PlayerDotRadius)};
    if (facts.wingman) {
        dots.push_back(
            dotBox(frame.px(facts.wingman->x), frame.py(facts.wingman->z), WingmanRingRadius));
    }
    for (const EnemyFlight& flight : facts.flights()) {
        for (const GroundPoint& position : flight.positions())
            dots.push_back(dotBox(frame.px(position.x), frame.py(position.z), FlightDotRadius));
    }
    return dots;
}

// The width of the wider of the two lines, with the player's line measured as bold.
TextSize friendLabelSize(const MissionFacts& facts)
{
    const TextSize player = sizeOf(headingLabel("Player", facts), FriendLabelSize, true);
    if (!facts.wingman) return player;
    return {std::max(player.width, sizeOf(headingLabel("Wingman", facts), FriendLabelSize).width),
            FriendLabelSize};
}

// The player's label is placed first, so it has first pick; then each enemy aircraft's, flight by
// flight, each avoiding every label before it. With a wingman the reserved box is two lines tall,
// and that second line is where drawFriends puts the wingman's label.
LabelPlaces placeLabels(const Frame& frame, const MissionFacts& facts)
{
    LabelPlacer placer(dotsOf(frame, facts));
    LabelPlaces places;
    const int lines = facts.wingman ? 2 : 1;
    places.player =
        placer.place(friendLabelPlaces(frame.px(facts.player.x), frame.py(facts.player.z), lines),
                     friendLabelSize(facts), lines);
    for (const EnemyFlight& flight : facts.flights()) {
        const TextSize size = sizeOf(flight.model, FlightLabelSize);
        std::vector<TextPlace>& flightPlaces = places.flights.emplace_back();
        for (const GroundPoint& position : flight.positions()) {
            flightPlaces.push_back(
                placer.place(flightLabelPlaces(frame.px(position.x), frame.py(position.z)), size));
        }
    }
    places.layout = placer.layout();
    return places;
}

// The wingman starts a hundred units from the player, less than a pixel here:
// its ring surrounds the player's dot, and its label follows the player's.
void drawFriends(SvgWriter& svg, const Frame& frame, const MissionFacts& facts,
                 const TextPlace& label)
{
    // The wingman's label is the player's, shifted by the wingman's pixel offset from the player
    // and one line lower, so it stays inside the two-line box reserved in placeLabels.
    const double x = frame.px(facts.player.x);
    const double y = frame.py(facts.player.z);
    svg.circle(x, y, PlayerDotRadius, "fill=\"#000000\"");
    svg.text(label.x, label.y, headingLabel("Player", facts), "font-weight=\"bold\"", label.anchor);
    if (!facts.wingman) return;
    const double wx = frame.px(facts.wingman->x);
    const double wy = frame.py(facts.wingman->z);
    svg.circle(wx, wy, WingmanRingRadius, "fill=\"none\" stroke=\"#000000\" stroke-width=\"1.5\"");
    svg.text(label.x + wx - x, label.y + wy - y + FriendLineStep, headingLabel("Wingman", facts),
             "", label.anchor);
}

std::string fillOf(std::string_view colour) { return "fill=\"" + std::string(colour) + "\""; }

void drawFlightMarkers(SvgWriter& svg, const Frame& frame, const EnemyFlight& flight,
                       std::string_view colour)
{
    for (const GroundPoint& position : flight.positions())
        svg.circle(frame.px(position.x), frame.py(position.z), FlightDotRadius,
                   fillOf(colour) + " stroke=\"#ffffff\" stroke-width=\"1\"");
}

void drawFlightLabels(SvgWriter& svg, const EnemyFlight& flight, std::span<const TextPlace> places,
                      std::string_view colour)
{
    for (const TextPlace& place : places)
        svg.text(place.x, place.y, flight.model, fillOf(colour) + " font-size=\"10\"",
                 place.anchor);
}

// Markers go over every label, so that no label hides an aircraft.
void drawFlights(SvgWriter& svg, const Frame& frame, const MissionFacts& facts,
                 const LabelPlaces& places)
{
    // All labels of every flight come before any marker. Colours and label places are picked by
    // the flight's index, matching placeLabels' order.
    for (std::size_t index = 0; index < facts.flights().size(); ++index)
        drawFlightLabels(svg, facts.flights()[index], places.flights[index], FlightColours[index]);
    for (std::size_t index = 0; index < facts.flights().size(); ++index)
        drawFlightMarkers(svg, frame, facts.flights()[index], FlightColours[index]);
}

// Stacks rows 20 pixels apart, starting at PlotTop + 10, with an extra 10 pixels before the
// player's entry and before the flights. Its circles use the map's radii: 4, 8 and 4.5.
void drawLegend(SvgWriter& svg, const MissionFacts& facts)
{
    double y = PlotTop + 10;
    const auto row = [&](std::string_view text, std::string_view style = "") {
        svg.text(LegendLeft, y, text, style);
        y += 20;
    };
    row("Wind " + std::to_string(facts.windA) + " " + std::to_string(facts.windB),
        "font-size=\"14\" font-weight=\"bold\"");
    row("Map " + std::string(facts.terrain));
    row("Layer " + std::string(facts.layer));
    row("Armament " + std::string(facts.armament));
    y += 10;
    svg.circle(LegendLeft + 6, y - 4, 4, "fill=\"#000000\"");
    svg.text(LegendLeft + 20, y, "Player");
    y += 20;
    if (facts.wingman) {
        svg.circle(LegendLeft + 6, y - 4, 8,
                   "fill=\"none\" stroke=\"#000000\" stroke-width=\"1.5\"");
        svg.text(LegendLeft + 20, y, "Wingman");
        y += 20;
    }
    y += 10;
    row("Enemy flights", "font-weight=\"bold\"");
    for (std::size_t index = 0; index < facts.flights().size(); ++index) {
        const EnemyFlight& flight = facts.flights()[index];
        svg.circle(LegendLeft + 6, y - 4, 4.5, fillOf(FlightColours[index]));
        svg.text(LegendLeft + 20, y,
                 std::string(format::AliasKeyword) + " -" + std::to_string(flight.alias) + ": " +
                     std::to_string(flight.size) + " \xC3\x97 " + std::string(flight.model));
        y += 20;
    }
}

}  // namespace

// Places the labels before drawing, as placement needs every dot. The drawing order puts the grid
// under the flights, enemy labels under their markers, and the friends over the enemies.
std::string missionMapSvg(const Mission& mission)
{
    const MissionFacts& facts = mission.facts();
    const Frame frame(facts);
    const LabelPlaces places = placeLabels(frame, facts);
    SvgWriter svg;
    drawHeader(svg, mission);
    drawGrid(svg, frame);
    drawFlights(svg, frame, facts, places);
    drawFriends(svg, frame, facts, places.player);
    drawScaleBar(svg, frame);
    drawLegend(svg, facts);
    return svg.finish();
}

// Uses the same Frame and placement as missionMapSvg, so the boxes match the picture it draws.
MapLayout missionMapLayout(const Mission& mission)
{
    const Frame frame(mission.facts());
    return placeLabels(frame, mission.facts()).layout;
}

}  // namespace qor::cli
