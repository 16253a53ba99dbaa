// Lengths with unit suffixes and the land-cover n table: accepted forms,
// bare numbers in the caller's unit, and the messages for the rest.
#include "terrain/length_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "terrain/n_table.h"

namespace flumex::terrain {
namespace {

using ::testing::HasSubstr;

// Runs two text parsers, ParseLength and ParseNTable, over tables of accepted and refused input.
// Refusals are compared with the whole message, so a change of wording in either parser has to be
// made here too.
TEST(ParseLength, SuffixesAndBareNumbers) {
  struct Case {
    const char* text;
    double bare_unit_m;
    double metres;
  };
  // "100m" with a bare unit of 0.3048 must stay 100: a suffix overrides the caller's unit, which
  // counts only for "12" and ".5".
  for (const Case& c : std::vector<Case>{{"100m", 0.3048, 100},
                                         {"328ft", 1, 328 * 0.3048},
                                         {"0.25mi", 1, 0.25 * 1609.344},
                                         {"2km", 1, 2000},
                                         {"-3.5m", 1, -3.5},
                                         {"+7ft", 1, 7 * 0.3048},
                                         {"12", 0.3048, 12 * 0.3048},
                                         {".5", 1609.344, 0.5 * 1609.344}}) {
    double metres = 0;
    std::string error;
    ASSERT_TRUE(ParseLength(c.text, c.bare_unit_m, &metres, &error)) << c.text << ": " << error;
    EXPECT_DOUBLE_EQ(metres, c.metres) << c.text;
  }
  // Several of these begin with a readable number and fail on the rest: "1e3m" stops at the e
  // because exponents are not accepted, and "12 m" leaves a suffix with a space in it. "nan" and
  // "inf" do parse as numbers and are refused for not being finite.
  for (const char* text :
       {"", "m", "ft", "12 m", "12M", "12yd", "1e3m", "nan", "inf", "--3", "3..5ft"}) {
    double metres = 0;
    std::string error;
    EXPECT_FALSE(ParseLength(text, 1, &metres, &error)) << text;
    EXPECT_EQ(error, "'" + std::string(text) +
                         "' is not a length (a number, optionally followed by m, ft, mi or km)");
  }
}

TEST(ParseNTable, ClassesAndTheirN) {
  std::map<int, double> table;
  std::string error;
  // Header, Windows line ends, a comment, a blank after the comma and an empty line, all in one
  // text.
  ASSERT_TRUE(
      ParseNTable("class,n\r\n11,0.03\n# forest\n41, 0.12\n\n82,0.045\n", "n.csv", &table, &error))
      << error;
  EXPECT_EQ(table, (std::map<int, double>{{11, 0.03}, {41, 0.12}, {82, 0.045}}));

  struct Case {
    const char* text;
    const char* message;
  };
  // The same table goes through every case, which works because ParseNTable clears it first. A
  // lone header counts as an empty table, not as a bad line.
  for (const Case& c : std::vector<Case>{
           {"11,0.03\n11,0.04\n", "n.csv:2: class 11 is given a second time"},
           {"11,0.03\n21,fast\n", "n.csv:2: not a land-cover class and a Manning n: '21,fast'"},
           {"11,0.03\n21\n", "n.csv:2: not a land-cover class and a Manning n: '21'"},
           {"11,1.5\n", "n.csv:1: the Manning n of class 11 is not between 0 and 1: '1.5'"},
           {"11,0\n", "n.csv:1: the Manning n of class 11 is not between 0 and 1: '0'"},
           {"class,n\n", "n.csv: the table of Manning n by land-cover class is empty"},
           {"", "n.csv: the table of Manning n by land-cover class is empty"},
       }) {
    EXPECT_FALSE(ParseNTable(c.text, "n.csv", &table, &error)) << c.text;
    EXPECT_EQ(error, c.message);
  }
}

}  // namespace
}  // namespace flumex::terrain
