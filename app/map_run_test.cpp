// flumex run --map and flumex ensemble --map on the example earth dam's
// valley: the grids, GeoPackage, GeoJSON and KML of each answer, the map
// figures, the JSON's map object, the report's maps in the headless browser,
// and the refusals of a map that cannot be made.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/headless_browser.h"
#include "app/map_valley_test_support.h"
#include "app/run_command_test_support.h"
#include "core/units.h"
#include "run/flood_run_test_support.h"

namespace flumex {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;
using testing::SourcePath;

// The example's data set copied beside its valley's terrain and geometry file.
maps::testing::EarthDamValley WriteValley(const ScratchFolder& scratch) {
  return testing::WriteEarthDamValleyBeside(scratch);
}

// No --geometry is given, so the run has to find dam.geo.gpkg beside the data set by itself; the
// JSON's map object shows that it did.
TEST(MapRun, WritesEachAnswersMapTheJsonMapAndTheReportsFigures) {
  ScratchFolder scratch;
  WriteValley(scratch);
  const auto run =
      testing::RunFlumex({"run", scratch.Path("dam.dat"), "--dynamic", "--map",
                          scratch.Path("maps"), "--json", scratch.Path("dam.json"), "--html",
                          scratch.Path("dam.html"), "--report", scratch.Path("dam.txt")});
  ASSERT_EQ(run.status, 0) << run.err;
  // Only a selection: further files in the folder do not fail the test.
  for (const char* name :
       {"classic/depth.tif", "classic/water_surface.tif", "classic/velocity.tif",
        "classic/hazard.tif", "classic/time_max_depth_h.tif", "classic/flood.gpkg",
        "classic/extent.geojson", "classic/extent.kml", "classic/depth.png", "dynamic/depth.tif",
        "dynamic/arrival_h.tif", "dynamic/duration_h.tif", "dynamic/arrival_h.png"}) {
    EXPECT_TRUE(fs::exists(scratch.Path("maps/") + name)) << name;
  }
  EXPECT_FALSE(fs::exists(scratch.Path("maps/classic/arrival_h.tif")))
      << "the classic answer has no stage hydrograph";
  std::ifstream in(scratch.Path("dam.json"));
  const auto doc = nlohmann::json::parse(in);
  ASSERT_TRUE(doc.contains("map"));
  EXPECT_EQ(doc["map"]["geometry"], scratch.Path("dam.geo.gpkg"));
  EXPECT_EQ(doc["map"]["terrain"], scratch.Path("valley.tif"));
  // The order counts as well: classic stands before dynamic.
  ASSERT_EQ(doc["map"]["answers"].size(), 2u);
  EXPECT_EQ(doc["map"]["answers"][0]["answer"], "classic");
  EXPECT_EQ(doc["map"]["answers"][1]["answer"], "dynamic");
  // The field is in acres because the run was given no --units.
  EXPECT_GT(doc["map"]["answers"][0]["flooded_area_acres"].get<double>(), 1000.0);
  const std::string html = scratch.Read("dam.html");
  EXPECT_NE(html.find("<section id=\"maps\">"), std::string::npos);
  EXPECT_NE(html.find("<figcaption>Maximum depth, classic answer</figcaption>"), std::string::npos);
  EXPECT_NE(html.find("<figcaption>Arrival time of the flood, dynamic answer</figcaption>"),
            std::string::npos);

  // The browser part comes last because GTEST_SKIP leaves the test at once; the files, the JSON
  // and the written HTML have been checked by then.
  const std::string browser = testing::FindBrowser();
  if (browser.empty()) GTEST_SKIP() << "no headless browser (chromium) is installed";
  // The page is read back as the browser holds it after loading, not as it was written.
  const testing::BrowserRun dom =
      testing::RunBrowser(browser, scratch.Path("."), {"--dump-dom"}, scratch.Path("dam.html"));
  ASSERT_EQ(dom.status, 0) << dom.err;
  EXPECT_NE(dom.out.find("<section id=\"maps\">"), std::string::npos);
  // Three figures: the depths of both answers and the dynamic arrival time.
  std::size_t figures = 0;
  // Steps from one embedded PNG to the next, searching from at + 1 so as not to find the same one
  // again, and stops at the charts section, whose figures are not maps.
  for (std::size_t at = dom.out.find("<figure class=\"screen\"><img src=\"data:image/png");
       at != std::string::npos && at < dom.out.find("<section id=\"charts\">");
       at = dom.out.find("<figure class=\"screen\"><img src=\"data:image/png", at + 1)) {
    // Leaves out figures that stand before the maps section.
    if (at > dom.out.find("<section id=\"maps\">")) ++figures;
  }
  EXPECT_EQ(figures, 3u);
}

// With --units si the map's JSON and the document agree: the flooded area in
// hectares in the JSON's map object and in the document's note of the same
// answer, no acres left.
TEST(MapRun, MetricMapsAgreeWithTheJsonAndTheDocument) {
  ScratchFolder scratch;
  WriteValley(scratch);
  const auto run =
      testing::RunFlumex({"run", scratch.Path("dam.dat"), "--map", scratch.Path("maps"), "--units",
                          "si", "--json", scratch.Path("dam.json"), "--html",
                          scratch.Path("dam.html"), "--report", scratch.Path("dam.txt")});
  ASSERT_EQ(run.status, 0) << run.err;
  std::ifstream in(scratch.Path("dam.json"));
  const auto doc = nlohmann::json::parse(in);
  // Fatal, since the field names checked below depend on the units.
  ASSERT_EQ(doc["units"], "si");
  const auto& answer = doc["map"]["answers"][0];
  ASSERT_TRUE(answer.contains("flooded_area_ha")) << answer.dump();
  // The note is rebuilt from the JSON's number with one decimal, so 1234.56 must appear in the
  // document as "Classic answer: 1234.6 ha flooded".
  char note[64];
  std::snprintf(note, sizeof note, "Classic answer: %.1f ha flooded",
                answer["flooded_area_ha"].get<double>());
  const std::string html = scratch.Read("dam.html");
  EXPECT_NE(html.find(note), std::string::npos) << note;
  EXPECT_EQ(html.find(" acres flooded"), std::string::npos);
}

TEST(MapRun, EnsembleMapsTheProbabilityOfInundation) {
  ScratchFolder scratch;
  const maps::testing::EarthDamValley valley = WriteValley(scratch);
  // One house with 5 people, halfway between the first two x positions of the valley and at y = 0.
  maps::testing::WriteValleyHouses(scratch.Path("houses.gpkg"),
                                   {{(valley.x_m[0] + valley.x_m[1]) / 2, 0, 5}});
  // The JSON's map object in the document's units: the area of a cell of
  // the valley in acres and in hectares.
  const double cell_m2 = maps::testing::kValleyCell * maps::testing::kValleyCell;
  // The same run is checked in both unit systems. cell_area turns a count of cells into the
  // expected area: a cell of 100 square metres would be about 0.0247 acres or 0.01 ha.
  const struct {
    const char* units;
    const char* area;
    double cell_area;
  } cases[] = {{"us", "acres", cell_m2 / (kSquareMetresPerSquareFoot * kSquareFeetPerAcre)},
               {"si", "ha", cell_m2 / 10000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.units);
    // A folder for each unit system, so that files left by the first run cannot satisfy the checks
    // of the second.
    const std::string maps = scratch.Path(std::string("maps-") + c.units);
    const auto run = testing::RunFlumex(
        {"ensemble", scratch.Path("dam.dat"), "--members", "40", "--bw-sigma", "0.2", "--map", maps,
         "--structures", scratch.Path("houses.gpkg"), "--units", c.units, "--json",
         scratch.Path("ensemble.json"), "--report", scratch.Path("table.txt")});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* name :
         {"ensemble/probability.tif", "ensemble/depth_p50.tif", "ensemble/depth_p95.tif",
          "ensemble/flood.gpkg", "ensemble/probability.png", "classic/depth.tif"}) {
      EXPECT_TRUE(fs::exists(maps + "/" + name)) << name;
    }
    std::ifstream in(scratch.Path("ensemble.json"));
    // Copies the map object out of the parsed document, which is gone at the end of this
    // statement. The references taken below point into this copy.
    const nlohmann::json map = nlohmann::json::parse(in)["map"];
    ASSERT_EQ(map["answers"].size(), 2u);
    EXPECT_EQ(map["answers"][0]["answer"], "classic");
    const nlohmann::json& e = map["answers"][1];
    ASSERT_EQ(e["answer"], "ensemble");
    EXPECT_EQ(e["folder"], maps + "/ensemble");
    // Whatever the JSON lists must be on disk, beyond the names checked above.
    for (const auto& file : e["files"]) EXPECT_TRUE(fs::exists(file.get<std::string>())) << file;
    const auto any = e["wet_cells"].get<std::int64_t>();
    const auto half = e["wet_cells_p50"].get<std::int64_t>();
    EXPECT_GT(half, 0);
    // A cell wet in the median has to be wet in some member, so this count cannot be the larger
    // one.
    EXPECT_LE(half, any);
    const std::string area = std::string("flooded_area_") + c.area;
    const std::string area_p50 = std::string("flooded_area_p50_") + c.area;
    // The reported area must be the cell count times the cell's area. Compared as floats, which
    // leaves room for rounding in the last digits.
    EXPECT_FLOAT_EQ(e[area].get<float>(),
                    static_cast<float>(static_cast<double>(any) * c.cell_area));
    EXPECT_FLOAT_EQ(e[area_p50].get<float>(),
                    static_cast<float>(static_cast<double>(half) * c.cell_area));
    // Both lists must be there as arrays, even with nothing to report.
    EXPECT_TRUE(e["sections_too_short"].is_array());
    EXPECT_TRUE(map["warnings"].is_array());
    // The house on the river line, flooded by every member.
    const nlohmann::json& people = e["people_at_risk"];
    EXPECT_EQ(people["total"], 5.0);
    // Flooded in all 40 members, the house exceeds each of these levels, so its 5 people count in
    // full at every one and are not shared out among them.
    for (const char* level : {"1", "10", "50", "90"}) {
      EXPECT_EQ(people["by_probability"][level], 5.0) << level;
    }
    // The sum over the depth ranges must give back all 5 people, whichever range the house falls
    // in.
    double by_depth = 0;
    for (const auto& [range, n] : people["by_depth_p50"].items()) by_depth += n.get<double>();
    EXPECT_EQ(by_depth, 5.0);
    // The labels of the ranges follow the units too. The std::string makes this a comparison of
    // text, not of pointers.
    EXPECT_TRUE(people["by_depth_p50"].contains(c.units == std::string("si") ? ">3 m" : ">10 ft"));
  }
}

