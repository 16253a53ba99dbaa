// The warnings and notices of the classic run and the ensemble in one table:
// each code with its level and the form of its sentence (figures as
// {name:decimals}, written in the units of the document).
#include <array>

#include "core/warning.h"

namespace flumex {
namespace {

// Holds the fixed wording and level of each warning code and builds warnings from them.
// MakeWarning looks the code up, fills the form in US units and keeps the values beside the
// sentence, so that the same form, fetched again through WarningForm, can later be filled in
// metric units. Lookups go through Find, and a code without an entry is not an error: it gives an
// empty form and the default level.
struct Form {
  std::string_view code;
  WarningLevel level;
  std::string_view form;
};

// The names in braces must match the names of the values given to MakeWarning; one that does not
// match stays in the sentence, braces and all. The ending of a name brings its unit, so the text
// must not repeat ft, cfs or river mile after or before such a figure, while minutes and
// percentages have to be spelled out. The forms are never used as printf formats, so a percent
// sign is written once.
constexpr std::array kForms = {
    Form{"breach_width_limited", WarningLevel::kWarning,
         "The breach width of {entered_width_ft:1} is above the limit of cross section 1, 1.5 "
         "times the width of its second level ({limit_width_ft:1}), so the run uses two thirds "
         "of it, {width_ft:1}; a negative width lifts this limit, except for an arch dam."},
    Form{"arch_negative_width_limited", WarningLevel::kWarning,
         "The breach width of this arch dam was entered as {entered_width_ft:1}, but a negative "
         "width does not lift the limit for an arch dam: it gets nine tenths of the top width "
         "of cross section 1 ({default_width_ft:1}), cut to {width_ft:1}; enlarge the lower part "
         "of section 1 or raise the final breach elevation instead."},
    Form{"point_of_interest_moved", WarningLevel::kNotice,
         "The point of interest is taken at cross section {section:0}, {river_mile:2}, the "
         "section nearest the distance given ({entered_river_mile:2})."},
    Form{"section_levels_not_increasing", WarningLevel::kWarning,
         "Levels {lower_level:0} and {upper_level:0} of cross section {section:0} have the same "
         "elevation or fall upward: the section's width and area between them are doubtful; "
         "check its elevations."},
    Form{"breach_too_much_flow", WarningLevel::kWarning,
         "The tailwater depth at the dam cannot be solved for a breach outflow of {flow_cfs:1} "
         "(depth {depth_ft:2}) even with the weir flow cut by 90 % for submergence: the peak "
         "outflow is doubtful; a steeper bed slope or a wider section 1 may mend it."},
    Form{"breach_tailwater_above_head", WarningLevel::kWarning,
         "The tailwater at the dam ({tailwater_depth_ft:2}) stays above the head on the breach "
         "({head_ft:2}) for a breach outflow of {flow_cfs:1} even with the weir flow cut by 90 % "
         "for submergence: the peak outflow is doubtful; a steeper bed slope or a wider section "
         "1 may mend it."},
    Form{"breach_submergence_not_converged", WarningLevel::kWarning,
         "The submergence correction of the breach outflow did not settle in 15 passes: the "
         "peak outflow may be off by {discharge_uncertainty_cfs:2} either way."},
    Form{"breach_peak_submerged", WarningLevel::kNotice,
         "The tailwater at the dam submerges the breach and lowers its peak outflow by "
         "{lowered_percent:1} %, from {unsubmerged_peak_cfs:0} for a free weir to "
         "{peak_outflow_cfs:0} (submergence factor {submergence_factor:3})."},
    Form{"failure_time_near_regime_threshold", WarningLevel::kNotice,
         "The failure time of {failure_time_min:3} minutes is within 10 % of HD / 1000 = "
         "{threshold_min:3} minutes, where the breach outflow changes between the gradual and "
         "the near-instantaneous relations and its peak jumps: a failure time on the other side "
         "of it gives a much different flood."},
    Form{"routed_peaks_capped", WarningLevel::kNotice,
         "At {sections_capped:0} of the {sections_routed:0} sections below the dam the routed "
         "peak was held at 0.99 of the peak above it: the attenuation down the valley is then "
         "set by the number of sections, not by the valley, and more sections give a lower "
         "peak."},
    Form{"classic_report_in_us_units", WarningLevel::kNotice,
         "The classic report stays in US units (ft, ft-msl, cfs, acre-ft, miles); --units si "
         "writes the other outputs in metric units."},
    Form{"ensemble_width_always_limited", WarningLevel::kNotice,
         "The limit of section 1 ({limit_width_ft:1}) cut the breach width of all {members:0} "
         "members to two thirds of the width each was given (the data set's width, the centre "
         "of the widths drawn, is {centre_width_ft:1}): no member ran with its own width, so "
         "the ensemble does not sample the breach width as asked."},
};

// Compares codes exactly, in table order, so of two entries with the same code the first would
// win. The pointer refers to the constant table and stays valid for the whole run; it is null for
// an unknown code.
const Form* Find(std::string_view code) {
  for (const Form& f : kForms)
    if (f.code == code) return &f;
  return nullptr;
}

}  // namespace

std::string_view WarningForm(std::string_view code) {
  const Form* f = Find(code);
  // The view points into a string literal, so callers may keep it. SentenceIn takes an empty view
  // as the sign to fall back on the warning's own sentences.
  return f != nullptr ? f->form : std::string_view();
}

std::vector<std::string_view> WarningCodes() {
  std::vector<std::string_view> codes;
  // Only views are copied; they refer to literals and outlive the returned vector.
  for (const Form& f : kForms) codes.push_back(f.code);
  return codes;
}

Warning MakeWarning(std::string_view code, std::vector<std::pair<std::string, double>> values,
                    std::string classic) {
  const Form* f = Find(code);
  Warning w;
  w.code = std::string(code);
  // An unknown code still gives a usable warning, with level kWarning and an empty sentence, which
  // the caller can fill in afterwards.
  w.level = f != nullptr ? f->level : WarningLevel::kWarning;
  // The form must be filled before values is moved from on the next line, or its figures would
  // find no values. With river_mile 2 the sentence reads "river mile 2.00"; the stored 2 later
  // gives "river km 3.22" in metric units.
  w.sentence = f != nullptr ? FormSentence(f->form, values, false) : std::string();
  w.values = std::move(values);
  w.classic = std::move(classic);
  return w;
}

}  // namespace flumex
