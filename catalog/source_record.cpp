// Reading a chosen dam's record from the source catalog.
#include "catalog/source_record.h"

#include "catalog/catalog_file.h"

namespace flumex {
namespace {

// Fetches record IREC from the catalog on channel 8 by opening that file's path a second time for
// direct access, and ends the program with status 1 when a chosen dam cannot be read.
constexpr std::string_view kInvalidRecordNumber =
    "//' **** INVALID REC NO. = ',I5,'.  PROGRAM TERMINATED.'";

}  // namespace

bool ReadSourceRecord(Session& session, CatalogRecord& record) {
  InputFile& channel8 = session.files.ch8;
  if (!channel8.is_open()) return false;
  CatalogFile source;
  if (!source.OpenReadOnly(channel8.path())) return false;
  std::string text;
  if (!source.ReadRecord(session.catalog.IREC, text)) return false;
  return ReadSourceLayout(text, record) == ReadStatus::kDone;
}

void ReadChosenDam(Session& session, CatalogRecord& record) {
  if (session.catalog.IFOUND == 0) return;
  if (ReadSourceRecord(session, record)) {
    // Set only after a complete read, so a failed one leaves ICAT as it was.
    session.catalog.ICAT = 1;
    return;
  }
  session.console.Write(kInvalidRecordNumber, {session.catalog.IREC});
  StopProgram(session.console, 1);
}

}  // namespace flumex
