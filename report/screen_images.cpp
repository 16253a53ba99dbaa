// Draws the plot screens onto a display that keeps them in memory and
// encodes each as PNG into a byte string.
#include "report/screen_images.h"

#include "plots/display.h"
#include "plots/plot_viewer.h"

namespace flumex {

bool DrawScreenImages(const RunResults& results, std::vector<ScreenImage>& images,
                      std::string* error, AdapterProfile adapter, FontPlaces fonts) {
  images.clear();
  Graphics g(adapter, std::move(fonts));
  MemoryDisplay display;
  if (!DrawEveryScreen(results, g, display, error)) return false;
  for (const MemoryDisplay::Shown& shown : display.shown) {
    ScreenImage image;
    image.name = shown.name;
    image.width = shown.frame.width;
    image.height = shown.frame.height;
    if (!EncodePng(shown.frame, image.png, error)) return false;
    images.push_back(std::move(image));
  }
  return true;
}

}  // namespace flumex
