// Taking a chosen dam's record from the source catalog at the start of a
// program run.
#pragma once

#include "catalog/catalog_record.h"
#include "core/program.h"

namespace flumex {

// Reads record IREC of the source catalog with the source layout into the
// record. The selection service opens the source catalog on channel 8; the
// record is read by direct access from the file open there. False (the
// record unchanged) when channel 8 is not open, IREC is not a record of the
// file, or the record cannot be read.
bool ReadSourceRecord(Session& session, CatalogRecord& record);

// When the selection service chose a dam (IFOUND not 0): reads its record;
// on success ICAT = 1, on failure writes the "INVALID REC NO." message and
// stops the program.
void ReadChosenDam(Session& session, CatalogRecord& record);

}  // namespace flumex
