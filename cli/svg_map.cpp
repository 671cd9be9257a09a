#include "cli/svg_map.h"

#include <algorithm>
#include <array>
#include <charconv>
#include "cli/text_output.h"

#include <string_view>

namespace qor::cli {

namespace {

constexpr int Width = 900;
constexpr int Height = 680;
constexpr double PlotLeft = 80;
constexpr double PlotTop = 50;
constexpr double PlotSide = 560;
constexpr double LegendLeft = PlotLeft + PlotSide + 30;

constexpr std::uint32_t GridStep = 10000;  // simulator units between grid lines
constexpr std::uint32_t FramePadding = 2000;

// Told apart by most colour-blind readers too.
constexpr std::array<std::string_view, format::MaxFlights> FlightColours{
    "#d55e00", "#0072b2", "#009e73", "#cc79a7", "#e69f00", "#56b4e9"};

std::string number(double value)
{
    std::array<char, 32> text{};
    const auto written =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, 1);
    return {text.data(), written.ptr};
}

// The square of the plane that the plot shows, on grid lines, with every
// object inside.
class Frame {
public:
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

    double px(std::uint32_t x) const { return PlotLeft + (x - low_.x) * scale(); }
    // The z axis grows upwards, as on a chart of the plane seen from above.
    double py(std::uint32_t z) const { return PlotTop + PlotSide - (z - low_.z) * scale(); }
    double scale() const { return PlotSide / side_; }
    GroundPoint low() const { return low_; }
    std::uint32_t side() const { return side_; }

private:
    static std::uint32_t roundDown(std::uint32_t value) { return value / GridStep * GridStep; }
    static std::uint32_t roundUp(std::uint32_t value) { return roundDown(value + GridStep - 1); }

    GroundPoint low_;
    std::uint32_t side_ = GridStep;
};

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
    svg.text(PlotLeft, 30,
             "Mission of seed " + std::to_string(mission.seed()) + " on " +
                 std::string(mission.facts().terrain) + ", seen from above",
             "font-size=\"16\"");
}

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
    svg.raw() << "<rect x=\"" << number(PlotLeft) << "\" y=\"" << number(PlotTop) << "\" width=\""
              << number(PlotSide) << "\" height=\"" << number(PlotSide)
              << "\" fill=\"none\" stroke=\"#888888\"/>\n";
    svg.text(right, bottom + 34, "x", "font-style=\"italic\"", "end");
    svg.text(PlotLeft - 6, PlotTop - 8, "z", "font-style=\"italic\"", "end");
}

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

std::string headingLabel(std::string_view who, const MissionFacts& facts)
{
    return std::string(who) + " " + std::string(facts.playerModel) + ", heading " +
           std::to_string(facts.heading);
}

// The wingman starts a hundred units from the player, less than a pixel here:
// its ring surrounds the player's dot, and their labels stack below them.
void drawFriends(SvgWriter& svg, const Frame& frame, const MissionFacts& facts)
{
    const double x = frame.px(facts.player.x);
    const double y = frame.py(facts.player.z);
    svg.circle(x, y, 4, "fill=\"#000000\"");
    svg.text(x + 10, y + 16, headingLabel("Player", facts), "font-weight=\"bold\"");
    if (!facts.wingman) return;
    const double wx = frame.px(facts.wingman->x);
    const double wy = frame.py(facts.wingman->z);
    svg.circle(wx, wy, 8, "fill=\"none\" stroke=\"#000000\" stroke-width=\"1.5\"");
    svg.text(wx + 10, wy + 32, headingLabel("Wingman", facts));
}

std::string fillOf(std::string_view colour) { return "fill=\"" + std::string(colour) + "\""; }

void drawFlightMarkers(SvgWriter& svg, const Frame& frame, const EnemyFlight& flight,
                       std::string_view colour)
{
    for (const GroundPoint& position : flight.positions())
        svg.circle(frame.px(position.x), frame.py(position.z), 4.5,
                   fillOf(colour) + " stroke=\"#ffffff\" stroke-width=\"1\"");
}

// Each aircraft carries its model beside it, on the side towards the middle
// of the plot, as one flight's aircraft lie anywhere in the enemies' square.
void drawFlightLabels(SvgWriter& svg, const Frame& frame, const EnemyFlight& flight,
                      std::string_view colour)
{
    for (const GroundPoint& position : flight.positions()) {
        const double x = frame.px(position.x);
        const bool leftHalf = x < PlotLeft + PlotSide / 2;
        svg.text(leftHalf ? x + 7 : x - 7, frame.py(position.z) + 3.5, flight.model,
                 fillOf(colour) + " font-size=\"10\"", leftHalf ? "start" : "end");
    }
}

// Markers go over every label, so that no label hides an aircraft.
void drawFlights(SvgWriter& svg, const Frame& frame, const MissionFacts& facts)
{
    for (const auto draw : {drawFlightLabels, drawFlightMarkers}) {
        for (std::size_t index = 0; index < facts.flights().size(); ++index)
            draw(svg, frame, facts.flights()[index], FlightColours[index]);
    }
}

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

std::string missionMapSvg(const Mission& mission)
{
    const MissionFacts& facts = mission.facts();
    const Frame frame(facts);
    SvgWriter svg;
    drawHeader(svg, mission);
    drawGrid(svg, frame);
    drawFlights(svg, frame, facts);
    drawFriends(svg, frame, facts);
    drawScaleBar(svg, frame);
    drawLegend(svg, facts);
    return svg.finish();
}

}  // namespace qor::cli
