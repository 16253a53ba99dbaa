// Catalog record layouts: columns of the written record, truncation of the
// integer fields, and reading a written record back with the source and the
// identity layouts.
#include "catalog/catalog_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "catalog/test_catalog_services.h"

namespace flumex {
namespace {

using testing::SampleRecord;
using testing::TestCatalogServices;

// A record has the same length whatever it holds: the default record, with zeros and blanks only,
// and the full sample both come out at 272 characters, because each field fills its declared
// width.
TEST(CatalogRecordLayouts, ParseAndWriteOneRecordOf272Characters) {
  // A layout that cannot be parsed throws when its RecordFormat is built. The non-fatal check lets
  // the loop go on to the other layouts and prints the one that failed.
  for (std::string_view layout : {kDamCatalogRecord, kSourceCatalogRecord, kIdentityReread}) {
    EXPECT_NO_THROW(RecordFormat{layout}) << layout;
  }
  std::string text = FormatDamCatalogRecord(CatalogRecord{});
  EXPECT_EQ(text.size(), 272u);
  EXPECT_EQ(FormatDamCatalogRecord(SampleRecord()).size(), 272u);
}

// The cases follow one another without a gap from column 1 to column 272, so the blank separators
// are checked as well as the fields. A width changed in the layout shifts every later case.
TEST(CatalogRecordLayouts, DamCatalogRecordColumns) {
  struct Case {
    // Columns are counted from 1 and both ends belong to the field.
    int first, last;
    std::string text;
  };
  // The texts show the cuts and paddings of the layout: names stop at 37 or 22 characters, the two
  // numbers with I5.5 and I3.3 keep leading zeros, and a real below 1 is written without its zero,
  // as in ".3".
  const Case cases[] = {
      {1, 5, "00417"},
      {6, 6, " "},
      {7, 43, "LAKE KESTRA DAM AND SPILLWAY OF THE N"},
      {44, 44, " "},
      {45, 47, "007"},
      {48, 61, "  41.25 -88.50"},
      {62, 62, " "},
      {63, 84, "ABCDEFGHIJKLMNOPQRSTUV"},
      {85, 106, "HARTFIELD JUNCTION WES"},
      {107, 111, "  312"},
      {112, 117, "  1250"},
      {118, 126, "    15230"},
      {127, 132, "   152"},  // 152.8 ft truncated
      {133, 137, "   45"},
      {138, 145, "   98765"},
      {146, 151, "  23.4"},
      {152, 169, "EARTHFILL 1952    "},
      {170, 172, " 12"},  // 12.7 miles truncated
      {173, 180, "   54321"},
      {181, 192, "  14.3    .3"},
      {193, 197, "    8"},
      {198, 219, " ABC DEF GHIJK LMN TX "},
      {220, 225, "FLUMEX"},
      {226, 237, "   6.5   1.3"},
      {238, 246, "  1034.6 "},
      {247, 272, "KESTRA COUNTY             "},
  };
  std::string text = FormatDamCatalogRecord(SampleRecord());
  // Fatal, because substr throws when its start lies beyond the end of a text that came out too
  // short.
  ASSERT_EQ(text.size(), 272u);
  for (const Case& c : cases) {
    // Columns 127-132 become offset 126 and length 6.
    EXPECT_EQ(text.substr(static_cast<std::size_t>(c.first - 1),
                          static_cast<std::size_t>(c.last - c.first + 1)),
              c.text)
        << "columns " << c.first << "-" << c.last;
  }
}

// The pair 0.99 and -0.99, both stored as 0, tells truncation from rounding and from rounding
// down, which would give -1 for the second.
TEST(CatalogRecordLayouts, IntegerFieldsTruncateTowardZero) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    float value;
    std::int32_t stored;
  };
  // 2.0e9 still fits below 2147483647 and is kept exactly; 3.0e9 does not and is held at the
  // limit. A value that is not a number has no sign to go by here and takes the positive limit.
  const Case cases[] = {
      {152.8f, 152},         {12.7f, 12},
      {12.0f, 12},           {0.99f, 0},
      {-0.99f, 0},           {-3.9f, -3},
      {2.0e9f, 2000000000},  {3.0e9f, kMax},
      {-3.0e9f, kMin},       {std::numeric_limits<float>::infinity(), kMax},
      {std::nanf(""), kMax},
  };
  for (const Case& c : cases) EXPECT_EQ(TruncateTowardZero(c.value), c.stored) << c.value;
}

