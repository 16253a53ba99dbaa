// Command-line parsing: without arguments flumex is the console program.
#include "app/command_line.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <iostream>

#include "app/batch_run.h"
#include "app/program_entry.h"
#include "app/viewer_plots.h"
#include "flumex_version.h"

namespace flumex {

int FlumexMain(int argc, char** argv) {
  if (argc <= 1) {
    std::ios::sync_with_stdio(false);
    Console console(std::cin, std::cout, isatty(STDIN_FILENO) != 0);
    CatalogServices builtin;
    ViewerPlots plots(console);
    return RunProgram(console, builtin, plots);
  }

  CLI::App app{"FLUMEX dam-break flood forecasting"};
  app.set_version_flag("--version", std::string("flumex ") + kFlumexVersion,
                       "Print the version and exit");
  app.require_subcommand(1);
  BatchOptions options;
  CLI::App* run = app.add_subcommand("run", "Run a data set without questions");
  run->add_option("DATASET", options.dataset, "Data set file (fixed-column cards)")->required();
  run->add_option("--report", options.report, "Write the report to FILE (default: standard output)")
      ->type_name("FILE");
  run->add_option("--plots", options.plots_dir, "Write the four plot screens as PNG into DIR")
      ->type_name("DIR");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  return RunBatch(options, std::cout, std::cerr);
}

}  // namespace flumex