// Each case adds its words to a plain run of the data set and expects a status and a piece of the
// message.
TEST(MapRun, AMapThatCannotBeMadeIsAFailureNamingWhy) {
  ScratchFolder scratch;
  // Only the data set is copied, without terrain or geometry file, so the first case fails on the
  // missing dam.geo.gpkg.
  fs::copy_file(SourcePath("examples/earthdam.dat"), scratch.Path("dam.dat"));
  struct Case {
    std::vector<std::string> words;
    int status;
    std::string message;
  };
  // Status 1 is for the missing file, 2 for words that are wrong in themselves. The last case
  // names a file that does not exist either, yet the complaint must be about the absent --map.
  const Case cases[] = {
      {{"--map", scratch.Path("maps")}, 1, scratch.Path("dam.geo.gpkg")},
      {{"--map", "-"}, 2, "--map writes its files into a folder; give a folder name, not -"},
      {{"--geometry", scratch.Path("g.gpkg")}, 2, "--geometry requires --map"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> words = {"run", scratch.Path("dam.dat"), "--report",
                                      scratch.Path("dam.txt")};
    words.insert(words.end(), c.words.begin(), c.words.end());
    const auto run = testing::RunFlumex(words);
    EXPECT_EQ(run.status, c.status) << c.words[0];
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace flumex
