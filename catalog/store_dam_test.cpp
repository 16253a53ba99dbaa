// The store dialog after the flood run, driven from console input against
// dam catalogs in a temporary directory: what is asked, what is written, and
// that only record IREC changes.
#include "catalog/store_dam.h"

#include <gtest/gtest.h>

#include <sstream>

#include "catalog/catalog_file.h"
#include "catalog/test_catalog_services.h"
#include "core/golden.h"

namespace flumex {
namespace {

using testing::FileBytes;
using testing::MarkedRecord;
using testing::OnDisk;
using testing::SampleRecord;
using testing::TestCatalogServices;
using testing::WriteBytes;

// The record as the flood run leaves it for a dam read from the source
// catalog: names and dam values of the data set, the run's results.
CatalogRecord RunRecord() {
  // The identification number, codes, state and county are left at their defaults, so a test can
  // tell stored identity fields from those of the run.
  CatalogRecord r;
  r.dam_name = TestCatalogServices::Padded("CEDAR HOLLOW DAM", 41);
  r.river_name = TestCatalogServices::Padded("CEDAR CREEK", 41);
  r.poi_name = TestCatalogServices::Padded("MILLBROOK", 26);
  r.VOL = 8200.0f;
  // The fraction is there to show truncation: 152.8 is stored as 152, where rounding would give
  // 153.
  r.BW = 152.8f;
  r.TFM = 30.0f;
  r.CQDAM = 45678.9f;
  r.CYDAM = 18.7f;
  r.DISTTN = 12.7f;
  r.CQPOI = 23456.7f;
  r.CYPOI = 9.4f;
  r.CTTPOI = 0.2f;
  r.CSLPOI = 11.6f;
  r.CFLPOI = 5.0f;
  r.CTFPOI = 1.8f;
  r.CHBPOI = 612.3f;
  return r;
}

// Sets up a catalog of three records in a temporary directory and runs the dialog on it through
// Store. Each Store call builds a new console and session, but record_, services_ and the files
// carry over, so a test that calls it in a loop sees counts add up and must reset the record
// itself.
class StoreDamTest : public ::testing::Test {
 protected:
  StoreDamTest() {
    // Record 2 is the dam as an earlier store left it.
    stored_ = SampleRecord();
    // Each record takes 274 bytes on disk, 272 characters and CR LF, so record 2 starts at offset
    // 274 and record 3 at 548. The marked records on either side reveal a write at the wrong
    // place.
    original_ =
        OnDisk(MarkedRecord(1)) + OnDisk(FormatDamCatalogRecord(stored_)) + OnDisk(MarkedRecord(3));
    WriteBytes("DAMCAT.DAT", original_);
    // Serves only to have a file open on channel 8, so that its closing can be observed.
    WriteBytes("SOURCE.CAT", original_);
  }

  // Runs the dialog with the console input; returns the console output.
  std::string Store(std::int32_t icat, std::int32_t irec, const std::string& input,
                    const std::string& catalog_file = "DAMCAT.DAT") {
    std::istringstream in(input);
    std::ostringstream out;
    Console console(in, out, false);
    Session session(console);
    session.catalog.ICAT = icat;
    session.catalog.IREC = irec;
    // The catalog name is handed over as a blank-padded field of 12 characters, as the dialog
    // expects it.
    session.catalog.catalog_file = TestCatalogServices::Padded(catalog_file, 12);
    session.catalog.location3 = "TRV";
    session.catalog.location4 = "MAIN";
    session.files.ch8.Open("SOURCE.CAT");
    try {
      StoreDamInCatalog(session, record_, services_);
    } catch (const ProgramExit&) {
      // Caught here so that the output and the session's state can still be checked after a stop.
      stopped_ = true;
    }
    // Copied out because the session ends with this call.
    ch8_open_after_ = session.files.ch8.is_open();
    icat_after_ = session.catalog.ICAT;
    return out.str();
  }

  std::string Record(int n) {
    std::string bytes = FileBytes("DAMCAT.DAT");
    // Record n starts at (n - 1) * 274, so Record(3) starts at byte 548; the CR LF is included.
    return bytes.substr(static_cast<std::size_t>(n - 1) * 274, 274);
  }

