// The three points where a dam catalog can take part in a program run. The
// built-in services choose nothing, find nothing and do nothing, so a program
// run normally never touches a catalog file.
#pragma once

#include <cstdint>
#include <string>

#include "core/program.h"

namespace flumex {

class CatalogServices {
 public:
  virtual ~CatalogServices() = default;

  // Called after a YES to the office question, with mode 0; the spare
  // integer is 0 and nothing is read back from it. A service that chooses a
  // dam sets session.catalog.IFOUND = 1 and IREC, opens the source catalog on
  // channel 8 (session.files.ch8; its record IREC is then read from that file
  // by direct access) and fills the catalog file name, the two location texts
  // and the data set name; or leaves IFOUND 0 and sets ICAT = 2, IREC and the
  // same names for a dam whose data set exists and whose record is updated.
  virtual void SelectCatalogDam(std::int32_t mode, Session& session, std::int32_t spare) {
    (void)mode;
    (void)spare;
    session.catalog.ICAT = 0;
  }
  // Called when a dam is to be stored and IREC is not positive; sets
  // link.IREC when it finds the dam's record number in the named catalog.
  virtual void SearchCatalogRecord(const std::string& catalog_file, CatalogLink& link) {
    (void)catalog_file;
    (void)link;
  }
  // Told after the dam's record was written, with code 2; the status
  // character is not otherwise used.
  virtual void CatalogUpdated(std::int32_t code, char& status) {
    (void)code;
    (void)status;
  }
};

}  // namespace flumex
