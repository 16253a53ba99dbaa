// Indexed-colour PNG files of plot screens, written and read with libpng.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include "core/safe_write.h"
#include "plots/display.h"

namespace flumex {
namespace {

// Turns a frame of palette indexes into an 8-bit indexed-colour PNG and back. EncodePng and
// WritePng check the frame's sizes and then go through EncodeFrame and EncodeRows, which build the
// whole file in memory; WritePng touches the disk only after that. Colour levels of 6 bits are
// widened by repeating their top bits, so 63 becomes 255 and 32 becomes 130, and ReadPng drops the
// two low bits to get the same levels back. libpng reports errors by a long jump, so encoding and
// reading each set a place to land before handing it any data.
std::uint8_t To8Bit(std::uint8_t level6) {
  return static_cast<std::uint8_t>((level6 << 2) | (level6 >> 4));
}

// Owns the stream, so each early return in ReadPng closes it. Copying is ruled out because two
// owners would close it twice.
class File {
 public:
  File(const std::string& path, const char* mode) : f_(std::fopen(path.c_str(), mode)) {}
  ~File() {
    if (f_ != nullptr) std::fclose(f_);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  std::FILE* get() const { return f_; }
  int Close() {
    int r = f_ != nullptr ? std::fclose(f_) : EOF;
    f_ = nullptr;
    return r;
  }

 private:
  std::FILE* f_;
};

// libpng hands the encoded bytes here; a file is written whole afterwards.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* bytes = static_cast<std::string*>(png_get_io_ptr(png));
  bytes->append(reinterpret_cast<const char*>(data), length);
}

// Needed although it does nothing: given no flush function, libpng uses its own, which takes the
// io pointer for a FILE, and here that pointer is a string.
void NoFlush(png_structp) {}

enum class Encoding { kEncoded, kNoMemory, kEncoderFailed };

// libpng's long jump on an error leaves this frame; nothing here has a
// destructor to run between the setjmp and the encoder calls.
bool EncodeRows(png_structp png, png_infop info, const Frame& frame,
                std::vector<png_color>& colours, std::vector<png_bytep>& rows, std::string& bytes) {
  // An error in any call below comes back here. The string may then hold part of a picture, which
  // the callers must not use.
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

// The bytes of an 8-bit indexed-colour PNG of a frame whose pixels fill its
// width and height; encoded in memory, so a file that cannot be written never
// leaves a partial or empty file behind.
Encoding EncodeFrame(const Frame& frame, std::string& bytes) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    // Also right when only one of the two was made, since libpng passes over a null pointer.
    png_destroy_write_struct(&png, &info);
    return Encoding::kNoMemory;
  }
  std::vector<png_color> colours;
  for (const Rgb6& c : frame.palette) colours.push_back({To8Bit(c.r), To8Bit(c.g), To8Bit(c.b)});
  // The vectors live here and not in EncodeRows, so a long jump never skips their destructors.
  std::vector<png_bytep> rows(static_cast<std::size_t>(frame.height));
  for (std::int32_t y = 0; y < frame.height; ++y) {
    // The rows point into the frame without copying: at a width of 640, row 2 starts at pixel
    // 1280. The cast is there for libpng's signature; writing does not change the pixels.
    rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(
        frame.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width));
  }
  const bool encoded = EncodeRows(png, info, frame, colours, rows, bytes);
  png_destroy_write_struct(&png, &info);
  return encoded ? Encoding::kEncoded : Encoding::kEncoderFailed;
}

}  // namespace

bool EncodePng(const Frame& frame, std::string& bytes, std::string* error) {
  bytes.clear();
  // The pixel count must match exactly, because the row pointers are made without further checks.
  // A pixel is one byte, so a palette holds at most 256 colours.
  if (frame.width <= 0 || frame.height <= 0 || frame.palette.empty() ||
      frame.palette.size() > 256 ||
      frame.pixels.size() !=
          static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height)) {
    if (error != nullptr) *error = "no picture to encode";
    return false;
  }
  if (EncodeFrame(frame, bytes) != Encoding::kEncoded) {
    bytes.clear();
    if (error != nullptr) *error = "the PNG encoder failed";
    return false;
  }
  return true;
}

bool WritePng(const std::string& path, const Frame& frame, std::string& error) {
  if (frame.width <= 0 || frame.height <= 0 || frame.palette.empty() ||
      frame.pixels.size() != static_cast<std::size_t>(frame.width * frame.height)) {
    error = path + ": no picture to write";
    return false;
  }
  std::string bytes;
  switch (EncodeFrame(frame, bytes)) {
    case Encoding::kNoMemory:
      error = path + ": out of memory";
      return false;
    case Encoding::kEncoderFailed:
      error = path + ": the picture could not be encoded";
      return false;
    case Encoding::kEncoded:
      break;
  }
  return WriteWholeFile(path, bytes, &error);
}

bool ReadPng(const std::string& path, Frame& frame, std::string& error) {
  File file(path, "rb");
  if (file.get() == nullptr) {
    error = path + ": cannot be read";
    return false;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = path + ": out of memory";
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = path + ": not a readable PNG";
    return false;
  }
  png_init_io(png, file.get());
  // Packing gives pixels of fewer than 8 bits a byte each, so that a row holds w bytes when it is
  // copied below.
  png_read_png(png, info, PNG_TRANSFORM_PACKING, nullptr);
  const png_uint_32 w = png_get_image_width(png, info);
  const png_uint_32 h = png_get_image_height(png, info);
  png_colorp colours = nullptr;
  int count = 0;
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE ||
      png_get_bit_depth(png, info) != 8 || png_get_PLTE(png, info, &colours, &count) == 0) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = path + ": not an 8-bit indexed-colour PNG";
    return false;
  }
  // The frame is first changed here, after the checks, so a file that is turned down leaves the
  // caller's frame as it was.
  frame.width = static_cast<std::int32_t>(w);
  frame.height = static_cast<std::int32_t>(h);
  frame.palette.clear();
  for (int i = 0; i < count; ++i) {
    frame.palette.push_back({static_cast<std::uint8_t>(colours[i].red >> 2),
                             static_cast<std::uint8_t>(colours[i].green >> 2),
                             static_cast<std::uint8_t>(colours[i].blue >> 2)});
  }
  // The rows belong to the libpng structs, so they have to be copied before the structs are
  // destroyed.
  png_bytepp rows = png_get_rows(png, info);
  frame.pixels.resize(static_cast<std::size_t>(w) * h);
  for (png_uint_32 y = 0; y < h; ++y) {
    std::copy(rows[y], rows[y] + w, frame.pixels.begin() + static_cast<std::ptrdiff_t>(y * w));
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace flumex
