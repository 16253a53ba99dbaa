// The program entry: banner, office question, the flood run and the catalog
// store, in their fixed order.
#pragma once

#include "catalog/catalog_services.h"
#include "core/console.h"

namespace flumex {

// One program run on the given console; returns the exit status.
int RunProgram(Console& console, CatalogServices& services);

}  // namespace flumex
