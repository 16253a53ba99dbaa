// flumex batch --map: each dam's flood maps in a folder of its name, the
// classic answer's flooded area and people at risk in the summary, a dam
// without a geometry file failed with its other outputs written, and a batch
// killed half way and resumed whose maps are those of an uninterrupted one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/batch_command.h"
#include "app/killed_batch_test_support.h"
#include "app/run_command_test_support.h"
#include "batch/batch_summary.h"
#include "core/units.h"
#include "maps/earth_dam_valley_test_support.h"
#include "run/flood_run_test_support.h"

namespace flumex {
namespace {

namespace fs = std::filesystem;
using maps::testing::EarthDamValley;
using testing::ScratchFolder;
using testing::SourcePath;

// The example earth dam's data set as `names` (each with its geometry file
// naming one terrain) and as `unmapped` (without a geometry file).
EarthDamValley WriteDams(const ScratchFolder& scratch, const std::vector<std::string>& names,
                         const std::vector<std::string>& unmapped = {}) {
  const EarthDamValley valley = maps::testing::WriteEarthDamValley(
      scratch.Path("valley.tif"), "valley.tif", scratch.Path("valley.geo.gpkg"));
  for (const std::string& name : names) {
    fs::copy_file(scratch.Path("valley.geo.gpkg"), scratch.Path(name + ".geo.gpkg"));
    fs::copy_file(SourcePath("examples/earthdam.dat"), scratch.Path(name + ".dat"));
  }
  for (const std::string& name : unmapped) {
    fs::copy_file(SourcePath("examples/earthdam.dat"), scratch.Path(name + ".dat"));
  }
  return valley;
}

// Houses on the river line between the first two sections (flooded),
// beyond the ends of the cut lines, and downstream of the last section (both
// never mapped).
void WriteHouses(const std::string& path, const EarthDamValley& valley) {
  const double between = (valley.x_m[0] + valley.x_m[1]) / 2;
  maps::testing::WriteValleyHouses(
      path, {{between, 0, 7}, {between, 780, 100}, {valley.x_m.back() + 1000, 0, 40}});
}

std::vector<SummaryRow> ReadSummary(const std::string& path) {
  std::vector<SummaryRow> rows;
  std::string error;
  EXPECT_TRUE(ParseSummary(testing::ReadFileBytes(path), path, rows, &error)) << error;
  return rows;
}

int Batch(const BatchCommandOptions& options, std::string& err) {
  std::ostringstream out, said;
  const int status = BatchCommand(options, out, said);
  err = said.str();
  return status;
}

TEST(BatchMaps, EachDamsMapsAndTheSummarysAreaAndPeopleAreThoseOfASingleRun) {
  ScratchFolder scratch;
  const EarthDamValley valley = WriteDams(scratch, {"upper", "lower"}, {"plain"});
  WriteHouses(scratch.Path("houses.gpkg"), valley);
  const auto single =
      testing::RunFlumex({"run", scratch.Path("upper.dat"), "--map", scratch.Path("single"),
                          "--structures", scratch.Path("houses.gpkg"), "--json",
                          scratch.Path("single.json"), "--report", scratch.Path("single.txt")});
  ASSERT_EQ(single.status, 0) << single.err;
  std::ifstream single_in(scratch.Path("single.json"));
  const nlohmann::json classic = nlohmann::json::parse(single_in)["map"]["answers"][0];
  ASSERT_EQ(classic["answer"], "classic");
  const double acres = classic["flooded_area_acres"].get<double>();
  ASSERT_EQ(classic["people_at_risk"]["total"].get<double>(), 7.0);

  // The valley's top widths integrated along it (the sides rise linearly
  // between sections, so the width is nearly linear there).
  double area_m2 = 0;
  for (std::size_t i = 0; i + 1 < valley.x_m.size(); ++i) {
    const double w0 = static_cast<double>(valley.run.sections[i].top_width_ft) * kMetresPerFoot;
    const double w1 = static_cast<double>(valley.run.sections[i + 1].top_width_ft) * kMetresPerFoot;
    area_m2 += (w0 + w1) / 2 * (valley.x_m[i + 1] - valley.x_m[i]);
  }
  const double valley_acres = area_m2 / (kSquareMetresPerSquareFoot * kSquareFeetPerAcre);
  EXPECT_NEAR(acres, valley_acres, 0.05 * valley_acres);

  BatchCommandOptions o;
  o.datasets = {scratch.Path("upper.dat"), scratch.Path("lower.dat"), scratch.Path("plain.dat")};
  o.out_dir = scratch.Path("out");
  o.map_dir = scratch.Path("maps");
  o.map.structures_path = scratch.Path("houses.gpkg");
  o.json = true;
  o.jobs = 2;
  std::string err;
  EXPECT_EQ(Batch(o, err), 1);
  EXPECT_NE(err.find("1 of 3 data sets ran but failed"), std::string::npos) << err;
  const std::vector<SummaryRow> rows = ReadSummary(scratch.Path("out/summary.csv"));
  ASSERT_EQ(rows.size(), 3u);
  // In list order: lower, plain, upper.
  for (const SummaryRow* row : {&rows[0], &rows[2]}) {
    EXPECT_EQ(row->status, "ok") << row->name << ": " << row->message;
    ASSERT_FALSE(row->flooded_area.empty()) << row->name;
    EXPECT_FLOAT_EQ(std::stof(row->flooded_area), static_cast<float>(acres)) << row->name;
    EXPECT_EQ(row->people_at_risk, "7") << row->name;
    for (const char* file : {"classic/depth.tif", "classic/flood.gpkg", "classic/structures.csv",
                             "classic/depth.png"}) {
      EXPECT_TRUE(fs::exists(scratch.Path("maps/" + row->name + "/" + file)))
          << row->name << " " << file;
    }
    // The dam's JSON names the files written under its own folder.
    std::ifstream in(scratch.Path("out/" + row->name + ".json"));
    const nlohmann::json map = nlohmann::json::parse(in)["map"];
    EXPECT_EQ(map["geometry"], scratch.Path(row->name + ".geo.gpkg"));
    for (const auto& file : map["answers"][0]["files"]) {
      EXPECT_EQ(file.get<std::string>().rfind(scratch.Path("maps/" + row->name + "/classic"), 0),
                0u)
          << file;
      EXPECT_TRUE(fs::exists(file.get<std::string>())) << file;
    }
  }
  // The dam without a geometry file: its other outputs, no maps, and why.
  const SummaryRow& plain = rows[1];
  EXPECT_EQ(plain.name, "plain");
  EXPECT_EQ(plain.status, "failed");
  EXPECT_NE(plain.message.find(scratch.Path("plain.geo.gpkg") + ": no geometry file"),
            std::string::npos)
      << plain.message;
  EXPECT_EQ(plain.flooded_area, "");
  EXPECT_EQ(plain.people_at_risk, "");
  EXPECT_FALSE(plain.qdm.empty());
  EXPECT_TRUE(fs::exists(scratch.Path("out/plain.report")));
  EXPECT_TRUE(fs::exists(scratch.Path("out/plain.json")));
  EXPECT_FALSE(fs::exists(scratch.Path("maps/plain")));

  // Once its geometry file is made, a resumed batch maps it and keeps the
  // others.
  fs::copy_file(scratch.Path("valley.geo.gpkg"), scratch.Path("plain.geo.gpkg"));
  const auto kept = fs::last_write_time(scratch.Path("maps/upper/classic/depth.tif"));
  o.resume = true;
  EXPECT_EQ(Batch(o, err), 0) << err;
  const std::vector<SummaryRow> resumed = ReadSummary(scratch.Path("out/summary.csv"));
  ASSERT_EQ(resumed.size(), 3u);
  EXPECT_EQ(resumed[1].status, "ok") << resumed[1].message;
  EXPECT_EQ(resumed[1].flooded_area, rows[0].flooded_area);
  EXPECT_TRUE(fs::exists(scratch.Path("maps/plain/classic/depth.tif")));
  EXPECT_EQ(fs::last_write_time(scratch.Path("maps/upper/classic/depth.tif")), kept);

  // Without maps the columns are empty.
  BatchCommandOptions plain_batch;
  plain_batch.datasets = {scratch.Path("upper.dat")};
  plain_batch.out_dir = scratch.Path("no-maps");
  EXPECT_EQ(Batch(plain_batch, err), 0) << err;
  const std::vector<SummaryRow> unmapped = ReadSummary(scratch.Path("no-maps/summary.csv"));
  ASSERT_EQ(unmapped.size(), 1u);
  EXPECT_EQ(unmapped[0].flooded_area, "");
  EXPECT_EQ(unmapped[0].people_at_risk, "");

  // In SI, the area in hectares, as the dam's SI JSON gives it.
  BatchCommandOptions si = plain_batch;
  si.out_dir = scratch.Path("si");
  si.map_dir = scratch.Path("si-maps");
  si.units = ExportUnits::kSi;
  si.json = true;
  EXPECT_EQ(Batch(si, err), 0) << err;
  const std::string si_summary = testing::ReadFileBytes(scratch.Path("si/summary.csv"));
  EXPECT_NE(si_summary.find(",flooded_area_ha,"), std::string::npos) << si_summary;
  const std::vector<SummaryRow> in_si = ReadSummary(scratch.Path("si/summary.csv"));
  ASSERT_EQ(in_si.size(), 1u);
  std::ifstream si_in(scratch.Path("si/upper.json"));
  const nlohmann::json si_classic = nlohmann::json::parse(si_in)["map"]["answers"][0];
  ASSERT_FALSE(in_si[0].flooded_area.empty());
  EXPECT_EQ(std::stod(in_si[0].flooded_area), si_classic["flooded_area_ha"].get<double>());
  EXPECT_NEAR(std::stod(in_si[0].flooded_area), acres * 0.40468564224, 1e-6 * acres);

  // With an ensemble, its probability of inundation beside the classic map.
  BatchCommandOptions ensemble;
  ensemble.datasets = {scratch.Path("upper.dat")};
  ensemble.out_dir = scratch.Path("ensemble");
  ensemble.map_dir = scratch.Path("ensemble-maps");
  ensemble.ensemble = 20;
  EXPECT_EQ(Batch(ensemble, err), 0) << err;
  for (const char* file : {"classic/depth.tif", "ensemble/probability.tif"}) {
    EXPECT_TRUE(fs::exists(scratch.Path("ensemble-maps/upper/") + file)) << file;
  }
}

TEST(BatchMaps, MapOptionsThatCannotBeUsedAreRefusedBeforeAnyDam) {
  ScratchFolder scratch;
  WriteDams(scratch, {"dam"});
  struct Case {
    std::vector<std::string> words;
    int status;
    std::string message;
  };
  const std::string out = scratch.Path("out");
  const Case cases[] = {
      {{"--map", "-"}, 2, "--map writes its files into a folder; give a folder name, not -"},
      {{"--map", out}, 2, "is the --out folder; give the maps a folder of their own"},
      {{"--map", scratch.Path("dam.dat")}, 1, "cannot make the maps folder"},
      {{"--map", scratch.Path("maps"), "--structures", scratch.Path("none.gpkg")},
       1,
       "--structures " + scratch.Path("none.gpkg") + ": no such file"},
      {{"--structures", scratch.Path("houses.gpkg")}, 2, "--structures requires --map"},
      {{"--map", scratch.Path("maps"), "--geometry", scratch.Path("dam.geo.gpkg")},
       2,
       "--geometry"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> words = {"batch", scratch.Path("dam.dat"), "--out", out};
    words.insert(words.end(), c.words.begin(), c.words.end());
    const auto run = testing::RunFlumex(words);
    EXPECT_EQ(run.status, c.status) << c.words[1];
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(scratch.Path("out/dam.report"))) << c.words[1];
  }
  const auto merge = testing::RunFlumex({"batch", "--merge", out, "--map", scratch.Path("maps")});
  EXPECT_EQ(merge.status, 2);
  EXPECT_NE(merge.err.find("--map"), std::string::npos) << merge.err;
}

// Every file under the folder, by name, but the summaries and the
// temporaries a killed writer left.
std::map<std::string, std::string> Files(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    const std::string name = fs::relative(e.path(), dir).string();
    if (name.rfind("summary", 0) == 0) continue;
    files[name] = testing::ReadFileBytes(e.path());
  }
  return files;
}

TEST(BatchMaps, AKilledBatchResumedHasTheMapsOfAnUninterruptedOne) {
  ScratchFolder scratch;
  std::vector<std::string> names;
  for (int k = 0; k < 8; ++k) names.push_back("dam" + std::to_string(k));
  WriteDams(scratch, names);
  BatchCommandOptions whole;
  for (const std::string& name : names) whole.datasets.push_back(scratch.Path(name + ".dat"));
  whole.out_dir = scratch.Path("whole");
  whole.map_dir = scratch.Path("whole-maps");
  whole.jobs = 1;
  std::string err;
  ASSERT_EQ(Batch(whole, err), 0) << err;

  BatchCommandOptions killed = whole;
  killed.out_dir = scratch.Path("killed");
  killed.map_dir = scratch.Path("killed-maps");
  EXPECT_LT(testing::KillBatchAfterRows(killed, 2), 8)
      << "the batch finished before it could be killed";

  killed.resume = true;
  ASSERT_EQ(Batch(killed, err), 0) << err;
  EXPECT_EQ(testing::ReadFileBytes(scratch.Path("killed/summary.csv")),
            testing::ReadFileBytes(scratch.Path("whole/summary.csv")));
  // No temporary is left among the maps, and each dam's are complete.
  const std::map<std::string, std::string> maps = Files(scratch.Path("killed-maps"));
  const std::map<std::string, std::string> uninterrupted = Files(scratch.Path("whole-maps"));
  ASSERT_EQ(maps.size(), uninterrupted.size());
  for (auto a = maps.begin(), b = uninterrupted.begin(); a != maps.end(); ++a, ++b) {
    EXPECT_EQ(a->first, b->first);
    // The grids are the same bytes; the GeoPackage keeps the time it was made.
    if (a->first.ends_with(".tif") || a->first.ends_with(".geojson")) {
      EXPECT_EQ(a->second, b->second) << a->first;
    }
  }
}

}  // namespace
}  // namespace flumex
