// The dynamic routing's part of the report, in the record layouts of the
// classic results table.
#include "report/dynamic_report.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace flumex {
namespace {

constexpr std::string_view kTitleBreach =
    "//10X,'DYNAMIC-WAVE ROUTING (SAINT-VENANT EQUATIONS), INFLOW FROM THE RESERVOIR AND BREACH'";
constexpr std::string_view kTitleTriangular =
    "//10X,'DYNAMIC-WAVE ROUTING (SAINT-VENANT EQUATIONS), INFLOW: THE TRIANGULAR HYDROGRAPH'";
constexpr std::string_view kScheme = "' SCHEME: ',A";
constexpr std::string_view kColumnHeader =
    "/,'  RVR MILE  MAX FLOW  MAX ELEV  MAX DEPTH TIME(HR)  TIME(HR)  TIME(HR)   FLOOD'/"
    "'  FROM DAM    (CFS)   (FT-MSL)    (FT)   MAX DEPTH   FLOOD    DEFLOOD  DEPTH(FT)'/"
    "'  ********',7('  ********')";
constexpr std::string_view kSectionRow = "F10.2,F10.0,6F10.2";
constexpr std::string_view kComparisonHeader =
    "//10X,'COMPARISON OF THE CLASSIC AND THE DYNAMIC ANSWER'/"
    "/,'  RVR MILE   MAX FLOW (CFS)     DIFF    MAX ELEV (FT-MSL)   DIFF  TIME MAX DEPTH(HR)'/"
    "'  FROM DAM  CLASSIC   DYNAMIC      (%)   CLASSIC   DYNAMIC   (FT)   CLASSIC   DYNAMIC'/"
    "'  ********',2('  ********'),'  ******',2('  ********'),'  ******',2('  ********')";
constexpr std::string_view kComparisonRow = "F10.2,2F10.0,F8.1,2F10.2,F8.2,2F10.2";
constexpr std::string_view kBalance =
    "/,' VOLUME BALANCE ERROR OF THE DYNAMIC ROUTING ',F10.4,' PERCENT OF ',F12.0,' ACRE-FT'";
constexpr std::string_view kFigures =
    "' TIME STEP ',F8.1,' S   NODES ',I6,'   STEPS ',I7,'   ROUTED ',F8.2,' HR   BASE FLOW ',"
    "F10.0,' CFS'";
constexpr std::string_view kNotPassed =
    "' THE ROUTING REACHED ITS TIME LIMIT BEFORE THE FLOOD HAD PASSED THE LAST SECTION.'";
constexpr std::string_view kStopped = "/,' ***** ',A";
// The physical checks' findings, one sentence each over as many lines as it
// needs; the first line says how far the answer stands.
constexpr std::string_view kUntrustedLine = "' ***** NOT TRUSTED: ',A";
constexpr std::string_view kUntrustedFollow = "20X,A";
constexpr std::string_view kWarningLine = "' ***** WARNING: ',A";
constexpr std::string_view kWarningFollow = "16X,A";
constexpr std::string_view kNoticeLine = "' NOTE: ',A";
constexpr std::string_view kNoticeFollow = "7X,A";
constexpr std::size_t kSentenceWidth = 70;  // characters of a sentence on one line
constexpr std::string_view kChecksHeader = "/,' CHECKS OF THE DYNAMIC ANSWER'";

// Upper case, as the classic report writes.
std::string Capitals(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// The sentence in lines of at most kSentenceWidth characters, broken at
// blanks (a longer word stands alone).
std::vector<std::string> Lines(const std::string& sentence) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < sentence.size()) {
    std::size_t end = sentence.find(' ', at);
    if (end == std::string::npos) end = sentence.size();
    const std::string word = sentence.substr(at, end - at);
    if (!line.empty() && line.size() + 1 + word.size() > kSentenceWidth) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    at = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

void WriteFinding(RecordSink& out, const Warning& w) {
  const bool untrusted = w.level == WarningLevel::kUntrusted;
  const bool warning = w.level == WarningLevel::kWarning;
  const std::string_view first = untrusted ? kUntrustedLine : warning ? kWarningLine : kNoticeLine;
  const std::string_view follow = untrusted ? kUntrustedFollow
                                  : warning ? kWarningFollow
                                            : kNoticeFollow;
  const std::vector<std::string> lines = Lines(Capitals(w.sentence));
  for (std::size_t k = 0; k < lines.size(); ++k) {
    out.Write(k == 0 ? first : follow, {std::string_view(lines[k])});
  }
}

// A value within the float range for a fixed-point field.
float Field(double v) {
  if (!std::isfinite(v)) return 0.0f;
  return static_cast<float>(std::clamp(v, -1.0e30, 1.0e30));
}

}  // namespace

void WriteDynamicReport(RecordSink& out, const FloodResult& classic,
                        const dynamic::DynamicResult& d) {
  out.Write(d.inflow == dynamic::InflowKind::kTriangular ? kTitleTriangular : kTitleBreach);
  const std::string_view scheme = d.scheme == dynamic::DynamicScheme::kImplicit
                                      ? "FOUR-POINT IMPLICIT"
                                      : "SHOCK-CAPTURING FINITE VOLUMES";
  out.Write(kScheme, {scheme});
  if (!d.ok) {
    const std::string text = Capitals(d.failure);
    out.Write(kStopped, {std::string_view(text)});
    return;
  }
  out.Write(kColumnHeader);
  for (const dynamic::DynamicSection& s : d.sections) {
    out.Write(kSectionRow, {Field(s.river_mile), Field(s.max_flow_cfs), Field(s.max_elevation_ft),
                            Field(s.max_depth_ft), Field(s.time_max_depth_h),
                            Field(s.flooded ? s.time_flooding_h : 0.0),
                            Field(s.flooded ? s.time_deflooding_h : 0.0), Field(s.flood_depth_ft)});
  }

  out.Write(kComparisonHeader);
  const std::size_t n = std::min(d.sections.size(), classic.sections.size());
  for (std::size_t k = 0; k < n; ++k) {
    const SectionResult& c = classic.sections[k];
    const dynamic::DynamicSection& s = d.sections[k];
    const double percent =
        c.max_flow_cfs > 0 ? 100.0 * (s.max_flow_cfs - c.max_flow_cfs) / c.max_flow_cfs : 0.0;
    out.Write(kComparisonRow, {Field(s.river_mile), c.max_flow_cfs, Field(s.max_flow_cfs),
                               Field(percent), c.max_elevation_ft, Field(s.max_elevation_ft),
                               Field(s.max_elevation_ft - c.max_elevation_ft), c.time_max_depth_h,
                               Field(s.time_max_depth_h)});
  }
  // A balance closer than the last printed digit shows as zero, not as -.0000.
  const double balance =
      std::fabs(d.volume_balance_percent) < 5e-5 ? 0.0 : d.volume_balance_percent;
  out.Write(kBalance, {Field(balance), Field(d.released_acre_ft)});
  out.Write(kFigures, {Field(d.time_step_s), d.node_count, d.step_count, Field(d.routed_h),
                       Field(d.base_flow_cfs)});
  // A routing that ends where it was asked to before the flood had passed
  // says so; one that ran out of steps is one of the checks' findings.
  if (!d.flood_passed && !d.step_limit_reached) out.Write(kNotPassed);
  if (d.warnings.empty()) return;
  out.Write(kChecksHeader);
  for (const Warning& w : d.warnings) WriteFinding(out, w);
}

}  // namespace flumex
