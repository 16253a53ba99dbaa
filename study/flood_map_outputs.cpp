// A study's flood maps and their figures.
#include "study/flood_map_outputs.h"

#include <filesystem>

#include "core/safe_write.h"
#include "report/map_figure_image.h"

namespace flumex {

// Stops at the first failure with the reason in `error`, and nothing here removes the maps and
// figures already written by then. A PNG joins its answer's `files` only once it is written, so a
// returned result lists no figure that failed.
std::optional<maps::MapResult> WriteFloodMaps(const maps::MapRequest& request,
                                              const maps::AnswersToMap& answers,
                                              std::string& error) {
  std::string why;
  auto map = maps::MapAnswers(request, answers, why);
  if (!map) {
    error = "cannot write the flood maps: " + why;
    return std::nullopt;
  }
  for (maps::MapAnswer& answer : map->answers) {
    for (const maps::MapFigure& figure : answer.figures) {
      std::string png;
      const std::string path =
          (std::filesystem::path(answer.folder) / (figure.grid + ".png")).string();
      // The short circuit keeps a figure that could not be drawn from being written; either step
      // leaves its reason in `why`.
      if (!DrawMapFigurePng(figure, png, &why) ||
          !WriteWholeFile(path, png, &why, request.durability)) {
        error = "cannot write the map figure " + path + ": " + why;
        return std::nullopt;
      }
      answer.files.push_back(path);
    }
  }
  return map;
}

}  // namespace flumex
