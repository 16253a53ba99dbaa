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

  // Called after a YES to the office question, with mode 0. A service that
  // chooses a dam sets link.IFOUND = 1, link.IREC, opens the source catalog on
  // channel 8 and fills the catalog file name, location texts and data set
  // name; or leaves IFOUND 0 and sets ICAT = 2 with the same names for a dam
  // whose record is to be updated.
  virtual void SelectCatalogDam(std::int32_t mode, Session& session, std::int32_t spare) {
    (void)mode;
    (void)spare;
    session.catalog.ICAT = 0;
  }
  // Looks up a missing record number; sets link.IREC when found.
  virtual void SearchCatalogRecord(const std::string& catalog_file, CatalogLink& link) {
    (void)catalog_file;
    (void)link;
  }
  // Told after a record was written (code 2).
  virtual void CatalogUpdated(std::int32_t code, char& status) {
    (void)code;
    (void)status;
  }
};

}  // namespace flumex
