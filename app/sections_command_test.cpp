// flumex sections end to end: a bundled data set carved into a synthetic
// terrain along a curved river line and cut back, its widths and its
// classic run against the original's; the check sheet in a browser; and the
// inputs refused with no file left.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/carved_valley_test_support.h"
#include "app/headless_browser.h"
#include "app/run_command_test_support.h"
#include "core/scratch_test_support.h"
#include "core/units.h"
#include "dataset/data_set_cards.h"
#include "study/load_data_set.h"
#include "study/run_study.h"
#include "terrain/geometry_file.h"
#include "terrain/terrain_test_support.h"

namespace flumex {
namespace {

using testing::Carve;
using testing::CarvedValley;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::kCell;
using testing::RunFlumex;
using testing::SectionsWords;

constexpr double kManningN = 0.06;  // every level of both runs

// The active or inactive width of a section's table at an elevation.
double WidthAt(const DamDataSet& ds, int I, double h, bool active) {
  const auto& w = active ? ds.BS : ds.BSS;
  // Levels are numbered from 1, and the first pair whose upper level reaches h is used. The last
  // pair also serves any h above the table, and the first any h below it, so the width is then
  // extended along that pair's slope. With levels 10 and 20 and widths 100 and 300, h = 15 gives f
  // = 0.5 and 200, and h = 25 gives f = 1.5 and 400. The two levels must differ, as f divides by
  // their distance.
  for (int J = 1; J < ds.NCS; ++J) {
    if (h <= ds.HS(J + 1, I) || J + 1 == ds.NCS) {
      const double f = (h - ds.HS(J, I)) / (ds.HS(J + 1, I) - ds.HS(J, I));
      return w(J, I) + f * (w(J + 1, I) - w(J, I));
    }
  }
  // Reached only when the table has fewer than two levels and the loop has not run.
  return w(1, I);
}

TEST(SectionsCommand, CarvedDataSetIsCutBackWithItsWidthsAndItsRun) {
  ScratchFolder dir;
  const CarvedValley v = Carve(dir);
  std::vector<std::string> words = SectionsWords(v, dir / "cut.dat");
  words.insert(words.end(), {"--html", dir / "cut.html"});
  const auto ran = RunFlumex(words);
  ASSERT_EQ(ran.status, 0) << ran.err;
  EXPECT_THAT(ran.err, HasSubstr("VOL 45000 acre-ft is given by --volume"));
  EXPECT_THAT(dir.Names(),
              ElementsAre("cut.dat", "cut.geo.gpkg", "cut.html", "river.geojson", "valley.tif"));

  LoadedDataSet cut = LoadDataSet(dir / "cut.dat");
  // The data set is dereferenced below, so a failed load has to end the test here with its
  // message.
  ASSERT_TRUE(cut.loaded()) << LoadFailureMessage(cut);
  const DamDataSet& a = v.original;
  const DamDataSet& b = *cut.data_set;
  // The loops below index both data sets with the counts of the original, so unequal counts must
  // stop the test and not merely be reported.
  ASSERT_EQ(b.NS, a.NS);
  ASSERT_EQ(b.NCS, a.NCS);
  EXPECT_EQ(b.dam_name.substr(0, 15), "LONG VALLEY DAM");
  EXPECT_FLOAT_EQ(b.HDE, a.HDE);
  EXPECT_FLOAT_EQ(b.BME, a.BME);
  std::printf("section level elevation_ft BS_orig BS_cut BSS_orig BSS_cut\n");
  for (int I = 1; I <= a.NS; ++I) {
    // D is in miles, so 0.005 allows about 26 ft along the river.
    EXPECT_NEAR(b.D(I), a.D(I), 0.005) << I;
    EXPECT_NEAR(b.HS(1, I), a.HS(1, I), 0.05) << I;
    for (int J = 1; J <= a.NCS; ++J) {
      // Every section's levels at the same depths above its invert, as the
      // reach averages of the classic run pair them by number.
      EXPECT_NEAR(b.HS(J, I) - b.HS(1, I), b.HS(J, 1) - b.HS(1, 1), 0.015) << I << "," << J;
      // Widths are compared at the original's elevation and not by level number, because level J
      // of the cut section may stand at another height. WidthAt reads the cut table between its
      // own levels.
      const double h = a.HS(J, I);
      const double bs = WidthAt(b, I, h, true), bss = WidthAt(b, I, h, false);
      std::printf("%2d %d %8.2f %8.1f %8.1f %8.1f %8.1f\n", I, J, h, a.BS(J, I), bs, a.BSS(J, I),
                  bss);
      // 2 %, or a fifth of a cell for a narrow width.
      const double cell_ft = kCell / kMetresPerFoot;
      // The two allowances meet at a width of ten cells, where 2 % equals a fifth of a cell. Below
      // that the cell sets the limit, since a share of a narrow width would ask for more than the
      // raster can resolve.
      auto near = [&](double width) { return std::max(0.02 * width, cell_ft / 5); };
      EXPECT_NEAR(bs, a.BS(J, I), near(a.BS(J, I))) << I << "," << J;
      EXPECT_NEAR(bss, a.BSS(J, I), near(a.BSS(J, I))) << I << "," << J;
    }
  }

  // The classic runs of both, with one Manning n everywhere.
  DamDataSet original = a;
  for (int I = 1; I <= a.NS; ++I) {
    // With one roughness at every level of both runs, a difference between the peaks points to the
    // geometry of the sections.
    for (int J = 1; J <= a.NCS; ++J) original.CM(J, I) = static_cast<float>(kManningN);
    original.FLD(I) = 0;
  }
  // The changed original is written as cards and loaded again, so both studies start from a file
  // read by LoadDataSet and the original's values pass through the card format as the cut ones
  // did.
  TextRecordSink cards;
  WriteDataSetCards(cards, original, DataInput{});
  MakeFile(dir / "original.dat", cards.text());
  const Study before = RunStudy(LoadDataSet(dir / "original.dat"), StudyRequest{});
  const Study after = RunStudy(LoadDataSet(dir / "cut.dat"), StudyRequest{});
  ASSERT_TRUE(before.computed()) << before.console_text;
  ASSERT_TRUE(after.computed()) << after.console_text;
  const auto& before_sections = before.classic.sections;
  const auto& after_sections = after.classic.sections;
  // The loop reads both lists with one index, so their sizes must agree first.
  ASSERT_EQ(before_sections.size(), after_sections.size());
  std::printf("section peak_cfs_orig peak_cfs_cut max_elev_orig max_elev_cut\n");
  for (std::size_t i = 0; i < before_sections.size(); ++i) {
    const auto& p = before_sections[i];
    const auto& q = after_sections[i];
    std::printf("%2zu %10.0f %10.0f %8.2f %8.2f\n", i + 1, p.max_flow_cfs, q.max_flow_cfs,
                p.max_elevation_ft, q.max_elevation_ft);
    EXPECT_NEAR(q.max_flow_cfs, p.max_flow_cfs, 0.02 * p.max_flow_cfs) << i + 1;
    // Within 2 % of the depth above the section's invert.
    const double depth = p.max_elevation_ft - a.HS(1, static_cast<int>(i) + 1);
    EXPECT_NEAR(q.max_elevation_ft, p.max_elevation_ft, 0.02 * depth) << i + 1;
  }

  // The geometry file beside it: the cut lines the sheet drew.
  terrain::ValleyGeometry geometry;
  std::string error;
  ASSERT_TRUE(terrain::ReadValleyGeometry(dir / "cut.geo.gpkg", &geometry, &error)) << error;
  EXPECT_EQ(geometry.cut_lines.size(), 12u);
  // The options are kept as the text given on the command line, while the pool elevation is also
  // kept as a number in feet.
  EXPECT_EQ(geometry.options.at("--pool"), "1250");
  EXPECT_NEAR(geometry.pool_elevation_ft, 1250, 1e-9);

  // FLUMEX_KEEP_SHEET=FILE keeps the sheet, for the pictures of docs/terrain.md.
  if (const char* keep = std::getenv("FLUMEX_KEEP_SHEET")) {
    // The copy is made before the browser is looked for, so the sheet is kept even when the rest
    // is skipped.
    std::filesystem::copy_file(dir / "cut.html", keep,
                               std::filesystem::copy_options::overwrite_existing);
  }
  // The check sheet renders with its map and a profile per section.
  const std::string browser = testing::FindBrowser();
  // The skip leaves the test at once, so whatever needs no browser has to stand above it.
  if (browser.empty()) GTEST_SKIP() << "no headless browser installed";
  const testing::BrowserRun shown =
      testing::RunBrowser(browser, dir.path(), {"--dump-dom"}, dir / "cut.html");
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_THAT(shown.out, HasSubstr("Sections cut from"));
  EXPECT_THAT(shown.out, HasSubstr("id=\"section-12\""));
  EXPECT_THAT(shown.out, HasSubstr("data:image/png;base64,"));
  EXPECT_THAT(shown.out, HasSubstr("class=\"scale-bar\""));
  EXPECT_THAT(shown.out, HasSubstr("class=\"north-arrow\""));
}

// Cut lines drawn by hand (one drawn right bank first), the point of
// interest put on the river line, Manning n from a land cover in degrees.
TEST(SectionsCommand, DrawnCutLinesLandCoverAndPointOfInterest) {
  ScratchFolder dir;
  terrain::testing::SyntheticTerrain t;
  // The frame covers x from 500000 to 506000 and y from 4001000 down to 3999000, in cells of 10 m,
  // with the river along its middle.
  t.frame = {500000, 4001000, 10, 10, 600, 200};
  ASSERT_TRUE(terrain::testing::WriteSyntheticTerrain(dir / "dem.tif", t, [](double x, double y) {
    // The bottom is flat for 20 m on either side of y = 4000000, then rises 1 m in 10, and the
    // valley falls 2 m per km toward greater x. At x = 501000 the bottom is at 298 m, and 120 m
    // from the river the ground is at 308 m.
    return 300 - 0.002 * (x - 500000) + std::max(0.0, std::abs(y - 4000000) - 20) / 10;
  }));
  terrain::testing::SyntheticTerrain cover;
  // The cover is in degrees while the terrain is in metres, so its cells are found only if points
  // are converted between the two systems. Its single class 41 gets n = 0.12 from the table.
  cover.epsg = 4326;
  cover.unit = "";
  cover.frame = {-93.2, 36.2, 0.001, 0.001, 300, 200};
  ASSERT_TRUE(terrain::testing::WriteSyntheticTerrain(dir / "cover.tif", cover,
                                                      [](double, double) { return 41.0; }));
  MakeFile(dir / "n.csv", "class,n\n41,0.12\n");
  ASSERT_TRUE(terrain::testing::WriteLines(dir / "river.geojson", "GeoJSON", 32615,
                                           {{{501000, 4000000}, {505500, 4000000}}}));
  // The river runs toward greater x, so its left bank is the side of greater y. The second line
  // starts at the smaller y, on the right bank.
  ASSERT_TRUE(terrain::testing::WriteLines(dir / "cuts.geojson", "GeoJSON", 32615,
                                           {{{501000, 4000400}, {501000, 3999600}},
                                            {{503000, 3999600}, {503000, 4000400}},
                                            {{505000, 4000400}, {505000, 3999600}}}));
  const auto ran = RunFlumex({"sections",
                              "--dem",
                              dir / "dem.tif",
                              "--centerline",
                              dir / "river.geojson",
                              "--cut-lines",
                              dir / "cuts.geojson",
                              "--pool",
                              "315m",
                              "--volume",
                              "800",
                              "--surface-area",
                              "60",
                              "--landcover",
                              dir / "cover.tif",
                              "--n-table",
                              dir / "n.csv",
                              "--poi",
                              "503700,4000050",
                              "--out",
                              dir / "drawn.dat"});
  ASSERT_EQ(ran.status, 0) << ran.err;
  LoadedDataSet loaded = LoadDataSet(dir / "drawn.dat");
  ASSERT_TRUE(loaded.loaded()) << LoadFailureMessage(loaded);
  const DamDataSet& ds = *loaded.data_set;
  ASSERT_EQ(ds.NS, 3);
  const double mile_m = kFeetPerMile * kMetresPerFoot;
  // The first cut line is mile 0. The second lies 2000 m on, at 2000 / 1609.34 = 1.24 miles, and
  // the third at 2.49.
  EXPECT_NEAR(ds.D(2), 2000 / mile_m, 0.005);
  EXPECT_NEAR(ds.D(3), 4000 / mile_m, 0.005);
  // The card holds the point's river mile; the checks then put it on section 2.
  EXPECT_THAT(ReadWholeFile(dir / "drawn.dat"), HasSubstr("      1.68\r\n"));
  // The point at x = 503700 is 2700 m from the first section, or 1.68 miles. That is 0.44 from
  // section 2 and 0.81 from section 3, so section 2 is the nearer.
  EXPECT_EQ(ds.NPOI, 2);
  for (int I = 1; I <= 3; ++I) {
    EXPECT_FLOAT_EQ(ds.CM(ds.NCS, I), 0.12f);
    // 40 m of bottom and 1:10 sides, the same whichever bank a line starts on.
    const double depth_m = (ds.HS(ds.NCS, I) - ds.HS(1, I)) * kMetresPerFoot;
    // Each side gains 10 m of width per metre of depth, so a depth of 17 m gives 40 + 340 = 380 m.
    // The allowance is one cell.
    EXPECT_NEAR(ds.BS(ds.NCS, I) * kMetresPerFoot, 40 + 20 * depth_m, 10) << I;
  }
  terrain::ValleyGeometry geometry;
  std::string error;
  ASSERT_TRUE(terrain::ReadValleyGeometry(dir / "drawn.geo.gpkg", &geometry, &error)) << error;
  ASSERT_EQ(geometry.cut_lines.size(), 3u);
  // Every cut line is kept left bank first: the second was turned round.
  for (const auto& cut : geometry.cut_lines) EXPECT_GT(cut.line.front().y, cut.line.back().y);
  EXPECT_EQ(geometry.options.at("--n-table"), dir / "n.csv");
}

TEST(SectionsCommand, InputsThatCannotGiveAValleyLeaveNoFile) {
  ScratchFolder dir;
  terrain::testing::SyntheticTerrain t;
  t.frame = {500000, 4001000, 10, 10, 600, 200};
  auto plane = [](double x, double y) {
    return 300 - 0.002 * (x - 500000) + std::abs(y - 4000000) / 20;
  };
  ASSERT_TRUE(terrain::testing::WriteSyntheticTerrain(dir / "dem.tif", t, plane));
  // One property is changed at a time. The unit is put back before the coordinate system is taken
  // away, so each file lacks just the one thing its case is about.
  t.unit = "";
  ASSERT_TRUE(terrain::testing::WriteSyntheticTerrain(dir / "silent.tif", t, plane));
  t.unit = "m";
  t.epsg = 0;
  ASSERT_TRUE(terrain::testing::WriteSyntheticTerrain(dir / "nocrs.tif", t, plane));
  ASSERT_TRUE(terrain::testing::WriteLines(dir / "river.geojson", "GeoJSON", 32615,
                                           {{{501000, 4000000}, {505500, 4000000}}}));
  MakeFile(dir / "notes.txt", "not a terrain\n");
  // The list is taken once the inputs are all written, so any name added later comes from a run.
  const std::vector<std::string> before = dir.Names();
  struct Case {
    std::string name;
    std::vector<std::string> change;  // option, value pairs replacing the defaults
    int status;
    std::string message;
  };
  // Status 2 is for a value that cannot be read as a length, 1 for inputs that are read but
  // refused. The river is 4500 m or 2.796 miles long, and 50 stations leave 49 spaces of 0.0571,
  // which rounds up to the 0.058 of the message. The pool of 250 is taken as metres, 820.21 ft,
  // below the 298 m of ground at the dam.
  const std::vector<Case> cases = {
      {"no coordinate system", {"--dem", dir / "nocrs.tif"}, 1, "has no coordinate system"},
      {"no vertical units", {"--dem", dir / "silent.tif"}, 1, "give --z-units m or --z-units ft"},
      {"not a raster",
       {"--dem", dir / "notes.txt"},
       1,
       "notes.txt: not a terrain model GDAL can read as a raster"},
      {"too many stations",
       {"--every", "0.02"},
       1,
       "a data set holds at most 50: use --every 0.058 or more"},
      {"pool below the invert",
       {"--pool", "250"},
       1,
       "--pool 820.21 ft is not above the ground at the dam"},
      {"bad unit", {"--width", "3 furlongs"}, 2, "--width: '3 furlongs' is not a length"},
      {"no reservoir", {"--volume", ""}, 1, "the terrain does not hold the reservoir"},
      {"name too long",
       {"--dam-name", std::string(41, 'A')},
       1,
       "--dam-name: at most 40 characters, not 41"},
  };
  for (const Case& c : cases) {
    std::map<std::string, std::string> options = {
        {"--dem", dir / "dem.tif"}, {"--centerline", dir / "river.geojson"},
        {"--every", "0.5"},         {"--pool", "310m"},
        {"--volume", "500"},        {"--out", dir / "v.dat"},
        {"--html", dir / "v.html"}};
    // Assigning by key replaces a default or adds an option that has none, such as --width. An
    // empty value drops the option below, which is how the reservoir case runs without --volume.
    for (std::size_t k = 0; k + 1 < c.change.size(); k += 2) options[c.change[k]] = c.change[k + 1];
    std::vector<std::string> words = {"sections"};
    for (const auto& [option, value] : options) {
      if (!value.empty()) words.insert(words.end(), {option, value});
    }
    const auto ran = RunFlumex(words);
    EXPECT_EQ(ran.status, c.status) << c.name << ": " << ran.err;
    EXPECT_THAT(ran.err, HasSubstr(c.message)) << c.name;
    // The cases share one folder, so a file left by one would also fail those after it.
    EXPECT_EQ(dir.Names(), before) << c.name;
  }
}

}  // namespace
}  // namespace flumex
