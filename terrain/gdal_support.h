// What every GDAL call of the terrain needs: the drivers registered once,
// GDAL's own messages kept off the console and turned into our sentences.
#pragma once

#include <memory>
#include <string>

class GDALDataset;

namespace flumex::terrain {

// Registers GDAL's drivers the first time it is called.
void RegisterGdalDrivers();

// While alive, GDAL's errors on this thread are recorded, not printed.
class QuietGdalErrors {
 public:
  QuietGdalErrors();
  ~QuietGdalErrors();
  QuietGdalErrors(const QuietGdalErrors&) = delete;
  QuietGdalErrors& operator=(const QuietGdalErrors&) = delete;
};

// ": " and GDAL's last message, or empty when it left none.
std::string GdalCause();

// A dataset closed when it goes.
struct GdalDatasetCloser {
  void operator()(GDALDataset* dataset) const;
};
using GdalDatasetPtr = std::unique_ptr<GDALDataset, GdalDatasetCloser>;

}  // namespace flumex::terrain
