// Each check reads the figures the routing kept and, when they show a fault,
// gives a warning with the figures and a sentence.
#include "dynamic/physical_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/units.h"

namespace flumex::dynamic {
namespace {

// The figures of a sentence in US or metric units: lengths and elevations in
// ft or m, flows in cfs or m3/s, volumes in acre-ft or m3, distances along
// the river in miles or km.
struct SentenceUnits {
  // Picks the units for the whole sentence. Arguments are in US units either way, so a caller
  // hands over the result's figures unconverted and prints each with the unit name of the same
  // kind; mixing kinds would give a wrong unit without any error.
  bool metric = false;
  double Length(double ft) const { return metric ? ft * kMetresPerFoot : ft; }
  const char* length() const { return metric ? "m" : "ft"; }
  const char* elevation() const { return metric ? "m" : "ft-msl"; }
  double Flow(double cfs) const { return metric ? cfs / kCfsPerCubicMetrePerSecond : cfs; }
  const char* flow() const { return metric ? "m3/s" : "cfs"; }
  double Volume(double acre_ft) const {
    return metric ? acre_ft * kCubicMetresPerAcreFoot : acre_ft;
  }
  const char* volume() const { return metric ? "m3" : "acre-ft"; }
  double River(double mile) const { return metric ? mile * kKilometresPerMile : mile; }
  const char* river() const { return metric ? "river km" : "river mile"; }
};

// A finding with its sentence written in US units and again in metric ones.
template <typename Sentence>
Warning Finding(const char* code, WarningLevel level,
                std::vector<std::pair<std::string, double>> values, const Sentence& sentence) {
  Warning w;
  w.code = code;
  w.level = level;
  // The values keep the units their keys name, US ones, for both sentences; only the wording is
  // converted.
  w.values = std::move(values);
  // The sentence is built twice, and both calls finish before Finding returns. That is why the
  // checks' lambdas can capture their locals by reference, and why a lambda must not change
  // anything between the calls.
  w.sentence = sentence(SentenceUnits{false});
  w.metric_sentence = sentence(SentenceUnits{true});
  return w;
}

// The flow that enters the valley as the classic run's QO: the flows of the
// result have the added base flow taken off, not QO.
double KeptBaseFlow(const DynamicResult& r) {
  // With a base flow of 500 cfs of which 200 was added, 300 remains. The floor at zero keeps an
  // added flow larger than the total from turning into a negative base that would inflate the
  // flood flows in CheckFront.
  return std::max(0.0, r.base_flow_cfs - r.added_base_flow_cfs);
}

// Compares the highest node surface of the whole run with the pool level at the start. The test is
// written as a negated "greater than", so a difference that is not a number gives no finding here.
void CheckSurface(const DynamicResult& r, std::vector<Warning>& out) {
  const double above = r.highest_surface_ft - r.start_pool_ft;
  if (!(above > kSurfaceTolerance)) return;
  out.push_back(Finding(
      kSurfaceAboveReservoir, WarningLevel::kUntrusted,
      {{"highest_surface_ft", r.highest_surface_ft},
       {"start_pool_ft", r.start_pool_ft},
       {"river_mile", r.highest_surface_mile},
       {"time_h", r.highest_surface_time_h}},
      [&](const SentenceUnits& u) {
        return WarningSentence(
            "The water surface rises to %.2f %s at %s %.2f at %.2f hours, %.2f %s above the "
            "reservoir's starting level of %.2f %s.",
            u.Length(r.highest_surface_ft), u.elevation(), u.river(),
            u.River(r.highest_surface_mile), r.highest_surface_time_h, u.Length(above), u.length(),
            u.Length(r.start_pool_ft), u.elevation());
      }));
}

// Gives at most one finding: first whether the inflow drew more than the reservoir held, then
// whether the volume account closes.
void CheckBalance(const DynamicResult& r, std::vector<Warning>& out) {
  const VolumeAccount& v = r.volumes;
  // Positive only when the reservoir's end volume is below zero. With the triangular inflow that
  // end volume is the start less what the triangle carried: 1000 acre-ft holding and 1100 carried
  // leave -100, so 100 is overdrawn, set against kBalanceLimit percent of 1000.
  const double overdrawn = -v.reservoir_end_acre_ft;
  if (overdrawn > kBalanceLimit / 100 * v.reservoir_start_acre_ft) {
    out.push_back(
        Finding(kVolumeBalance, WarningLevel::kUntrusted,
                {{"released_acre_ft", r.released_acre_ft},
                 {"reservoir_start_acre_ft", v.reservoir_start_acre_ft}},
                [&](const SentenceUnits& u) {
                  return WarningSentence(
                      "The inflow carries %.0f %s into the valley, more than the %.0f %s the "
                      "reservoir holds.",
                      u.Volume(r.released_acre_ft), u.volume(), u.Volume(v.reservoir_start_acre_ft),
                      u.volume());
                }));
    // Stops here so that an overdrawn reservoir is not reported a second time under the same code.
    return;
  }
  const double off = std::fabs(r.volume_balance_percent);
  // A percentage that is not finite must not slip through: NaN fails the comparison, so only the
  // isfinite test keeps it from returning as balanced. The level below repeats that test for the
  // same reason and makes such a result untrusted.
  if (!(off > kBalanceLimit) && std::isfinite(off)) return;
  out.push_back(
      Finding(kVolumeBalance,
              off > kBalanceUntrusted || !std::isfinite(off) ? WarningLevel::kUntrusted
                                                             : WarningLevel::kWarning,
              {{"volume_balance_percent", r.volume_balance_percent},
               {"released_acre_ft", r.released_acre_ft},
               {"reservoir_start_acre_ft", v.reservoir_start_acre_ft},
               {"reservoir_end_acre_ft", v.reservoir_end_acre_ft},
               {"valley_start_acre_ft", v.valley_start_acre_ft},
               {"valley_end_acre_ft", v.valley_end_acre_ft},
               {"entered_acre_ft", v.entered_acre_ft},
               {"left_acre_ft", v.left_acre_ft}},
              [&](const SentenceUnits& u) {
                // The figure is printed without its sign, which the last word carries. The account
                // is what was there and entered less what remains and left, so a positive error is
                // water lost: 1060 in, 1050 found and 1000 released make 1 % lost.
                return WarningSentence(
                    "The water of reservoir and valley together does not balance: %.3f %% of the "
                    "%.0f %s released is %s.",
                    off, u.Volume(r.released_acre_ft), u.volume(),
                    r.volume_balance_percent > 0 ? "lost" : "made");
              }));
}

void CheckBackFlow(const DynamicResult& r, std::vector<Warning>& out) {
  // Guards the division below; without released water there is no flood volume to take a share of.
  if (!(r.released_acre_ft > 0)) return;
  // The volume is that of the single node with the most back flow, not a sum over the valley, so
  // the same water passing several nodes is not counted repeatedly. 30 acre-ft of 1000 released is
  // a share of 0.03.
  const double share = r.negative_flow_acre_ft / r.released_acre_ft;
  if (!(share > kBackFlowShare)) return;
  out.push_back(Finding(
      kBackFlow, share > kBackFlowUntrusted ? WarningLevel::kUntrusted : WarningLevel::kWarning,
      {{"negative_flow_acre_ft", r.negative_flow_acre_ft},
       {"released_acre_ft", r.released_acre_ft},
       {"river_mile", r.negative_flow_mile}},
      [&](const SentenceUnits& u) {
        return WarningSentence(
            "Water flows back upstream past %s %.2f: %.0f %s, %.1f %% of the flood volume.",
            u.river(), u.River(r.negative_flow_mile), u.Volume(r.negative_flow_acre_ft), u.volume(),
            100.0 * share);
      }));
}

void CheckCourant(const DynamicResult& r, std::vector<Warning>& out) {
  // A limit of zero or less switches the check off; reaching the limit exactly is still accepted.
  if (!(r.courant_limit > 0) || !(r.max_courant > r.courant_limit)) return;
  out.push_back(
      Finding(kCourantAboveLimit, WarningLevel::kUntrusted,
              {{"max_courant", r.max_courant}, {"courant_limit", r.courant_limit}},
              [&](const SentenceUnits&) {
                return WarningSentence(
                    "The Courant number reaches %.2f, above the scheme's stable limit of %.2f.",
                    r.max_courant, r.courant_limit);
              }));
}

// The longest time the front stood still short of the last section while
// the flood still entered the valley.
void CheckFront(const DynamicResult& r, std::vector<Warning>& out) {
  // Must come before front() and back() below, which are undefined on empty vectors.
  if (r.sections.empty() || r.hydrographs.empty()) return;
  const SectionHydrograph& dam = r.hydrographs.front();
  // Flow and front are paired by record index, so the walk ends with the shorter series.
  const std::size_t n = std::min(dam.time_h.size(), r.front_mile.size());
  const double last_mile = r.sections.back().river_mile;
  const double QO = KeptBaseFlow(r);
  const double peak = r.peak_inflow_cfs - QO;
  if (!(peak > 0)) return;
  double longest = 0, mile = 0, share = 0;
  // The index where the present stand began; n, which is no valid record, means that none is
  // running.
  std::size_t since = n;
  for (std::size_t j = 0; j < n; ++j) {
    const double flood_in = dam.flow_cfs[j] - QO;
    // The small margin lets a front at the last section count as arrived despite rounding in its
    // mile.
    const bool short_of_end = r.front_mile[j] < last_mile - 1e-9;
    const bool releasing = flood_in > kInflowGoingOn * peak;
    if (!short_of_end || !releasing) {
      since = n;
      continue;
    }
    // Exact comparison works because an unmoved front repeats the same node's mile. A move in
    // either direction starts a new stand: records at 1.0, 1.5 and 2.0 hours on one mile give 0,
    // 0.5 and 1.0 hours stood.
    if (since == n || r.front_mile[j] != r.front_mile[since]) since = j;
    const double stood = dam.time_h[j] - dam.time_h[since];
    // Strictly longer, so the first of equally long stands is kept. The inflow share is the one at
    // the latest record of that stand, not its mean.
    if (stood > longest) {
      longest = stood;
      mile = r.front_mile[j];
      share = flood_in / peak;
    }
  }
  if (!(longest >= kFrontStandsH)) return;
  out.push_back(
      Finding(kFrontStopped, WarningLevel::kUntrusted,
              {{"river_mile", mile}, {"stood_h", longest}, {"inflow_share", share}},
              [&](const SentenceUnits& u) {
                return WarningSentence(
                    "The flood front stands at %s %.2f for %.2f hours while the flood still "
                    "enters the valley at %.0f %% of its peak.",
                    u.river(), u.River(mile), longest, 100.0 * share);
              }));
}

void CheckPassed(const DynamicResult& r, std::vector<Warning>& out) {
  // RouteFiniteVolume sets the flag when steps or work run out, not when the routed time reaches
  // its own limit.
  if (!r.step_limit_reached || r.flood_passed) return;
  out.push_back(
      Finding(kFloodNotPassed, WarningLevel::kUntrusted,
              {{"routed_h", r.routed_h}, {"step_count", r.step_count}}, [&](const SentenceUnits&) {
                return WarningSentence(
                    "The routing reached its limit after %d steps and %.2f hours, before the "
                    "flood had passed the last section.",
                    r.step_count, r.routed_h);
              }));
}

// The two notices are independent and can both appear; being notices, they do not affect
// AnyUntrusted.
void NoteBaseFlow(const DynamicResult& r, std::vector<Warning>& out) {
  if (r.added_base_flow_cfs > 0) {
    out.push_back(Finding(
        kAddedBaseFlow, WarningLevel::kNotice,
        {{"added_base_flow_cfs", r.added_base_flow_cfs}, {"base_flow_cfs", r.base_flow_cfs}},
        [&](const SentenceUnits& u) {
          return WarningSentence(
              "Depths and stages stand on an added base flow of %.0f %s (the flows have it "
              "taken off).",
              u.Flow(r.added_base_flow_cfs), u.flow());
        }));
  }
  if (r.base_flow_raised) {
    out.push_back(Finding(kBaseFlowRaised, WarningLevel::kNotice,
                          {{"base_flow_cfs", r.base_flow_cfs}}, [&](const SentenceUnits& u) {
                            // The reason is inserted after "the" and before the full stop, so
                            // raised_because has to be a clause that fits there.
                            return WarningSentence(
                                "The base flow was raised to %.0f %s: on the lower one "
                                "the %s.",
                                u.Flow(r.base_flow_cfs), u.flow(), r.raised_because.c_str());
                          }));
  }
}

}  // namespace

std::vector<Warning> CheckDynamicResult(const DynamicResult& r) {
  std::vector<Warning> out;
  // A failed finite-volume routing returns before its account and step figures are filled in, so
  // there is nothing to judge. An empty list therefore means "no findings" only when r.ok is true.
  if (!r.ok) return out;
  CheckSurface(r, out);
  CheckBalance(r, out);
  CheckBackFlow(r, out);
  CheckCourant(r, out);
  CheckFront(r, out);
  CheckPassed(r, out);
  NoteBaseFlow(r, out);
  return out;
}

bool AnyUntrusted(const std::vector<Warning>& warnings) {
  // False for an empty list and for one holding only warnings and notices.
  return std::any_of(warnings.begin(), warnings.end(),
                     [](const Warning& w) { return w.level == WarningLevel::kUntrusted; });
}

}  // namespace flumex::dynamic
