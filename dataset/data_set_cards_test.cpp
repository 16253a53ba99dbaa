// Reading data set cards with ReadDataSet and ReadCard, and writing them back
// with WriteDataSet.
#include "dataset/data_set_cards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/data_set_test_support.h"

namespace flumex {
namespace {

using testing::DataSetTest;

// One card: identifier in columns 1-5, blanks in 6-10, then 10-column fields.
std::string CardLine(std::string id, std::initializer_list<std::string> fields) {
  // Pads a short identifier with blanks to five columns, and cuts a longer one to five, so that
  // the fields start in column 11 whatever the caller passes.
  id.resize(5, ' ');
  std::string line = id + "     ";
  // Right-justifies each field in ten columns. A field may have at most ten characters, because
  // the blank count is an unsigned subtraction.
  for (const std::string& f : fields) line += std::string(10 - f.size(), ' ') + f;
  return line + "\n";
}

// Splits text into lines without their endings, so that files written with "\r\n" and console text
// with "\n" compare alike. A final line end adds no empty entry: thirteen cards give thirteen
// lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

class CardsTest : public DataSetTest {
 protected:
  // Puts the text on channel 5 as dam.dat, replacing what an earlier call in the same test wrote
  // there. The ASSERT leaves only this helper, not the test that called it.
  void OpenDataSet(const std::string& contents) {
    WriteFile("dam.dat", contents);
    ASSERT_TRUE(session().files.ch5.Open("dam.dat"));
  }
  // GoogleTest builds a new fixture object for each test, so neither the data set nor the input
  // state carries over from one test to the next.
  DamDataSet ds;
  DataInput input;
};

// A field written without a decimal point gets the implied decimals of the
// layout it is read with: ReadDataSet uses F10.2 everywhere, ReadCard the
// writing layouts (VOL F10.0, CM F10.3).
struct ImpliedDecimalsCase {
  const char* name;
  Card kind;
  // Must stay inside the card built by the test: 0..6 for card C4, 0..3 for a section or level
  // card.
  int field;  // 0-based field of the card after the identifier
  const char* text;
  // Picks the value under test out of the data set, so that one test body serves every card kind
  // and field.
  std::function<float(const DamDataSet&)> value;
  float by_read_data_set;
  float by_read_card;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// case type. Without it a failing case would be shown as raw bytes.
void PrintTo(const ImpliedDecimalsCase& c, std::ostream* os) {
  *os << c.name;
}

class ImpliedDecimals : public CardsTest,
                        public ::testing::WithParamInterface<ImpliedDecimalsCase> {};

// Reads the same card twice: first inside the shortest file that ReadDataSet accepts, then alone
// with ReadCard. The two expected values differ only where the two layouts imply different
// decimals.
TEST_P(ImpliedDecimals, DependOnTheReader) {
  const ImpliedDecimalsCase& c = GetParam();
  // The other fields hold "1." with a point, which reads as 1 under any layout, so only the field
  // under test can depend on the reader.
  std::vector<std::string> fields(c.kind == Card::kC4 ? 7 : 4, "1.");
  fields[static_cast<std::size_t>(c.field)] = c.text;
  // Does the work of CardLine for a list whose length is known only at run time. It does not pad
  // the identifier, so callers pass exactly five characters.
  auto card = [&](const char* id) {
    std::string line = std::string(id) + "     ";
    for (const std::string& f : fields) line += std::string(10 - f.size(), ' ') + f;
    return line + "\n";
  };
  // One section and one level, so that a single section card and a single level card complete the
  // file.
  const std::string c5 = CardLine("C5", {"1", "1", ".5", "0."});
  const std::string section = CardLine("C6- 1", {"0.", "5."});
  const std::string level = CardLine("C7-1", {"1000.", "100.", "0.", ".04"});

  std::string file;
  // Reading starts at the first card the file holds. Section and level cases begin at C5, because
  // the reader needs its counts to know how many cards follow.
  Card first = Card::kC5;
  if (c.kind == Card::kC4) {
    file = card("C4   ") + c5 + section + level;
    first = Card::kC4;
  } else if (c.kind == Card::kSection) {
    file = c5 + card("C6- 1") + level;
  } else {
    file = c5 + section + card("C7-1 ");
  }
  OpenDataSet(file);
  ASSERT_EQ(ReadDataSet(session(), ds, input, first), ReadResult::kComplete);
  EXPECT_FLOAT_EQ(c.value(ds), c.by_read_data_set);

  // A fresh data set, so that the value checked below cannot be left over from the first read.
  DamDataSet single;
  StartSession("");
  OpenDataSet(c.kind == Card::kC4        ? card("C4   ")
              : c.kind == Card::kSection ? card("C6- 1")
                                         : card("C7-1 "));
  // Section 1 and level 1 match the places the value functions look at; for card C4 the two
  // numbers select nothing.
  ASSERT_EQ(ReadCard(session(), single, input, c.kind, 1, 1), ReadStatus::kDone);
  EXPECT_FLOAT_EQ(c.value(single), c.by_read_card);
}

// A field without a point has its last digits taken as decimals: "2500" is 25.00 under F10.2 but
// 2500 under F10.0, and "35" is 0.35 under F10.2 but 0.035 under F10.3. A written point overrides
// the layout, so the cases with a point give the same value from both readers.
INSTANTIATE_TEST_SUITE_P(
    Cards, ImpliedDecimals,
    ::testing::Values(
        ImpliedDecimalsCase{"VolWithoutPoint", Card::kC4, 2, "2500",
                            [](const DamDataSet& d) { return d.VOL; }, 25.0f, 2500.0f},
        ImpliedDecimalsCase{"VolWithPoint", Card::kC4, 2, "812.4",
                            [](const DamDataSet& d) { return d.VOL; }, 812.4f, 812.4f},
        ImpliedDecimalsCase{"HdeWithoutPoint", Card::kC4, 0, "105000",
                            [](const DamDataSet& d) { return d.HDE; }, 1050.0f, 1050.0f},
        ImpliedDecimalsCase{"SaWithoutPoint", Card::kC4, 3, "2500",
                            [](const DamDataSet& d) { return d.SA; }, 25.0f, 25.0f},
        ImpliedDecimalsCase{"ReachLengthWithoutPoint", Card::kSection, 0, "5",
                            [](const DamDataSet& d) { return d.D(1); }, 0.05f, 0.05f},
        ImpliedDecimalsCase{"ManningNWithoutPoint", Card::kLevel, 3, "35",
                            [](const DamDataSet& d) { return d.CM(1, 1); }, 0.35f, 0.035f},
        ImpliedDecimalsCase{"ManningNWithPoint", Card::kLevel, 3, ".035",
                            [](const DamDataSet& d) { return d.CM(1, 1); }, 0.035f, 0.035f},
        ImpliedDecimalsCase{"ElevationWithoutPoint", Card::kLevel, 0, "100050",
                            [](const DamDataSet& d) { return d.HS(1, 1); }, 1000.5f, 1000.5f}),
    [](const ::testing::TestParamInfo<ImpliedDecimalsCase>& p) { return p.param.name; });

TEST_F(CardsTest, BlankC4GivesZeroDamValues) {
  // Nonzero values beforehand prove that the zeros come from the blank card and not from the
  // defaults.
  ds.HDE = ds.BME = ds.VOL = ds.SA = ds.BW = ds.TFM = ds.QO = 9.0f;
  // The C4 card is an empty line: a card shorter than its layout reads as if it were filled up
  // with blanks, and blank numbers are zero.
  OpenDataSet("\n" + CardLine("C5", {"1", "1"}) + CardLine("C6- 1", {}) + CardLine("C7-1", {}));
  // Starting at C4 does not reset the count, so the four cards C4, C5, section and level bring it
  // from 3 to 7.
  input.NCARDS = 3;
  ASSERT_EQ(ReadDataSet(session(), ds, input, Card::kC4), ReadResult::kComplete);
  for (float v : {ds.HDE, ds.BME, ds.VOL, ds.SA, ds.BW, ds.TFM, ds.QO}) EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(input.NCARDS, 3 + 4);
}

TEST_F(CardsTest, BlankIdentifiersAreAcceptedAndEchoedAsTheyAre) {
  // Cards are recognised by their order, not by their identifier. Cutting the first card to ten
  // characters drops its line end, so that the name follows in column 11.
  OpenDataSet(CardLine("", {}).substr(0, 10) + "BLUE DAM\n" + CardLine("", {}) +
              CardLine("", {"0", "0", "0", "0"}) + CardLine("", {"100.", "90."}) +
              CardLine("", {"1", "1"}) + CardLine("", {"0."}) + CardLine("", {"90.", "10."}));
  session().report.destination = OutputDestination::kConsole;
  ASSERT_EQ(ReadDataSet(session(), ds, input, Card::kC1), ReadResult::kComplete);
  EXPECT_EQ(ds.dam_name.substr(0, 8), "BLUE DAM");
  // The elevation comes from the seventh and last card, which shows that the reader stayed in step
  // through all the blank identifiers.
  EXPECT_EQ(ds.HS(1, 1), 90.0f);
  // Echo of C1 on the console: 5X (the first blank is carriage control), the
  // blank identifier, 3X, the name.
  EXPECT_EQ(Lines(console_output()).front().substr(0, 12 + 8), std::string(12, ' ') + "BLUE DAM");
}

TEST_F(CardsTest, ColumnsThatAreNotReadMayHoldAnything) {
  // C1 columns 51-80 and section card columns 31-50 are never read.
  std::string c1 = CardLine("C1", {}).substr(0, 10) + "BLUE DAM";
  // Fills the card up to column 50, so that the notes start in column 51, just past the name.
  c1.resize(50, ' ');
  c1 += "NOTES ON THE DAM 1987 SURVEY\n";
  // The third and fourth fields fall in columns 31-50. Letters there would be a read error if
  // either reader took them as numbers.
  const std::string section = CardLine("C6- 1", {"0.", "5.", "X-SECTION", "A"});
  OpenDataSet(c1 + CardLine("C2", {}) + CardLine("C3", {}) + CardLine("C4", {"1050.", "1000."}) +
              CardLine("C5", {"1", "1"}) + section + CardLine("C7-1", {"990.", "80."}));
  session().report.destination = OutputDestination::kConsole;
  ASSERT_EQ(ReadDataSet(session(), ds, input, Card::kC1), ReadResult::kComplete);
  // The name field is columns 11-50, so it keeps its full 40 characters: 8 of text and 32 blanks.
  EXPECT_EQ(ds.dam_name, "BLUE DAM" + std::string(32, ' '));
  EXPECT_FLOAT_EQ(ds.FLD(1), 5.0f);

  StartSession("");
  OpenDataSet(section);
  EXPECT_EQ(ReadCard(session(), ds, input, Card::kSection, 1), ReadStatus::kDone);
  EXPECT_FLOAT_EQ(ds.FLD(1), 5.0f);
}

TEST_F(CardsTest, EmptyFileEndsAtC1) {
  OpenDataSet("");
  // A count left from earlier input, to show that starting at C1 sets it to 0 even when no card
  // can be read.
  input.NCARDS = 7;
  EXPECT_EQ(ReadDataSet(session(), ds, input, Card::kC1), ReadResult::kEndOfFile);
  EXPECT_EQ(input.NCARDS, 0);
  const std::string out = console_output();
  EXPECT_NE(out.find("NCARDS=    0     NCARD=   -1"), std::string::npos) << out;
  EXPECT_NE(out.find("*****  END OF FILE REACHED IN DATA SET."), std::string::npos);
  EXPECT_NE(out.find("THE REST OF THE CARDS WILL BE READ IN INTERACTIVELY."), std::string::npos);
  EXPECT_NE(out.find("HIT ENTER TO CONTINUE"), std::string::npos);
}

TEST_F(CardsTest, FileEndingInsideSectionThreeKeepsTheSectionsRead) {
  // C5 announces three sections of two levels, but the loop below supplies only two complete
  // sections, so the file ends where the third section card is due.
  std::string file = CardLine("C1", {}) + CardLine("C2", {}) + CardLine("C3", {}) +
                     CardLine("C4", {"1050.", "1000."}) + CardLine("C5", {"3", "2"});
  for (int I = 1; I <= 2; ++I) {
    file += CardLine("C6-" + std::to_string(I), {std::to_string(5 * (I - 1)) + ".", "4."});
    file += CardLine("C7-1", {std::to_string(1000 - I) + ".", "100.", "0.", ".04"});
    file += CardLine("C7-2", {std::to_string(1010 - I) + ".", "300.", "50.", ".05"});
  }
  OpenDataSet(file);
  session().report.destination = OutputDestination::kFile;
  EXPECT_EQ(ReadDataSet(session(), ds, input, Card::kC1), ReadResult::kEndOfFile);
  // Five cards C1 to C5, then two sections of one section card and two level cards each: 11.
  EXPECT_EQ(input.NCARDS, 5 + 2 * (1 + 2));
  // The message goes to the console although the echo goes to the file. NCARD is the count with a
  // minus sign here, but -1 rather than 0 when nothing was read, as the empty file shows.
  EXPECT_NE(console_output().find("NCARDS=   11     NCARD=  -11"), std::string::npos);
  EXPECT_EQ(ds.D(2), 5.0f);
  // HS takes the level first and the section second: level 2 of section 2 was written as 1010 - 2.
  EXPECT_EQ(ds.HS(2, 2), 1008.0f);
  EXPECT_EQ(ds.CM(2, 2), 0.05f);
  // NS keeps the number announced on C5, not the number of sections read, so after an end of file
  // the later sections within NS may still lack their values.
  EXPECT_EQ(ds.NS, 3);
}

TEST_F(CardsTest, LetterInAControlFieldEndsTheRunButNotReadCard) {
  const std::string c3 = CardLine("C3", {"0", "X", "0", "0", "0"});
  OpenDataSet(CardLine("C1", {}) + CardLine("C2", {}) + c3);
  // Stops runs the call and tells whether it ended the program, which is how a test can go on
  // after a fatal card.
  EXPECT_TRUE(Stops([&] { ReadDataSet(session(), ds, input, Card::kC1); }));
  EXPECT_NE(console_output().find("  *** ERROR READING CARD C3   .  PROGRAM TERMINATED.\n"
                                  "Stop - Program terminated."),
            std::string::npos)
      << console_output();

  StartSession("");
  OpenDataSet(c3);
  EXPECT_EQ(ReadCard(session(), ds, input, Card::kC3), ReadStatus::kReadError);
  // ReadCard leaves the reporting of an unreadable card to its caller. It writes a console line
  // only for counts that were read but lie outside the limits.
  EXPECT_EQ(console_output(), "");
  // The identifier is kept even though a number on the same card failed. The list counts from 0,
  // so C3 is entry 2.
  EXPECT_EQ(input.ids.card[2], "C3   ");
}

TEST_F(CardsTest, ShortVersionOptionEndsTheRunAfterItsEcho) {
  OpenDataSet(CardLine("C1", {}) + CardLine("C2", {}) + CardLine("C3", {"1"}));
  session().report.destination = OutputDestination::kConsole;
  EXPECT_TRUE(Stops([&] { ReadDataSet(session(), ds, input, Card::kC1); }));
  const std::string out = console_output();
  // Compares positions to prove that the echo comes before the message. A missing heading would
  // give npos, the largest position, and fail; the next check proves that the message itself is
  // there.
  EXPECT_LT(out.find("IBC     ISH"), out.find("THE SHORT VERSION OF THIS PROGRAM"));
  EXPECT_NE(out.find("*****  THE SHORT VERSION OF THIS PROGRAM IS NO LONGER AVAILABLE.\n"
                     "              PROGRAM TERMINATED."),
            std::string::npos)
      << out;
}

// Only ISH = 1 ends a run, and only in ReadDataSet. The card holds ISH, JNK, IDAM, IPLT and IREC
// in that order.
TEST_F(CardsTest, OtherShortVersionValuesAndTheRecordNumberAreTaken) {
  OpenDataSet(CardLine("C3", {"2", "0", "1", "0", "123"}));
  EXPECT_EQ(ReadCard(session(), ds, input, Card::kC3), ReadStatus::kDone);
  EXPECT_EQ(ds.ISH, 2);
  EXPECT_EQ(ds.IDAM, 1);
  EXPECT_EQ(ds.IREC, 123);
}

// Counts the arrays cannot hold never reach the data set.
struct CountCase {
  const char* NS;
  const char* NCS;
  // The part of the console line common to both readers. ReadDataSet goes on with "PROGRAM
  // TERMINATED.", ReadCard with "TAKEN AS" and the limited value.
  const char* message;
  // The limited counts are what ReadCard leaves behind; ReadDataSet stores neither count when it
  // refuses the card.
  std::int32_t limited_NS;
  std::int32_t limited_NCS;
};

void PrintTo(const CountCase& c, std::ostream* os) {
  *os << "NS " << c.NS << ", NCS " << c.NCS;
}

class CountsOnC5 : public CardsTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CountsOnC5, AreRefusedByTheReaderAndLimitedByReadCard) {
  const CountCase& c = GetParam();
  const std::string c5 = CardLine("C5", {c.NS, c.NCS, ".5", "10."});
  // Known counts inside the limits, different from those on any card in the cases, so that a
  // refused card which still changed them would show.
  ds.NS = 2;
  ds.NCS = 2;
  OpenDataSet(c5 + CardLine("C6- 1", {"0.", "5."}));
  EXPECT_TRUE(Stops([&] { ReadDataSet(session(), ds, input, Card::kC5); }));
  EXPECT_NE(console_output().find(std::string(c.message) + "  PROGRAM TERMINATED."),
            std::string::npos)
      << console_output();
  // A refused card changes neither count. With NS 51 and NCS 3 the valid 3 is not taken either,
  // and both stay 2.
  EXPECT_EQ(ds.NS, 2);
  EXPECT_EQ(ds.NCS, 2);

