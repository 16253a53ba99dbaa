// In-memory GDAL files put on disk with the safe writer.
#include "maps/memory_files.h"

#include <cpl_string.h>
#include <cpl_vsi.h>
#include <gdal_priv.h>

#include <atomic>
#include <sstream>
#include <string_view>
#include <thread>

#include "core/safe_write.h"
#include "terrain/gdal_support.h"

namespace flumex::maps {

// Builds files under a private in-memory prefix, then hands their bytes to the safe writer. The
// thread id and the object's address keep the prefixes of folders alive together apart. A grid is
// encoded in memory, closed, and only then placed on disk.
MemoryFolder::MemoryFolder() {
  std::ostringstream name;
  name << "/vsimem/flumex_maps_" << std::this_thread::get_id() << "_" << this << "/";
  prefix_ = name.str();
}

MemoryFolder::~MemoryFolder() {
  VSIRmdirRecursive(prefix_.c_str());
}

bool PlaceMemoryFile(const std::string& memory_path, const std::string& path, std::string& error,
                     Durability durability) {
  vsi_l_offset length = 0;
  // TRUE detaches the buffer from the in-memory file and passes ownership here, so a second call
  // for the same path finds nothing.
  GByte* data = VSIGetMemFileBuffer(memory_path.c_str(), &length, TRUE);
  if (data == nullptr) {
    error = path + ": GDAL did not make the file" + terrain::GdalCause();
    return false;
  }
  const bool ok = WriteWholeFile(
      path, std::string_view(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length)),
      &error, durability);
  // Freed only after the write, since the string_view borrows these bytes without copying them.
  CPLFree(data);
  return ok;
}

bool WriteCloudOptimised(GDALDataset& source, const MemoryFolder& folder, const std::string& path,
                         std::string& error, Durability durability) {
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("COG");
  if (driver == nullptr) {
    error = path + ": GDAL has no Cloud-Optimised GeoTIFF driver";
    return false;
  }
  // The name is fixed, so calls sharing a folder must not overlap.
  const std::string memory = folder.Path("cog.tif");
  CPLStringList options;
  options.SetNameValue("COMPRESS", "DEFLATE");
  options.SetNameValue("BLOCKSIZE", "256");
  options.SetNameValue("OVERVIEWS", "AUTO");
  options.SetNameValue("OVERVIEW_RESAMPLING", "NEAREST");
  terrain::QuietGdalErrors quiet;
  GDALDataset* copy =
      driver->CreateCopy(memory.c_str(), &source, FALSE, options.List(), nullptr, nullptr);
  if (copy == nullptr) {
    error = path + ": GDAL could not write the grid" + terrain::GdalCause();
    return false;
  }
  // Closing flushes what GDAL still holds; placing the file earlier could save an incomplete one.
  GDALClose(GDALDataset::ToHandle(copy));
  return PlaceMemoryFile(memory, path, error, durability);
}

}  // namespace flumex::maps
