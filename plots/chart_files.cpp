// Charts of their own screen written as PNG files.
#include "plots/chart_files.h"

#include <filesystem>

#include "core/files.h"
#include "plots/display.h"
#include "plots/graphics.h"

namespace flumex {
namespace {

// Turns a list of chart callbacks into PNG files. For each one WriteChartFiles sets up a fresh
// Graphics screen with a ChartLibrary on it, lets the callback draw, and writes the shown frame.
// The first failure ends the run, so later charts are not tried, while earlier files and their
// paths in written remain.
constexpr std::int32_t kEgaMode = 16;  // 640 x 350, 16 colours

}  // namespace

void ColourChartText(ChartEnv& env, std::int32_t entry) {
  env.main_title.color = entry;
  env.sub_title.color = entry;
  env.chart_window.border_color = entry;
  env.data_window.border_color = entry;
  env.x_axis.axis_title.color = entry;
  env.y_axis.axis_title.color = entry;
  env.x_axis.scale_title.color = entry;
  env.y_axis.scale_title.color = entry;
  env.x_axis.axis_color = entry;
  env.y_axis.axis_color = entry;
  env.legend.text_color = entry;
  env.legend.window.border_color = entry;
}

bool WriteChartFiles(const std::string& dir, std::span<const ChartFile> charts,
                     std::vector<std::string>& written, std::string& error) {
  if (std::string fault = MakeFolderFault(dir); !fault.empty()) {
    error = std::move(fault);
    return false;
  }
  for (const ChartFile& chart : charts) {
    // A new screen per chart keeps one chart's pixels and palette out of the next.
    Graphics g(AdapterProfile::kEgaColour);
    if (g.SelectMode(kEgaMode) == 0) {
      error = "the chart screen cannot be set up";
      return false;
    }
    g.LoadPalette(kPlotPalette);
    g.UseBackground(0);
    g.ClearArea(ClearWhat::kScreen);
    ChartLibrary library(g);
    const std::string path = (std::filesystem::path(dir) / chart.file).string();
    if (!chart.draw(library)) {
      error = path + ": the chart cannot be drawn from these results";
      return false;
    }
    if (!WritePng(path, g.ShownFrame(), error)) return false;
    // Added only after the file is written; paths already in the list are kept.
    written.push_back(path);
  }
  return true;
}

}  // namespace flumex
