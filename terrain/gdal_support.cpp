// GDAL's drivers and messages for the terrain.
#include "terrain/gdal_support.h"

#include <cpl_error.h>
#include <gdal_priv.h>

#include <mutex>

namespace flumex::terrain {

// Gives the terrain code its shared handling of GDAL: drivers registered once even when threads
// race, an error handler pushed and popped in pairs, and datasets closed by their owning pointer.
void RegisterGdalDrivers() {
  static std::once_flag once;
  std::call_once(once, [] { GDALAllRegister(); });
}

QuietGdalErrors::QuietGdalErrors() {
  CPLPushErrorHandler(CPLQuietErrorHandler);
  // Keeps a message from an earlier call out of GdalCause.
  CPLErrorReset();
}

QuietGdalErrors::~QuietGdalErrors() {
  CPLPopErrorHandler();
}

std::string GdalCause() {
  const char* message = CPLGetLastErrorMsg();
  if (message == nullptr || *message == '\0') return "";
  return std::string(": ") + message;
}

void GdalDatasetCloser::operator()(GDALDataset* dataset) const {
  if (dataset != nullptr) GDALClose(GDALDataset::ToHandle(dataset));
}

}  // namespace flumex::terrain
