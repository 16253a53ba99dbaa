// Command-line parsing: without arguments flumex is the console program.
#include "app/command_line.h"

#include <signal.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <iostream>
#include <sstream>

#include "app/batch_command.h"
#include "app/breach_options.h"
#include "app/command_help.h"
#include "app/ensemble_subcommand.h"
#include "app/internal_errors.h"
#include "app/map_options.h"
#include "app/output_options.h"
#include "app/program_entry.h"
#include "app/run_command.h"
#include "app/sections_options.h"
#include "app/viewer_plots.h"
#include "core/printable.h"
#include "core/safe_write.h"
#include "flumex_version.h"

namespace flumex {
namespace {

// Binds the batch options to o, which must outlive the parse. DATASET is not marked as required,
// so the parser also accepts a batch that has only --list or --merge.
CLI::App* AddBatchCommand(CLI::App& app, BatchCommandOptions& o) {
  CLI::App* b =
      app.add_subcommand("batch", "Run many data sets, each dam's outputs under one folder");
  // GivenPaths picks out path options by the exact type names DATASET..., FILE, DIR and PATH...,
  // so renaming one here takes that option out of its list.
  b->add_option("DATASET", o.datasets, "Data set files")->type_name("DATASET...");
  b->add_option("--list", o.list, "File listing the data sets, one path a line")->type_name("FILE");
  b->add_option("--out", o.out_dir, "Folder for every dam's outputs and the summary")
      ->type_name("DIR");
  b->add_option("--summary", o.summary,
                "Summary CSV (default DIR/summary.csv, or DIR/summary-K-of-N.csv for a shard)")
      ->type_name("FILE");
  b->add_option("--jobs", o.jobs,
                "Data sets at once, at most 4096 (default: the usable cores over --threads)")
      ->type_name("N");
  b->add_option("--threads", o.threads,
                "Threads of each dam's ensemble, at most 4096 (default: the usable cores over "
                "--jobs)")
      ->type_name("N")
      ->check(CLI::Range(1u, 4096u));
  b->add_option("--shard", o.shard, "Take only share K of N of the sorted list")->type_name("K/N");
  b->add_flag("--resume", o.resume, "Skip data sets whose outputs are already complete");
  b->add_flag("--json", o.json, "Write each dam's results as JSON");
  b->add_flag("--csv", o.csv, "Write each dam's sections as CSV");
  b->add_flag("--html", o.html, "Write each dam's flood report document as HTML");
  b->add_flag("--dynamic", o.dynamic,
              "Also route each dam's flood with the dynamic-wave equations");
  AddHydrographSectionsOption(b, o.hydrograph_sections);
  AddUnitsOption(b, o.units);
  b->add_flag("--plots", o.plots, "Write each dam's four plot screens as PNG");
  b->add_option("--ensemble", o.ensemble,
                "Also run an uncertainty ensemble of MEMBERS members for each dam")
      ->type_name("MEMBERS")
      ->check(CLI::Range(std::uint64_t{1}, std::uint64_t{10'000'000}));
  b->add_option("--merge", o.merge, "Join the summaries of shards (files or folders)")
      ->type_name("PATH...");
  b->add_option("--map", o.map_dir,
                "Write each dam's flood maps on the terrain into a folder of its name under DIR")
      ->type_name("DIR");
  // get_option throws when the name is unknown, so --map has to be added before this call.
  AddMapOptions(b, o.map, o.map_arrival_depth, GeometryOption::kNone, b->get_option("--map"));
  return b;
}

// The file and folder options of a subcommand as given, each name of a list
// on its own, for the rule of their names (EmptyNameFault).
std::vector<GivenPath> GivenPaths(const CLI::App& sub) {
  std::vector<GivenPath> given;
  for (const CLI::Option* option : sub.get_options()) {
    // The parser appends the description of a validator to the type name, so a FILE option given a
    // described check would read "FILE:..." and no longer match below.
    const std::string type = option->get_type_name();
    if (type != "FILE" && type != "DIR" && type != "PATH..." && type != "DATASET...") continue;
    for (const std::string& name : option->results()) given.push_back({option->get_name(), name});
  }
  return given;
}

// When a required word is missing: the first word after the subcommand that
// looks like an option it does not have ("run -dam.dat", a data set named
// like an option); empty when there is none.
std::string UnknownOptionWord(const CLI::App& app, int argc, char** argv) {
  // Reads argv[1], so argc must be at least 2; CommandLineMain has dealt with the shorter case
  // before it calls this.
  const CLI::App* sub = nullptr;
  for (const CLI::App* s : app.get_subcommands({})) {
    if (s->check_name(argv[1])) sub = s;
  }
  if (sub == nullptr) return {};
  for (int k = 2; k < argc; ++k) {
    const std::string word = argv[k];
    // Words after "--" are positional and cannot be mistaken for options.
    if (word == "--") break;
    // A lone "-" is the name for standard input, not an option, so it is passed over like any
    // plain word.
    if (word.size() < 2 || word[0] != '-') continue;
    const std::string name = word.substr(0, word.find('='));
    // "--out=x" is looked up as "--out". A word with a single dash may also be a short option with
    // its value attached, so "-dam.dat" is tried as "-d" too and reported only if neither is
    // known.
    const bool known = sub->get_option_no_throw(name) != nullptr ||
                       (word[1] != '-' && sub->get_option_no_throw(word.substr(0, 2)) != nullptr);
    if (!known) return word;
  }
  return {};
}

}  // namespace

// The command line without the guard against internal errors.
int CommandLineMain(int argc, char** argv) {
  if (argc <= 1) {
    // The call has to come before the first input or output on the standard streams to take effect
    // reliably.
    std::ios::sync_with_stdio(false);
    Console console(std::cin, std::cout, isatty(STDIN_FILENO) != 0);
    CatalogServices builtin;
    ViewerPlots plots(console, std::cerr);
    return RunProgram(console, builtin, plots);
  }

  CLI::App app{"FLUMEX dam-break flood forecasting", "flumex"};
  app.set_version_flag("--version", std::string("flumex ") + kFlumexVersion,
                       "Print the version and exit");
  // Exactly one subcommand is accepted, which is why the dispatch at the end can treat "run" as
  // what is left when no other was parsed.
  app.require_subcommand(1);
  RunCommandOptions options;
  CLI::App* run = app.add_subcommand("run", "Run a data set without questions");
  run->add_option("DATASET", options.dataset,
                  "Data set file (fixed-column cards); - reads it from standard input")
      ->required();
  AddOutputOptions(run, options);
  AddMapOptions(run, options);
  AddUnitsOption(run, options.units);
  // The pointer is kept so that --inflow, --scheme and --failure can need it: "--scheme implicit"
  // without --dynamic is a parse error, not a silently ignored choice.
  CLI::Option* dynamic_flag = run->add_flag(
      "--dynamic", options.dynamic,
      "Route the flood with the Saint-Venant equations as well and compare both answers");
  std::string inflow = "breach";
  run->add_option("--inflow", inflow,
                  "Inflow of the dynamic routing: breach (reservoir and breach, default) or "
                  "triangular (the classic hydrograph at the dam)")
      ->check(CLI::IsMember({"breach", "triangular"}))
      ->needs(dynamic_flag);
  std::string scheme = "finite-volume";
  run->add_option("--scheme", scheme,
                  "Method of the dynamic routing: finite-volume (shock-capturing, default) or "
                  "implicit (the four-point implicit scheme)")
      ->check(CLI::IsMember({"finite-volume", "implicit"}))
      ->needs(dynamic_flag);
  // "by-regime" is not among the accepted words, so it can only mean that --failure was not given;
  // the mapping before RunCommand turns it into kByRegime.
  std::string failure = "by-regime";
  run->add_option("--failure", failure,
                  "How the dam fails in the dynamic routing: gradual (the breach opens over TFM) "
                  "or instantaneous (the dam removed at once); default: as the classic regime "
                  "test says")
      ->check(CLI::IsMember({"gradual", "instantaneous"}))
      ->needs(dynamic_flag);
  AddHydrographSectionsOption(run, options.hydrograph_sections);
  BatchCommandOptions many;
  CLI::App* batch = AddBatchCommand(app, many);
  BreachCommandOptions breach_options;
  CLI::App* breach = AddBreachSubcommand(app, breach_options);
  EnsembleOptions ensemble_options;
  CLI::App* ensemble = AddEnsembleSubcommand(app, ensemble_options);
  SectionsRequest sections_request;
  CLI::App* sections = AddSectionsSubcommand(app, sections_request);
  MapSavedRunRequest map_request;
  std::string map_units;
  CLI::App* map = AddMapSubcommand(app, map_request, map_units);
  app.footer(HelpFooter());
  // A first word that is no option must name a subcommand.
  const std::string first = argv[1];
  // Words that begin with a dash, such as --help, are left to the parser, and so is an empty first
  // word.
  if (!first.empty() && first.front() != '-') {
    std::string known;
    bool found = false;
    // The filter that accepts everything matters: without an argument, get_subcommands returns
    // only those already parsed, and nothing has been parsed yet.
    for (const CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; })) {
      known += (known.empty() ? "" : ", ") + sub->get_name();
      // The loop goes on after a match because known is built in the same pass, as "run, batch,
      // breach" and so on.
      found = found || sub->check_name(first);
    }
    if (!found) {
      EscapingStream said(std::cerr);
      said << UnknownSubcommandMessage(first, known) << "\n";
      return kExitUsage;
    }
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::RequiredError& e) {
    // RequiredError derives from ParseError, so this handler must stay ahead of the general one.
    // For "run -dam.dat" the parser complains of the missing DATASET; the search for the unknown
    // word gives the real cause and suggests ./-dam.dat.
    EscapingStream said(std::cerr);
    if (const std::string word = UnknownOptionWord(app, argc, argv); !word.empty()) {
      said << "flumex: " << argv[1] << ": " << word << " is not an option of " << argv[1]
           << "; a file whose name begins with - is named ./" << word << "\n";
      return kExitUsage;
    }
    // The call is made for its message; its return value is dropped in favour of the program's own
    // usage status.
    app.exit(e, std::cout, said);
    return kExitUsage;
  } catch (const CLI::ParseError& e) {
    // Help and version end well; every other parse error is a usage error
    // of our own status, whatever code the parser gives it.
    EscapingStream said(std::cerr);  // the parser echoes the words it could not use
    // Help and version text goes to standard output and the call returns 0; error messages go to
    // said with a nonzero code.
    const int status = app.exit(e, std::cout, said);
    return status == 0 ? kExitSuccess : kExitUsage;
  }
  // From here on at most one of these tests holds. The given paths are collected after parsing,
  // since the options have no results before it.
  if (batch->parsed()) {
    many.given_paths = GivenPaths(*batch);
    // Progress is asked for only when standard error is a terminal, so a redirected log does not
    // receive it.
    many.progress = isatty(STDERR_FILENO) != 0;
    return BatchCommand(many, std::cout, std::cerr);
  }
  if (breach->parsed()) {
    breach_options.given_paths = GivenPaths(*breach);
    return BreachCommand(breach_options, std::cout, std::cerr);
  }
  if (sections->parsed()) {
    sections_request.given = GivenOptions(*sections);
    sections_request.given_paths = GivenPaths(*sections);
    return RunSections(sections_request, std::cout, std::cerr);
  }
  if (map->parsed()) {
    map_request.given_paths = GivenPaths(*map);
    return MapSavedRun(WithUnits(map_request, map_units), std::cerr);
  }
  if (ensemble->parsed()) {
    ensemble_options.given_paths = GivenPaths(*ensemble);
    return EnsembleCommand(ensemble_options, std::cout, std::cerr, isatty(STDERR_FILENO) != 0);
  }
  options.given_paths = GivenPaths(*run);
  if (options.dataset == "-") {
    // The data set on standard input ("flumex run - < dam.dat", or a pipe).
    std::ostringstream text;
    // Reads to the end of the input before the run starts. Empty input sets the fail bit of text,
    // but str() ignores that and returns an empty string.
    text << std::cin.rdbuf();
    options.dataset_text = text.str();
  }
  // IsMember let only two words through, so the other branch here and for the scheme stands for
  // the default word alone.
  options.routing.inflow =
      inflow == "triangular" ? dynamic::InflowKind::kTriangular : dynamic::InflowKind::kBreach;
  options.routing.scheme = scheme == "implicit" ? dynamic::DynamicScheme::kImplicit
                                                : dynamic::DynamicScheme::kFiniteVolume;
  options.routing.failure = failure == "gradual"         ? FailureChoice::kGradual
                            : failure == "instantaneous" ? FailureChoice::kInstantaneous
                                                         : FailureChoice::kByRegime;
  return RunCommand(options, std::cout, std::cerr);
}

