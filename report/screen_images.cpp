// Draws the plot screens onto a display that keeps them in memory and
// encodes each as PNG with libpng, writing into a byte string.
#include "report/screen_images.h"

#include <png.h>

#include <csetjmp>

#include "plots/display.h"
#include "plots/plot_session.h"

namespace flumex {
namespace {

constexpr std::int32_t kScreens = 4;

std::uint8_t To8Bit(std::uint8_t level6) {
  return static_cast<std::uint8_t>((level6 << 2) | (level6 >> 4));
}

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* bytes = static_cast<std::string*>(png_get_io_ptr(png));
  bytes->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

// libpng's long jump on an error leaves this frame; nothing here has a
// destructor to run between the setjmp and the encoder calls.
bool Encode(png_structp png, png_infop info, const Frame& frame, std::vector<png_color>& colours,
            std::vector<png_bytep>& rows, std::string& bytes) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &bytes, AppendBytes, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(frame.width),
               static_cast<png_uint_32>(frame.height), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
  png_set_rows(png, info, rows.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  return true;
}

}  // namespace

bool EncodePng(const Frame& frame, std::string& bytes, std::string* error) {
  bytes.clear();
  if (frame.width <= 0 || frame.height <= 0 || frame.palette.empty() ||
      frame.palette.size() > 256 ||
      frame.pixels.size() !=
          static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height)) {
    if (error != nullptr) *error = "no picture to encode";
    return false;
  }
  std::vector<png_color> colours;
  for (const Rgb6& c : frame.palette) colours.push_back({To8Bit(c.r), To8Bit(c.g), To8Bit(c.b)});
  std::vector<png_bytep> rows(static_cast<std::size_t>(frame.height));
  for (std::int32_t y = 0; y < frame.height; ++y) {
    rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(
        frame.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width));
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  const bool encoded =
      png != nullptr && info != nullptr && Encode(png, info, frame, colours, rows, bytes);
  png_destroy_write_struct(&png, &info);
  if (!encoded) {
    bytes.clear();
    if (error != nullptr) *error = "the PNG encoder failed";
    return false;
  }
  return true;
}

bool DrawScreenImages(const RunResults& results, std::vector<ScreenImage>& images,
                      std::string* error, AdapterProfile adapter, FontPlaces fonts) {
  images.clear();
  Graphics g(adapter, std::move(fonts));
  MemoryDisplay display;
  PlotSession session(results, g, display);
  try {
    session.Start();
  } catch (const PlotStartFailure& f) {
    const std::size_t text = f.text.find_first_not_of(' ');
    if (error != nullptr) *error = f.text.substr(text == std::string::npos ? 0 : text);
    return false;
  }
  for (std::int32_t screen = 0; screen < kScreens; ++screen) {
    session.DrawScreen(screen, [&](std::int32_t page) {
      session.Present(ScreenName(screen, page));
      return true;
    });
    session.FlipPages();
    session.Present(ScreenName(screen, session.table_page()));
  }
  session.End();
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