// Two ways to overflow a field. VOL and CQDAM pass through the truncation and become 2147483647,
// ten digits for fields of 9 and 8 columns. CHBPOI stays a real, and 1000000000.0 needs 12 columns
// where F8.1 has 8.
TEST(CatalogRecordLayouts, ValueTooWideOrNotANumberIsWrittenAsAsterisks) {
  CatalogRecord r = SampleRecord();
  r.VOL = 4.0e9f;
  r.CQDAM = std::nanf("");
  r.CHBPOI = 1.0e9f;
  std::string text = FormatDamCatalogRecord(r);
  // Offsets count from 0, so 117 is column 118, the start of VOL.
  EXPECT_EQ(text.substr(117, 9), "*********");
  EXPECT_EQ(text.substr(137, 8), "********");
  EXPECT_EQ(text.substr(237, 8), "********");
  // Asterisks fill just the field's own width, so the fields after it keep their columns.
  EXPECT_EQ(text.size(), 272u);
}

// The two layouts agree on the columns of all numbers and codes and differ only in how they divide
// the names, so only the names come back changed.
TEST(CatalogRecordLayouts, WrittenRecordReadWithSourceLayoutShiftsNames) {
  CatalogRecord written = SampleRecord();
  CatalogRecord r;
  ASSERT_EQ(ReadSourceLayout(FormatDamCatalogRecord(written), r), ReadStatus::kDone);
  EXPECT_EQ(r.IDNO, 417);
  // Column 6 is the blank before the name; columns 43-44 the name's end and a blank.
  EXPECT_EQ(r.dam_name, " LAKE KESTRA DAM AND SPILLWAY OF THE N" + std::string(3, ' '));
  EXPECT_EQ(r.CODE3, 7);
  EXPECT_FLOAT_EQ(r.VALA, 41.25f);
  EXPECT_FLOAT_EQ(r.VALB, -88.5f);
  // The river name is read one column early: a blank first, its last
  // character falls into the point-of-interest field.
  EXPECT_EQ(r.river_name, TestCatalogServices::Padded(" ABCDEFGHIJKLMNOPQRSTU", 41));
  // Columns 84-106 are read here: the last character of the river name, then the 22 characters of
  // the point of interest, padded from 23 to 26.
  EXPECT_EQ(r.poi_name, TestCatalogServices::Padded("VHARTFIELD JUNCTION WES", 26));
  EXPECT_FLOAT_EQ(r.NUM8, 312.0f);
  EXPECT_FLOAT_EQ(r.NUM9, 1250.0f);
  EXPECT_FLOAT_EQ(r.VOL, 15230.0f);
  // The fraction of 152.8 was lost on writing; reading cannot bring it back.
  EXPECT_FLOAT_EQ(r.BW, 152.0f);
  EXPECT_FLOAT_EQ(r.TFM, 45.0f);
  EXPECT_FLOAT_EQ(r.CQDAM, 98765.0f);
  // The text "23.4" carries its own decimal point, which overrides the zero decimals of F6.0.
  EXPECT_FLOAT_EQ(r.CYDAM, 23.4f);
  EXPECT_EQ(r.TEXT18, written.TEXT18);
  EXPECT_FLOAT_EQ(r.DISTTN, 12.0f);
  EXPECT_FLOAT_EQ(r.CQPOI, 54321.0f);
  EXPECT_FLOAT_EQ(r.CYPOI, 14.3f);
  EXPECT_FLOAT_EQ(r.CTTPOI, 0.3f);
  EXPECT_FLOAT_EQ(r.CSLPOI, 8.0f);
  EXPECT_EQ(r.CODEA + r.CODEB + r.CODEC + r.CODED + r.state, "ABCDEFGHIJKLMNTX");
  EXPECT_EQ(r.model_tag, "FLUMEX");
  EXPECT_FLOAT_EQ(r.CFLPOI, 6.5f);
  EXPECT_FLOAT_EQ(r.CTFPOI, 1.3f);
  EXPECT_FLOAT_EQ(r.CHBPOI, 1034.6f);
  EXPECT_EQ(r.county_name, written.county_name);
}

