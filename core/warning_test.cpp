// The sentence of a warning's form in US and metric units: each figure by
// the ending of its name, the text between as it is.
#include "core/warning.h"

#include <gtest/gtest.h>

namespace flumex {
namespace {

TEST(FormSentence, EachFigureInTheUnitsOfItsName) {
  struct Case {
    const char* form;
    std::vector<std::pair<std::string, double>> values;
    const char* us;
    const char* metric;
  };
  const Case cases[] = {
      {"width {width_ft:1};", {{"width_ft", 900}}, "width 900.0 ft;", "width 274.3 m;"},
      {"({q_cfs:0})", {{"q_cfs", 35314.6667}}, "(35315 cfs)", "(1000 m3/s)"},
      {"at {river_mile:2}", {{"river_mile", 5}}, "at river mile 5.00", "at river km 8.05"},
      {"({entered_river_mile:1})",
       {{"entered_river_mile", 1}},
       "(river mile 1.0)",
       "(river km 1.6)"},
      // Counts, factors, minutes and percentages are the same in both.
      {"{n:0} of {m:0}, {f:3}, {t_min:3} minutes, {p:1} %",
       {{"n", 3}, {"m", 4}, {"f", 0.9175}, {"t_min", 0.25}, {"p", 8.24}},
       "3 of 4, 0.917, 0.250 minutes, 8.2 %",
       "3 of 4, 0.917, 0.250 minutes, 8.2 %"},
      {"{a_ft:0} and {a_ft:2}", {{"a_ft", -10}}, "-10 ft and -10.00 ft", "-3 m and -3.05 m"},
      // A name without a value, and text without figures, stay as written.
      {"{gone_ft:1} left", {}, "{gone_ft:1} left", "{gone_ft:1} left"},
      {"no figures {at all", {{"x", 1}}, "no figures {at all", "no figures {at all"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormSentence(c.form, c.values, false), c.us) << c.form;
    EXPECT_EQ(FormSentence(c.form, c.values, true), c.metric) << c.form;
  }
}

TEST(MakeWarning, LevelAndSentenceFromTheTableOfCodes) {
  const Warning w = MakeWarning("routed_peaks_capped",
                                {{"sections_capped", 3}, {"sections_routed", 4}}, "CLASSIC");
  EXPECT_EQ(w.level, WarningLevel::kNotice);
  EXPECT_EQ(w.sentence.rfind("At 3 of the 4 sections below the dam", 0), 0u) << w.sentence;
  EXPECT_EQ(w.classic, "CLASSIC");
  const Warning m = MakeWarning("point_of_interest_moved",
                                {{"entered_river_mile", 1}, {"river_mile", 2}, {"section", 3}});
  EXPECT_EQ(SentenceIn(m, false), m.sentence);
  EXPECT_EQ(SentenceIn(m, true),
            "The point of interest is taken at cross section 3, river km 3.22, the section "
            "nearest the distance given (river km 1.61).");
  // A code the table does not hold: no sentence to make (a test reading
  // the documented codes finds it), and its own sentence in any units.
  Warning other = MakeWarning("no_such_code", {});
  EXPECT_TRUE(other.sentence.empty());
  other.sentence = "Its own.";
  EXPECT_EQ(SentenceIn(other, true), "Its own.");
}

}  // namespace
}  // namespace flumex
