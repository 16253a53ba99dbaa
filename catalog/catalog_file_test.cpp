// Direct access to catalog files: records read and replaced in place, the
// file never created, records beyond the end.
#include "catalog/catalog_file.h"

#include <gtest/gtest.h>

#include "catalog/test_catalog_services.h"

namespace flumex {
namespace {

using testing::FileBytes;
using testing::MarkedRecord;
using testing::OnDisk;
using testing::WriteBytes;

// Exercises CatalogFile against real files whose raw bytes are set up and inspected outside the
// class. Most cases write CAT.DAT, open it, act on a record and compare either the record read
// back or the whole file. The byte offsets in the assertions rely on OnDisk giving 274 bytes and
// MarkedRecord giving 272. Where a test inspects the bytes after a write, it closes the
// CatalogFile first.
class CatalogFileTest : public ::testing::Test {
 protected:
  testing::InTempDirectory dir_{"flumex-catalog-file"};
  std::string three_ = OnDisk(MarkedRecord(1)) + OnDisk(MarkedRecord(2)) + OnDisk(MarkedRecord(3));
};

TEST_F(CatalogFileTest, MissingFileIsNotOpenedNorCreated) {
  CatalogFile file;
  EXPECT_FALSE(file.Open("NOCAT.DAT"));
  EXPECT_FALSE(file.OpenReadOnly("NOCAT.DAT"));
  EXPECT_FALSE(std::filesystem::exists("NOCAT.DAT"));
  std::filesystem::create_directory("ADIR");
  // A directory exists but is not a regular file, so it is refused as well. The object stays
  // closed, and that is why the read and write below fail.
  EXPECT_FALSE(file.Open("ADIR"));
  std::string record;
  EXPECT_FALSE(file.ReadRecord(1, record));
  EXPECT_FALSE(file.WriteRecord(1, "X"));
}

TEST_F(CatalogFileTest, ReadsRecordNAtItsOffset) {
  WriteBytes("CAT.DAT", three_);
  CatalogFile file;
  ASSERT_TRUE(file.OpenReadOnly("CAT.DAT"));
  EXPECT_EQ(file.RecordCount(), 3);
  // The order 3, 1, 2 moves both backward and forward, so a reader that merely continued from its
  // last position would fail.
  for (int n : {3, 1, 2}) {
    std::string record;
    ASSERT_TRUE(file.ReadRecord(n, record)) << n;
    EXPECT_EQ(record, MarkedRecord(n));
  }
}

TEST_F(CatalogFileTest, RecordOutsideTheFileCannotBeRead) {
  WriteBytes("CAT.DAT", three_);
  CatalogFile file;
  ASSERT_TRUE(file.Open("CAT.DAT"));
  // Three records fill 822 bytes, exactly where record 4 would start. The largest number gives an
  // offset near 588 thousand million, which needs 64-bit arithmetic.
  for (int n : {0, -1, 4, 100000, 2147483647}) {
    std::string record = "unchanged";
    EXPECT_FALSE(file.ReadRecord(n, record)) << n;
    EXPECT_EQ(record, "unchanged");
  }
}

TEST_F(CatalogFileTest, LastRecordWithoutLineEndIsARecord) {
  WriteBytes("CAT.DAT", OnDisk(MarkedRecord(1)) + MarkedRecord(2));
  CatalogFile file;
  ASSERT_TRUE(file.OpenReadOnly("CAT.DAT"));
  // The file has 546 bytes: one whole record and a remainder of 272, just enough to count as the
  // second.
  EXPECT_EQ(file.RecordCount(), 2);
  std::string record;
  ASSERT_TRUE(file.ReadRecord(2, record));
  EXPECT_EQ(record, MarkedRecord(2));
}

TEST_F(CatalogFileTest, FileNotInFixedRecordsGivesNoRecord) {
  // Lines ended by LF alone: record 2 would straddle two lines.
  WriteBytes("CAT.DAT", MarkedRecord(1) + "\n" + MarkedRecord(2) + "\n" + MarkedRecord(3) + "\n");
  CatalogFile file;
  ASSERT_TRUE(file.OpenReadOnly("CAT.DAT"));
  std::string record;
  // Each line takes 273 bytes and the file 819, so the length check passes for bytes 274 to 545.
  // The refusal comes from the LF at byte 545.
  EXPECT_FALSE(file.ReadRecord(2, record));
}

TEST_F(CatalogFileTest, WriteReplacesOnlyItsOwn274Bytes) {
  WriteBytes("CAT.DAT", three_);
  CatalogFile file;
  ASSERT_TRUE(file.Open("CAT.DAT"));
  ASSERT_TRUE(file.WriteRecord(2, "NEW RECORD TWO"));
  file.Close();
  std::string after = FileBytes("CAT.DAT");
  ASSERT_EQ(after.size(), three_.size());
  EXPECT_EQ(after.substr(0, 274), three_.substr(0, 274));
  EXPECT_EQ(after.substr(274, 274), OnDisk("NEW RECORD TWO"));
  EXPECT_EQ(after.substr(548), three_.substr(548));
}

TEST_F(CatalogFileTest, WriteCutsALongTextTo272Characters) {
  WriteBytes("CAT.DAT", three_);
  CatalogFile file;
  ASSERT_TRUE(file.Open("CAT.DAT"));
  // The 28 characters past the limit must be dropped; written out, they would run into record 2.
  ASSERT_TRUE(file.WriteRecord(1, std::string(300, 'Z')));
  file.Close();
  std::string after = FileBytes("CAT.DAT");
  EXPECT_EQ(after.substr(0, 274), std::string(272, 'Z') + "\r\n");
  EXPECT_EQ(after.substr(274), three_.substr(274));
}

TEST_F(CatalogFileTest, LineEndInTheTextIsWrittenAsABlank) {
  WriteBytes("CAT.DAT", three_);
  CatalogFile file;
  ASSERT_TRUE(file.Open("CAT.DAT"));
  ASSERT_TRUE(file.WriteRecord(2, "ONE\rTWO\nTHREE"));
  std::string record;
  // This read would itself fail if a CR or LF had been stored, since ReadRecord rejects both.
  // Record 3 is then read to show that the replacement did not shift what follows.
  ASSERT_TRUE(file.ReadRecord(2, record));
  EXPECT_EQ(record, OnDisk("ONE TWO THREE").substr(0, 272));
  ASSERT_TRUE(file.ReadRecord(3, record));
  EXPECT_EQ(record, MarkedRecord(3));
}

TEST_F(CatalogFileTest, WriteBeyondTheEndAppendsBlankRecords) {
  struct Case {
    std::string before;  // file contents
    std::int32_t n;
    std::string after;
  };
  std::string blank = OnDisk("");
  const Case cases[] = {
      {"", 1, OnDisk("R")},
      {"", 3, blank + blank + OnDisk("R")},
      {OnDisk(MarkedRecord(1)), 2, OnDisk(MarkedRecord(1)) + OnDisk("R")},
      // A last record without its line end is completed first.
      {MarkedRecord(1), 3, OnDisk(MarkedRecord(1)) + blank + OnDisk("R")},
      {"SHORT", 2, OnDisk("SHORT") + OnDisk("R")},
      {MarkedRecord(1) + "\r", 2, OnDisk(MarkedRecord(1)) + OnDisk("R")},
      // The partial last record is itself record n: it is replaced.
      {OnDisk(MarkedRecord(1)) + "SHORT", 2, OnDisk(MarkedRecord(1)) + OnDisk("R")},
  };
  // Each pass rewrites the file, so the cases are independent. For SHORT and record 2, the write
  // pads bytes 5 to 273 and puts R at 274; in the last case the file already reaches past byte
  // 274, so no padding happens.
  for (const Case& c : cases) {
    WriteBytes("CAT.DAT", c.before);
    CatalogFile file;
    ASSERT_TRUE(file.Open("CAT.DAT"));
    EXPECT_TRUE(file.WriteRecord(c.n, "R"));
    file.Close();
    EXPECT_EQ(FileBytes("CAT.DAT"), c.after)
        << "record " << c.n << " after " << c.before.size() << " bytes";
  }
}

TEST_F(CatalogFileTest, WriteRefusesRecordNumbersOutsideTheCatalog) {
  WriteBytes("CAT.DAT", three_);
  CatalogFile file;
  ASSERT_TRUE(file.Open("CAT.DAT"));
  // One past the maximum is the edge of the range. Without the limit that single write would
  // extend this small file to about 27 MB of mostly blank records.
  for (std::int32_t n : {0, -5, CatalogFile::kMaxRecordNumber + 1, 2147483647}) {
    EXPECT_FALSE(file.WriteRecord(n, "R")) << n;
  }
  file.Close();
  EXPECT_EQ(FileBytes("CAT.DAT"), three_);
}

TEST_F(CatalogFileTest, ReadOnlyFileIsNotWritten) {
  WriteBytes("CAT.DAT", three_);
  CatalogFile file;
  ASSERT_TRUE(file.OpenReadOnly("CAT.DAT"));
  // The refusal comes from writable_, before the stream is touched, and the byte comparison
  // confirms that nothing changed.
  EXPECT_FALSE(file.WriteRecord(1, "R"));
  file.Close();
  EXPECT_EQ(FileBytes("CAT.DAT"), three_);
}

TEST_F(CatalogFileTest, ReadAfterWriteSeesTheNewRecord) {
  WriteBytes("CAT.DAT", three_);
  CatalogFile file;
  ASSERT_TRUE(file.Open("CAT.DAT"));
  // Record 5 starts at byte 1096 while the file ends at 822, so one blank record is appended
  // first; it is read back below as record 4. The same open object serves the write and the reads,
  // so the switch between them is tested too.
  ASSERT_TRUE(file.WriteRecord(5, "FIVE"));
  std::string record;
  ASSERT_TRUE(file.ReadRecord(5, record));
  EXPECT_EQ(record, OnDisk("FIVE").substr(0, 272));
  ASSERT_TRUE(file.ReadRecord(4, record));
  EXPECT_EQ(record, std::string(272, ' '));
  EXPECT_EQ(file.RecordCount(), 5);
}

}  // namespace
}  // namespace flumex