TEST(CatalogRecordLayouts, WrittenRecordReadWithIdentityLayoutFieldForField) {
  CatalogRecord written = SampleRecord();
  CatalogRecord r;  // the run's record: results set, identity blank
  // These values differ from the defaults and from the sample's, so a skipped column that was read
  // after all, or a field reset to 0, would show below.
  r.VOL = 1.5f;
  r.BW = 2.5f;
  r.TFM = 3.5f;
  r.CQDAM = 4.5f;
  r.DISTTN = 5.5f;
  r.CHBPOI = 6.5f;
  r.model_tag = "FLUMEX";
  ASSERT_EQ(ReadIdentityLayout(FormatDamCatalogRecord(written), r), ReadStatus::kDone);
  EXPECT_EQ(r.IDNO, 417);
  EXPECT_EQ(r.dam_name, TestCatalogServices::Padded(written.dam_name.substr(0, 37), 41));
  EXPECT_EQ(r.CODE3, 7);
  EXPECT_FLOAT_EQ(r.VALA, 41.25f);
  EXPECT_FLOAT_EQ(r.VALB, -88.5f);
  // This layout skips the blank in column 62, so the names come back in place, cut only to the 22
  // characters that were written.
  EXPECT_EQ(r.river_name, TestCatalogServices::Padded(written.river_name.substr(0, 22), 41));
  EXPECT_EQ(r.poi_name, TestCatalogServices::Padded(written.poi_name.substr(0, 22), 26));
  EXPECT_FLOAT_EQ(r.NUM8, 312.0f);
  EXPECT_FLOAT_EQ(r.NUM9, 1250.0f);
  EXPECT_EQ(r.TEXT18, written.TEXT18);
  EXPECT_EQ(r.CODEA + r.CODEB + r.CODEC + r.CODED + r.state, "ABCDEFGHIJKLMNTX");
  EXPECT_EQ(r.county_name, written.county_name);
  // The skipped columns leave the run's values alone.
  EXPECT_FLOAT_EQ(r.VOL, 1.5f);
  EXPECT_FLOAT_EQ(r.BW, 2.5f);
  EXPECT_FLOAT_EQ(r.TFM, 3.5f);
  EXPECT_FLOAT_EQ(r.CQDAM, 4.5f);
  EXPECT_FLOAT_EQ(r.DISTTN, 5.5f);
  EXPECT_FLOAT_EQ(r.CHBPOI, 6.5f);
  EXPECT_EQ(r.model_tag, "FLUMEX");
}

TEST(CatalogRecordLayouts, UnreadableRecordLeavesTheRecordUnchanged) {
  std::string text = FormatDamCatalogRecord(SampleRecord());
  text.replace(0, 5, "00A17");  // letters in the identification number
  CatalogRecord r;
  // 9 is neither the default 0 nor the sample's 417, so it reveals both a reset and a partial
  // read.
  r.IDNO = 9;
  EXPECT_EQ(ReadIdentityLayout(text, r), ReadStatus::kReadError);
  EXPECT_EQ(ReadSourceLayout(text, r), ReadStatus::kReadError);
  EXPECT_EQ(r.IDNO, 9);
  EXPECT_EQ(r.dam_name, std::string(41, ' '));
}

// The text ends in column 15, inside the name field. The columns after it count as blanks, and a
// blank numeric field reads as 0.
TEST(CatalogRecordLayouts, ShortRecordReadsMissingFieldsAsBlank) {
  CatalogRecord r;
  ASSERT_EQ(ReadSourceLayout("00012 SHORT DAM", r), ReadStatus::kDone);
  EXPECT_EQ(r.IDNO, 12);
  EXPECT_EQ(r.dam_name, TestCatalogServices::Padded(" SHORT DAM", 41));
  EXPECT_FLOAT_EQ(r.VOL, 0.0f);
  EXPECT_EQ(r.county_name, std::string(26, ' '));
}

}  // namespace
}  // namespace flumex
