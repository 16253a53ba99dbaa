// The program entry: banner, office question, the flood run and the catalog
// store, in their fixed order.
#pragma once

#include "catalog/catalog_services.h"
#include "core/console.h"
#include "run/plot_handler.h"

namespace flumex {

// One program run on the given console, with the plot screens shown by plots;
// returns the exit status.
int RunProgram(Console& console, CatalogServices& services, PlotHandler& plots);

// The same without plot screens.
int RunProgram(Console& console, CatalogServices& services);

}  // namespace flumex
