// A flood map figure of the report drawn with the program's raster layer: the
// hillshade with the mapped quantity on a colour-blind-safe sequential ramp
// and its legend, the extent outline, the numbered cut lines, the river line,
// the point of interest, a scale bar and a north arrow.
#pragma once

#include <string>
#include <vector>

#include "export/export_units.h"
#include "maps/map_answers.h"
#include "maps/map_figure.h"
#include "plots/graphics.h"

namespace flumex {

// The figure as a 640 x 350 frame of 256 colours; false with the reason when
// the raster layer's font cannot be read.
bool DrawMapFigureFrame(const maps::MapFigure& figure, Frame& frame, std::string* error);

// The same as the bytes of a PNG file.
bool DrawMapFigurePng(const maps::MapFigure& figure, std::string& png, std::string* error);

struct MapFigureImage;

// The report's parts of a study's maps: each answer's figures drawn, and a
// line for each answer saying its flooded area, the sections too short and
// the people at risk (the area in acres, or hectares in metric units).
// False with the reason when a figure cannot be drawn.
bool MapReportParts(const maps::MapResult& map, std::vector<MapFigureImage>& figures,
                    std::vector<std::string>& notes, std::string* error,
                    ExportUnits units = ExportUnits::kUs);

}  // namespace flumex
