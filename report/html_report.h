// The flood report as one self-contained HTML document: the header, the
// inputs and the warnings of the run, the breach, the results table, charts
// as inline SVG and the classic plot screens as embedded PNG images. It needs
// no network and no script, and prints cleanly from a browser.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "breach/breach_check.h"
#include "dynamic/dynamic_result.h"
#include "ensemble/ensemble_result.h"
#include "export/export_units.h"
#include "maps/map_answers.h"
#include "report/screen_images.h"
#include "run/flood_result.h"

namespace flumex {

// What other commands computed beside the classic run; each part of the
// document that shows them is left out when they are null.
struct ReportExtras {
  const BreachCheck* breach = nullptr;       // the breach cross-check, severity and warning time
  const EnsembleResult* ensemble = nullptr;  // percentile bands of an uncertainty ensemble
  const dynamic::DynamicResult* dynamic = nullptr;  // the dynamic-wave answer for the same valley
  const maps::MapResult* map = nullptr;             // the flood maps on the terrain
  // The sections (numbers from 1) whose dynamic hydrographs are shown;
  // empty: the dam's and the point of interest's.
  std::vector<int> hydrograph_sections;
};

// A flood map figure of the report, drawn to PNG, and what its map holds.
struct MapFigureImage {
  std::string caption;
  std::int32_t width = 0;   // pixels
  std::int32_t height = 0;  // pixels
  std::string png;          // the PNG file's bytes
};

struct HtmlReportInputs {
  const FloodResult* flood = nullptr;  // the classic run; required
  std::string data_set;                // the data set file as given
  std::string run_time;                // when the run was made, as shown
  std::string version;                 // program version; empty: this build's
  std::vector<Warning> warnings;       // the input checks' warnings
  std::vector<ScreenImage> screens;    // the classic plot screens
  std::string screens_missing;         // why there are no screens, when empty
  ReportExtras extras;
  // The flood maps on the terrain (empty: no map was asked for), and a line
  // for each answer mapped (its flooded area, sections too short, people at
  // risk).
  std::vector<MapFigureImage> map_figures;
  std::vector<std::string> map_notes;
  // The units of every figure, label and axis of the document.
  ExportUnits units = ExportUnits::kUs;
};

// The whole document.
std::string HtmlReport(const HtmlReportInputs& inputs);

// A short document of the same style: the header, the breach, the results
// table and, when routed, the dynamic-wave answer; no charts and no plot
// screens (the summary a notebook shows under a study).
std::string HtmlSummary(const HtmlReportInputs& inputs);

}  // namespace flumex
