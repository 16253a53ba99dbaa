// A warning or notice of a study as a value: a stable code a program can
// match, the values it speaks of as fields, and a sentence a person reads,
// beside the classic all-capitals text where the classic report prints one.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/record_format.h"

namespace flumex {

enum class WarningLevel : int {
  kNotice,     // something the user should know; the answer stands
  kWarning,    // the answer stands but is doubtful at the place named
  kUntrusted,  // the answer cannot be trusted (exit status 4 where documented)
};

struct Warning {
  std::string code;  // stable, lower_snake, e.g. "breach_peak_submerged"
  WarningLevel level = WarningLevel::kWarning;
  std::vector<std::pair<std::string, double>> values;  // named figures, units in the names
  std::string sentence;  // one plain sentence, ending with a full stop
  std::string classic;   // the classic report's text, empty for a notice it never printed
  // The sentence in metric units for a warning whose sentence is not written
  // from the table of forms (the dynamic checks); empty otherwise.
  std::string metric_sentence;

  friend bool operator==(const Warning&, const Warning&) = default;
};

// The level's name in data files and documents: "notice", "warning",
// "untrusted".
inline std::string_view WarningLevelName(WarningLevel level) {
  switch (level) {
    case WarningLevel::kNotice:
      return "notice";
    case WarningLevel::kWarning:
      return "warning";
    case WarningLevel::kUntrusted:
      return "untrusted";
  }
  return "warning";
}

// The sentence of a form: each {name:decimals} is the value of that name
// with that many decimals and its unit, by the name's ending: "_ft" ft or m,
// "_cfs" cfs or m3/s, "river_mile" after "river mile" or "river km"; any
// other name the bare number. Everything else is copied; a name without a
// value stays as written.
std::string FormSentence(std::string_view form,
                         const std::vector<std::pair<std::string, double>>& values, bool metric);

// A warning of the classic run or the ensemble by its code: its level and
// the form of its sentence come from the one table of them (warning_forms),
// the sentence written in US units.
Warning MakeWarning(std::string_view code, std::vector<std::pair<std::string, double>> values,
                    std::string classic = {});

// The form of a code's sentence in that table; empty for a code it does not
// hold (the dynamic checks write their sentences themselves).
std::string_view WarningForm(std::string_view code);
// Every code of that table, in its order.
std::vector<std::string_view> WarningCodes();

// The warning's sentence in metric or US units: its form written again in
// metric units where the table holds one, else its own metric sentence where
// it has one, otherwise the sentence.
std::string SentenceIn(const Warning& warning, bool metric);

// A warning's sentence from a printf format (at most 511 characters).
std::string WarningSentence(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The text a classic warning prints with its layout and values, as one line
// (MessageText of its records).
std::string ClassicText(std::string_view layout, const Values& values = {});

}  // namespace flumex
