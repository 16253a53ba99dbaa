// The store dialog after the flood run: question, record number, the dam
// catalog's record IREC rewritten, confirmation.
#include "catalog/store_dam.h"

#include <string>

#include "catalog/catalog_file.h"

namespace flumex {
namespace {

// The closing backslash keeps the cursor on the question's line, so the answer is typed right
// after it.
constexpr std::string_view kSaveQuestion =
    "/,' DO YOU WANT TO SAVE THE DATA INTO THE CATALOG? ',\\";

constexpr std::string_view kNoRecordNumber = "     **** RECORD NO. NOT AVAILABLE FOR THIS DAM.";
constexpr std::string_view kSearchWillBeUsed =
    "          DAM CATALOG SEARCH TECHNIQUE WILL BE USED.";
constexpr std::string_view kNotAdded = "/,' THE DAM WAS NOT ADDED TO THE CATALOG.'";

constexpr std::string_view kCatalogMissing =
    "//5X,'**ERROR** CATALOG IN ',A3,1X,A4,' DOES NOT EXIST.'/5X,"
    "'THEREFORE CATALOG CANNOT BE UPDATED.'//";

// The dam's record cannot be read back (ICAT 2) or written: record number,
// then the catalog location.
constexpr std::string_view kRecordUnreadable =
    "//5X,'**ERROR** DAM RECORD NO. ',A,' CANNOT BE READ FROM THE CATALOG IN ',A3,1X,A4,'.'/5X,"
    "'THEREFORE CATALOG CANNOT BE UPDATED.'//";
constexpr std::string_view kRecordNotWritten =
    "//5X,'**ERROR** DAM RECORD NO. ',A,' CANNOT BE WRITTEN TO THE CATALOG IN ',A3,1X,A4,'.'/5X,"
    "'THEREFORE CATALOG CANNOT BE UPDATED.'//";

// The names are cut to the widths given here, 37, 22 and 23 characters, though the record holds
// 41, 41 and 26. I5.5 shows number 417 as 00417.
constexpr std::string_view kConfirmation =
    "/,' THE FOLLOWING DAM HAS BEEN UPDATED IN THE DAM CATALOG:'/5X,'DAM ID NO: ',I5.5,5X,"
    "'DAM RECORD NO: ',I5/5X,'DAM NAME:  ',A37/5X,'RIVER NAME:  ',A22/5X,"
    "'POINT OF INTEREST:  ',A23/5X,'COUNTY NAME: ',A26/5X,'STATE: ',A2//";

// Reports a store that cannot be completed; nothing has been written.
void GiveUp(Session& session, CatalogFile& dam_catalog, std::string_view layout) {
  CatalogLink& link = session.catalog;
  // Passed as text for the A field, so a number of any length is shown whole; I5 would turn six
  // digits into asterisks.
  std::string number = std::to_string(link.IREC);
  session.console.Write(layout, {std::string_view(number), std::string_view(link.location3),
                                 std::string_view(link.location4)});
  PauseForEnter(session.console);
  dam_catalog.Close();
  // With ICAT 0 a further call of the store dialog returns at once.
  link.ICAT = 0;
}

}  // namespace

void StoreDamInCatalog(Session& session, CatalogRecord& record, CatalogServices& services) {
  CatalogLink& link = session.catalog;
  if (link.ICAT == 0) return;
  Console& console = session.console;

  // Set before the question, so the record carries the tag even when the answer is no.
  record.model_tag = "FLUMEX";
  // Copies, not references: the identity read for ICAT 2 overwrites these three fields in the
  // record.
  const std::string dam_name = record.dam_name;
  const std::string river_name = record.river_name;
  const std::string poi_name = record.poi_name;

  // The channels are closed before the answer is known and stay closed when nothing is stored.
  session.files.ch5.Close();
  session.files.ch7.Close();
  session.files.ch8.Close();

  console.Write(kSaveQuestion);
  // Only the first character counts: "YES" stores, while "y" and " Y" do not. ICAT keeps its
  // value.
  if (ReadAnswerChar(console) != 'Y') return;

  if (link.IREC <= 0) {
    console.WriteFree(kNoRecordNumber);
    console.WriteFree(kSearchWillBeUsed);
    PauseForEnter(console);
    services.SearchCatalogRecord(link.catalog_file, link);
    // Tested again because a search may find nothing; the built-in service leaves IREC as it was.
    // This way out keeps ICAT, unlike the error exits below.
    if (link.IREC <= 0) {
      console.Write(kNotAdded);
      PauseForEnter(console);
      return;
    }
  }

  CatalogFile dam_catalog;  // the dam catalog on channel 5
  // The name is held blank-padded and must be turned into a file name first. Opening does not
  // create a missing catalog.
  if (!dam_catalog.Open(FileNameFromField(link.catalog_file))) {
    console.Write(kCatalogMissing,
                  {std::string_view(link.location3), std::string_view(link.location4)});
    session.files.ch8.Close();
    PauseForEnter(console);
    link.ICAT = 0;
    return;
  }

  // For ICAT 1 the record already holds the identity fields read from the source catalog. For ICAT
  // 2 they exist only in the stored record and would be overwritten with the run's values without
  // this step.
  if (link.ICAT == 2) {
    std::string stored;
    if (!dam_catalog.ReadRecord(link.IREC, stored) ||
        ReadIdentityLayout(stored, record) != ReadStatus::kDone) {
      GiveUp(session, dam_catalog, kRecordUnreadable);
      return;
    }
  }

  // The names of the run win over those stored in the catalog.
  record.dam_name = dam_name;
  // The stored names were also cut to 22 characters by the layout, so the run's copies restore the
  // full texts for the confirmation.
  record.river_name = river_name;
  record.poi_name = poi_name;

  if (!dam_catalog.WriteRecord(link.IREC, FormatDamCatalogRecord(record))) {
    GiveUp(session, dam_catalog, kRecordNotWritten);
    return;
  }

  char status = ' ';
  // Reached only after a successful write. The catalog is still open at this point and is closed
  // after the confirmation.
  services.CatalogUpdated(2, status);

  ClearScreen(console);
  console.Write(kConfirmation,
                {record.IDNO, link.IREC, std::string_view(record.dam_name),
                 std::string_view(record.river_name), std::string_view(record.poi_name),
                 std::string_view(record.county_name), std::string_view(record.state)});
  PauseForEnter(console);
  dam_catalog.Close();
}

}  // namespace flumex
