// Golden images of the four screens for the earth-dam fixture, in the colour
// EGA mode and the two-colour VGA mode. FLUMEX_UPDATE_GOLDEN=1 rewrites them;
// a differing screen is left beside the build as <name>.actual.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "plots/display.h"
#include "plots/plot_test_fixture.h"
#include "plots/plot_viewer.h"

namespace flumex {
namespace {

namespace fs = std::filesystem;

// The folder names the golden subfolder and the scratch directory and ends the test's name, so it
// must be unique per case and made of characters gtest accepts there.
struct GoldenCase {
  AdapterProfile profile;
  const char* folder;
};

// gtest finds this overload by argument lookup and prints the folder instead of the struct's raw
// bytes.
void PrintTo(const GoldenCase& c, std::ostream* os) {
  *os << c.folder;
}

class PlotScreensGolden : public ::testing::TestWithParam<GoldenCase> {};

// A failed ASSERT leaves this helper alone, so the caller's loop still goes on to the next screen.
void ExpectSameImage(const fs::path& actual_path, const fs::path& golden_path) {
  Frame actual, golden;
  std::string error;
  ASSERT_TRUE(ReadPng(actual_path.string(), actual, error)) << error;
  const char* update = std::getenv("FLUMEX_UPDATE_GOLDEN");
  // The null test comes first because a std::string must not be built from a null pointer.
  if (update != nullptr && std::string(update) == "1") {
    fs::create_directories(golden_path.parent_path());
    fs::copy_file(actual_path, golden_path, fs::copy_options::overwrite_existing);
    return;
  }
  ASSERT_TRUE(ReadPng(golden_path.string(), golden, error))
      << error << " (run with FLUMEX_UPDATE_GOLDEN=1 and review the image)";
  const fs::path keep = fs::current_path() / (golden_path.stem().string() + ".actual.png");
  // Both sizes must agree before one index k, and one width, can serve both images.
  ASSERT_EQ(actual.width, golden.width);
  ASSERT_EQ(actual.height, golden.height);
  // Unequal palette lengths keep the loop from running, so no entry is read past the shorter
  // palette.
  bool same_palette = actual.palette.size() == golden.palette.size();
  for (std::size_t i = 0; same_palette && i < actual.palette.size(); ++i) {
    same_palette = actual.palette[i].r == golden.palette[i].r &&
                   actual.palette[i].g == golden.palette[i].g &&
                   actual.palette[i].b == golden.palette[i].b;
  }
  // EXPECT rather than ASSERT, so the pixels are still compared after a palette mismatch.
  EXPECT_TRUE(same_palette) << golden_path << ": palette differs";
  for (std::size_t k = 0; k < actual.pixels.size(); ++k) {
    if (actual.pixels[k] != golden.pixels[k]) {
      fs::copy_file(actual_path, keep, fs::copy_options::overwrite_existing);
      // Pixels lie row by row: at width 640, k = 1300 is reported as x 20, y 2.
      ADD_FAILURE() << golden_path << ": first differing pixel at x "
                    << k % static_cast<std::size_t>(actual.width) << ", y "
                    << k / static_cast<std::size_t>(actual.width) << ": expected index "
                    << int{golden.pixels[k]} << ", drawn " << int{actual.pixels[k]}
                    << "; the drawn screen is " << keep;
      return;
    }
  }
}

TEST_P(PlotScreensGolden, FourScreensMatchTheReviewedImages) {
  const GoldenCase c = GetParam();
  const fs::path dir = testing::TempDir(std::string("golden-") + c.folder);
  std::string error;
  ASSERT_TRUE(WritePlotScreens(testing::EarthDamValley(), dir.string(), c.profile, &error))
      << error;
  for (const char* name : {"flumex-screen0-poi.png", "flumex-screen1-water-surface.png",
                           "flumex-screen2-peak-discharge.png", "flumex-screen3-table.png"}) {
    SCOPED_TRACE(name);
    ExpectSameImage(dir / name, fs::path(FLUMEX_SOURCE_DIR) / "plots/testdata" / c.folder / name);
  }
  // This runs after image mismatches too, which is why the helper copies a differing screen
  // elsewhere first.
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Adapters, PlotScreensGolden,
                         ::testing::Values(GoldenCase{AdapterProfile::kEgaColour, "ega"},
                                           GoldenCase{AdapterProfile::kVga, "vga"}),
                         [](const auto& param_info) {
                           return std::string(param_info.param.folder);
                         });

}  // namespace
}  // namespace flumex