// Wraps CommandLineMain with the guard against internal errors and, for runs with arguments, with
// SIGPIPE handling and a last check of standard output. The console program takes the short way
// out and keeps the signal's existing disposition.
int FlumexMain(int argc, char** argv) {
  if (argc <= 1) {
    return ReportingInternalErrors([&] { return CommandLineMain(argc, argv); }, std::cerr);
  }
  // A subcommand whose reader went away (flumex run X | head) is told so
  // with a message and status 1, not ended by SIGPIPE without a word.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction before {};
  // The previous disposition is saved here and put back before returning, so a caller in the same
  // process finds its own again.
  sigaction(SIGPIPE, &ignore, &before);
  // Cleared so that a value left from before the command cannot be reported as the cause of a
  // failed write.
  errno = 0;
  int status = ReportingInternalErrors([&] { return CommandLineMain(argc, argv); }, std::cerr);
  // Every failed write to standard output is an error, also that of the
  // help (flumex --help > /dev/full).
  // A command that failed has said why already.
  if (!std::cout.flush() && status == kExitSuccess) {
    // Saved at once, because writing the message can itself change errno.
    const int cause = errno;
    std::cerr << "flumex: cannot write to standard output";
    // Only errors that a write plausibly gives are named. The value may come from some other call,
    // such as ENOTTY from isatty on a redirected stream, and then the message goes out without a
    // cause.
    if (cause == EPIPE || cause == ENOSPC || cause == EIO || cause == EFBIG || cause == EBADF) {
      std::cerr << " (" << SafeFileWriter::Cause(cause) << ")";
    }
    std::cerr << "\n";
    status = kExitFailure;
  }
  // The error state would otherwise stay on std::cout and suppress whatever the same process
  // prints later.
  std::cout.clear();
  sigaction(SIGPIPE, &before, nullptr);
  return status;
}

}  // namespace flumex
