// Showing screens without a window: PNG files, or frames kept in memory.
#include <algorithm>
#include <filesystem>

#include "plots/display.h"

namespace flumex {

// Writes each frame shown to a PNG file in one folder, keeping paths and failures for the caller
// to read later, or, for tests, counts how often a display was opened.
void PngDisplay::Show(const Frame& frame, std::string_view screen_name) {
  const std::string path =
      (std::filesystem::path(dir_) / ("flumex-" + std::string(screen_name) + ".png")).string();
  std::string error;
  if (WritePng(path, frame, error)) {
    files_.push_back(path);
  } else if (std::find(errors_.begin(), errors_.end(), error) == errors_.end()) {
    errors_.push_back(error);
  }
}

std::string PngDisplay::WrittenTo() const {
  std::error_code ec;
  const std::filesystem::path where = std::filesystem::absolute(dir_, ec);
  return ec ? dir_ : where.lexically_normal().string();
}

bool MemoryDisplay::Open(const VideoMode& mode, AdapterProfile profile) {
  (void)mode;
  (void)profile;
  // Refused openings count too, so a test sees 1 after a failed start.
  ++opens;
  return !refuse_open;
}

}  // namespace flumex