  StartSession("");
  OpenDataSet(c5);
  EXPECT_EQ(ReadCard(session(), ds, input, Card::kC5), ReadStatus::kReadError);
  EXPECT_EQ(ds.NS, c.limited_NS);
  EXPECT_EQ(ds.NCS, c.limited_NCS);
  EXPECT_NE(console_output().find(std::string(c.message) + "  TAKEN AS "), std::string::npos)
      << console_output();
}

INSTANTIATE_TEST_SUITE_P(
    Cards, CountsOnC5,
    ::testing::Values(
        CountCase{"51", "3", "*** CARD C5: NS = 51 IS MORE THAN THE 50 CROSS SECTIONS ALLOWED.", 50,
                  3},
        CountCase{"0", "3", "*** CARD C5: NS = 0 IS LESS THAN THE 1 CROSS SECTION REQUIRED.", 1, 3},
        CountCase{"-4", "3", "*** CARD C5: NS = -4 IS LESS THAN THE 1 CROSS SECTION REQUIRED.", 1,
                  3},
        CountCase{"4", "9", "*** CARD C5: NCS = 9 IS MORE THAN THE 8 CHANNEL WIDTHS ALLOWED.", 4,
                  8},
        CountCase{"4", "0", "*** CARD C5: NCS = 0 IS LESS THAN THE 1 CHANNEL WIDTH REQUIRED.", 4,
                  1}),
    [](const ::testing::TestParamInfo<CountCase>& p) {
      // GoogleTest allows only letters, digits and underscores in these names, so the minus sign
      // is replaced: NS -4 with NCS 3 becomes NSm4_NCS3.
      std::string name = std::string("NS") + p.param.NS + "_NCS" + p.param.NCS;
      std::replace(name.begin(), name.end(), '-', 'm');  // minus
      return name;
    });

TEST_F(CardsTest, UnreadableCountIsAReadErrorWithTheCountsKeptInside) {
  // An NS that is already outside the limits before the read. The unreadable field supplies no new
  // value, yet NS must come out as 1, because the counts are limited after a failed read too.
  ds.NS = 0;
  ds.NCS = 3;
  OpenDataSet(CardLine("C5", {"X", "3"}));
  EXPECT_EQ(ReadCard(session(), ds, input, Card::kC5), ReadStatus::kReadError);
  EXPECT_EQ(ds.NS, 1);
  EXPECT_EQ(ds.NCS, 3);
  EXPECT_EQ(console_output(), "");
}

// Both limits are inclusive: 50 sections and 8 levels are accepted without being reduced or
// reported.
TEST_F(CardsTest, LimitsThemselvesAreTaken) {
  OpenDataSet(CardLine("C5", {"50", "8"}));
  EXPECT_EQ(ReadCard(session(), ds, input, Card::kC5), ReadStatus::kDone);
  EXPECT_EQ(ds.NS, 50);
  EXPECT_EQ(ds.NCS, 8);
}

// A small valley with two sections of three levels.
DamDataSet TwoSections() {
  DamDataSet ds;
  // Overwrites the start of the name instead of assigning it, so the blanks behind it stay and the
  // field keeps its fixed width. The count must equal the length of the text.
  ds.dam_name.replace(0, 9, "STONE DAM");
  ds.river_name.replace(0, 8, "RED FORK");
  ds.poi_name.replace(0, 6, "ASHTON");
  ds.IDAM = 1;
  ds.IPLT = 1;
  ds.IREC = 17;
  ds.HDE = 1050.0f;
  ds.BME = 1000.0f;
  ds.VOL = 812.4f;
  ds.SA = 0.0f;
  ds.BW = -200.0f;
  ds.TFM = 0.0f;
  ds.QO = 1500.0f;
  ds.NS = 2;
  ds.NCS = 3;
  ds.CMS = 0.0f;
  ds.DISTTN = 4.5f;
  for (int I = 1; I <= 2; ++I) {
    ds.D(I) = 4.5f * static_cast<float>(I - 1);
    ds.FLD(I) = 6.0f;
    for (int J = 1; J <= 3; ++J) {
      // Levels rise by 5 within a section and sections fall by 10: section 1 has 995, 1000, 1005
      // and section 2 has 985, 990, 995.
      ds.HS(J, I) = 1000.0f - 10.0f * static_cast<float>(I) + 5.0f * static_cast<float>(J);
      ds.BS(J, I) = 100.0f * static_cast<float>(J);
      ds.BSS(J, I) = 10.0f * static_cast<float>(J - 1);
      // The top level has a zero CM, so that the saved cards also show how zero is written with
      // three decimals.
      ds.CM(J, I) = J == 3 ? 0.0f : 0.045f;
    }
  }
  return ds;
}

TEST_F(CardsTest, SavingTwoSectionsOfThreeLevelsWritesThirteenCards) {
  // After a reset the cards are saved with their standard identifiers, which the expected text
  // relies on.
  input.ids.Reset();
  ASSERT_TRUE(session().files.ch7.Open("out.dat"));
  WriteDataSet(session(), TwoSections(), input);
  // The channel is closed before the file is read back, so that everything written has reached it.
  session().files.ch7.Close();
  // Thirteen cards: five, then two sections of one section card and three level cards. A zero has
  // no digit before the point, the volume has no decimals but keeps its point, and each card ends
  // with "\r\n".
  const std::string expected =
      "C1        STONE DAM                                    \r\n"
      "C2        RED FORK                                     ASHTON                   \r\n"
      "C3                 0         0         1         1        17\r\n"
      "C4           1050.00   1000.00      812.       .00   -200.00       .00   1500.00\r\n"
      "C5                 2         3       .00      4.50\r\n"
      "C6- 1            .00      6.00\r\n"
      "C7-1          995.00    100.00       .00      .045\r\n"
      "C7-2         1000.00    200.00     10.00      .045\r\n"
      "C7-3         1005.00    300.00     20.00      .000\r\n"
      "C6- 2           4.50      6.00\r\n"
      "C7-1          985.00    100.00       .00      .045\r\n"
      "C7-2          990.00    200.00     10.00      .045\r\n"
      "C7-3          995.00    300.00     20.00      .000\r\n";
  EXPECT_EQ(ReadFile("out.dat"), expected);
  EXPECT_EQ(Lines(ReadFile("out.dat")).size(), 13u);
}

TEST_F(CardsTest, VolumeIsSavedWithoutDecimalsAndReadsBackWhole) {
  input.ids.Reset();
  ASSERT_TRUE(session().files.ch7.Open("out.dat"));
  WriteDataSet(session(), TwoSections(), input);
  session().files.ch7.Close();
  // Entry 3 is card C4, and offset 30 is column 31, where its third field, the volume, begins.
  EXPECT_EQ(Lines(ReadFile("out.dat"))[3].substr(30, 10), "      812.");
  ASSERT_TRUE(session().files.ch5.Open("out.dat"));
  ASSERT_EQ(ReadDataSet(session(), ds, input, Card::kC1), ReadResult::kComplete);
  // The fraction of 812.4 is lost in saving. The written point matters: without it the F10.2
  // layout of ReadDataSet would take 812 as 8.12.
  EXPECT_EQ(ds.VOL, 812.0f);
}

void ExpectSameDataSet(const DamDataSet& a, const DamDataSet& b) {
  EXPECT_EQ(a.dam_name, b.dam_name);
  EXPECT_EQ(a.river_name, b.river_name);
  EXPECT_EQ(a.poi_name, b.poi_name);
  EXPECT_EQ(std::vector<std::int32_t>({a.ISH, a.JNK, a.IDAM, a.IPLT, a.IREC, a.NS, a.NCS}),
            std::vector<std::int32_t>({b.ISH, b.JNK, b.IDAM, b.IPLT, b.IREC, b.NS, b.NCS}));
  // Floats are compared exactly, because a value that fits the writing layout must come back
  // unchanged, not merely close.
  EXPECT_EQ(std::vector<float>({a.HDE, a.BME, a.VOL, a.SA, a.BW, a.TFM, a.QO, a.CMS, a.DISTTN}),
            std::vector<float>({b.HDE, b.BME, b.VOL, b.SA, b.BW, b.TFM, b.QO, b.CMS, b.DISTTN}));
  // Only the sections and levels in use are compared; array elements beyond the counts are not
  // saved.
  for (int I = 1; I <= a.NS; ++I) {
    EXPECT_EQ(a.D(I), b.D(I)) << "section " << I;
    EXPECT_EQ(a.FLD(I), b.FLD(I)) << "section " << I;
    for (int J = 1; J <= a.NCS; ++J) {
      EXPECT_EQ(a.HS(J, I), b.HS(J, I)) << "level " << J << " section " << I;
      EXPECT_EQ(a.BS(J, I), b.BS(J, I)) << "level " << J << " section " << I;
      EXPECT_EQ(a.BSS(J, I), b.BSS(J, I)) << "level " << J << " section " << I;
      EXPECT_EQ(a.CM(J, I), b.CM(J, I)) << "level " << J << " section " << I;
    }
  }
}

// The round trip is exact only for values that fit the writing layouts; a volume with a fraction,
// for example, would not come back the same.
TEST_F(CardsTest, WrittenDataSetReadsBackToTheSameValues) {
  OpenDataSet(TestData("moraine.dat"));
  session().report.destination = OutputDestination::kFile;
  ASSERT_EQ(ReadDataSet(session(), ds, input, Card::kC1), ReadResult::kComplete);
  input.ids.Reset();
  ASSERT_TRUE(session().files.ch7.Open("copy.dat"));
  WriteDataSet(session(), ds, input);
  session().files.ch7.Close();

  DamDataSet back;
  ASSERT_TRUE(session().files.ch5.Open("copy.dat"));
  ASSERT_EQ(ReadDataSet(session(), back, input, Card::kC1), ReadResult::kComplete);
  // The second read starts at C1 and so counts from 0 again: five cards and four sections of four
  // cards make 21, not the sum of both reads.
  EXPECT_EQ(input.NCARDS, 5 + 4 * (1 + 3));
  ExpectSameDataSet(ds, back);
}

TEST_F(CardsTest, IdentifiersReadCardByCardAreKeptForSaving) {
  input.ids.Reset();
  // Holds just the four cards read below, in that order, with identifiers unlike the standard
  // ones. Both level cards are for level 2, one in each section.
  OpenDataSet(CardLine("DAM", {}).substr(0, 10) + "STONE DAM\n" + CardLine("XS 1", {"0.", "6."}) +
              CardLine("LVL2a", {"1000.", "200.", "10.", ".045"}) +
              CardLine("LVL2b", {"990.", "200.", "10.", ".045"}));
  // Starts from a complete data set, so that NS and NCS are set for saving and only the cards read
  // replace its values.
  DamDataSet read = TwoSections();
  ASSERT_EQ(ReadCard(session(), read, input, Card::kC1), ReadStatus::kDone);
  ASSERT_EQ(ReadCard(session(), read, input, Card::kSection, 1), ReadStatus::kDone);
  ASSERT_EQ(ReadCard(session(), read, input, Card::kLevel, 1, 2), ReadStatus::kDone);
  ASSERT_EQ(ReadCard(session(), read, input, Card::kLevel, 2, 2), ReadStatus::kDone);
  ASSERT_TRUE(session().files.ch7.Open("out.dat"));
  WriteDataSet(session(), read, input);
  session().files.ch7.Close();
  std::vector<std::string> lines = Lines(ReadFile("out.dat"));
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[0].substr(0, 5), "DAM  ");
  EXPECT_EQ(lines[1].substr(0, 5), "C2   ");
  EXPECT_EQ(lines[5], "XS 1             .00      6.00");
  EXPECT_EQ(lines[9].substr(0, 5), "C6- 2");
  EXPECT_EQ(lines[7].substr(0, 5), "LVL2b");  // the last level card 2 read wins
  // Level identifiers are kept by level number alone, so both sections save their level 2 card
  // under the same one. Section identifiers are kept for each section, which is why section 2
  // still has its standard "C6- 2".
  EXPECT_EQ(lines[11].substr(0, 5), "LVL2b");
  EXPECT_EQ(lines[8].substr(0, 5), "C7-3 ");
}

TEST_F(CardsTest, ReadCardRefusesSectionsAndLevelsOutsideTheArrays) {
  OpenDataSet(CardLine("C6-51", {"1.", "1."}));
  // Sections run from 1 to 50 and levels from 1 to 8. A number just outside, at either end, is
  // answered with a read error instead of being used as an index.
  EXPECT_EQ(ReadCard(session(), ds, input, Card::kSection, 51), ReadStatus::kReadError);
  EXPECT_EQ(ReadCard(session(), ds, input, Card::kLevel, 1, 9), ReadStatus::kReadError);
  EXPECT_EQ(ReadCard(session(), ds, input, Card::kLevel, 0, 1), ReadStatus::kReadError);
}

TEST_F(CardsTest, StandardIdentifiers) {
  EXPECT_EQ(StandardIdentifier(Card::kC4), "C4   ");
  // The section number is right-justified in two columns, so 7 gets a blank before it and 42 does
  // not.
  EXPECT_EQ(StandardIdentifier(Card::kSection, 7), "C6- 7");
  EXPECT_EQ(StandardIdentifier(Card::kSection, 42), "C6-42");
  // A level identifier shows only the level, 8 here; section 3 does not appear in it. The blank at
  // the end makes up the five columns.
  EXPECT_EQ(StandardIdentifier(Card::kLevel, 3, 8), "C7-8 ");
}

}  // namespace
}  // namespace flumex
