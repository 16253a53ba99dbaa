// Output options from the plan's table of outputs.
#include "app/output_options.h"

namespace flumex {

void AddOutputOptions(CLI::App* command, OutputPlan& plan) {
  for (const OutputOption& o : CommandOutputs(plan.command)) {
    command->add_option(o.option, plan.*o.path, o.help)->type_name(o.type_name);
  }
}

void AddUnitsOption(CLI::App* command, ExportUnits& units) {
  // Read as a word: a mapping to the units would also take their numbers.
  command
      ->add_option_function<std::string>(
          "--units",
          [&units](const std::string& word) {
            units = word == "si" ? ExportUnits::kSi : ExportUnits::kUs;
          },
          "Units of every output but the classic report: us (default) or si")
      ->check(CLI::IsMember({"us", "si"}));
}

void AddMapOptions(CLI::App* command, OutputPlan& plan) {
  AddMapOptions(command, plan.map, plan.map_arrival_depth, true);
}

void AddMapOptions(CLI::App* command, maps::MapRequest& request, double& arrival_depth,
                   bool geometry) {
  CLI::Option* map = command->get_option("--map");
  if (geometry) {
    command
        ->add_option("--geometry", request.geometry_path,
                     "Geometry GeoPackage of the maps (default: the data set's own .geo.gpkg)")
        ->type_name("FILE")
        ->needs(map);
  }
  command
      ->add_option("--dem", request.dem_path,
                   "Terrain model of the maps (default: the one the geometry names)")
      ->type_name("FILE")
      ->needs(map);
  command
      ->add_option("--structures", request.structures_path,
                   "Points of the people at risk (any vector file), given the flood at each")
      ->type_name("FILE")
      ->needs(map);
  command
      ->add_option("--population-field", request.population_field,
                   "Field of --structures holding the people (default: population)")
      ->type_name("NAME")
      ->needs(map);
  command
      ->add_option("--warning-delay", request.warning_delay_h,
                   "Hours from the start of the breach to the warning (default 0)")
      ->type_name("HOURS")
      ->check(CLI::Range(0.0, 1000.0))
      ->needs(map);
  command
      ->add_option("--arrival-depth", arrival_depth,
                   "Depth at which the flood has arrived, ft or m with --units si (default 1 ft "
                   "or 0.3 m)")
      ->type_name("DEPTH")
      ->check(CLI::Range(0.0, 1000.0))
      ->needs(map);
}

void AddHydrographSectionsOption(CLI::App* command, std::optional<std::string>& list) {
  command
      ->add_option_function<std::string>(
          "--hydrograph-sections", [&list](const std::string& given) { list = given; },
          "With --dynamic and --html, the sections whose stage and flow hydrographs the "
          "document shows, as numbers: 1,5,12 (default: the dam's and the point of interest's)")
      ->type_name("LIST");
}

}  // namespace flumex
