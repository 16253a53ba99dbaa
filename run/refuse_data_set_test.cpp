// Data sets the flood run cannot compute are refused before any table is
// built, with a message that names the card or section and the value.
#include <gtest/gtest.h>

#include <functional>

#include "run/data_set_faults.h"
#include "run/flood_run_test_support.h"

namespace flumex {
namespace {

using testing::CapturedRun;
using testing::ReadCheckedDataSet;
using testing::ReadFileBytes;
using testing::RunTextQuietly;
using testing::SourcePath;

// Line `index` (0-based) of the text replaced.
std::string ReplaceLine(std::string text, int index, const std::string& line) {
  // Moving past `index` newlines puts `begin` on the first character of the wanted line. For index
  // 2 in "a\nb\nc\nd\n" it goes 0, 2, 4. The text must hold that many newlines before the line.
  std::size_t begin = 0;
  for (int k = 0; k < index; ++k) begin = text.find('\n', begin) + 1;
  // The replaced line must itself end in a newline: without one `end` is npos and the
  // `substr(end)` below throws std::out_of_range.
  std::size_t end = text.find('\n', begin);
  // The tail starts at the old newline, so `line` is passed without one and the number of lines
  // stays the same. That lets a second replacement use the line numbers of the unchanged text.
  return text.substr(0, begin) + line + text.substr(end);
}

struct RefusalCase {
  const char* what;
  int line;  // card replaced in the small valley (0-based line)
  const char* card;
  const char* message;  // as shown: the console drops the carriage-control blank
  int line2 = -1;       // a second card replaced, when not -1
  const char* card2 = "";
};

// The small valley: C1..C5 on lines 0..4, then per section one section card
// and three level cards (section 2 starts on line 9, section 3 on line 13).
const RefusalCase kCases[] = {
    {"one section", 4, "C5                 1         3      0.00      0.00",
     "***** CARD C5: NS =   1.  THE FLOOD RUN NEEDS AT LEAST 2 CROSS SECTIONS."},
    {"one level", 4, "C5                 4         1      0.00      0.00",
     "***** CARD C5: NCS =   1.  THE FLOOD RUN NEEDS AT LEAST 2 LEVELS PER CROSS SECTION."},
    {"second section at the dam", 9, "C6- 2           0.00      6.00",
     "***** CROSS SECTION  2: RIVER MILE (D)        .00 IS NOT GREATER THAN       .00."},
    {"river miles going back", 13, "C6- 3           0.50      6.00",
     "***** CROSS SECTION  3: RIVER MILE (D)        .50 IS NOT GREATER THAN      1.00."},
    {"breach bottom at the breach elevation", 3,
     "C4            500.00    500.00     2000.      0.00      0.00      0.00    150.00",
     "***** CARD C4: BREACH HEIGHT (HDE - BME)        .00 FT IS NOT POSITIVE."},
    {"neither volume nor area", 3,
     "C4            560.00    500.00        0.      0.00      0.00      0.00    150.00",
     "***** CARD C4: VOLUME OF RESERVOIR (VOL)         0. ACRE-FT IS NOT POSITIVE."},
    {"no breach width for an unknown dam type", 2,
     "C3                 0         0         7         0         0",
     "***** CARD C4: FINAL BREACH WIDTH (BW)        .00 FT IS NOT POSITIVE."},
    {"level without width", 15, "C7-2          525.00      0.00      0.00     0.044",
     "***** CROSS SECTION  3, LEVEL 2: TOTAL TOP WIDTH (BS + BSS)        .00 FT IS NOT POSITIVE."},
    // Values whose breach outflow or hydrograph leaves the float range.
    {"volume beyond the float range", 3,
     "C4            560.00    500.00    3.E38       0.00      0.00      0.00    150.00",
     "***** CARD C4: VOLUME OF RESERVOIR (VOL) IS TOO LARGE TO BE ROUTED."},
    {"area beyond the float range", 3,
     "C4            560.00    500.00     2000.     3.E38      0.00      0.00    150.00",
     "***** CARD C4: SURFACE AREA OF RESERVOIR (SA) IS TOO LARGE TO BE ROUTED."},
    {"breach width beyond the float range", 3,
     "C4            560.00    500.00     2000.      0.00     3.E38      0.00    150.00",
     "***** CARD C4: BREACH WIDTH (BW) AND HEIGHT (HDE - BME) ARE TOO LARGE TO BE ROUTED."},
    {"breach too narrow for the reservoir area", 3,
     "C4            560.00    500.00     2000.      0.00    1.E-38      0.00    150.00",
     "***** CARD C4: SURFACE AREA (SA) IS TOO LARGE FOR THE BREACH WIDTH (BW) TO BE ROUTED."},
    {"breach height beyond the float range", 3,
     "C4             3.E38    500.00     2000.      0.00      0.00      0.00    150.00",
     "***** CARD C4: BREACH WIDTH (BW) AND HEIGHT (HDE - BME) ARE TOO LARGE TO BE ROUTED."},
    // Values inside the float range that no valley or dam can have.
    {"breach elevation above every mountain", 3,
     "C4          31000.00  30500.00     2000.      0.00      0.00      0.00    150.00",
     "***** CARD C4: BREACH ELEVATION (HDE) 31000.00 FT-MSL IS OUTSIDE -30000 TO 30000 FT-MSL."},
    {"level elevation far below the sea", 10, "C7-1         -4.5E37    122.00      0.00     0.040",
     "***** CROSS SECTION  2, LEVEL 1: ELEVATION (HS) -4.500E+37 FT-MSL IS OUTSIDE -30000 TO "
     "30000 FT-MSL."},
    {"second section a hair below the dam", 9, "C6- 2        4.7E-39      6.00",
     "***** CROSS SECTION  2: RIVER MILE (D) 4.700E-39 IS LESS THAN 0.01 MILE BEYOND       .00."},
    {"last section beyond the longest river", 17, "C6- 4        6000.00      6.00",
     "***** CROSS SECTION  4: RIVER MILE (D) 6000.00 IS BEYOND 5000 MILES FROM THE DAM."},
    {"breach height of half a foot", 3,
     "C4            500.50    500.00     2000.      0.00      0.00      0.00    150.00",
     "***** CARD C4: BREACH HEIGHT (HDE - BME) 0.50 FT IS OUTSIDE 1 TO 2000 FT."},
    {"reservoir area of a puddle", 3,
     "C4            560.00    500.00     2000.    1.E-14      0.00      0.00    150.00",
     "***** CARD C4: SURFACE AREA OF RESERVOIR (SA) 1.000E-14 ACRES IS OUTSIDE 0.01 TO 2.E7 "
     "ACRES."},
    {"volume beyond the largest reservoir", 3,
     "C4            560.00    500.00     5.E9       0.00      0.00      0.00    150.00",
     "***** CARD C4: VOLUME OF RESERVOIR (VOL) 5.000E+09 ACRE-FT IS OUTSIDE 0.01 TO 3.E9 ACRE-FT."},
    {"breach width of forty miles", 3,
     "C4            560.00    500.00     2000.      0.00  -200000.      0.00    150.00",
     "***** CARD C4: FINAL BREACH WIDTH (BW) 200000.00 FT IS OUTSIDE 1 TO 100000 FT."},
    {"non-breach flow of no river", 3,
     "C4            560.00    500.00     2000.      0.00      0.00      0.00     2.E8",
     "***** CARD C4: NON-BREACH FLOW (QO) 2.000E+08 CFS IS OUTSIDE -1.E8 TO 1.E8 CFS."},
    {"flood depth far below the bed", 9, "C6- 2           1.00  -2.6E38",
     "***** CROSS SECTION  2: FLOOD DEPTH (FLD) -2.600E+38 FT IS OUTSIDE -60000 TO 60000 FT."},
    {"level wider than any valley", 16, "C7-3          540.00   2.E6       125.00     0.048",
     "***** CROSS SECTION  3, LEVEL 3: TOTAL TOP WIDTH (BS + BSS) 2000125.00 FT IS MORE THAN "
     "1000000 FT."},
    // Upper bounds of the values without one of their own.
    {"failure time of two years", 3,
     "C4            560.00    500.00     2000.      0.00      0.00      1.E6    150.00",
     "***** CARD C4: TIME OF DAM FAILURE (TFM) 1000000.00 MINUTES IS MORE THAN 100000 MINUTES."},
    {"failure time of 1e36 minutes", 3,
     "C4            560.00    500.00     2000.      0.00      0.00     1.E36    150.00",
     "***** CARD C4: TIME OF DAM FAILURE (TFM) 1.000E+36 MINUTES IS MORE THAN 100000 MINUTES."},
    {"dead storage rougher than any valley", 4,
     "C5                 4         3      20.0      0.00",
     "***** CARD C5: DEAD STORAGE EQUIV. MANN. N (CMS) 20.00 IS MORE THAN 10."},
    {"active width beyond any valley, the inactive one taking it back", 16,
     "C7-3          540.00      2.E6    -1.5E6     0.048",
     "***** CROSS SECTION  3, LEVEL 3: ACTIVE TOP WIDTH (BS) 2000000.00 FT IS MORE THAN 1000000 "
     "FT."},
    {"inactive width of the lowest level beyond any valley", 14,
     "C7-1          480.00    125.00     5.E6      0.040",
     "***** CROSS SECTION  3, LEVEL 1: INACTIVE TOP WIDTH (BSS) 5000000.00 FT IS MORE THAN "
     "1000000 FT."},
    {"levels spanning the float range", 10, "C7-1          -3.E38    122.00      0.00     0.040",
     "***** CROSS SECTION  2: THE ELEVATIONS (HS) ARE TOO FAR APART TO BE ROUTED.", 12,
     "C7-3           3.E38   1040.00    122.00     0.048"},
};

// Runs the whole program on card text, so a case covers reading the cards, the check and both
// outputs. The message is searched for as a substring, which leaves the text around it free but
// fixes its wording and number format, blanks included.
TEST(RefuseDataSet, EachUncomputableDataSetStopsWithItsMessage) {
  // The text is read once and stays unchanged; each case spoils its own copy, so no fault carries
  // over to the next one.
  const std::string base = ReadFileBytes(SourcePath("run/testdata/small_valley.dat"));
  for (const RefusalCase& c : kCases) {
    SCOPED_TRACE(c.what);
    std::string text = ReplaceLine(base, c.line, c.card);
    // Needed where one card cannot cause the fault alone: the last row puts level 1 of section 2
    // at -3.E38 and level 3 at 3.E38, so that their distance, 6.E38, exceeds the largest float.
    if (c.line2 >= 0) text = ReplaceLine(text, c.line2, c.card2);
    // A new capture for each case keeps the output of an earlier refusal from satisfying the
    // searches below.
    CapturedRun run("");
    EXPECT_FALSE(RunTextQuietly(run, text));
    std::string console = run.out.str();
    EXPECT_NE(console.find(c.message), std::string::npos) << console;
    EXPECT_NE(console.find("***** THIS DATA SET CANNOT BE ROUTED.  PROGRAM TERMINATED."),
              std::string::npos);
    EXPECT_NE(console.find("Stop - Program terminated."), std::string::npos);
    // The report file says why it ends, and no result was computed.
    const std::string& report = run.report.text();
    EXPECT_NE(report.find(c.message), std::string::npos);
    // "RVR MILE" stands in the column header of the results table, so its absence shows that the
    // header was not written. The refusal messages spell out "RIVER MILE" and cannot match by
    // accident.
    EXPECT_EQ(report.find("RVR MILE"), std::string::npos);
    EXPECT_EQ(run.plots.calls, 0);
  }
}

// Calls the check directly on a data set already read, and compares the complete list of reasons
// in order. A missing fault, an additional one or a changed order fails the case. The "sound" case
// expects an empty list, which shows that the reasons in the other cases come from their changes
// alone.
TEST(RefuseDataSet, EveryFaultIsFoundNotOnlyTheFirst) {
  struct Case {
    const char* what;
    std::function<void(DamDataSet&)> change;
    std::vector<std::string> reasons;
  } cases[] = {
      {"sound", [](DamDataSet&) {}, {}},
      {"river mile and level width",
       [](DamDataSet& ds) {
         // Section 2 lies at mile 1.00, so 0.5 makes the river miles go back at section 3.
         ds.D(3) = 0.5f;
         // The level is the first index and the section the second: this is level 2 of section 4.
         // The fault concerns the total width BS + BSS, not BS alone.
         ds.BS(2, 4) = 0.0f;
       },
       {"river_mile_not_increasing", "level_without_width"}},
      {"no breach width, area beyond the float range",
       [](DamDataSet& ds) {
         ds.BW = 0.0f;
         // Still a finite float, as the largest is about 3.4e38; the value is refused for its
         // size, not because it is infinite.
         ds.SA = 3.0e38f;
       },
       {"breach_width_not_positive", "area_too_large"}},
      {"more sections than the tables hold",
       [](DamDataSet& ds) { ds.NS = 60; },
       {"too_many_sections"}},
      {"one level, no volume",
       [](DamDataSet& ds) {
         // One below the least number of levels, 2. The volume fault is expected as well, so a bad
         // count on card C5 must not hide a fault on card C4.
         ds.NCS = 1;
         ds.VOL = 0.0f;
       },
       {"too_few_levels", "volume_not_positive"}},
  };
  const DamDataSet valley = ReadCheckedDataSet(SourcePath("run/testdata/small_valley.dat"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The changes write into the data set, so each case works on a copy and `valley` stays sound.
    DamDataSet ds = valley;
    c.change(ds);
    std::vector<std::string> reasons;
    for (const DataSetFault& fault : FindUncomputableFaults(ds)) {
      reasons.push_back(fault.reason);
      // A fault must carry at least one record, or the run would stop without telling the operator
      // the reason.
      EXPECT_FALSE(fault.records.empty());
    }
    EXPECT_EQ(reasons, c.reasons);
  }
}

// Follows two faults in one data set through to the output: both messages must come out, in the
// order of the cards, ahead of the stop line. Console and report file are held to the same order.
TEST(RefuseDataSet, AllReasonsAreWrittenBeforeTheStopLine) {
  const std::string base = ReadFileBytes(SourcePath("run/testdata/small_valley.dat"));
  std::string text = ReplaceLine(base, 13, "C6- 3           0.50      6.00");
  text = ReplaceLine(text, 15, "C7-2          525.00      0.00      0.00     0.044");
  CapturedRun run("");
  EXPECT_FALSE(RunTextQuietly(run, text));
  const std::string cannot = "***** THIS DATA SET CANNOT BE ROUTED.";
  for (const std::string& shown : {run.out.str(), run.report.text()}) {
    const std::size_t mile = shown.find("CROSS SECTION  3: RIVER MILE (D)");
    const std::size_t width = shown.find("CROSS SECTION  3, LEVEL 2: TOTAL TOP WIDTH");
    const std::size_t stop = shown.find(cannot);
    // These two must stop the test: npos is the largest size_t, so a missing width message would
    // otherwise pass the comparison `mile < width`.
    ASSERT_NE(mile, std::string::npos) << shown;
    ASSERT_NE(width, std::string::npos) << shown;
    EXPECT_LT(mile, width);
    EXPECT_LT(width, stop);
    // The search resumes one character after the first match, so a stop line repeated for the
    // second fault would be found here.
    EXPECT_EQ(shown.find(cannot, stop + 1), std::string::npos);
  }
}

// The counterpart of the refusals: the unchanged base text must run through. Without it, a check
// that refused every data set could still satisfy the test of the refusal table.
TEST(RefuseDataSet, TheSoundSmallValleyIsNotRefused) {
  CapturedRun run("");
  EXPECT_TRUE(RunTextQuietly(run, ReadFileBytes(SourcePath("run/testdata/small_valley.dat"))));
}

}  // namespace
}  // namespace flumex
