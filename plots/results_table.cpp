// The results table screen: headings, rows, rules and page breaks.
#include "plots/results_table.h"

#include <algorithm>
#include <array>

namespace flumex {
namespace {

// Draws a table of results per cross section, one page at a time. ResultsTableLayout turns the
// screen height into a top position and a row capacity, and both ResultsTablePages and
// DrawResultsTable take the capacity from it, so the page count and the drawn pages agree.
// kColumns supplies headings, positions and formats, and its order must match the value array
// built in DrawResultsTable. Nothing is kept between calls; the caller holds the page number.
constexpr std::int32_t kRowStep = 15;     // pixels from one row to the next
constexpr std::int32_t kTextHeight = 12;  // cell height of the table font

// heading_factor is row_x / 640, so headings and numbers line up on a 640-pixel screen. At 720 the
// second heading moves to 101 while its numbers stay at 90.
struct Column {
  float heading_factor;  // heading x = int(W x factor)
  const char* line1;
  const char* line2;
  std::int32_t row_x;
  const char* format;
};

constexpr std::array<Column, 8> kColumns = {{
    {0.015625f, "River Miles", "From Dam", 10, "%10.2f"},
    {0.140625f, "Max Flow", "  (CFS)", 90, "%10.0f"},
    {0.234375f, "Max Elevation", "  (FT-MSL)", 150, "%10.1f"},
    {0.375f, "Max Depth", "  (FT)", 240, "%10.1f"},
    {0.5f, "Time (Hour)", " Max Depth", 320, "%10.2f"},
    {0.625f, "Time (Hour)", "    Flood", 400, "%10.2f"},
    {0.75f, "Time (Hour)", "   Deflood", 480, "%10.2f"},
    {0.875f, "  Flood", "Depth (FT)", 560, "%10.1f"},
}};

// A negative count gives an empty table, and no section index goes past 50.
std::int32_t Sections(const RunResults& r) {
  return std::clamp(r.NS, 0, 50);
}

}  // namespace

TableLayout ResultsTableLayout(std::int32_t W, std::int32_t H) {
  (void)W;
  TableLayout t{};
  if (H > 300) {
    t.top = 60;
    t.R = 20;
  } else {
    t.top = ToCoord(static_cast<float>(H) * 0.17143836790673753f);
    t.R = 15;
  }
  // The last row of a page, its rule and "--MORE--" below it stay on screen.
  const std::int32_t first_row_y = t.top + 30;
  // For H = 480 the first row is at 90, so room is 347 and 347 / 15 + 1 = 24 rows fit, which the
  // clamp cuts to R + 1 = 21. The lower bound of 1 keeps the division in ResultsTablePages valid.
  const std::int32_t room = H - 1 - kTextHeight - 30 - first_row_y;
  const std::int32_t fit = room < 0 ? 1 : room / kRowStep + 1;
  t.rows_per_page = std::clamp(fit, 1, t.R + 1);
  return t;
}

std::int32_t ResultsTableHeadingX(std::int32_t W, std::size_t column) {
  return ToCoord(static_cast<float>(W) * kColumns[column % kColumns.size()].heading_factor);
}

std::int32_t ResultsTablePages(const RunResults& r, std::int32_t W, std::int32_t H) {
  const TableLayout t = ResultsTableLayout(W, H);
  const std::int32_t rows = Sections(r);
  // Rounds up: 22 rows at 21 a page give 42 / 21 = 2. No rows still make one page, with headings
  // and rules.
  return std::max(1, (rows + t.rows_per_page - 1) / t.rows_per_page);
}

void DrawResultsTable(PlotCanvas& c, const RunResults& r, std::int32_t page) {
  Graphics& g = c.g;
  const TableLayout t = ResultsTableLayout(c.W, c.H);
  const std::int32_t top = t.top;
  g.UseColor(15);
  for (std::size_t k = 0; k < kColumns.size(); ++k) {
    const std::int32_t x = ResultsTableHeadingX(c.W, k);
    g.MovePen(x, top);
    g.DrawLabel(kColumns[k].line1);
    g.MovePen(x, top + 10);
    g.DrawLabel(kColumns[k].line2);
  }

  g.UseColor(14);
  std::int32_t y = top + 15;
  // Sections count from 1, so page 1 with 21 rows a page starts at section 22. A page past the end
  // leaves last below first and draws no rows.
  const std::int32_t first = page * t.rows_per_page + 1;
  const std::int32_t last = std::min(Sections(r), first + t.rows_per_page - 1);
  for (std::int32_t i = first; i <= last; ++i) {
    y = y + kRowStep;
    const std::array<float, 8> values = {r.D(i),    r.QMX(i),  r.ELMX(i), r.ELMX(i) - r.HBOT(i),
                                         r.TMXD(i), r.TFLD(i), r.TDFL(i), r.FLD(i)};
    for (std::size_t k = 0; k < kColumns.size(); ++k) {
      g.MovePen(kColumns[k].row_x, y);
      g.DrawLabel(FormatLabel(kColumns[k].format, values[k]));
    }
  }
  if (last < Sections(r)) {
    g.MovePen(560, y + 30);
    g.DrawLabel("--MORE--");
  }

  g.UseColor(4);
  g.MovePen(10, top + 25);
  g.DrawLineTo(c.W - 10, top + 25);
  g.MovePen(10, y + 15);
  g.DrawLineTo(c.W - 10, y + 15);
}

}  // namespace flumex
