// Transcript tests of whole program runs with a dam from the catalog: from
// the office question through the data set input, the flood run and the
// store dialog to the confirmation, against catalogs in a temporary
// directory. Also: with the built-in services the catalog is never reached.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "app/program_entry.h"
#include "catalog/test_catalog_services.h"
#include "core/golden.h"

namespace flumex {
namespace {

using testing::FileBytes;
using testing::MarkedRecord;
using testing::OnDisk;
using testing::SampleRecord;
using testing::SourceCatalogText;
using testing::SourceDam;
using testing::TestCatalogServices;
using testing::WriteBytes;

std::string Lines(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\n";
  return text;
}

// The data set of a dam whose record is updated: four sections of three
// levels, no record number on card C3.
constexpr const char* kUpdatedDataSet =
    "C1        LAKE MORAINE DAM\r\n"
    "C2        CEDAR CREEK                                  MILLBROOK\r\n"
    "C3                 0         0         0         1         0\r\n"
    "C4            1050.0    1000.0     2500.        0.        0.        0.      500.\r\n"
    "C5                 4         3        0.      12.0\r\n"
    "C6- 1             0.       8.0\r\n"
    "C7-1          1000.0       80.        0.      .045\r\n"
    "C7-2          1010.0      150.       20.      .040\r\n"
    "C7-3          1030.0      400.      100.        0.\r\n"
    "C6- 2            5.0       6.0\r\n"
    "C7-1           985.0      120.        0.      .050\r\n"
    "C7-2           995.0      300.       50.      .045\r\n"
    "C7-3          1015.0      700.      200.      .040\r\n"
    "C6- 3           10.0       5.0\r\n"
    "C7-1           970.0      200.        0.      .040\r\n"
    "C7-2           978.0      450.       80.      .040\r\n"
    "C7-3           995.0      900.      300.      .035\r\n"
    "C6- 4           15.0       5.0\r\n"
    "C7-1           958.0      250.        0.        0.\r\n"
    "C7-2           966.0      500.      100.      .045\r\n"
    "C7-3           982.0     1100.      400.        0.\r\n";

class CatalogRunTest : public ::testing::Test {
 protected:
  CatalogRunTest() {
    // Record 2 of the dam catalog is the dam as an earlier store left it; the
    // source catalog offers the dam at record 2 as well.
    dam_catalog_ = OnDisk(MarkedRecord(1)) + OnDisk(FormatDamCatalogRecord(SampleRecord())) +
                   OnDisk(MarkedRecord(3));
    WriteBytes("DAMCAT.DAT", dam_catalog_);
    WriteBytes("SOURCE.CAT", OnDisk(MarkedRecord(1)) + OnDisk(SourceCatalogText(SourceDam())));
  }

  std::string Run(const std::string& input, CatalogServices& services) {
    std::istringstream in(input);
    std::ostringstream out;
    Console console(in, out, /*echo_ends_line=*/false);
    status_ = RunProgram(console, services);
    return out.str();
  }

  // Record n of the dam catalog, with its CR LF.
  std::string DamCatalogRecord(int n) {
    return FileBytes("DAMCAT.DAT").substr(static_cast<std::size_t>(n - 1) * 274, 274);
  }

