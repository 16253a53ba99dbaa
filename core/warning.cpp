// The sentence and classic text of a warning.
#include "core/warning.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "core/message_text.h"
#include "core/units.h"

namespace flumex {

// Turns the figures of a warning into text. Sentences come from a printf format or from a form
// whose places are filled in one pass, each name looked up among the values and its ending
// deciding unit and conversion. The values are taken to be in US units and are converted only as
// text is made, so SentenceIn gets metric text by filling the form again, not by altering the US
// sentence.
std::string WarningSentence(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

namespace {

// The length test must come first: for a text shorter than the ending the subtraction would wrap
// round and substr would throw.
bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// One figure with its unit.
std::string Figure(std::string_view name, double value, int decimals, bool metric) {
  std::string_view unit;
  std::string_view before;
  // Matching the ending lets entered_river_mile be written like river_mile; here the unit goes
  // before the number.
  if (EndsWith(name, "river_mile")) {
    before = metric ? "river km " : "river mile ";
    if (metric) value *= kKilometresPerMile;
  } else if (EndsWith(name, "_ft")) {
    unit = metric ? " m" : " ft";
    if (metric) value *= kMetresPerFoot;
  } else if (EndsWith(name, "_cfs")) {
    unit = metric ? " m3/s" : " cfs";
    if (metric) value /= kCfsPerCubicMetrePerSecond;
  }
  char number[64];
  std::snprintf(number, sizeof number, "%.*f", decimals, value);
  return std::string(before) + number + std::string(unit);
}

}  // namespace

std::string FormSentence(std::string_view form,
                         const std::vector<std::pair<std::string, double>>& values, bool metric) {
  std::string out;
  std::size_t at = 0;
  while (at < form.size()) {
    const std::size_t open = form.find('{', at);
    const std::size_t colon = form.find(':', open);
    const std::size_t close = form.find('}', open);
    // A missing colon is npos, greater than any closing position, so the last test also catches
    // braces without a colon. Everything from there on is copied as it stands, later figures
    // included.
    if (open == std::string_view::npos || close == std::string_view::npos || colon > close) {
      out += form.substr(at);
      break;
    }
    // In "width {width_ft:1};" open is 6, colon 15 and close 17, so the name is width_ft with 1
    // decimal and the next pass starts at 18.
    out += form.substr(at, open - at);
    const std::string_view name = form.substr(open + 1, colon - open - 1);
    const int decimals = std::atoi(std::string(form.substr(colon + 1, close - colon - 1)).c_str());
    const auto value = std::find_if(values.begin(), values.end(),
                                    [&](const auto& named) { return named.first == name; });
    out += value == values.end() ? std::string(form.substr(open, close - open + 1))
                                 : Figure(name, value->second, decimals, metric);
    at = close + 1;
  }
  return out;
}

std::string SentenceIn(const Warning& warning, bool metric) {
  if (!metric) return warning.sentence;
  // A form in the table takes precedence over a metric_sentence the warning may carry.
  const std::string_view form = WarningForm(warning.code);
  if (!form.empty()) return FormSentence(form, warning.values, true);
  return warning.metric_sentence.empty() ? warning.sentence : warning.metric_sentence;
}

std::string ClassicText(std::string_view layout, const Values& values) {
  return MessageText(FormatRecords(RecordFormat::Get(layout), values.span()).records);
}

}  // namespace flumex
