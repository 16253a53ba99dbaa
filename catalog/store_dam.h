// The offer, after the flood run, to store the dam's results in the dam
// catalog, and the writing of its record.
#pragma once

#include "catalog/catalog_record.h"
#include "catalog/catalog_services.h"
#include "core/program.h"

namespace flumex {

// Runs only when session.catalog.ICAT is not 0. Tags the record "FLUMEX",
// closes channels 5, 7 and 8, asks whether to save (only "Y" stores), finds a
// missing record number through the services, opens the dam catalog (which
// must exist), takes back the stored identity fields for a dam being updated
// (ICAT 2), writes record IREC in the dam catalog layout, tells the services
// and confirms on the console. The dam catalog is held open only inside this
// call; it is the catalog's turn on channel 5.
//
// A missing dam catalog, a record that cannot be read back for ICAT 2 and a
// record that cannot be written each give their message, write nothing and
// set ICAT = 0.
void StoreDamInCatalog(Session& session, CatalogRecord& record, CatalogServices& services);

}  // namespace flumex
