// "flumex batch": many data sets at once, each dam's outputs under one
// folder, a summary with one row per data set; shards for the jobs of a
// cluster, the merge of their summaries, and resume after an interruption.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "export/export_units.h"
#include "maps/map_answers.h"
#include "study/output_plan.h"

namespace flumex {

struct BatchCommandOptions {
  std::vector<std::string> datasets;  // data sets named on the command line
  std::string list;                   // or a file listing them
  std::string out_dir;                // each dam's outputs go here
  std::string summary;  // summary CSV; empty: DIR/summary.csv (DIR/summary-K-of-N.csv)
  int jobs = 0;         // data sets at once; 0: the usable cores (or as many as the threads allow)
  std::uint32_t threads = 0;  // threads of each dam's ensemble; 0: the usable cores / jobs
  std::string shard;          // "K/N"; empty: the whole list
  bool resume = false;
  bool json = false, csv = false, plots = false, html = false;
  ExportUnits units = ExportUnits::kUs;  // of every output but the reports, the summary too
  std::uint64_t ensemble = 0;            // members of an ensemble per dam; 0: none
  bool dynamic = false;                  // the dynamic-wave routing beside the classic run
  // The sections whose hydrographs each dam's document shows ("1,5,12");
  // none: the dam's and the point of interest's.
  std::optional<std::string> hydrograph_sections;
  std::vector<std::string> merge;  // summaries or folders of shard summaries to join
  bool progress = false;           // progress line on standard error
  double sync_every_s = 2;  // seconds between two flushes of the output file system; the rows
                            // of the dams finished in between are written after it
  std::vector<GivenPath> given_paths;  // the file and folder options as given
  // Each dam's flood maps in a folder of its name under map_dir (empty: no
  // maps), made from its own geometry file (NAME.geo.gpkg beside the data
  // set) and, unless map.dem_path names one, the terrain that file names;
  // the structures, population field and warning delay of `map` for every
  // dam.
  std::string map_dir;
  maps::MapRequest map;
  double map_arrival_depth = std::numeric_limits<double>::quiet_NaN();  // ft, m with si; NaN: 1 ft
                                                                        // or 0.3 m
};

// Data sets at once and the threads of each dam's ensemble: as asked, and
// what is not asked chosen so that jobs x threads stays within the cores
// (the usable cores of the process, its affinity mask): jobs the cores over
// the threads, threads the cores over the jobs, each at least 1.
struct BatchParallelism {
  int jobs = 1;
  std::uint32_t threads = 1;
};
BatchParallelism ChooseParallelism(int jobs, std::uint32_t threads, unsigned cores);

// Exit status: 0 when every data set ran and every output was written
// (a dam whose dynamic routing failed counts as failed, and so does one
// without a geometry file when maps are asked for); 1
// when any data set was refused or failed (the summary says which), or the
// summary could not be written; 2 for options that cannot be used.
int BatchCommand(const BatchCommandOptions& options, std::ostream& out, std::ostream& err);

}  // namespace flumex
