// Warnings as JSON: every field, each level's name, a figure that is not a
// number and a classic text the report never printed written as null.
#include "export/warning_json.h"

#include <gtest/gtest.h>

#include <limits>

namespace flumex {
namespace {

TEST(WarningsJson, EveryFieldAndLevel) {
  const std::vector<Warning> warnings = {
      {"a_notice", WarningLevel::kNotice, {}, "A notice.", "", ""},
      {"a_warning", WarningLevel::kWarning, {{"depth_ft", 2.5}}, "A warning.", "CLASSIC", ""},
      {"not_trusted",
       WarningLevel::kUntrusted,
       {{"flow_cfs", std::numeric_limits<double>::quiet_NaN()}, {"time_h", 1.25}},
       "Not trusted.",
       "",
       ""},
  };
  const Json j = WarningsJson(warnings);
  ASSERT_EQ(j.size(), 3u);
  EXPECT_EQ(
      j[0].dump(),
      R"({"code":"a_notice","level":"notice","sentence":"A notice.","values":{},"classic":null})");
  EXPECT_EQ(j[1].at("level"), "warning");
  EXPECT_EQ(j[1].at("classic"), "CLASSIC");
  EXPECT_EQ(j[1].at("values").at("depth_ft"), 2.5);
  EXPECT_EQ(j[2].at("level"), "untrusted");
  EXPECT_TRUE(j[2].at("values").at("flow_cfs").is_null());
  EXPECT_EQ(j[2].at("values").at("time_h"), 1.25);
  EXPECT_TRUE(WarningsJson({}).is_array());
  EXPECT_TRUE(WarningsJson({}).empty());
}

}  // namespace
}  // namespace flumex
