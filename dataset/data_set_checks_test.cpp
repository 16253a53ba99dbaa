// Defaults, breach-width constraint, point of interest and data summary.
#include "dataset/data_set_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "dataset/data_set_test_support.h"

namespace flumex {
namespace {

using testing::DataSetTest;

// HDE 1050, BME 1000 (HD 50), an earth dam, VOL and SA given, four sections
// at 0, 5, 10 and 15 miles with three levels, wide enough that no breach
// width constraint applies.
DamDataSet Valley(int NS = 4, int NCS = 3) {
  DamDataSet ds;
  ds.HDE = 1050.0f;
  ds.BME = 1000.0f;
  ds.VOL = 2500.0f;
  ds.SA = 100.0f;
  ds.BW = 100.0f;
  // The failure time and the dead-storage n below lie above their default thresholds (0 and 0.01),
  // so neither gets a mark unless a test clears it.
  ds.TFM = 30.0f;
  ds.CMS = 0.3f;
  ds.NS = NS;
  ds.NCS = NCS;
  for (int I = 1; I <= NS; ++I) {
    ds.D(I) = 5.0f * static_cast<float>(I - 1);
    ds.FLD(I) = 5.0f;
    for (int J = 1; J <= NCS; ++J) {
      ds.HS(J, I) = 1000.0f + 10.0f * static_cast<float>(J - 1);
      // Active plus inactive width comes to 400, 850 and 1300 ft at levels 1 to 3. Level 2 thus
      // puts the breach limit at 1.5 x 850 = 1275 ft, far above the 100 ft entered.
      ds.BS(J, I) = 400.0f * static_cast<float>(J);
      ds.BSS(J, I) = 50.0f * static_cast<float>(J - 1);
      ds.CM(J, I) = 0.04f;
    }
  }
  return ds;
}

class ChecksTest : public DataSetTest {
 protected:
  void SetUp() override {
    // The base class creates the session, so it must run before session() is dereferenced. The
    // console destination lets console_output() see the report lines.
    DataSetTest::SetUp();
    session().report.destination = OutputDestination::kConsole;
  }
};

struct FailureTimeCase {
  std::int32_t IDAM;
  float TFM;
  float expected;
  char mark;
};

// With HD 50 the divisors give 50/10 = 5, 50/40 = 1.25 and 50/50 = 1 minute. A negative time
// counts as missing, just like zero.
TEST_F(ChecksTest, FailureTimeDefaultsByDamType) {
  const FailureTimeCase cases[] = {
      {0, 0.0f, 5.0f, '*'},  {1, 0.0f, 1.25f, '*'},  {2, 0.0f, 1.0f, '*'},
      {7, 0.0f, 0.0f, '*'},  // another type keeps its value, marked all the same
      {0, -3.0f, 5.0f, '*'}, {0, 12.0f, 12.0f, ' '},
  };
  for (const FailureTimeCase& c : cases) {
    DamDataSet ds = Valley();
    ds.IDAM = c.IDAM;
    ds.TFM = c.TFM;
    // A nonzero width below the 1275 ft limit avoids both the width default and the warning, whose
    // pause would find no typed line in this session.
    ds.BW = 200.0f;
    CheckDataSet(session(), ds);
    EXPECT_FLOAT_EQ(ds.HD, 50.0f);
    EXPECT_FLOAT_EQ(ds.TFM, c.expected) << "IDAM " << c.IDAM << " TFM " << c.TFM;
    EXPECT_EQ(DefMark(ds, 1), c.mark) << "IDAM " << c.IDAM << " TFM " << c.TFM;
  }
}

struct BreachWidthCase {
  const char* name;
  std::int32_t IDAM;
  float BW;
  // Used only when NCS is at least 2; the limit is 1.5 times this value.
  float W2;  // BS(2,1) + BSS(2,1), given as BS(2,1)
  int NCS;
  float expected;
  char mark;
  bool warning;
};

// An arch dam's -50 is below 0.01, so step 7 replaces it with 1170 before the limit looks at the
// sign; the mark stays blank because step 3 marks only a width of exactly 0. The limit comparison
// is strict, so 150 against 1.5 x 100 passes while 300 is cut to 200.
TEST_F(ChecksTest, BreachWidth) {
  const BreachWidthCase cases[] = {
      {"earth default", 0, 0.0f, 1000.0f, 3, 150.0f, '*', false},
      {"gravity default", 1, 0.0f, 1000.0f, 3, 250.0f, '*', false},
      // 0.9 x (BS(3,1) + BSS(3,1)) = 0.9 x (1200 + 100)
      {"arch default", 2, 0.0f, 1000.0f, 3, 1170.0f, '*', false},
      {"arch negative", 2, -50.0f, 1000.0f, 3, 1170.0f, ' ', false},
      {"other type keeps 0", 7, 0.0f, 1000.0f, 3, 0.0f, '*', false},
      {"negative skips the constraint", 0, -200.0f, 10.0f, 3, 200.0f, ' ', false},
      {"wider than 1.5 x W2", 0, 300.0f, 100.0f, 3, 300.0f * 0.6666667f, ' ', true},
      {"as wide as 1.5 x W2", 0, 150.0f, 100.0f, 3, 150.0f, ' ', false},
      {"single level counts as zero width", 0, 10.0f, 1000.0f, 1, 10.0f * 0.6666667f, ' ', true},
      {"slightly negative passes unchanged", 0, -0.05f, 100.0f, 3, -0.05f, ' ', false},
  };
  for (const BreachWidthCase& c : cases) {
    // A new session per case empties the output, and the one typed line answers the pause of a
    // reduced width. It also discards the destination chosen in SetUp, which is why that is set
    // again.
    StartSession("\n");
    session().report.destination = OutputDestination::kConsole;
    DamDataSet ds = Valley(4, c.NCS);
    ds.IDAM = c.IDAM;
    ds.BW = c.BW;
    // With a single level the widths of level 2 are left alone: the limit treats that level as 0
    // ft wide, so even a 10 ft breach is cut.
    if (c.NCS >= 2) {
      ds.BS(2, 1) = c.W2;
      ds.BSS(2, 1) = 0.0f;
    }
    // The quiet form writes nothing and gives the width the checks give.
    DamDataSet quiet = ds;
    // The defaults must come first, because the limit works on the defaulted width and not on the
    // one entered.
    ApplyDataSetDefaults(quiet);
    const BreachWidthLimit limit = LimitBreachWidth(quiet, quiet.BW);
    // Checked before CheckDataSet runs, since both paths share this console and the full check may
    // write a warning.
    EXPECT_EQ(console_output(), "") << c.name;
    CheckDataSet(session(), ds);
    EXPECT_FLOAT_EQ(ds.BW, c.expected) << c.name;
    EXPECT_EQ(DefMark(ds, 2), c.mark) << c.name;
    // Exact equality is meant: CheckDataSet goes through the same two functions, so the floats
    // must agree to the last bit.
    EXPECT_EQ(limit.BW, ds.BW) << c.name;
    EXPECT_EQ(limit.reduced, c.warning) << c.name;
    EXPECT_EQ(quiet.DEFMARK, ds.DEFMARK) << c.name;
    const std::string out = console_output();
    EXPECT_EQ(out.find("W A R N I N G") != std::string::npos, c.warning) << c.name;
    EXPECT_EQ(out.find("HIT ENTER TO CONTINUE") != std::string::npos, c.warning) << c.name;
  }
}

// The limit is 1.5 x (60 + 40) = 150 ft, so 300 becomes 200. The warning goes to the file, but the
// pause is made on the console whatever the destination.
TEST_F(ChecksTest, WidthWarningShowsTheEnteredAndTheNewWidthAndPausesOnEveryDestination) {
  StartSession("\n");
  session().report.destination = OutputDestination::kFile;
  ASSERT_TRUE(session().files.ch6.Open("report.out"));
  DamDataSet ds = Valley();
  ds.BW = 300.0f;
  ds.BS(2, 1) = 60.0f;
  ds.BSS(2, 1) = 40.0f;
  CheckDataSet(session(), ds);
  // Closed before the file is read back, so that the whole report is on disk.
  session().files.ch6.Close();
  const std::string report = ReadFile("report.out");
  EXPECT_NE(report.find("\r\n\r\n                         ******** W A R N I N G ********\r\n\r\n"
                        "  ORIGINAL BREACH WIDTH ( 300.0) WAS CHANGED TO( 200.0) BECAUSE IT WAS "
                        "WIDER\r\n"
                        "  THAN 1.5*(THE 2ND CHANNEL WIDTH) OF THE 1ST CROSS SECTION.  THIS "
                        "CONSTRAINT\r\n"),
            std::string::npos)
      << report;
  EXPECT_NE(console_output().find("HIT ENTER TO CONTINUE"), std::string::npos);
}

struct StorageCase {
  float HDE, VOL, SA;
  float expected_VOL, expected_SA;
  char mark_VOL, mark_SA;
};

// The wedge formula runs both ways: 50 x 100 / 2 = 2500 acre-ft, and 2 x 2500 / 50 = 100 acres.
// Volume is filled first, so with both missing it becomes 0, the area follows as 0, and both are
// marked.
TEST_F(ChecksTest, VolumeAndSurfaceArea) {
  const StorageCase cases[] = {
      {1050.0f, 0.0f, 100.0f, 2500.0f, 100.0f, '*', ' '},
      {1050.0f, 2500.0f, 0.0f, 2500.0f, 100.0f, ' ', '*'},
      {1050.0f, 0.0f, 0.0f, 0.0f, 0.0f, '*', '*'},
      {1050.0f, 2500.0f, 100.0f, 2500.0f, 100.0f, ' ', ' '},
      // No breach height: the area cannot be computed and stays 0.
      {1000.0f, 2500.0f, 0.0f, 2500.0f, 0.0f, ' ', '*'},
      {1000.0f, 0.0f, 0.0f, 0.0f, 0.0f, '*', '*'},
  };
  for (const StorageCase& c : cases) {
    DamDataSet ds = Valley();
    ds.HDE = c.HDE;
    ds.VOL = c.VOL;
    ds.SA = c.SA;
    CheckDataSet(session(), ds);
    EXPECT_FLOAT_EQ(ds.VOL, c.expected_VOL) << "VOL " << c.VOL << " SA " << c.SA;
    EXPECT_FLOAT_EQ(ds.SA, c.expected_SA) << "VOL " << c.VOL << " SA " << c.SA;
    // With HDE equal to BME the breach height is 0, and an unguarded 2 VOL / HD would be infinite.
    EXPECT_TRUE(std::isfinite(ds.SA));
    EXPECT_EQ(DefMark(ds, 6), c.mark_VOL);
    EXPECT_EQ(DefMark(ds, 7), c.mark_SA);
  }
}

// Level 1 is repaired before the higher levels copy it: in section 2 the 0 at level 1 becomes
// 0.05, and level 3 then takes that 0.05. The 0.00005 is positive but below the 0.0001 threshold,
// so it too counts as missing.
TEST_F(ChecksTest, ManningNDefaults) {
  DamDataSet ds = Valley();
  ds.CM(1, 2) = 0.0f;
  ds.CM(2, 2) = 0.04f;
  ds.CM(3, 2) = 0.0f;
  ds.CM(1, 3) = 0.03f;
  ds.CM(3, 3) = 0.00005f;
  ds.CM(2, 4) = 0.0f;  // level 2 of a section below the dam takes its own level 1
  ds.CM(1, 4) = 0.035f;
  CheckDataSet(session(), ds);
  EXPECT_FLOAT_EQ(ds.CM(1, 2), 0.05f);
  EXPECT_FLOAT_EQ(ds.CM(2, 2), 0.04f);
  EXPECT_FLOAT_EQ(ds.CM(3, 2), 0.05f);
  EXPECT_FLOAT_EQ(ds.CM(3, 3), 0.03f);  // the level-1 value of its own section
  EXPECT_FLOAT_EQ(ds.CM(2, 4), 0.035f);
  EXPECT_FLOAT_EQ(ds.CM(3, 4), 0.04f);
  EXPECT_FLOAT_EQ(ds.CM(1, 1), 0.04f);
  // One mark stands for the whole table of n values, whichever section or level was filled.
  EXPECT_EQ(DefMark(ds, 5), '*');

  DamDataSet given = Valley();
  CheckDataSet(session(), given);
  EXPECT_EQ(DefMark(given, 5), ' ');
}

// The threshold itself still gets the default: 0.01 becomes 0.5, while 0.011 is kept.
TEST_F(ChecksTest, DeadStorageManningN) {
  const struct {
    float CMS, expected;
    char mark;
  } cases[] = {{0.01f, 0.5f, '*'}, {0.011f, 0.011f, ' '}, {0.0f, 0.5f, '*'}, {-1.0f, 0.5f, '*'}};
  for (const auto& c : cases) {
    DamDataSet ds = Valley();
    ds.CMS = c.CMS;
    CheckDataSet(session(), ds);
    EXPECT_FLOAT_EQ(ds.CMS, c.expected) << c.CMS;
    EXPECT_EQ(DefMark(ds, 8), c.mark) << c.CMS;
  }
}

struct PointOfInterestCase {
  float DISTTN;
  std::int32_t NPOI;
  float moved_to;
  const char* shown;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct; failures then show the distance instead of raw bytes.
void PrintTo(const PointOfInterestCase& c, std::ostream* os) {
  *os << "DISTTN " << c.DISTTN;
}

class PointOfInterest : public ChecksTest,
                        public ::testing::WithParamInterface<PointOfInterestCase> {};

// The first section at or beyond the distance is compared with the one before it. For 12 miles
// that is 15 against 10, and 2 < 3 picks section 3; at 12.5 the strict comparison sends the tie to
// the farther section.
TEST_P(PointOfInterest, MovesOntoTheNearestSectionWithItsMessage) {
  const PointOfInterestCase& c = GetParam();
  DamDataSet ds = Valley();  // sections at 0, 5, 10, 15 miles
  ds.DISTTN = c.DISTTN;
  CheckDataSet(session(), ds);
  EXPECT_EQ(ds.NPOI, c.NPOI);
  EXPECT_FLOAT_EQ(ds.DISTTN, c.moved_to);
  // The message is expected even where the distance does not change, as for 5 and 15 miles. The
  // console drops the leading blank of each record, which the report file keeps.
  EXPECT_NE(console_output().find(
                "\n\n***** DISTANCE TO PRIMARY POINT OF INTEREST MOVED TO THE CROSS SECTION\n"
                "***** CLOSEST TO THIS LOCATION (MI " +
                std::string(c.shown) + ")"),
            std::string::npos)
      << console_output();
}

// A distance of 1 mile first lands on section 1 at mile 0; a point at the dam is then sent to the
// last section, as is one beyond it, such as 20.
INSTANTIATE_TEST_SUITE_P(Checks, PointOfInterest,
                         ::testing::Values(PointOfInterestCase{12.0f, 3, 10.0f, " 10.00"},
                                           PointOfInterestCase{12.5f, 4, 15.0f, " 15.00"},  // tie
                                           PointOfInterestCase{20.0f, 4, 15.0f, " 15.00"},
                                           PointOfInterestCase{0.0f, 4, 15.0f, " 15.00"},
                                           PointOfInterestCase{1.0f, 4, 15.0f, " 15.00"},
                                           PointOfInterestCase{5.0f, 2, 5.0f, "  5.00"},
                                           PointOfInterestCase{7.4f, 2, 5.0f, "  5.00"},
                                           PointOfInterestCase{15.0f, 4, 15.0f, " 15.00"}),
                         [](const ::testing::TestParamInfo<PointOfInterestCase>& p) {
                           // "DISTTN_7_4" for 7.4 miles
                           std::string name = "DISTTN_" + std::to_string(p.param.DISTTN);
                           // std::to_string gives six decimals, so 7.400000 shrinks to 7.4 and
                           // 20.000000 to "20."; the dot stops the trimming and protects the zero
                           // of 20. It then becomes an underscore, since test names allow no dots,
                           // and is dropped when it ends the name.
                           name.erase(name.find_last_not_of('0') + 1);
                           std::replace(name.begin(), name.end(), '.', '_');
                           if (name.back() == '_') name.pop_back();
                           return name;
                         });

// With one section its own mile is taken without any comparison, so 2 becomes 3.
TEST_F(ChecksTest, SingleSectionIsThePointOfInterest) {
  DamDataSet ds = Valley(1, 3);
  ds.D(1) = 3.0f;
  ds.DISTTN = 2.0f;
  CheckDataSet(session(), ds);
  EXPECT_EQ(ds.NPOI, 1);
  EXPECT_FLOAT_EQ(ds.DISTTN, 3.0f);
  EXPECT_NE(console_output().find("(MI   3.00)"), std::string::npos);
}

TEST_F(ChecksTest, NoSectionsTouchNothingOutsideTheArrays) {
  DamDataSet ds = Valley(4, 3);
  ds.NS = 0;
  // An arch dam without a width takes it from the top width of section 1. With NS 0 that width
  // counts as 0, and a limit of 0 does not cut a breach of 0, so there is no pause either.
  ds.IDAM = 2;
  ds.BW = 0.0f;
  CheckDataSet(session(), ds);
  EXPECT_EQ(ds.NPOI, 0);
  EXPECT_FLOAT_EQ(ds.BW, 0.0f);
}

// A checked data set with every kind of default, for the summary.
DamDataSet CheckedValley(Session& session) {
  DamDataSet ds = Valley(2, 2);
  ds.TFM = 0.0f;
  ds.SA = 0.0f;
  ds.CMS = 0.0f;
  // The filled value equals the 0.04 of level 1, so only the asterisk shows that a default was
  // used.
  ds.CM(2, 2) = 0.0f;
  ds.DISTTN = 5.0f;
  CheckDataSet(session, ds);
  return ds;
}

TEST_F(ChecksTest, SummaryOnTheConsoleLeavesOutTheSectionsWhenSuppressed) {
  for (std::int32_t IXSTERM : {0, 1}) {
    // The console pass pauses twice, after the dam data and after the asterisk note, and each
    // pause takes one typed line. The check itself uses none, as the 100 ft breach stays within
    // its limit.
    StartSession("\n\n");
    session().report.destination = OutputDestination::kConsole;
    session().report.IXSTERM = IXSTERM;
    DamDataSet ds = CheckedValley(session());
    PrintDataSummary(session(), ds);
    const std::string out = console_output();
    EXPECT_EQ(out.find("CROSS SECTION NO.  2") != std::string::npos, IXSTERM == 1);
    EXPECT_NE(out.find("AN ASTERISK (*) BESIDE A PARAMETER"), std::string::npos);
    std::size_t first = out.find("HIT ENTER TO CONTINUE");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(out.find("HIT ENTER TO CONTINUE", first + 1), std::string::npos);
  }
}

// The summary only reads the data set, so it can print one that was not checked. Type 7 simply
// gets no type line.
TEST_F(ChecksTest, SummaryNamesTheDamType) {
  const struct {
    std::int32_t IDAM;
    const char* line;
  } cases[] = {{0, "\nTYPE OF DAM    (IDAM)            EARTH\n"},
               {1, "\nTYPE OF DAM    (IDAM)            CONCRETE GRAVITY\n"},
               {2, "\nTYPE OF DAM    (IDAM)            CONCRETE ARCH\n"},
               {7, nullptr}};
  for (const auto& c : cases) {
    StartSession("\n\n");
    session().report.destination = OutputDestination::kConsole;
    DamDataSet ds = Valley();
    ds.IDAM = c.IDAM;
    PrintDataSummary(session(), ds);
    const std::string out = console_output();
    if (c.line != nullptr) {
      EXPECT_NE(out.find(c.line), std::string::npos) << out;
    } else {
      EXPECT_EQ(out.find("TYPE OF DAM"), std::string::npos) << out;
    }
  }
}

TEST_F(ChecksTest, SummaryLinesWithMarks) {
  // No typed lines are needed: only the console pass pauses, and here the summary goes to the file
  // alone. That pass also lists the cross sections whatever IXSTERM says.
  StartSession("");
  session().report.destination = OutputDestination::kFile;
  ASSERT_TRUE(session().files.ch6.Open("report.out"));
  DamDataSet ds = CheckedValley(session());
  PrintDataSummary(session(), ds);
  session().files.ch6.Close();
  const std::string report = ReadFile("report.out");
  for (const char* line : {
           " TYPE OF DAM    (IDAM)            EARTH\r\n",
           " DAM BREACH ELEVATION  (HDE)                   1050.00 FT\r\n",
           " VOLUME OF RESERVOIR  (VOL)                      2500. ACRE-FT    \r\n",
           " SURFACE AREA OF RESERVOIR  (SA)                100.00 ACRES     *\r\n",
           " FINAL BREACH WIDTH  (BW)                       100.00 FT         \r\n",
           " TIME OF DAM FAILURE  (TFM)                       5.00 MINUTES   *\r\n",
           " DISTANCE TO PRIMARY PT OF INTEREST (DISTTN)      5.00 MILES\r\n",
           " DEAD STORAGE EQUIV. MANN. N (CMS)                 .50           *\r\n",
           "\r\n\r\n CROSS SECTION NO.  1\r\n FLOOD DEPTH  (FLD)        5.00 FT\r\n",
           " CROSS SECTION NO.  2\r\n REACH LENGTH  (D)         5.00 MI\r\n",
           " ELEV.(FT) (HS)         1000.0  1010.0\r\n",
           " MANNING N (CM)       *    .040    .040\r\n",
       }) {
    EXPECT_NE(report.find(line), std::string::npos) << line << "\n---\n" << report;
  }
  EXPECT_EQ(console_output().find("HIT ENTER"), std::string::npos);
}

}  // namespace
}  // namespace flumex
