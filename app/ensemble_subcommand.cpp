// The ensemble subcommand's options and their help texts.
#include "app/ensemble_subcommand.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

#include "app/output_options.h"
#include "ensemble/ensemble_memory.h"
#include "ensemble/member_values.h"

namespace flumex {
namespace {

// Digits only, a value that fits 64 bits and lies from low to high: the
// number conversion would take "-5" as a huge count and a too long number as
// the largest. The message states the option's real range.
CLI::Validator WholeNumberIn(std::uint64_t low, std::uint64_t high) {
  return CLI::Validator(
      [low, high](std::string& text) -> std::string {
        std::uint64_t value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos ||
            ec != std::errc() || end != text.data() + text.size() || value < low || value > high) {
          return "'" + text + "' is not a whole number from " + std::to_string(low) + " to " +
                 std::to_string(high);
        }
        return "";
      },
      "");
}

// The most threads an ensemble takes, as a batch takes at most as many jobs.
constexpr std::uint64_t kMaxThreads = 4096;

// A log10 standard deviation from 0 to kMaxSigma (a whole number).
const CLI::Validator kSigma(
    [](std::string& text) -> std::string {
      double value = 0;
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
      if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
          !(value >= 0 && value <= kMaxSigma)) {
        return "'" + text + "' is not a number from 0 to " +
               std::to_string(static_cast<int>(kMaxSigma)) + " (log10 units)";
      }
      return "";
    },
    "");

}  // namespace

CLI::App* AddEnsembleSubcommand(CLI::App& app, EnsembleOptions& options) {
  CLI::App* e = app.add_subcommand(
      "ensemble", "Percentile bands of every section over an ensemble of uncertain breaches");
  e->add_option("DATASET", options.dataset, "Data set file (fixed-column cards)")->required();
  CLI::Option* members =
      e->add_option("--members", options.members, "Number of members to draw (at most 10^7)")
          ->type_name("N")
          ->check(WholeNumberIn(1, kMaxMembers));
  CLI::Option* file =
      e->add_option("--members-file", options.members_file,
                    "CSV of the members' values (columns bw_ft, tfm_min, n_factor, vol_acre_ft)")
          ->type_name("FILE");
  members->excludes(file);
  e->add_option("--seed", options.seed, "Seed of the members' random streams (default 1)")
      ->type_name("S")
      ->check(WholeNumberIn(0, std::numeric_limits<std::uint64_t>::max()));
  e->add_option("--threads", options.threads, "Threads to use (default: every core)")
      ->type_name("K")
      ->check(WholeNumberIn(1, kMaxThreads));
  e->add_option("--bw-sigma", options.bw_sigma,
                "Standard deviation of log10 of the breach width (default 0.17)")
      ->check(kSigma);
  e->add_option("--tfm-sigma", options.tfm_sigma,
                "Standard deviation of log10 of the failure time (default 0.5)")
      ->check(kSigma);
  e->add_option("--n-sigma", options.n_sigma,
                "Standard deviation of log10 of the Manning n factor (default 0.1)")
      ->check(kSigma);
  e->add_option("--vol-sigma", options.vol_sigma,
                "Standard deviation of log10 of the volume (default: volume fixed)")
      ->check(kSigma);
  e->add_option("--percentiles", options.percentiles,
                "Percentiles to report, from 0 to 100 (default 5,50,95)")
      ->type_name("LIST");
  e->add_flag("--dynamic", options.dynamic,
              "Route every member with the dynamic-wave equations (inflow from the reservoir "
              "and breach)");
  AddOutputOptions(e, options);
  AddUnitsOption(e, options.units);
  AddMapOptions(e, options);
  return e;
}

}  // namespace flumex
