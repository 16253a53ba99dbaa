// Writing the flood report document, and the run time it states.
#include "report/report_file.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

#include "core/safe_write.h"

namespace flumex {

// Builds the whole document in memory and passes it to WriteWholeFile, and supplies the time a
// report states. ReportTime picks the moment and RunTimeText turns a moment into text.
bool WriteHtmlReportFile(const std::string& path, const HtmlReportInputs& inputs,
                         std::string* error) {
  return WriteWholeFile(path, HtmlReport(inputs), error);
}

std::string RunTimeText(std::time_t when) {
  std::tm utc{};
  if (gmtime_r(&when, &utc) == nullptr) return "unknown time";
  char text[64];
  // strftime returns 0 when the text does not fit and then leaves the buffer unspecified, so it
  // must not be used.
  if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &utc) == 0) return "unknown time";
  return text;
}

std::time_t ReportTime() {
  const char* fixed = std::getenv("SOURCE_DATE_EPOCH");
  if (fixed != nullptr) {
    const std::string_view text(fixed);
    long long seconds = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // The whole variable must be one number: 12x stops before the end and, like an empty, negative
    // or overflowing value, falls through to the current time.
    if (ec == std::errc() && end == text.data() + text.size() && seconds >= 0) {
      return static_cast<std::time_t>(seconds);
    }
  }
  return std::time(nullptr);
}

}  // namespace flumex
