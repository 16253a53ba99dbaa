// The `map` object: its answers, areas in the export's units, the sections
// too short and the people at risk.
#include "export/map_json.h"

#include <gtest/gtest.h>

namespace flumex {
namespace {

// A map with one classic answer and one warning. The ensemble part is left unset, so MapJson takes
// the path for plain people counts.
maps::MapResult OneMap() {
  maps::MapResult map;
  map.geometry_path = "valley.geo.gpkg";
  map.dem_path = "valley.tif";
  maps::MapAnswer classic;
  classic.answer = "classic";
  classic.folder = "maps/classic";
  classic.files = {"maps/classic/depth.tif"};
  classic.wet_cells = 1000;
  classic.flooded_area_m2 = 404685.6422;  // 100 acres, 40.46856 ha
  classic.short_sections = {3};
  classic.has_people = true;
  classic.people.total = 12;
  // The index is the hazard class, so these two land under "H2" and "H6". Their 5 and 7 add up to
  // the total of 12.
  classic.people.by_hazard[2] = 5;
  classic.people.by_hazard[6] = 7;
  // Position 3 in the warning classes is the one the test reads back as "not_known".
  classic.people.by_warning[3] = 12;
  map.answers.push_back(classic);
  Warning w;
  w.code = "map_sections_too_short";
  w.sentence = "Too short.";
  map.warnings.push_back(w);
  return map;
}

TEST(MapJson, TellsEachAnswerInTheExportsUnits) {
  const Json us = MapJson(OneMap(), ExportUnits::kUs);
  EXPECT_EQ(us["geometry"], "valley.geo.gpkg");
  EXPECT_EQ(us["terrain"], "valley.tif");
  const Json& a = us["answers"][0];
  EXPECT_EQ(a["answer"], "classic");
  EXPECT_EQ(a["wet_cells"], 1000);
  // The area passes through a float on its way to the JSON, so it is compared with a tolerance.
  EXPECT_NEAR(a["flooded_area_acres"].get<double>(), 100.0, 1e-4);
  EXPECT_EQ(a["sections_too_short"], Json::array({3}));
  // JSON numbers compare by value, so 12.0 matches whether the count is stored as an integer or a
  // double.
  EXPECT_EQ(a["people_at_risk"]["total"], 12.0);
  EXPECT_EQ(a["people_at_risk"]["by_hazard"]["H2"], 5.0);
  EXPECT_EQ(a["people_at_risk"]["by_hazard"]["H6"], 7.0);
  EXPECT_EQ(a["people_at_risk"]["by_warning"]["not_known"], 12.0);
  EXPECT_EQ(us["warnings"][0]["code"], "map_sections_too_short");
  // The same map again: the key itself changes to "flooded_area_ha" along with the value.
  const Json si = MapJson(OneMap(), ExportUnits::kSi);
  EXPECT_NEAR(si["answers"][0]["flooded_area_ha"].get<double>(), 40.46856, 1e-3);
  // A copy with the flag cleared but the counts still filled in: the flag alone decides, and the
  // key must be missing, not null.
  maps::MapResult no_people = OneMap();
  no_people.answers[0].has_people = false;
  EXPECT_FALSE(MapJson(no_people, ExportUnits::kUs)["answers"][0].contains("people_at_risk"));
}

}  // namespace
}  // namespace flumex