  testing::InTempDirectory dir_{"flumex-catalog-run"};
  std::string dam_catalog_;
  TestCatalogServices services_;
  int status_ = -1;
};

// ICAT 1: the dam comes from the source catalog; a new data set is built
// under the catalog's name, asking only the elevations and the sections.
TEST_F(CatalogRunTest, DamReadFromTheSourceCatalogIsForecastAndStored) {
  services_.ChooseForReading(2, "SOURCE.CAT");
  std::string input = Lines({
      "",                   // banner
      "y",                  // office (lower case accepted here)
      "Y",    "N",          // output to the terminal only
      "N",    "N",    "Y",  // no debug, no plots, suppress the section listings
      "1050", "1000",       // HDE, BME
      "N",                  // dam summary
      "3",    "3",    "0",  // NS, NCS, CMS (no DISTTN for a catalog dam)
      "N",                  // count summary
      "8",    "1000", "80",  "0",    ".045", "1010", "150", "20",  ".040", "1030",
      "400",  "100",  "0",   "N",    "5",    "6",    "985", "120", "0",    ".05",
      "995",  "300",  "50",  ".045", "1015", "700",  "200", ".04",
      "N",  // section 2
      "10",   "5",    "970", "200",  "0",    ".04",  "978", "450", "80",   ".04",
      "995",  "900",  "300", ".035",
      "N",          // section 3
      "",           // pause after the data set input
      "Y",    "Y",  // save, over the catalog's data set name
      "",     "",   // data summary pauses
      "",           // pause after the report
      "Y",          // store in the catalog
      "",           // pause after the confirmation
  });
  std::string out = Run(input, services_);
  EXPECT_EQ(status_, 0);
  EXPECT_EQ(services_.select_calls, 1);
  EXPECT_EQ(services_.select_mode, 0);
  EXPECT_EQ(services_.select_spare, 0);
  EXPECT_EQ(services_.updated_codes, std::vector<std::int32_t>{2});
  testing::ExpectMatchesGolden(out, "app/testdata/catalog_read_dam_run.txt");

  // The data set was created under the catalog's name with the catalog's
  // dam values.
  std::string data_set = FileBytes("CATDAM.DAT");
  EXPECT_NE(data_set.find("C1        CEDAR HOLLOW DAM"), std::string::npos);
  EXPECT_NE(data_set.find("C4           1050.00   1000.00    15230.       .00    150.00     45.00"),
            std::string::npos);

  // Record 2 holds the dam's identity from the source catalog, the data set's
  // values and the run's results; records 1 and 3 are untouched.
  std::string record = DamCatalogRecord(2);
  EXPECT_EQ(record.substr(0, 44), "00417 CEDAR HOLLOW DAM                      ");
  EXPECT_EQ(record.substr(117, 20), "    15230   150   45");  // VOL, BW, TFM
  EXPECT_EQ(record.substr(169, 3), " 10");                    // DISTTN moved onto section 3
  EXPECT_EQ(record.substr(198, 27), "ABC DEF GHIJK LMN TX FLUMEX");
  EXPECT_EQ(record.substr(246), std::string("KESTRA COUNTY") + std::string(13, ' ') + "\r\n");
  EXPECT_EQ(DamCatalogRecord(1), dam_catalog_.substr(0, 274));
  EXPECT_EQ(DamCatalogRecord(3), dam_catalog_.substr(548));
  EXPECT_EQ(FileBytes("DAMCAT.DAT").size(), dam_catalog_.size());
  testing::ExpectMatchesGolden(record, "app/testdata/catalog_read_dam_record.txt");
}

// ICAT 2: the dam's data set exists and is modified; its record keeps the
// stored identity.
TEST_F(CatalogRunTest, UpdatedDamIsForecastAndItsRecordRewritten) {
  WriteBytes("CATDAM.DAT", kUpdatedDataSet);
  services_.ChooseForUpdate(2);
  std::string input = Lines({
      "",        // banner
      "Y",       // office
      "Y", "N",  // output to the terminal only
      "N",       // no debug
      "Y",       // suppress the profile plots
      "Y",       // suppress the section listings
      "Y", "2",  // add the record number, 2
      "Y",       // finished updating: the rest is read from the file
      "",        // pause after the data set input
      "", "",    // data summary pauses
      "",        // pause after the report
      "Y",       // store in the catalog
      "",        // pause after the confirmation
  });
  std::string out = Run(input, services_);
  EXPECT_EQ(status_, 0);
  EXPECT_EQ(services_.updated_codes, std::vector<std::int32_t>{2});
  testing::ExpectMatchesGolden(out, "app/testdata/catalog_update_dam_run.txt");

  std::string record = DamCatalogRecord(2);
  // Identity, codes, county and state from the stored record; the names of
  // the run; the data set's values and the run's results.
  EXPECT_EQ(record.substr(0, 62), "00417 LAKE MORAINE DAM                      007  41.25 -88.50 ");
  EXPECT_EQ(record.substr(62, 44), "CEDAR CREEK           MILLBROOK             ");
  EXPECT_EQ(record.substr(106, 11), "  312  1250");
  EXPECT_EQ(record.substr(117, 20), "     2500   150    5");
  EXPECT_EQ(record.substr(151, 18), "EARTHFILL 1952    ");
  EXPECT_EQ(record.substr(198, 27), "ABC DEF GHIJK LMN TX FLUMEX");
  EXPECT_EQ(record.substr(246), std::string("KESTRA COUNTY") + std::string(13, ' ') + "\r\n");
  EXPECT_EQ(DamCatalogRecord(1), dam_catalog_.substr(0, 274));
  EXPECT_EQ(DamCatalogRecord(3), dam_catalog_.substr(548));
  testing::ExpectMatchesGolden(record, "app/testdata/catalog_update_dam_record.txt");
  // Nothing was changed interactively: the data set is not rewritten.
  EXPECT_EQ(FileBytes("CATDAM.DAT"), kUpdatedDataSet);
}

TEST_F(CatalogRunTest, InvalidSourceRecordNumberEndsTheProgramAtOnce) {
  services_.ChooseForReading(9, "SOURCE.CAT");
  std::string out = Run(Lines({"", "Y", "Y", "N"}), services_);
  EXPECT_EQ(status_, 1);
  const std::string tail =
      "IS THIS A KESTRA OFFICE (E.G., DX, TRV, MOLK)? \n\n\n"
      "**** INVALID REC NO. =     9.  PROGRAM TERMINATED.\n"
      "Stop - Program terminated.\r\n";
  ASSERT_GE(out.size(), tail.size());
  EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
  EXPECT_EQ(FileBytes("DAMCAT.DAT"), dam_catalog_);
}

// With the built-in services (or a service that chooses nothing) a "y" to the
// office question changes nothing: the same run, no catalog question, no
// catalog file touched.
TEST_F(CatalogRunTest, OfficeYesWithoutAChosenDamRunsAsNo) {
  WriteBytes("RUN.DAT", kUpdatedDataSet);
  auto input = [](const char* office) {
    return Lines({"", office, "Y", "RUN.DAT", "Y", "N", "Y", "", "", "", "", "Y", ""});
  };
  CatalogServices builtin;
  std::string as_no = Run(input("N"), builtin);
  std::string as_yes = Run(input("y"), builtin);
  TestCatalogServices declining;
  std::string declined = Run(input("Y"), declining);
  EXPECT_EQ(declining.select_calls, 1);
  EXPECT_EQ(as_yes, as_no);
  EXPECT_EQ(declined, as_no);
  EXPECT_NE(as_no.find("ANALYSIS IS COMPLETE"), std::string::npos);
  EXPECT_EQ(as_no.find("CATALOG"), std::string::npos);
  EXPECT_TRUE(declining.updated_codes.empty());
  EXPECT_EQ(FileBytes("DAMCAT.DAT"), dam_catalog_);
  EXPECT_EQ(FileBytes("RUN.DAT"), kUpdatedDataSet);
}

}  // namespace
}  // namespace flumex
