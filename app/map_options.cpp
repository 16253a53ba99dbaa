// `flumex map` on the command line.
#include "app/map_options.h"

#include "app/output_options.h"

namespace flumex {

// Declares the words of flumex map and binds them to the caller's request and units, which CLI11
// fills while parsing and which must therefore outlive it. WithUnits is for afterwards, when the
// word of --units is known.
CLI::App* AddMapSubcommand(CLI::App& app, MapSavedRunRequest& request, std::string& units) {
  CLI::App* m = app.add_subcommand(
      "map", "Make the flood maps of results written earlier by flumex run --json");
  m->add_option("RESULTS", request.results,
                "The results of flumex run --json (with --dynamic, its hydrographs too)")
      ->type_name("FILE")
      ->required();
  m->add_option("--out", request.map.folder,
                "Write the flood maps (grids, GeoPackage, GeoJSON, KML, figures) into DIR")
      ->type_name("DIR")
      ->required();
  AddMapOptions(m, request.map, request.arrival_depth, GeometryOption::kRequired, nullptr);
  m->add_option("--units", units, "Units of the grids: us or si (default: the results' units)")
      ->check(CLI::IsMember({"us", "si"}));
  return m;
}

MapSavedRunRequest WithUnits(MapSavedRunRequest request, const std::string& units) {
  // An empty word matches neither line and leaves the request's units as they came.
  if (units == "us") request.units = ExportUnits::kUs;
  if (units == "si") request.units = ExportUnits::kSi;
  return request;
}

}  // namespace flumex
