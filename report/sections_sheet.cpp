// The sections check sheet written as HTML with inline SVG.
#include "report/sections_sheet.h"

#include <algorithm>
#include <cmath>

#include "report/html_text.h"
#include "report/scale_bar.h"
#include "report/svg_writer.h"

namespace flumex {
namespace {

// Builds the check sheet as one HTML string from top to bottom: the facts of the cut, the map if
// there is a picture, then a profile chart and a table for each section. Map and Profile return
// finished SVG fragments; both turn ground coordinates into view box pixels through small lambdas
// before handing them to SvgWriter. The shapes carry class names that kSheetStyle colours, so a
// name changed in one place must change in the other. SVG paints in the order written, which is
// why picture and backings come before the lines and labels over them.
constexpr double kMapWidth = 960;      // px of the map's view box
constexpr double kProfileWidth = 720;  // px of a profile chart
constexpr double kProfileHeight = 260;
// Left free on all four sides of a profile's plot area for the axis figures and level numbers,
// which leaves 624 by 164 px.
constexpr double kMargin = 48;

// .dam must stay below .cut: the dam's line carries both classes, and the later rule of equal
// weight gives it the thick black stroke. In print, the map and each section start a new page
// through their h2.
constexpr std::string_view kSheetStyle = R"css(
body { font-family: sans-serif; margin: 1.5em; color: #222; max-width: 1000px; }
h1 { font-size: 1.4em; } h2 { font-size: 1.15em; margin-top: 1.6em; }
table { border-collapse: collapse; margin: 0.5em 0; }
th, td { border: 1px solid #bbb; padding: 2px 8px; text-align: right; }
svg { width: 100%; height: auto; display: block; }
.notice { margin: 0.2em 0; }
.river { fill: none; stroke: #1f5fbf; stroke-width: 2.5; }
.cut { stroke: #c0392b; stroke-width: 1.5; }
.dam { stroke: #000; stroke-width: 4; }
.pool { fill: rgba(64, 160, 255, 0.35); stroke: #1f5fbf; stroke-width: 1; }
.number { font-size: 13px; fill: #c0392b; font-weight: bold; }
.ground { fill: #d8c9a8; stroke: #6b4f1d; stroke-width: 1.5; }
.level { stroke: #1f5fbf; stroke-width: 1; stroke-dasharray: 5 3; }
.crossing { stroke: #1f5fbf; stroke-width: 1; }
.axis { stroke: #555; stroke-width: 1; }
.label { font-size: 11px; fill: #333; }
.backing { fill: rgba(255, 255, 255, 0.8); }
.scale-bar { fill: #000; }
.north-arrow { fill: #000; }
.north-letter { font-size: 14px; font-weight: bold; fill: #000; }
@media print { h2 { page-break-before: always; } }
)css";

// Joins the pairs as "x,y x,y", the form of an SVG points attribute; no points give an empty
// string.
std::string Points(const std::vector<std::pair<double, double>>& points) {
  std::string text;
  for (const auto& [x, y] : points)
    text += (text.empty() ? "" : " ") + SvgNumber(x) + "," + SvgNumber(y);
  return text;
}

// The view box keeps the proportions of the ground: a frame 10000 wide and 5000 high gives 960 by
// 480 px. The frame must have an extent both ways, since at divides by it.
std::string Map(const SectionsSheetInputs& in) {
  const terrain::GridFrame& f = in.shade_frame;
  const terrain::ValleyGeometry& g = in.cut->geometry;
  const double world_w = f.cols * f.dx, world_h = f.rows * f.dy;
  const double height = kMapWidth * world_h / world_w;
  // Measures down from the frame's top edge y0, because ground y grows upwards and SVG y
  // downwards. With x0 = 0 and y0 = 5000 in that frame, the point (2500, 4000) lands at (240, 96).
  auto at = [&](terrain::Point p) {
    return std::pair<double, double>{(p.x - f.x0) / world_w * kMapWidth,
                                     (f.y0 - p.y) / world_h * height};
  };
  SvgWriter svg(kMapWidth, height,
                "Map of the river line, the cut lines, the dam and the reservoir", "map");
  // Stretched to the full view box without keeping its own proportions, so the picture covers the
  // same area that at maps the points to. The data URI keeps the sheet free of outside files.
  svg.Empty("image", {{"href", "data:image/png;base64," + Base64(in.shade_png)},
                      {"x", "0"},
                      {"y", "0"},
                      {"width", SvgNumber(kMapWidth)},
                      {"height", SvgNumber(height)},
                      {"preserveAspectRatio", "none"}});
  // Fewer than three points enclose no area, so no pool is drawn.
  if (g.reservoir_outline.size() >= 3) {
    std::vector<std::pair<double, double>> ring;
    for (const terrain::Point& p : g.reservoir_outline) ring.push_back(at(p));
    svg.Empty("polygon", {{"points", Points(ring)}, {"class", "pool"}});
  }
  std::vector<std::pair<double, double>> river;
  for (const terrain::Point& p : g.river_line) river.push_back(at(p));
  svg.Empty("polyline", {{"points", Points(river)}, {"class", "river"}});
  for (const terrain::CutLine& cut : g.cut_lines) {
    std::vector<std::pair<double, double>> line;
    for (const terrain::Point& p : cut.line) line.push_back(at(p));
    svg.Empty("polyline",
              {{"points", Points(line)}, {"class", cut.section == 1 ? "cut dam" : "cut"}});
    // The number stands 4 px above the line's first point, so each cut line must hold at least one
    // point.
    svg.Label(line.front().first, line.front().second - 4, std::to_string(cut.section), "number",
              "middle");
  }
  // Scale bar in the bottom-left corner, in feet or miles as the cards.
  double bar = 0;
  std::string bar_label;
  // The terrain's unit enters here: 10000 units of 0.3048 m over 960 px are 3.175 m per pixel. The
  // bar comes back in view box pixels and can be drawn as it is.
  ScaleBar(world_w * g.horizontal_unit_m / kMapWidth, kMapWidth, false, bar, bar_label);
  const double bar_y = height - 18;
  svg.Open("g", {{"class", "scale"}});
  // Reaches 62 px past the bar's end to leave room for the label centred there.
  svg.Rect(6, bar_y - 16, bar + 70, 28, "backing");
  svg.Rect(14, bar_y, bar, 5, "scale-bar");
  svg.Label(14, bar_y - 4, "0", "label", "middle");
  svg.Label(14 + bar, bar_y - 4, bar_label, "label", "middle");
  svg.Close("g");
  // North arrow in the top-right corner: the map is drawn on the terrain's
  // grid, grid north up.
  const double nx = kMapWidth - 28;
  svg.Open("g", {{"class", "north"}});
  svg.Rect(nx - 16, 6, 32, 52, "backing");
  svg.Empty("polygon", {{"points", Points({{nx, 28}, {nx - 9, 54}, {nx, 47}, {nx + 9, 54}})},
                        {"class", "north-arrow"}});
  svg.Label(nx, 24, "N", "north-letter", "middle");
  svg.Close("g");
  return svg.Finish();
}

std::string Profile(const terrain::CutSection& s) {
  // From the lowest ground to a quarter of the levels' range above the top
  // level: higher ground is cut off at the chart's top.
  double zmin = s.invert_ft;
  for (double z : s.ground_ft) {
    // Ground without a finite height is left out; it would otherwise spoil the range.
    if (std::isfinite(z)) zmin = std::min(zmin, z);
  }
  // The last level is taken as the highest, so levels must be in rising order. Without levels the
  // top is 1 ft above the invert.
  const double top = s.levels.empty() ? s.invert_ft + 1 : s.levels.back().elevation_ft;
  // With the lowest ground at 100 ft and the top level at 140 ft, the chart ends at 150 ft.
  double zmax = top + 0.25 * (top - zmin);
  // Keeps the height range above zero, as py divides by it; the minimum of 1 for smax does the
  // same for px.
  if (zmax <= zmin) zmax = zmin + 1;
  const double smax = s.station_ft.empty() ? 1 : std::max(1.0, s.station_ft.back());
  const double w = kProfileWidth - 2 * kMargin, h = kProfileHeight - 2 * kMargin;
  auto px = [&](double station) { return kMargin + station / smax * w; };
  auto py = [&](double z) { return kMargin + (zmax - z) / (zmax - zmin) * h; };
  SvgWriter svg(
      kProfileWidth, kProfileHeight,
      "Ground along the cut line of section " + std::to_string(s.section) + " with its levels",
      "profile");
  // The outline starts and ends on the chart's bottom edge, so the polygon closes into a filled
  // area under the ground line.
  std::vector<std::pair<double, double>> ground{{px(0), py(zmin)}};
  for (std::size_t k = 0; k < s.station_ft.size(); ++k) {
    // A station without finite ground is skipped and its neighbours are joined by a straight edge.
    // ground_ft needs an entry for every station.
    if (std::isfinite(s.ground_ft[k])) {
      ground.emplace_back(px(s.station_ft[k]), py(std::min(s.ground_ft[k], zmax)));
    }
  }
  ground.emplace_back(px(smax), py(zmin));
  svg.Empty("polygon", {{"points", Points(ground)}, {"class", "ground"}});
  for (std::size_t j = 0; j < s.levels.size(); ++j) {
    const double y = py(s.levels[j].elevation_ft);
    svg.Line(px(0), y, px(smax), y, "level");
    // Counted from 1 like the rows of the section's table, so chart and table can be read
    // together.
    svg.Label(px(smax) + 4, y + 4, std::to_string(j + 1), "label");
  }
  svg.Line(px(s.river_station_ft), py(zmax), px(s.river_station_ft), py(zmin), "crossing");
  svg.Line(kMargin, kMargin + h, kMargin + w, kMargin + h, "axis");
  svg.Line(kMargin, kMargin, kMargin, kMargin + h, "axis");
  svg.Label(kMargin, kMargin + h + 16, "0 ft", "label");
  svg.Label(kMargin + w, kMargin + h + 16, FixedText(smax, 0, true) + " ft from the left bank",
            "label", "end");
  svg.Label(kMargin - 4, kMargin + 4, FixedText(zmax, 1), "label", "end");
  svg.Label(kMargin - 4, kMargin + h, FixedText(zmin, 1), "label", "end");
  return svg.Finish();
}

}  // namespace

// Names, notices and the reason for an unheld reservoir are escaped on their way into the page;
// Map and Profile are inserted as finished markup.
std::string SectionsCheckSheet(const SectionsSheetInputs& in) {
  const terrain::ValleyCut& cut = *in.cut;
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Sections cut "
      "from " +
      EscapeText(in.terrain) + "</title>\n<style>" + std::string(kSheetStyle) +
      "</style>\n</head>\n<body>\n";
  html += "<h1>Sections cut from " + EscapeText(in.terrain) + "</h1>\n";
  html += "<p>Data set <code>" + EscapeText(in.data_set) +
          "</code>: " + std::to_string(cut.sections.size()) + " sections; the pool at " +
          FixedText(cut.geometry.pool_elevation_ft, 2) + " ft, the dam's invert at " +
          FixedText(cut.dam_invert_ft, 2) + " ft. FLUMEX " + EscapeText(in.version) + ".</p>\n";
  if (cut.reservoir.held) {
    html += "<p>Reservoir measured on the terrain: " +
            FixedText(cut.reservoir.volume_acre_ft, 0, true) + " acre-ft, " +
            FixedText(cut.reservoir.area_acres, 2, true) + " acres at the pool.</p>\n";
  } else {
    html += "<p>The terrain does not hold the reservoir: " + EscapeText(cut.reservoir.why_not) +
            ".</p>\n";
  }
  for (const Warning& w : in.notices)
    html += "<p class=\"notice\">" + EscapeText(w.sentence) + "</p>\n";
  // Map divides by the frame's width, so a picture alone is not enough: the frame must have
  // columns too.
  if (!in.shade_png.empty() && in.shade_frame.cols > 0) {
    html += "<h2>Map</h2>\n" + Map(in);
    html +=
        "<p>Blue: the river line; red: the cut lines, numbered at their left-bank end; black: the "
        "dam; "
        "pale blue: the reservoir at the pool.</p>\n";
  }
  for (const terrain::CutSection& s : cut.sections) {
    // The id gives each section an anchor, such as #section-3, and relies on section numbers being
    // unique.
    html += "<h2 id=\"section-" + std::to_string(s.section) + "\">Section " +
            std::to_string(s.section) + ", river mile " + FixedText(s.river_mile, 2) + "</h2>\n";
    html += Profile(s);
    html +=
        "<table>\n<tr><th>Level</th><th>Elevation (ft)</th><th>Active width (ft)</th><th>Inactive "
        "width (ft)</th><th>Manning n</th></tr>\n";
    for (std::size_t j = 0; j < s.levels.size(); ++j) {
      const terrain::CutLevel& l = s.levels[j];
      html += "<tr><td>" + std::to_string(j + 1) + "</td><td>" + FixedText(l.elevation_ft, 2) +
              "</td><td>" + FixedText(l.active_width_ft, 1, true) + "</td><td>" +
              FixedText(l.inactive_width_ft, 1, true) + "</td><td>" + FixedText(l.manning_n, 3) +
              "</td></tr>\n";
    }
    html += "</table>\n";
  }
  html += "</body>\n</html>\n";
  return html;
}

}  // namespace flumex
