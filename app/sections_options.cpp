// The options of the sections command.
#include "app/sections_options.h"

namespace flumex {

// Ties each command-line option of the sections command to one field of the request, and after
// parsing tells which options were given and with what text. The parser keeps references to the
// fields of `r`, so the request must outlive the parse, which is when the values are written. A
// field whose option is absent keeps what it held before. GivenOptions then reads the same
// subcommand, not the request.
CLI::App* AddSectionsSubcommand(CLI::App& app, SectionsRequest& r) {
  CLI::App* s = app.add_subcommand(
      "sections", "Cut the cross sections and the reservoir of a data set from a terrain model");
  // type_name only sets the word shown for the value in the help; it does not restrict what is
  // accepted.
  s->add_option("--dem", r.dem, "Terrain model: any raster GDAL reads")->type_name("FILE");
  s->add_option("--z-units", r.z_units,
                "Units of the terrain's elevations when it does not say: m or ft")
      ->type_name("UNIT");
  s->add_option("--centerline", r.centerline,
                "River line drawn from the dam downstream (any vector file)")
      ->type_name("FILE");
  s->add_option("--from-dam", r.from_dam,
                "Trace the river line downhill from the dam at X,Y (terrain's coordinates)")
      ->type_name("X,Y");
  // "Bare" in these help texts means a number typed without a unit. No unit is applied here, so
  // the code that reads the request must do it.
  s->add_option("--length", r.length, "Length of the traced river line (bare: miles)")
      ->type_name("LENGTH");
  s->add_option("--every", r.every, "Stations every LENGTH from the dam (bare: miles)")
      ->type_name("LENGTH");
  // No delimiter is set, so a list such as 0,1.5,3 arrives as one argument with its commas still
  // in it.
  s->add_option("--stations", r.stations, "Stations as river miles, comma-separated (bare: miles)")
      ->type_name("LIST");
  s->add_option("--cut-lines", r.cut_lines,
                "Cut lines drawn by hand, one per section (any vector file)")
      ->type_name("FILE");
  s->add_option("--width", r.width,
                "Whole length of every cut line (bare: the terrain's horizontal units)")
      ->type_name("LENGTH");
  // The range includes both ends: 2 and 8 pass, while 1 or 9 stops the parse with an error. The
  // default named in the help is plain text, so changing it there does not change the value used.
  s->add_option("--levels", r.levels, "Levels of every section, 2 to 8 (default 5)")
      ->type_name("N")
      ->check(CLI::Range(2, 8));
  s->add_option(
       "--top", r.top,
       "Top level above each invert (bare: vertical units; default the dam's height and a half)")
      ->type_name("HEIGHT");
  s->add_option("--pool", r.pool,
                "Pool elevation when the dam breaches, HDE (bare: vertical units)")
      ->type_name("ELEV");
  s->add_option("--n", r.n, "Manning n of every level (default 0.04)")->type_name("N");
  s->add_option("--landcover", r.landcover, "Land-cover raster for Manning n")->type_name("FILE");
  s->add_option("--n-table", r.n_table, "CSV of land-cover class and Manning n")->type_name("FILE");
  s->add_option("--volume", r.volume, "Reservoir volume VOL in acre-ft instead of the terrain's")
      ->type_name("ACRE_FT");
  s->add_option("--surface-area", r.surface_area,
                "Reservoir surface area SA in acres instead of the terrain's")
      ->type_name("ACRES");
  s->add_option("--dam-type", r.dam_type, "earth (default), gravity or arch")->type_name("TYPE");
  s->add_option("--breach-bottom", r.breach_bottom,
                "Final breach bottom BME (bare: vertical units; default the dam's invert)")
      ->type_name("ELEV");
  s->add_option("--breach-width", r.breach_width,
                "Final breach width BW (bare: horizontal units; default by dam type)")
      ->type_name("LENGTH");
  s->add_option("--failure-time", r.failure_time,
                "Breach time TFM in minutes (default by dam type)")
      ->type_name("MINUTES");
  s->add_option("--non-breach-flow", r.non_breach_flow, "Non-breach flow QO in cfs")
      ->type_name("CFS");
  s->add_option("--dam-name", r.dam_name, "Name of the dam (card C1, 40 characters)")
      ->type_name("TEXT");
  s->add_option("--river-name", r.river_name, "Name of the river (card C2, 40 characters)")
      ->type_name("TEXT");
  s->add_option("--poi-name", r.poi_name, "Name of the point of interest (card C2, 25 characters)")
      ->type_name("TEXT");
  s->add_option("--poi-mile", r.poi_mile, "River mile of the point of interest (bare: miles)")
      ->type_name("LENGTH");
  s->add_option("--poi", r.poi, "Point of interest at X,Y, put on the river line")
      ->type_name("X,Y");
  s->add_option("--flood-depth", r.flood_depth,
                "Flood depth FLD of every section (bare: vertical units)")
      ->type_name("HEIGHT");
  s->add_option("--out", r.out, "Data set to write; the geometry goes beside it as NAME.geo.gpkg")
      ->type_name("FILE");
  s->add_option("--html", r.html, "Write the check sheet of the cuts as an HTML document")
      ->type_name("FILE");
  // The app owns the subcommand; the caller must not delete the pointer or use it after the app is
  // gone.
  return s;
}

// Call it after the parse, since before it no option has a count and the map comes back empty.
// Keys carry their dashes, as in "--dem", and come out in name order, not in the order typed.
std::map<std::string, std::string> GivenOptions(const CLI::App& sub) {
  std::map<std::string, std::string> given;
  for (const CLI::Option* option : sub.get_options()) {
    // Options left out are skipped, so defaults do not appear in the map. CLI11 adds --help by
    // itself, and it is no setting of the run.
    if (option->count() == 0 || option->get_name() == "--help") continue;
    std::string value;
    // Several results of one option are joined by single blanks: "a" and "b" give "a b".
    for (const std::string& result : option->results())
      value += (value.empty() ? "" : " ") + result;
    given[option->get_name()] = value;
  }
  return given;
}

}  // namespace flumex
