// GDAL datasets made in memory (/vsimem/) and put in place through the
// project's safe writer, so a map file on disk is either the old one or the
// whole new one, and no temporary is left behind by an interrupt.
#pragma once

#include <string>

#include "core/safe_write.h"

class GDALDataset;

namespace flumex::maps {

// A private folder under /vsimem/, removed with everything in it when it goes.
class MemoryFolder {
 public:
  MemoryFolder();
  ~MemoryFolder();
  MemoryFolder(const MemoryFolder&) = delete;
  MemoryFolder& operator=(const MemoryFolder&) = delete;

  // The in-memory path of a file of the folder.
  std::string Path(const std::string& name) const { return prefix_ + name; }

 private:
  std::string prefix_;
};

// Moves the in-memory file `memory_path` (closed) to `path` on disk through
// WriteWholeFile, flushed on its own or only renamed into place as
// `durability` says. False with a message naming `path` when it fails.
bool PlaceMemoryFile(const std::string& memory_path, const std::string& path, std::string& error,
                     Durability durability = Durability::kSynced);

// Writes `source` as a Cloud-Optimised GeoTIFF (tiles of 256, DEFLATE,
// overviews down to one tile) at `path` on disk.
bool WriteCloudOptimised(GDALDataset& source, const MemoryFolder& folder, const std::string& path,
                         std::string& error, Durability durability = Durability::kSynced);

}  // namespace flumex::maps
