// The warnings' array of a JSON document.
#include "export/warning_json.h"

#include <cmath>
#include <string>

namespace flumex {

// Builds one object per warning in the order given; a NaN or infinite figure, which a JSON number
// cannot hold, and an empty classic text become null. Without warnings the result is an empty
// array, not null.
Json WarningsJson(const std::vector<Warning>& warnings, bool metric) {
  Json list = Json::array();
  for (const Warning& w : warnings) {
    Json one = Json::object();
    one["code"] = w.code;
    one["level"] = std::string(WarningLevelName(w.level));
    one["sentence"] = SentenceIn(w, metric);
    Json values = Json::object();
    for (const auto& [name, value] : w.values)
      values[name] = std::isfinite(value) ? Json(value) : Json();
    one["values"] = std::move(values);
    one["classic"] = w.classic.empty() ? Json() : Json(w.classic);
    list.push_back(std::move(one));
  }
  return list;
}

}  // namespace flumex
