// Checking the results of a run for values that are not finite numbers.
#include "run/finite_results.h"

#include <algorithm>
#include <cmath>

#include "run/flood_run.h"

namespace flumex {
namespace {

constexpr std::string_view kNotNumbers =
    "/,' ***** THE RESULTS OF THIS DATA SET HOLD VALUES THAT ARE NOT NUMBERS:'/' ***** ',A";

class Names {
 public:
  void Check(const char* name, float value, int section = 0) {
    // False for both infinities and for NaN, so one test covers all three.
    if (std::isfinite(value)) return;
    if (!text_.empty()) text_ += ' ';
    text_ += name;
    // Section 0 means a value without a number. For example, an infinite QMX in section 2 and TW
    // in section 4 build up "QMX(2)" and then "QMX(2) TW(4)".
    if (section > 0) text_ += "(" + std::to_string(section) + ")";
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace

std::string NonFiniteResultNames(const FloodResult& r) {
  Names n;
  n.Check("QDM", r.QDM);
  n.Check("YDM", r.YDM);
  int I = 0;
  for (const SectionResult& s : r.sections) {
    // Raised before use, so sections[0] is reported as section 1.
    ++I;
    n.Check("D", s.river_mile, I);
    n.Check("HBOT", s.invert_ft, I);
    n.Check("QMX", s.max_flow_cfs, I);
    n.Check("ELMX", s.max_elevation_ft, I);
    n.Check("YMX", s.max_depth_ft, I);
    n.Check("TMXD", s.time_max_depth_h, I);
    n.Check("TFLD", s.time_flooding_h, I);
    n.Check("TDFL", s.time_deflooding_h, I);
    n.Check("FLD", s.flood_depth_ft, I);
    n.Check("TW", s.top_width_ft, I);
    n.Check("V", s.velocity_fps, I);
    // Without a jump these values have no meaning and are not reported, so they cannot cause a
    // refusal.
    if (s.has_jump) {
      n.Check("ELD", s.jump.max_elevation_ft, I);
      n.Check("YD", s.jump.max_depth_ft, I);
      n.Check("TFD", s.jump.time_flooding_h, I);
      n.Check("TDD", s.jump.time_deflooding_h, I);
    }
  }
  const CatalogValues& c = r.catalog;
  // Only the first entry spells out std::pair. It fixes the element type as a pair of const char*
  // and float, to which the braced entries after it convert.
  for (const auto& [name, value] : {std::pair{"CQDAM", c.CQDAM},
                                    {"CYDAM", c.CYDAM},
                                    {"CQPOI", c.CQPOI},
                                    {"CYPOI", c.CYPOI},
                                    {"CTTPOI", c.CTTPOI},
                                    {"CSLPOI", c.CSLPOI},
                                    {"CFLPOI", c.CFLPOI},
                                    {"CTFPOI", c.CTFPOI},
                                    {"CHBPOI", c.CHBPOI}}) {
    n.Check(name, value);
  }
  // The plot screens' own values.
  const RunResults& p = r.plots;
  n.Check("TWMXP", p.TWMXP);
  n.Check("TWFLP", p.TWFLP);
  // The clamp keeps the index within 1 to 8 whatever NCS holds: 12 checks eight entries, and 0 or
  // less checks none. The number in parentheses is J here, not a cross section.
  for (int J = 1; J <= std::clamp<int>(p.NCS, 0, 8); ++J) {
    n.Check("BS", p.BS(J), J);
    n.Check("HS", p.HS(J), J);
  }
  return n.text();
}

// Returns only when the list of names is empty; otherwise RefuseDataSet ends the run by
// ProgramExit. The lambda holds references to names, which stays alive during that call, and it
// may be run once for each destination.
void RefuseNonFiniteResults(const FloodResult& result, Session& session) {
  const std::string names = NonFiniteResultNames(result);
  if (names.empty()) return;
  RefuseDataSet(session,
                [&](RecordSink& sink) { sink.Write(kNotNumbers, {std::string_view(names)}); });
}

}  // namespace flumex
