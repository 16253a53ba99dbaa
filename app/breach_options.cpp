// Command-line options of the breach cross-check: the failure mode, material
// and erodibility by name, lengths and flows as finite numbers.
#include "app/breach_options.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/output_options.h"

namespace flumex {
namespace {

// A number from least to largest.
CLI::Validator NumberWithin(double least, double largest) {
  // The bounds go through a stream at its default precision, so 0 and 2.5 give the name
  // "[0..2.5]", which the parser shows beside the option in the help.
  std::ostringstream name;
  name << "[" << least << ".." << largest << "]";
  return CLI::Validator(
      [least, largest](std::string& text) -> std::string {
        char* end = nullptr;
        // strtod leaves end at the first character it could not use, so "12ft" stops at the f and
        // is refused. An empty text would leave end on its terminating null and pass for a number,
        // hence its own test. "inf", "nan" and "1e999" are consumed whole and fall to isfinite, so
        // the comparisons below see ordinary numbers.
        const double v = std::strtod(text.c_str(), &end);
        if (text.empty() || end == nullptr || *end != '\0' || !std::isfinite(v)) {
          return "not a finite number: " + text;
        }
        if (v < least) {
          std::ostringstream fault;
          fault << "must be ";
          // With a least value of 0, "-3" is answered by "must be 0 or more: -3".
          if (least == 0.0) {
            fault << "0 or more";
          } else {
            fault << "at least " << least;
          }
          fault << ": " << text;
          return fault.str();
        }
        if (v > largest) {
          std::ostringstream fault;
          fault << "must be at most " << largest << ": " << text;
          return fault.str();
        }
        // An empty string tells the parser that the value passed.
        return {};
      },
      name.str());
}

// The target stays empty unless the option is given, so the command can tell a missing number from
// a typed 0. It is captured by reference and must outlive the parse.
void AddNumber(CLI::App* cmd, const std::string& name, std::optional<double>& target, double least,
               double largest, const std::string& help, const char* type) {
  cmd->add_option_function<double>(
         name, [&target](const double& v) { target = v; }, help)
      ->type_name(type)
      ->check(NumberWithin(least, largest));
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

// Each option keeps a reference into options, so the object must stay in place until parsing is
// over.
CLI::App* AddBreachSubcommand(CLI::App& app, BreachCommandOptions& options) {
  CLI::App* cmd = app.add_subcommand(
      "breach", "Cross-check the breach of a data set against the published record");
  BreachCheckOptions& check = options.check;
  cmd->add_option("DATASET", options.dataset, "Data set file (fixed-column cards)")->required();
  AddOutputOptions(cmd, options);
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
  AddNumber(cmd, "--dam-height", check.dam_height_ft, kLeastOptionLengthFt, kMaxOptionLengthFt,
            "Dam height (default: HD)", "FT");
  AddNumber(cmd, "--embankment-width", check.embankment_width_ft, kLeastOptionLengthFt,
            kMaxOptionLengthFt,
            "Average embankment width, (crest + base) / 2, for Froehlich (2016a)", "FT");
  AddNumber(cmd, "--mean-annual-flood", check.mean_annual_flood_cfs, 0.0, kMaxOptionFloodCfs,
            "Mean annual flood Q2.33 (default: QO)", "CFS");
  // Bound straight to the field, not through AddNumber: without the option the field keeps the
  // value it was initialized with.
  cmd->add_option("--detection-delay-min", check.detection_delay_min,
                  "Minutes from the start of the breach to its detection (default 0)")
      ->type_name("M")
      ->check(NumberWithin(0.0, kMaxOptionDelayMin));
  return cmd;
}

}  // namespace flumex
