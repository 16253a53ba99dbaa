// Building the derived section tables and the property listing.
#include "hydraulics/section_tables.h"

#include <gtest/gtest.h>

#include <cmath>

#include "hydraulics/test_valley.h"

namespace flumex {
namespace {

using testing::TestValley;

// Two sections of three levels: 100/105/110 ft-msl at the dam, 90/95/100 one
// mile down, no dead storage.
void TwoSmallSections(TestValley& v) {
  v.SetSection(1, 0.0f, {100, 105, 110}, {10, 20, 30}, {0, 0, 0}, {0.03f, 0.04f, 0.05f});
  v.SetSection(2, 1.0f, {90, 95, 100}, {30, 50, 70}, {0, 0, 0}, {0.05f, 0.05f, 0.06f});
}

// Each level must be turned into a depth in place while the lowest elevation is kept in HBOT. The
// comparisons can be exact because these small whole and half values have exact float forms.
TEST(BuildSectionTables, LevelsBecomeDepthsAboveTheLowestLevel) {
  TestValley v;
  TwoSmallSections(v);
  BuildSectionTables(v.h);
  EXPECT_EQ(v.t.HBOT(1), 100.0f);
  EXPECT_EQ(v.t.HBOT(2), 90.0f);
  for (int I = 1; I <= 2; ++I) {
    // Level 1 becomes 0 because HBOT is stored before the subtraction. Subtracting HS(1, I) itself
    // would take away 0 from level 2 on.
    EXPECT_EQ(v.ds.HS(1, I), 0.0f);
    EXPECT_EQ(v.ds.HS(2, I), 5.0f);
    EXPECT_EQ(v.ds.HS(3, I), 10.0f);
  }
  // Trapezoids of the widths.
  EXPECT_EQ(v.t.AT(1, 1), 0.0f);
  // Widths 10 and 20 over 5 ft give (10 + 20) * 5 / 2 = 75. The next level adds (20 + 30) * 5 / 2
  // = 125 to reach 200.
  EXPECT_EQ(v.t.AT(2, 1), 75.0f);
  EXPECT_EQ(v.t.AT(3, 1), 200.0f);
  // Section 2 adds 200 for widths 30 and 50, then 300 for 50 and 70.
  EXPECT_EQ(v.t.AA(3, 2), 500.0f);
}

TEST(BuildSectionTables, WithoutDeadStorageCompositeNIsTheActiveN) {
  TestValley v;
  TwoSmallSections(v);
  BuildSectionTables(v.h);
  for (int I = 1; I <= 2; ++I) {
    for (int J = 1; J <= 3; ++J) {
      // Above level 1 the n is squared, weighted and rooted again, so it may differ in the last
      // bits. Level 1 is a plain copy.
      EXPECT_FLOAT_EQ(v.t.CN(J, I), v.ds.CM(J, I)) << J << "," << I;
      EXPECT_EQ(v.t.BT(J, I), v.ds.BS(J, I));
    }
  }
  // With BT equal to BS, both averages run through the same float operations, so they must match
  // exactly.
  for (int J = 1; J <= 3; ++J) EXPECT_EQ(v.t.WBT(J, 2), v.t.WBS(J, 2));
}

TEST(BuildSectionTables, CompositeNWeighsDeadStorageWidth) {
  TestValley v;
  v.SetSection(1, 0.0f, {0, 10}, {100, 100}, {0, 50}, {0.04f, 0.04f});
  v.SetSection(2, 1.0f, {0, 10}, {100, 100}, {0, 50}, {0.04f, 0.04f});
  BuildSectionTables(v.h);
  // The 0.5 is the CMS that TestValley sets. In numbers, (0.16 + 12.5) / 150 = 0.0844, whose root
  // is about 0.29, far above the active n of 0.04.
  const float expected = std::sqrt((0.04f * 0.04f * 100.0f + 50.0f * (0.5f * 0.5f)) / 150.0f);
  EXPECT_FLOAT_EQ(v.t.CN(2, 1), expected);
  EXPECT_EQ(v.t.BT(2, 1), 150.0f);
}

TEST(BuildSectionTables, ReachAverageIsDistanceWeightedFromTheDam) {
  TestValley v;
  v.SetSection(1, 7.0f, {0, 10}, {100, 200}, {0, 0}, {0.03f, 0.04f});  // D(1) is ignored
  v.SetSection(2, 1.0f, {0, 10}, {300, 400}, {0, 0}, {0.05f, 0.06f});
  // The 20 ft level spacing differs from the 10 ft of the other sections, which shows whose depths
  // the averaged area uses.
  v.SetSection(3, 3.0f, {0, 20}, {500, 600}, {0, 0}, {0.07f, 0.08f});
  BuildSectionTables(v.h);
  // Section 2: the plain mean of sections 1 and 2.
  EXPECT_FLOAT_EQ(v.t.WBT(1, 2), 200.0f);
  // (200 + 400) / 2 = 300. Had D(1) = 7 been used, the distance would have been 1 - 7 = -6 miles.
  EXPECT_FLOAT_EQ(v.t.WBT(2, 2), 300.0f);
  EXPECT_FLOAT_EQ(v.t.WCM(1, 2), 0.04f);
  // Section 3: trapezoids over 1 and 2 miles, divided by 3 miles.
  EXPECT_FLOAT_EQ(v.t.WBT(1, 3),
                  ((100.0f + 300.0f) * 0.5f + (300.0f + 500.0f) * 2.0f * 0.5f) / 3.0f);
  // Areas of the averaged widths use the section's own depths.
  EXPECT_FLOAT_EQ(v.t.WAT(2, 3), (v.t.WBT(1, 3) + v.t.WBT(2, 3)) * 20.0f * 0.5f);
  // Section 1 has no reach averages.
  EXPECT_EQ(v.t.WBT(1, 1), 0.0f);
  EXPECT_EQ(v.t.WAT(2, 1), 0.0f);
}

TEST(BuildSectionTables, LevelWithoutWidthAndSectionAtTheDamStayFinite) {
  TestValley v;
  // The zero width at level 2 would be the divisor of the composite n.
  v.SetSection(1, 0.0f, {0, 10}, {100, 0}, {0, 0}, {0.03f, 0.05f});
  v.SetSection(2, 0.0f, {0, 10}, {200, 300}, {0, 0}, {0.04f, 0.06f});
  BuildSectionTables(v.h);
  // A level without width takes its active n; a section at the dam's own
  // river mile takes its own values as reach averages.
  EXPECT_EQ(v.t.CN(2, 1), 0.05f);
  // The section's own 300, not the mean of 0 and 300.
  EXPECT_EQ(v.t.WBT(2, 2), 300.0f);
  EXPECT_EQ(v.t.WCN(1, 2), v.t.CN(1, 2));
  EXPECT_EQ(v.t.WCM(2, 2), 0.06f);
}

// The HS(1,I) lines print HBOT, since the level itself is already 0. The weighted block has one
// group, for section 2: widths (10 + 30) / 2 = 20, then 35 and 50, and areas 137.5 and 137.5 +
// 212.5 = 350.
constexpr const char* kListing =
    "\r\n"
    "\r\n"
    "          CROSS SECTION PROPERTIES\r\n"
    "\r\n"
    "HS(1,I)     100.00\r\n"
    "DEPTH          .00      5.00     10.00\r\n"
    "TOTAL BS     10.00     20.00     30.00\r\n"
    "TOTAL AS       .00     75.00    200.00\r\n"
    "COMPOS N     .0300     .0400     .0500\r\n"
    "\r\n"
    "HS(1,I)      90.00\r\n"
    "DEPTH          .00      5.00     10.00\r\n"
    "TOTAL BS     30.00     50.00     70.00\r\n"
    "TOTAL AS       .00    200.00    500.00\r\n"
    "COMPOS N     .0500     .0500     .0600\r\n"
    "\r\n"
    "\r\n"
    "          WEIGHTED CROSS SECTION PROPERTIES\r\n"
    "\r\n"
    "TOTAL BS     20.00     35.00     50.00\r\n"
    "TOTAL AS       .00    137.50    350.00\r\n"
    "COMPOS N     .0400     .0450     .0550\r\n";

TEST(BuildSectionTables, PropertyListingInTheReportFile) {
  TestValley v;
  TwoSmallSections(v);
  v.ds.JNK = 1;
  v.UseFile(OutputDestination::kFile);
  BuildSectionTables(v.h);
  EXPECT_EQ(v.FileText(), kListing);
  EXPECT_EQ(v.ConsoleText(), "");
}

TEST(BuildSectionTables, ListingReachesTheDestinationsAllowed) {
  struct Case {
    std::int32_t JNK;
    OutputDestination destination;
    std::int32_t IXSTERM;
    bool on_console;
    bool in_file;
  };
  // A nonzero JNK, negative included, turns the listing on. The console copy also needs a console
  // destination and a nonzero IXSTERM, while the file copy ignores IXSTERM.
  const Case cases[] = {
      {0, OutputDestination::kBoth, 1, false, false},
      {1, OutputDestination::kConsole, 1, true, false},
      {1, OutputDestination::kConsole, 0, false, false},
      {1, OutputDestination::kBoth, 0, false, true},
      {1, OutputDestination::kBoth, 1, true, true},
      {3, OutputDestination::kFile, 1, false, true},
      {-1, OutputDestination::kFile, 0, false, true},
  };
  for (const Case& c : cases) {
    // A fresh valley per case, because building converts the levels in place.
    TestValley v;
    TwoSmallSections(v);
    v.ds.JNK = c.JNK;
    v.UseFile(c.destination);
    v.report.IXSTERM = c.IXSTERM;
    BuildSectionTables(v.h);
    const std::string file = v.FileText();
    SCOPED_TRACE(::testing::Message() << "JNK " << c.JNK << " IXSTERM " << c.IXSTERM);
    EXPECT_EQ(v.ConsoleText().find("CROSS SECTION PROPERTIES") != std::string::npos, c.on_console);
    EXPECT_EQ(file == kListing, c.in_file);
    // Where no listing is due, the file must be empty and not merely different from the expected
    // text.
    if (!c.in_file) {
      EXPECT_EQ(file, "");
    }
  }
}

TEST(BuildSectionTables, ConsoleCopyOfTheListing) {
  TestValley v;
  TwoSmallSections(v);
  v.ds.JNK = 1;
  v.report.IXSTERM = 1;
  BuildSectionTables(v.h);
  // The console shows the same lines; each record's first character is its
  // carriage control.
  std::string expected;
  std::string listing = kListing;
  std::size_t start = 0;
  bool first = true;
  while (start < listing.size()) {
    const std::size_t end = listing.find("\r\n", start);
    std::string record = listing.substr(start, end - start);
    // Line ends stand between records, so the expected text has none after the last one.
    if (!first) expected += '\n';
    // An empty record is handled apart because substr(1) throws on an empty string. "TOTAL BS"
    // becomes "OTAL BS".
    expected += record.empty() ? "" : record.substr(1);
    first = false;
    start = end + 2;
  }
  EXPECT_EQ(v.ConsoleText(), expected);
}

}  // namespace
}  // namespace flumex
