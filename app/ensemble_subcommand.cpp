// The ensemble subcommand's options and their help texts.
#include "app/ensemble_subcommand.h"

#include <charconv>
#include <cstdint>

namespace flumex {
namespace {

// Digits only, and a value that fits 64 bits: the number conversion would
// take "-5" as a huge count and a too long number as the largest.
const CLI::Validator kWholeNumber(
    [](std::string& text) -> std::string {
      std::uint64_t value = 0;
      // Parsing stops at the first character that is not a digit, so for "1e3x" end points at the
      // e; a number too large for 64 bits is reported through ec. The value itself is dropped
      // here, as only the form of the text matters.
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
      if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos ||
          ec != std::errc() || end != text.data() + text.size()) {
        return "'" + text + "' is not a whole number from 0 to 18446744073709551615";
      }
      // To CLI11 an empty result means accepted, and other text is the error message.
      return "";
    },
    "");

}  // namespace

// The options are bound by reference, so the object must outlive the parsing of app. The returned
// subcommand belongs to app, and the caller must not delete it.
CLI::App* AddEnsembleSubcommand(CLI::App& app, EnsembleOptions& options) {
  CLI::App* e = app.add_subcommand(
      "ensemble", "Percentile bands of every section over an ensemble of uncertain breaches");
  e->add_option("DATASET", options.dataset, "Data set file (fixed-column cards)")->required();
  CLI::Option* members =
      e->add_option("--members", options.members, "Number of members to draw (at most 10^7)")
          ->type_name("N")
          ->check(kWholeNumber);
  CLI::Option* file =
      e->add_option("--members-file", options.members_file,
                    "CSV of the members' values (columns bw_ft, tfm_min, n_factor, vol_acre_ft)")
          ->type_name("FILE");
  // Giving both is an error on the command line. Giving neither passes the parser, and members
  // then keeps the value it had in options.
  members->excludes(file);
  e->add_option("--seed", options.seed, "Seed of the members' random streams (default 1)")
      ->type_name("S")
      ->check(kWholeNumber);
  // A typed 0 is refused by the range, so a 0 left in options means that the option was not given.
  // The whole number check comes first and rejects signs and stray letters.
  e->add_option("--threads", options.threads, "Threads to use (default: every core)")
      ->type_name("K")
      ->check(kWholeNumber)
      ->check(CLI::Range(1u, 4096u));
  // The standard deviations have no check of their own; a word that is not a number fails when it
  // is converted to the option's type.
  e->add_option("--bw-sigma", options.bw_sigma,
                "Standard deviation of log10 of the breach width (default 0.17)");
  e->add_option("--tfm-sigma", options.tfm_sigma,
                "Standard deviation of log10 of the failure time (default 0.5)");
  e->add_option("--n-sigma", options.n_sigma,
                "Standard deviation of log10 of the Manning n factor (default 0.1)");
  e->add_option("--vol-sigma", options.vol_sigma,
                "Standard deviation of log10 of the volume (default: volume fixed)");
  // Taken as one text, commas included; the list is not split or checked at this point.
  e->add_option("--percentiles", options.percentiles,
                "Percentiles to report, from 0 to 100 (default 5,50,95)")
      ->type_name("LIST");
  e->add_option("--report", options.report, "Write the table to FILE (default: standard output)")
      ->type_name("FILE");
  e->add_option("--json", options.json, "Write the results as JSON to FILE (- standard output)")
      ->type_name("FILE");
  e->add_option("--csv", options.csv, "Write the sections as CSV to FILE (- standard output)")
      ->type_name("FILE");
  e->add_option("--plots", options.plots_dir,
                "Write the elevation and peak flow charts as PNG into DIR")
      ->type_name("DIR");
  return e;
}

}  // namespace flumex
