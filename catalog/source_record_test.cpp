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
using testing::SampleRecord;
using testing::WriteBytes;

class SourceRecordTest : public ::testing::Test {
 protected:
  SourceRecordTest() {
    // The sample dam, as the source catalog holds it, is record 2.
    std::string dam = OnDisk(FormatDamCatalogRecord(SampleRecord()));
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
  EXPECT_EQ(r.IDNO, 417);
  EXPECT_FLOAT_EQ(r.VOL, 15230.0f);
  EXPECT_FLOAT_EQ(r.BW, 152.0f);
  EXPECT_FLOAT_EQ(r.TFM, 45.0f);
  EXPECT_FLOAT_EQ(r.DISTTN, 12.0f);
  EXPECT_EQ(r.county_name, SampleRecord().county_name);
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
    EXPECT_EQ(exit.status, 0);
  }
  EXPECT_EQ(session_.catalog.ICAT, 0);
  EXPECT_EQ(out_.str(),
            "\n\n**** INVALID REC NO. =    17.  PROGRAM TERMINATED.\n"
            "Stop - Program terminated.\r\n");
}

}  // namespace
}  // namespace flumex
