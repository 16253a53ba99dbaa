// The members file: columns in any order and any subset, and errors that name
// the line and the column.
#include "ensemble/members_file.h"

#include <gtest/gtest.h>

namespace flumex {
namespace {

// Runs short in-memory texts through ReadMembersFile and compares the members, or the exact error
// text, with what is expected. The centre's four values differ from each other, so a value taken
// from the wrong field shows up.
const MemberValues kCentre{100.0f, 30.0f, 1.0f, 5000.0f};

// The source lives only for this call, while the returned members are values and outlive it. The
// default limit is far above the row counts used here; the error cases pass 3 instead.
std::optional<std::vector<MemberValues>> Read(const std::string& text, std::string& error,
                                              std::uint64_t max_members = 1000) {
  TextLineSource in(text);
  return ReadMembersFile(in, "m.csv", kCentre, max_members, error);
}

TEST(MembersFile, ColumnsInAnyOrderTheOthersFromTheDataSet) {
  std::string error;
  const auto members =
      Read("n_factor, bw_ft\r\n0.8,120\r\n\r\n  1.25 , +90.5\r\n1e0,-300\n", error);
  ASSERT_TRUE(members.has_value()) << error;
  ASSERT_EQ(members->size(), 3u);
  EXPECT_EQ((*members)[0].n_factor, 0.8f);
  EXPECT_EQ((*members)[0].bw_ft, 120.0f);
  // Neither this column nor the volume is in the header, so both come from kCentre.
  EXPECT_EQ((*members)[0].tfm_min, 30.0f);
  EXPECT_EQ((*members)[0].vol_acre_ft, 5000.0f);
  EXPECT_EQ((*members)[1].n_factor, 1.25f);
  EXPECT_EQ((*members)[1].bw_ft, 90.5f);
  EXPECT_EQ((*members)[2].bw_ft, -300.0f);  // lifts the limit of section 1, as on card C4
}

TEST(MembersFile, AllFourColumns) {
  std::string error;
  // The byte-order mark is a literal of its own because a hex escape takes in every hex digit that
  // follows: joined to "bw_ft", the last escape would swallow the b.
  const auto members = Read(
      "\xEF\xBB\xBF"
      "bw_ft,tfm_min,n_factor,vol_acre_ft\n150,0,1.1,7000\n",
      error);
  ASSERT_TRUE(members.has_value()) << error;
  ASSERT_EQ(members->size(), 1u);
  EXPECT_EQ((*members)[0].bw_ft, 150.0f);
  // Zero is the smallest failure time accepted.
  EXPECT_EQ((*members)[0].tfm_min, 0.0f);
  EXPECT_EQ((*members)[0].n_factor, 1.1f);
  EXPECT_EQ((*members)[0].vol_acre_ft, 7000.0f);
}

TEST(MembersFile, ErrorsNameTheLineAndTheColumn) {
  const std::pair<const char*, const char*> cases[] = {
      {"",
       "m.csv: the members file is empty; its first line names the columns (bw_ft, "
       "tfm_min, n_factor, vol_acre_ft)"},
      {"bw_ft\n", "m.csv: no members after the header line"},
      {"bw_ft,width\n1,2\n",
       "m.csv:1: unknown column 'width' (the columns are bw_ft, tfm_min, n_factor, vol_acre_ft)"},
      {"BW_FT\n1\n",
       "m.csv:1: unknown column 'BW_FT' (the columns are bw_ft, tfm_min, n_factor, vol_acre_ft)"},
      {"bw_ft,n_factor,bw_ft\n", "m.csv:1: column bw_ft is named twice"},
      {"bw_ft,n_factor\n100,1\n100\n", "m.csv:3: 1 fields, the header names 2 columns"},
      {"bw_ft,n_factor\n100,1,2\n", "m.csv:2: 3 fields, the header names 2 columns"},
      {"bw_ft,tfm_min\n100,1\n\n100,3O\n", "m.csv:4: column tfm_min: not a number: '3O'"},
      {"bw_ft,tfm_min\n,20\n", "m.csv:2: column bw_ft: not a number: ''"},
      {"bw_ft\n1e999\n", "m.csv:2: column bw_ft: not a number: '1e999'"},
      {"bw_ft\nnan\n", "m.csv:2: column bw_ft: not a number: 'nan'"},
      {"tfm_min\n-5\n", "m.csv:2: column tfm_min: failure time -5 is negative"},
      {"n_factor\n0\n", "m.csv:2: column n_factor: Manning n factor 0 is not positive"},
      {"vol_acre_ft\n1\n2\n3\n4\n", "m.csv:5: more than 3 members"},
  };
  for (const auto& [text, message] : cases) {
    std::string error;
    EXPECT_FALSE(Read(text, error, 3).has_value()) << text;
    EXPECT_EQ(error, message) << text;
  }
}

}  // namespace
}  // namespace flumex
