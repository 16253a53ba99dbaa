// Land-cover classes and their Manning n.
#include "terrain/n_table.h"

#include <charconv>
#include <cmath>

namespace flumex::terrain {
namespace {

// Turns CSV text into a map from land-cover class to Manning n, stopping at the first bad line
// with a message that names it. ParseNTable cuts off one line at a time and uses Trimmed on the
// line and again on its two fields. On failure the map holds the lines accepted so far, so callers
// should use it only after true.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

}  // namespace

bool ParseNTable(std::string_view text, const std::string& name, std::map<int, double>* table,
                 std::string* error) {
  table->clear();
  int line_number = 0;
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    // The last line may lack a newline; the remaining text is then used up whole.
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    // Counted before blank and comment lines are skipped, so messages give the line as an editor
    // shows it.
    ++line_number;
    line = Trimmed(line);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t comma = line.find(',');
    const std::string_view first = Trimmed(line.substr(0, comma));
    const std::string_view second =
        comma == std::string_view::npos ? std::string_view() : Trimmed(line.substr(comma + 1));
    int land_class = 0;
    double n = 0;
    const auto class_read = std::from_chars(first.data(), first.data() + first.size(), land_class);
    const auto n_read =
        std::from_chars(second.data(), second.data() + second.size(), n, std::chars_format::fixed);
    // The whole field has to be used up, or "11a" would pass as class 11.
    const bool class_ok =
        class_read.ec == std::errc() && class_read.ptr == first.data() + first.size();
    const bool n_ok =
        n_read.ec == std::errc() && n_read.ptr == second.data() + second.size() && !second.empty();
    const std::string where = name + ":" + std::to_string(line_number) + ": ";
    if (!class_ok || !n_ok) {
      if (table->empty() && line_number == 1 && !class_ok) continue;  // a header
      *error = where + "not a land-cover class and a Manning n: '" + std::string(line) + "'";
      return false;
    }
    // Written as a negation so that NaN, which from_chars can read, is refused too.
    if (!(n > 0 && n < 1)) {
      *error = where + "the Manning n of class " + std::to_string(land_class) +
               " is not between 0 and 1: '" + std::string(second) + "'";
      return false;
    }
    if (!table->emplace(land_class, n).second) {
      *error = where + "class " + std::to_string(land_class) + " is given a second time";
      return false;
    }
  }
  if (table->empty()) {
    *error = name + ": the table of Manning n by land-cover class is empty";
    return false;
  }
  return true;
}

}  // namespace flumex::terrain
