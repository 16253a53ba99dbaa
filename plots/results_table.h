// Screen 3: the table of results per cross section below the river name,
// in pages when the screen cannot hold every row.
#pragma once

#include <cstddef>
#include <cstdint>

#include "plots/plot_canvas.h"
#include "run/run_results.h"

namespace flumex {

struct TableLayout {
  std::int32_t top;            // y of the first heading line
  std::int32_t R;              // index of the last row of a full first page, from 0
  std::int32_t rows_per_page;  // rows that fit above the bottom of the screen, at most R + 1
};
TableLayout ResultsTableLayout(std::int32_t W, std::int32_t H);

// x of the headings of column 0..7 on a screen W pixels wide.
std::int32_t ResultsTableHeadingX(std::int32_t W, std::size_t column);

std::int32_t ResultsTablePages(const RunResults& r, std::int32_t W, std::int32_t H);

// The table in the current font: headings, the rows of one page (page 0
// holds the first rows; a table that fits the screen is all on page 0), and
// the rules under the headings and under the last row; "--MORE--" below the
// rules when a further page follows.
void DrawResultsTable(PlotCanvas& c, const RunResults& r, std::int32_t page = 0);

}  // namespace flumex