  testing::InTempDirectory dir_{"flumex-store-dam"};
  CatalogRecord stored_;
  std::string original_;
  CatalogRecord record_ = RunRecord();
  TestCatalogServices services_;
  bool stopped_ = false;
  // This value and the -1 below are ones the tests do not expect after a store, so a check made
  // without a Store call fails.
  bool ch8_open_after_ = true;
  std::int32_t icat_after_ = -1;
};

// The question as it reaches the console: the slash of the layout gives the line break, and the
// blank that opens its text is not shown.
constexpr const char* kQuestion = "\nDO YOU WANT TO SAVE THE DATA INTO THE CATALOG? ";

// ICAT 0 returns before anything else, so even a waiting "Y" is not read, channel 8 stays open and
// the record is not tagged.
TEST_F(StoreDamTest, NothingHappensWhenTheDamDidNotComeFromTheCatalog) {
  EXPECT_EQ(Store(0, 2, "Y\n"), "");
  EXPECT_TRUE(ch8_open_after_);
  EXPECT_EQ(FileBytes("DAMCAT.DAT"), original_);
  EXPECT_EQ(record_.model_tag, "      ");
}

TEST_F(StoreDamTest, OnlyAnUpperCaseYStores) {
  for (const char* answer : {"y\n", "N\n", "\n", " Y\n", "n\n"}) {
    // The call before has tagged the record, so each answer starts from a new one.
    record_ = RunRecord();
    // Equality with the whole output shows that nothing was printed after the question.
    EXPECT_EQ(Store(1, 2, answer), kQuestion) << answer;
    EXPECT_EQ(FileBytes("DAMCAT.DAT"), original_) << answer;
    EXPECT_FALSE(ch8_open_after_);
    EXPECT_EQ(icat_after_, 1);
  }
  // Checked after the loop, since the services count over all five answers.
  EXPECT_EQ(services_.search_calls, 0);
  EXPECT_TRUE(services_.updated_codes.empty());
}

// With no input left, reading the answer stops the program before the catalog is opened.
TEST_F(StoreDamTest, EndOfInputAtTheQuestionStoresNothing) {
  Store(1, 2, "");
  EXPECT_TRUE(stopped_);
  EXPECT_EQ(FileBytes("DAMCAT.DAT"), original_);
}

TEST_F(StoreDamTest, DamReadFromTheSourceCatalogIsWrittenAtItsRecord) {
  // The first line answers the question, the empty one ends the pause after the confirmation.
  std::string out = Store(1, 2, "YES\n\n");
  CatalogRecord expected = RunRecord();
  expected.model_tag = "FLUMEX";
  EXPECT_EQ(Record(2), OnDisk(FormatDamCatalogRecord(expected)));
  // Offset 169 is column 170, the start of the distance field.
  EXPECT_EQ(Record(2).substr(169, 3), " 12");  // 12.7 miles in whole miles
  EXPECT_EQ(Record(2).substr(126, 6), "   152");
  EXPECT_EQ(Record(2).substr(219, 6), "FLUMEX");
  EXPECT_EQ(Record(1), original_.substr(0, 274));
  EXPECT_EQ(Record(3), original_.substr(548));
  // Record 2 was replaced in place; the file neither grew nor shrank.
  EXPECT_EQ(FileBytes("DAMCAT.DAT").size(), original_.size());
  EXPECT_EQ(services_.updated_codes, std::vector<std::int32_t>{2});
  EXPECT_EQ(services_.search_calls, 0);
  EXPECT_EQ(icat_after_, 1);
  EXPECT_FALSE(ch8_open_after_);
  testing::ExpectMatchesGolden(out, "catalog/testdata/store_read_dam.txt");
}

TEST_F(StoreDamTest, UpdatedDamKeepsTheStoredIdentityAndTheNamesOfTheRun) {
  std::string out = Store(2, 2, "Y\n\n");
  // Built up from the run's record: results and names stay, and only the fields that the identity
  // layout takes back are replaced below.
  CatalogRecord expected = RunRecord();
  expected.model_tag = "FLUMEX";
  expected.IDNO = stored_.IDNO;
  expected.CODE3 = stored_.CODE3;
  expected.VALA = stored_.VALA;
  expected.VALB = stored_.VALB;
  expected.NUM8 = 312.0f;  // as stored, in whole numbers
  expected.NUM9 = 1250.0f;
  expected.TEXT18 = stored_.TEXT18;
  expected.CODEA = stored_.CODEA;
  expected.CODEB = stored_.CODEB;
  expected.CODEC = stored_.CODEC;
  expected.CODED = stored_.CODED;
  expected.state = stored_.state;
  expected.county_name = stored_.county_name;
  EXPECT_EQ(Record(2), OnDisk(FormatDamCatalogRecord(expected)));
  EXPECT_EQ(Record(2).substr(198, 20), "ABC DEF GHIJK LMN TX");
  EXPECT_EQ(Record(2).substr(246, 26), stored_.county_name);
  // Columns 7-43 hold the name of the run, although the stored name was read back first.
  EXPECT_EQ(Record(2).substr(6, 37), RunRecord().dam_name.substr(0, 37));
  EXPECT_EQ(Record(1), original_.substr(0, 274));
  EXPECT_EQ(Record(3), original_.substr(548));
  EXPECT_EQ(services_.updated_codes, std::vector<std::int32_t>{2});
  testing::ExpectMatchesGolden(out, "catalog/testdata/store_update_dam.txt");
}

TEST_F(StoreDamTest, MissingRecordNumberFoundByTheSearch) {
  services_.search_result = 3;
  // Three lines are needed: the answer, the pause after the search notice and the pause after the
  // confirmation.
  std::string out = Store(1, 0, "Y\n\n\n");
  EXPECT_EQ(services_.search_calls, 1);
  // The search receives the field with its padding, not the trimmed file name.
  EXPECT_EQ(services_.searched_file, "DAMCAT.DAT  ");
  CatalogRecord expected = RunRecord();
  expected.model_tag = "FLUMEX";
  EXPECT_EQ(Record(3), OnDisk(FormatDamCatalogRecord(expected)));
  EXPECT_EQ(FileBytes("DAMCAT.DAT").substr(0, 548), original_.substr(0, 548));
  testing::ExpectMatchesGolden(out, "catalog/testdata/store_searched_number.txt");
}

TEST_F(StoreDamTest, NoRecordNumberNoStore) {
  // Zero and negative numbers both count as missing, and the search finds nothing in either pass.
  for (std::int32_t irec : {0, -4}) {
    std::string out = Store(1, irec, "Y\n\n\n");
    EXPECT_EQ(FileBytes("DAMCAT.DAT"), original_);
    EXPECT_TRUE(services_.updated_codes.empty());
    // Not finding a number leaves ICAT at 1; only the error exits set it to 0.
    EXPECT_EQ(icat_after_, 1);
    testing::ExpectMatchesGolden(out, "catalog/testdata/store_not_added.txt");
  }
  // One search for each of the two passes.
  EXPECT_EQ(services_.search_calls, 2);
}

TEST_F(StoreDamTest, MissingCatalogIsReportedAndNotCreated) {
  std::string out = Store(2, 2, "Y\n\n", "NOCAT.DAT");
  // The working directory is the temporary one, so a catalog created by mistake would appear here.
  EXPECT_FALSE(std::filesystem::exists("NOCAT.DAT"));
  EXPECT_EQ(icat_after_, 0);
  EXPECT_TRUE(services_.updated_codes.empty());
  testing::ExpectMatchesGolden(out, "catalog/testdata/store_missing_catalog.txt");
}

TEST_F(StoreDamTest, UnreadableStoredRecordIsReportedAndNotWritten) {
  // Record 5 is beyond the end of the file; record 1 holds letters where the
  // identity layout reads numbers.
  for (std::int32_t irec : {5, 1}) {
    std::string out = Store(2, irec, "Y\n\n");
    EXPECT_EQ(FileBytes("DAMCAT.DAT"), original_) << irec;
    EXPECT_EQ(icat_after_, 0);
    EXPECT_TRUE(services_.updated_codes.empty());
    // The message names the record number, so each case has its own expected output.
    testing::ExpectMatchesGolden(
        out, "catalog/testdata/store_unreadable_record_" + std::to_string(irec) + ".txt");
  }
}

// With ICAT 1 nothing is read back, so a number past the end is accepted, while the same number
// with ICAT 2 is an error. The file had three records; the gap at record 4 is filled with an empty
// one before record 5.
TEST_F(StoreDamTest, RecordBeyondTheEndIsAppended) {
  Store(1, 5, "Y\n\n");
  CatalogRecord expected = RunRecord();
  expected.model_tag = "FLUMEX";
  EXPECT_EQ(FileBytes("DAMCAT.DAT"),
            original_ + OnDisk("") + OnDisk(FormatDamCatalogRecord(expected)));
  EXPECT_EQ(services_.updated_codes, std::vector<std::int32_t>{2});
}

TEST_F(StoreDamTest, RecordNumberBeyondAnyCatalogIsNotWritten) {
  // ICAT 1 skips the read, so it is the write that refuses this number, and the message for a
  // record that cannot be written appears.
  std::string out = Store(1, CatalogFile::kMaxRecordNumber + 1, "Y\n\n");
  EXPECT_EQ(FileBytes("DAMCAT.DAT"), original_);
  EXPECT_EQ(icat_after_, 0);
  EXPECT_TRUE(services_.updated_codes.empty());
  testing::ExpectMatchesGolden(out, "catalog/testdata/store_record_not_written.txt");
}

}  // namespace
}  // namespace flumex
