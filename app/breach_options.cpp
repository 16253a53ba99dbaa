// Command-line options of the breach cross-check: the failure mode, material
// and erodibility by name, lengths and flows as finite numbers.
#include "app/breach_options.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

namespace flumex {
namespace {

// A number that is finite and above (or, with zero_allowed, at least) zero.
CLI::Validator NonNegativeNumber(bool zero_allowed) {
  return CLI::Validator(
      [zero_allowed](std::string& text) -> std::string {
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        if (text.empty() || end == nullptr || *end != '\0' || !std::isfinite(v)) {
          return "not a finite number: " + text;
        }
        if (zero_allowed ? v < 0.0 : v <= 0.0) {
          return (zero_allowed ? "must be 0 or more: " : "must be above 0: ") + text;
        }
        return {};
      },
      zero_allowed ? "NUMBER >= 0" : "NUMBER > 0");
}

void AddLength(CLI::App* cmd, const std::string& name, std::optional<double>& target,
               const std::string& help, const char* type) {
  cmd->add_option_function<double>(
         name, [&target](const double& v) { target = v; }, help)
      ->type_name(type)
      ->check(NonNegativeNumber(name == "--mean-annual-flood"));
}

}  // namespace

CLI::App* AddBreachSubcommand(CLI::App& app, BreachCommandOptions& options) {
  CLI::App* cmd = app.add_subcommand(
      "breach", "Cross-check the breach of a data set against the published record");
  BreachCheckOptions& check = options.check;
  cmd->add_option("DATASET", options.dataset, "Data set file (fixed-column cards)")->required();
  cmd->add_option("--report", options.report,
                  "Write the cross-check to FILE (- or default: standard output)")
      ->type_name("FILE");
  cmd->add_option("--json", options.json,
                  "Write the results with the cross-check as JSON to FILE (- : standard output)")
      ->type_name("FILE");
  const std::map<std::string, FailureMode> modes{{"overtopping", FailureMode::kOvertopping},
                                                 {"piping", FailureMode::kPiping}};
  cmd->add_option("--failure-mode", check.failure_mode, "overtopping (default) or piping")
      ->transform(CLI::CheckedTransformer(modes))
      ->type_name("MODE");
  const std::map<std::string, DamMaterial> materials{
      {"core-wall", DamMaterial::kCoreWall},
      {"concrete-faced", DamMaterial::kConcreteFaced},
      {"homogeneous", DamMaterial::kHomogeneous}};
  cmd->add_option("--dam-material", check.dam_material,
                  "core-wall, concrete-faced or homogeneous (default)")
      ->transform(CLI::CheckedTransformer(materials))
      ->type_name("MATERIAL");
  const std::map<std::string, Erodibility> erodibilities{
      {"high", Erodibility::kHigh}, {"medium", Erodibility::kMedium}, {"low", Erodibility::kLow}};
  cmd->add_option("--erodibility", check.erodibility, "high, medium (default) or low")
      ->transform(CLI::CheckedTransformer(erodibilities))
      ->type_name("LEVEL");
  AddLength(cmd, "--dam-height", check.dam_height_ft, "Dam height (default: HD)", "FT");
  AddLength(cmd, "--embankment-width", check.embankment_width_ft,
            "Average embankment width, (crest + base) / 2, for Froehlich (2016a)", "FT");
  AddLength(cmd, "--mean-annual-flood", check.mean_annual_flood_cfs,
            "Mean annual flood Q2.33 (default: QO)", "CFS");
  cmd->add_option("--detection-delay-min", check.detection_delay_min,
                  "Minutes from the start of the breach to its detection (default 0)")
      ->type_name("M")
      ->check(NonNegativeNumber(true));
  return cmd;
}

}  // namespace flumex
