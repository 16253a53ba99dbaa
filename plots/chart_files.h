// Charts beyond the classic screens, drawn in the plot screens' style and
// written as PNG files: each on a screen of its own, 640 x 350 in the
// sixteen colours of the plot screens.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "plots/chart.h"

namespace flumex {

// The titles, axes, borders and legend text of a chart in one palette entry.
void ColourChartText(ChartEnv& env, std::int32_t entry);

struct ChartFile {
  const char* file;                         // name in the folder
  std::function<bool(ChartLibrary&)> draw;  // false when it cannot be drawn
};

// Makes the folder when it is not there and writes each chart as dir/file, in
// order. False, with the reason in error, when the folder cannot be made or a
// chart cannot be drawn or written (the charts after it are not written);
// `written` receives the paths of the files written.
bool WriteChartFiles(const std::string& dir, std::span<const ChartFile> charts,
                     std::vector<std::string>& written, std::string& error);

}  // namespace flumex
