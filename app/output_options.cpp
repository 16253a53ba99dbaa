// Output options from the plan's table of outputs.
#include "app/output_options.h"

namespace flumex {

// Registers command-line options on a CLI11 command and binds them to variables the caller owns.
// Nothing is read here: values arrive when the command is parsed, so the plan, map request and
// other targets must outlive parsing. Output options come from a table, while units, map inputs
// and hydrograph sections are spelled out. The plan form of AddMapOptions hands its fields to the
// general form, which can also serve a command without --map.
void AddOutputOptions(CLI::App* command, OutputPlan& plan) {
  for (const OutputOption& o : CommandOutputs(plan.command)) {
    // The row's member pointer picks the plan field to fill, so a new row needs no code here.
    command->add_option(o.option, plan.*o.path, o.help)->type_name(o.type_name);
  }
}

void AddUnitsOption(CLI::App* command, ExportUnits& units) {
  // Read as a word: a mapping to the units would also take their numbers.
  command
      ->add_option_function<std::string>(
          "--units",
          [&units](const std::string& word) {
            // The check below runs before this callback, so a word other than "si" can only be
            // "us".
            units = word == "si" ? ExportUnits::kSi : ExportUnits::kUs;
          },
          "Units of every output but the classic report: us (default) or si")
      ->check(CLI::IsMember({"us", "si"}));
}

void AddMapOptions(CLI::App* command, OutputPlan& plan) {
  // get_option throws if --map is not yet on the command, so it must be added before this call.
  AddMapOptions(command, plan.map, plan.map_arrival_depth, GeometryOption::kDefaulted,
                command->get_option("--map"));
}

void AddMapOptions(CLI::App* command, maps::MapRequest& map, double& arrival_depth,
                   GeometryOption geometry, CLI::Option* needs) {
  // With a null `needs` the option stands alone; otherwise parsing fails when it is given without
  // that option.
  auto needing = [needs](CLI::Option* option) {
    return needs != nullptr ? option->needs(needs) : option;
  };
  // kNone matches neither branch, so --geometry is then an unknown option.
  if (geometry == GeometryOption::kDefaulted) {
    needing(command
                ->add_option("--geometry", map.geometry_path,
                             "Geometry GeoPackage of the maps (default: the data set's own "
                             ".geo.gpkg)")
                ->type_name("FILE"));
  } else if (geometry == GeometryOption::kRequired) {
    needing(command
                ->add_option("--geometry", map.geometry_path,
                             "Geometry GeoPackage of the maps (the data set's .geo.gpkg)")
                ->type_name("FILE")
                ->required());
  }
  needing(command
              ->add_option("--dem", map.dem_path,
                           "Terrain model of the maps (default: the one the geometry names)")
              ->type_name("FILE"));
  needing(
      command
          ->add_option("--structures", map.structures_path,
                       "Points of the people at risk (any vector file), given the flood at each")
          ->type_name("FILE"));
  needing(command
              ->add_option("--population-field", map.population_field,
                           "Field of --structures holding the people (default: population)")
              ->type_name("NAME"));
  needing(command
              ->add_option("--warning-delay", map.warning_delay_h,
                           "Hours from the start of the breach to the warning (default 0)")
              ->type_name("HOURS")
              ->check(CLI::Range(0.0, 1000.0)));
  // The number is stored as typed, without conversion: 2 means 2 ft or 2 m.
  needing(command
              ->add_option("--arrival-depth", arrival_depth,
                           "Depth at which the flood has arrived, ft or m with --units si "
                           "(default 1 ft or 0.3 m)")
              ->type_name("DEPTH")
              ->check(CLI::Range(0.0, 1000.0)));
}

// The list stays empty unless the option is given; "1,5,12" is kept as text, not split or checked
// here.
void AddHydrographSectionsOption(CLI::App* command, std::optional<std::string>& list) {
  command
      ->add_option_function<std::string>(
          "--hydrograph-sections", [&list](const std::string& given) { list = given; },
          "With --dynamic and --html, the sections whose stage and flow hydrographs the "
          "document shows, as numbers: 1,5,12 (default: the dam's and the point of interest's)")
      ->type_name("LIST");
}

}  // namespace flumex
