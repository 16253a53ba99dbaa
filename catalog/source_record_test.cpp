// Taking a chosen dam from the source catalog: record IREC read, ICAT 1, or
// the "INVALID REC NO." stop.
#include "catalog/source_record.h"

#include <gtest/gtest.h>

#include <sstream>

#include "catalog/test_catalog_services.h"

namespace flumex {
namespace {

using testing::MarkedRecord;
using testing::OnDisk;
using testing::SourceCatalogText;
using testing::SourceDam;
using testing::WriteBytes;

class SourceRecordTest : public ::testing::Test {
 protected:
  SourceRecordTest() {
    // Record 2 is a dam as the source catalog holds it.
    std::string dam = OnDisk(SourceCatalogText(SourceDam()));
    WriteBytes("SOURCE.CAT", OnDisk(MarkedRecord(1)) + dam + OnDisk(MarkedRecord(3)));
  }
  testing::InTempDirectory dir_{"flumex-source-record"};
  std::istringstream in_;
  std::ostringstream out_;
  Console console_{in_, out_, false};
  Session session_{console_};
};

TEST_F(SourceRecordTest, ReadsRecordIrecFromTheFileOnChannel8) {
  ASSERT_TRUE(session_.files.ch8.Open("SOURCE.CAT"));
  session_.catalog.IREC = 2;
  CatalogRecord r;
  ASSERT_TRUE(ReadSourceRecord(session_, r));
  // Every field as the source catalog holds it; the source layout writes
  // names of its own widths (39, 22, 23 columns), cut here from 41 and 26.
  CatalogRecord expected = SourceDam();
  expected.dam_name.replace(39, 2, "  ");
  expected.river_name.replace(22, 19, std::string(19, ' '));
  expected.poi_name.replace(23, 3, "   ");
  EXPECT_EQ(FormatDamCatalogRecord(r), FormatDamCatalogRecord(expected));
  EXPECT_EQ(r.IDNO, 417);
  EXPECT_EQ(r.dam_name, expected.dam_name);
  EXPECT_FLOAT_EQ(r.VOL, 15230.0f);
  EXPECT_FLOAT_EQ(r.BW, 150.0f);
  EXPECT_FLOAT_EQ(r.TFM, 45.0f);
  EXPECT_FLOAT_EQ(r.DISTTN, 12.0f);
  EXPECT_EQ(r.county_name, expected.county_name);
}

TEST_F(SourceRecordTest, FailsWithoutARecord) {
  struct Case {
    bool open;
    std::int32_t irec;
  };
  const Case cases[] = {{false, 2}, {true, 0}, {true, -1}, {true, 4}, {true, 1}};
  for (const Case& c : cases) {
    session_.files.ch8.Close();
    if (c.open) {
      ASSERT_TRUE(session_.files.ch8.Open("SOURCE.CAT"));
    }
    session_.catalog.IREC = c.irec;
    CatalogRecord r;
    // Record 1 holds letters in its numeric fields: a read error.
    EXPECT_FALSE(ReadSourceRecord(session_, r)) << c.open << " " << c.irec;
    EXPECT_EQ(r.IDNO, 0);
  }
}

TEST_F(SourceRecordTest, ChosenDamIsReadAndIcatSetTo1) {
  ASSERT_TRUE(session_.files.ch8.Open("SOURCE.CAT"));
  session_.catalog.IFOUND = 1;
  session_.catalog.IREC = 2;
  CatalogRecord r;
  ReadChosenDam(session_, r);
  EXPECT_EQ(session_.catalog.ICAT, 1);
  EXPECT_EQ(r.IDNO, 417);
  EXPECT_EQ(out_.str(), "");
}

TEST_F(SourceRecordTest, NoChosenDamReadsNothing) {
  session_.catalog.IREC = 2;
  CatalogRecord r;
  ReadChosenDam(session_, r);
  EXPECT_EQ(session_.catalog.ICAT, 0);
  EXPECT_EQ(r.IDNO, 0);
  EXPECT_EQ(out_.str(), "");
}

TEST_F(SourceRecordTest, InvalidRecordNumberStopsTheProgram) {
  ASSERT_TRUE(session_.files.ch8.Open("SOURCE.CAT"));
  session_.catalog.IFOUND = 1;
  session_.catalog.IREC = 17;
  CatalogRecord r;
  try {
    ReadChosenDam(session_, r);
    FAIL() << "the program went on";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, 1);
  }
  EXPECT_EQ(session_.catalog.ICAT, 0);
  EXPECT_EQ(out_.str(),
            "\n\n**** INVALID REC NO. =    17.  PROGRAM TERMINATED.\n"
            "Stop - Program terminated.\r\n");
}

}  // namespace
}  // namespace flumex
