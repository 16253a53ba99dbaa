// The classic plot screens as PNG bytes in memory: the encoding reads back
// as the frame, the four screens come in the batch writer's order, and
// plots that cannot start say why.
#include "report/screen_images.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "plots/display.h"
#include "report/report_test_fixture.h"

namespace flumex {
namespace {

namespace fs = std::filesystem;

// Round trips between PNG byte strings and frames are checked here, along with the screen list
// built from a run's results. ReadBack goes through a temporary file because ReadPng takes a path.
// The process id in its name keeps test processes that run side by side apart, and calls within
// one process reuse the name after removing the file.
Frame ReadBack(const std::string& png) {
  const fs::path path =
      fs::temp_directory_path() / ("flumex-png-bytes-" + std::to_string(::getpid()) + ".png");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before ReadPng opens it.
  std::ofstream(path, std::ios::binary) << png;
  Frame frame;
  std::string error;
  EXPECT_TRUE(ReadPng(path.string(), frame, error)) << error;
  fs::remove(path);
  return frame;
}

TEST(EncodePng, TheBytesReadBackAsTheFrame) {
  Frame frame;
  frame.width = 5;
  frame.height = 3;
  frame.palette = {{0, 0, 0}, {63, 0, 0}, {0, 63, 21}};
  frame.pixels = {0, 1, 2, 1, 0, 2, 2, 2, 1, 1, 0, 1, 2, 0, 0};
  std::string png;
  std::string error;
  ASSERT_TRUE(EncodePng(frame, png, &error)) << error;
  // The eight-byte signature that begins a PNG file.
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  const Frame back = ReadBack(png);
  EXPECT_EQ(back.width, 5);
  EXPECT_EQ(back.height, 3);
  EXPECT_EQ(back.pixels, frame.pixels);
  ASSERT_EQ(back.palette.size(), 3u);
  EXPECT_EQ(back.palette[2].g, 63);
  EXPECT_EQ(back.palette[2].b, 21);
}

TEST(EncodePng, AFrameWithoutAPictureIsRefused) {
  Frame empty;
  // A 4 by 4 frame needs 16 pixels and this one has three, so size and data disagree.
  Frame short_pixels;
  short_pixels.width = 4;
  short_pixels.height = 4;
  short_pixels.palette = {{0, 0, 0}};
  short_pixels.pixels = {0, 0, 0};
  for (const Frame& frame : {empty, short_pixels}) {
    // Starting from old text shows that a refused frame also clears the output string.
    std::string png = "old";
    std::string error;
    EXPECT_FALSE(EncodePng(frame, png, &error));
    EXPECT_EQ(error, "no picture to encode");
    EXPECT_EQ(png, "");
  }
}

TEST(DrawScreenImages, TheFourScreensInTheirOrder) {
  std::vector<ScreenImage> images;
  std::string error;
  ASSERT_TRUE(DrawScreenImages(testing::SmallValleyResult().plots, images, &error)) << error;
  std::vector<std::string> names;
  for (const ScreenImage& image : images) {
    names.push_back(image.name);
    EXPECT_EQ(image.width, 640);
    EXPECT_EQ(image.height, 350);
    EXPECT_EQ(ReadBack(image.png).pixels.size(), 640u * 350u) << image.name;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"screen0-poi", "screen1-water-surface",
                                             "screen2-peak-discharge", "screen3-table"}));
}

TEST(DrawScreenImages, PlotsWithoutFontsSayWhy) {
  // One entry beforehand shows that the list is emptied even when drawing fails.
  std::vector<ScreenImage> images(1);
  std::string error;
  EXPECT_FALSE(DrawScreenImages(testing::SmallValleyResult().plots, images, &error,
                                AdapterProfile::kEgaColour,
                                FontPlaces{"/nonexistent-fonts", "/nonexistent-fonts"}));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(images.empty());
}

}  // namespace
}  // namespace flumex
