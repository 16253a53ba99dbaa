// The dynamic routing's part of the report, in the record layouts of the
// classic results table.
#include "app/dynamic_report.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace flumex {
namespace {

// Writes the dynamic answer to a RecordSink as records laid out by format strings in the manner of
// Fortran FORMAT. The title comes first and names the inflow; a routing that stopped then gets its
// reason and nothing more. Otherwise the table of sections follows, then the comparison with the
// classic run, the volume balance, the figures of the routing and any notes. Each row format has
// to agree with its value list in number, order and kind, so a column is changed in the header,
// the format and the Write call together.
constexpr std::string_view kTitleBreach =
    "//10X,'DYNAMIC-WAVE ROUTING (SAINT-VENANT EQUATIONS), INFLOW FROM THE RESERVOIR AND BREACH'";
constexpr std::string_view kTitleTriangular =
    "//10X,'DYNAMIC-WAVE ROUTING (SAINT-VENANT EQUATIONS), INFLOW: THE TRIANGULAR HYDROGRAPH'";
constexpr std::string_view kColumnHeader =
    "/,'  RVR MILE  MAX FLOW  MAX ELEV  MAX DEPTH TIME(HR)  TIME(HR)  TIME(HR)   FLOOD'/"
    "'  FROM DAM    (CFS)   (FT-MSL)    (FT)   MAX DEPTH   FLOOD    DEFLOOD  DEPTH(FT)'/"
    "'  ********',7('  ********')";
// Eight fields of ten columns for eight values: the mile, the flow without decimals, and six
// values with two decimals.
constexpr std::string_view kSectionRow = "F10.2,F10.0,6F10.2";
constexpr std::string_view kComparisonHeader =
    "//10X,'COMPARISON OF THE CLASSIC AND THE DYNAMIC ANSWER'/"
    "/,'  RVR MILE   MAX FLOW (CFS)     DIFF    MAX ELEV (FT-MSL)   DIFF  TIME MAX DEPTH(HR)'/"
    "'  FROM DAM  CLASSIC   DYNAMIC      (%)   CLASSIC   DYNAMIC   (FT)   CLASSIC   DYNAMIC'/"
    "'  ********',2('  ********'),'  ******',2('  ********'),'  ******',2('  ********')";
// Nine fields: the mile, two flows, their difference in percent, two elevations, their difference
// in feet, and two times. The narrower F8 fields hold the differences and match the six-star
// columns of the header.
constexpr std::string_view kComparisonRow = "F10.2,2F10.0,F8.1,2F10.2,F8.2,2F10.2";
constexpr std::string_view kBalance =
    "/,' VOLUME BALANCE ERROR OF THE DYNAMIC ROUTING ',F10.4,' PERCENT OF ',F12.0,' ACRE-FT'";
constexpr std::string_view kFigures =
    "' TIME STEP ',F8.1,' S   NODES ',I6,'   STEPS ',I7,'   ROUTED ',F8.2,' HR   BASE FLOW ',"
    "F10.0,' CFS'";
constexpr std::string_view kRaised =
    "' THE BASE FLOW WAS RAISED TO ',F10.0,' CFS: ON THE FIRST ONE THE FLOOD FRONT LEFT A NODE "
    "DRY.'";
constexpr std::string_view kNotPassed =
    "' THE ROUTING REACHED ITS TIME LIMIT BEFORE THE FLOOD HAD PASSED THE LAST SECTION.'";
constexpr std::string_view kStopped = "/,' ***** ',A";

// A value within the float range for a fixed-point field.
float Field(double v) {
  // Infinity prints as 0 like NaN, not as the limit of the clamp, which serves finite values only.
  if (!std::isfinite(v)) return 0.0f;
  return static_cast<float>(std::clamp(v, -1.0e30, 1.0e30));
}

}  // namespace

void WriteDynamicReport(RecordSink& out, const FloodResult& classic,
                        const dynamic::DynamicResult& d) {
  out.Write(d.inflow == dynamic::InflowKind::kTriangular ? kTitleTriangular : kTitleBreach);
  if (!d.ok) {
    // Upper-cased in a copy, since the result is const and its own text is used elsewhere in lower
    // case. The copy must live until Write returns, because only a view of it is passed.
    std::string text = d.failure;
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    out.Write(kStopped, {std::string_view(text)});
    return;
  }
  out.Write(kColumnHeader);
  for (const dynamic::DynamicSection& s : d.sections) {
    // A section that was not flooded prints 0 for both flood times, whatever the two time members
    // hold.
    out.Write(kSectionRow, {Field(s.river_mile), Field(s.max_flow_cfs), Field(s.max_elevation_ft),
                            Field(s.max_depth_ft), Field(s.time_max_depth_h),
                            Field(s.flooded ? s.time_flooding_h : 0.0),
                            Field(s.flooded ? s.time_deflooding_h : 0.0), Field(s.flood_depth_ft)});
  }

  out.Write(kComparisonHeader);
  // Sections are paired by index, and the shorter list sets the number of rows.
  const std::size_t n = std::min(d.sections.size(), classic.sections.size());
  for (std::size_t k = 0; k < n; ++k) {
    const SectionResult& c = classic.sections[k];
    const dynamic::DynamicSection& s = d.sections[k];
    // Relative to the classic flow: 50000 classic and 45000 dynamic give -10.0. A classic flow of
    // 0 gives 0 and avoids the division.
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
  // The two notes are independent of each other; a run can print both, one or neither.
  if (d.base_flow_raised) out.Write(kRaised, {Field(d.base_flow_cfs)});
  if (!d.flood_passed) out.Write(kNotPassed);
}

}  // namespace flumex
