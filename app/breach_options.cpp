// Command-line options of the breach cross-check: the failure mode, material
// and erodibility by name, lengths and flows as finite numbers.
#include "app/breach_options.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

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

// An option taking one of the named values; the help lists the names.
template <typename Enum>
void AddChoice(CLI::App* cmd, const std::string& name, Enum& target,
               const std::map<std::string, Enum>& choices, const std::string& help,
               const char* type) {
  std::vector<std::string> names;
  for (const auto& [text, value] : choices) names.push_back(text);
  cmd->add_option_function<std::string>(
         name, [&target, choices](const std::string& text) { target = choices.at(text); }, help)
      ->type_name(type)
      ->check(CLI::IsMember(names));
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
  AddChoice(cmd, "--failure-mode", check.failure_mode,
            {{"overtopping", FailureMode::kOvertopping}, {"piping", FailureMode::kPiping}},
            "How the breach starts (default overtopping)", "MODE");
  AddChoice(cmd, "--dam-material", check.dam_material,
            {{"core-wall", DamMaterial::kCoreWall},
             {"concrete-faced", DamMaterial::kConcreteFaced},
             {"homogeneous", DamMaterial::kHomogeneous}},
            "Embankment construction (default homogeneous: homogeneous or zoned fill)", "MATERIAL");
  AddChoice(
      cmd, "--erodibility", check.erodibility,
      {{"high", Erodibility::kHigh}, {"medium", Erodibility::kMedium}, {"low", Erodibility::kLow}},
      "Erodibility of the embankment (default medium)", "LEVEL");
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
