// The parallel loop over the members, the store of their results and the
// percentiles over all members.
#include "ensemble/ensemble_run.h"

#include <tbb/blocked_range.h>
#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <span>

#include "core/warning.h"
#include "dataset/data_set_checks.h"
#include "dynamic/dam_break_routing.h"
#include "dynamic/physical_checks.h"
#include "ensemble/percentiles.h"
#include "run/data_set_faults.h"
#include "run/flood_result.h"

namespace flumex {
namespace {

// The per-section quantities kept of every member.
enum Quantity : std::size_t {
  // These numbers index both values_ and kBandOf, so a quantity added or moved here must be added
  // or moved in kBandOf at the same position.
  kFlow,
  kElevation,
  kDepth,
  kTimeMaxDepth,
  kTimeFlooding,
  // Not a quantity but their count: it sizes kBandOf and values_ and is the divisor that turns a
  // task number into a section and a quantity in RunEnsemble.
  kQuantities,
};

// The field of a section's bands that holds each quantity's percentiles.
constexpr PercentileValues SectionBand::*kBandOf[kQuantities] = {
    &SectionBand::max_flow_cfs,     &SectionBand::max_elevation_ft, &SectionBand::max_depth_ft,
    &SectionBand::time_max_depth_h, &SectionBand::time_flooding_h,
};

// Reasons of members refused before the flood computation looks at them.
constexpr const char* kValueOutOfRange = "member_value_not_finite";
constexpr const char* kResultNotFinite = "result_not_finite";
// Reasons of members whose dynamic-wave answer is missing or untrusted.
constexpr const char* kDynamicStopped = "dynamic_routing_stopped";
constexpr const char* kDynamicUntrusted = "dynamic_answer_untrusted";

// Members per task of the loop: a few milliseconds of work.
constexpr std::size_t kGrain = 16;

// Column-wise results: quantity q of section s of member i is at
// values[q][s * M + i], so that each column is one block of memory for the
// selection of its percentiles.
class MemberStore {
 public:
  // The arrays start uninitialised, so each member needs one Keep or Refuse before a column is
  // read. With no members or no sections the arrays are merely empty.
  MemberStore(std::uint64_t members, std::int32_t sections)
      : M_(members),
        NS_(static_cast<std::size_t>(sections)),
        computed_(std::make_unique_for_overwrite<std::uint8_t[]>(M_)),
        qdm_(std::make_unique_for_overwrite<float[]>(M_)),
        flooded_(std::make_unique_for_overwrite<std::uint8_t[]>(M_ * NS_)) {
    for (auto& column : values_) column = std::make_unique_for_overwrite<float[]>(M_ * NS_);
  }

  // Only the flags are cleared; the member's floats stay unset and are not read, since Compact
  // skips a member whose flag is 0.
  void Refuse(std::uint64_t i) {
    computed_[i] = 0;
    for (std::size_t s = 0; s < NS_; ++s) flooded_[s * M_ + i] = 0;
  }

  // A member's answer, classic or dynamic: their sections have the same
  // fields.
  template <class Section>
  void Keep(std::uint64_t i, double peak_cfs, const std::vector<Section>& sections) {
    computed_[i] = 1;
    qdm_[i] = static_cast<float>(peak_cfs);
    for (std::size_t s = 0; s < NS_; ++s) {
      const Section& section = sections[s];
      const std::size_t at = s * M_ + i;
      values_[kFlow][at] = static_cast<float>(section.max_flow_cfs);
      values_[kElevation][at] = static_cast<float>(section.max_elevation_ft);
      values_[kDepth][at] = static_cast<float>(section.max_depth_ft);
      values_[kTimeMaxDepth][at] = static_cast<float>(section.time_max_depth_h);
      values_[kTimeFlooding][at] = static_cast<float>(section.time_flooding_h);
      flooded_[at] = section.flooded ? 1 : 0;
    }
  }

  // The values of the members kept (and, with only_flooded, flooded at
  // section s) moved to the front of the column, in member order; the
  // column's other values are lost.
  std::span<float> Compact(float* column, const std::uint8_t* keep) const {
    std::size_t n = 0;
    for (std::uint64_t i = 0; i < M_; ++i) {
      if (keep[i] != 0) column[n++] = column[i];
    }
    return {column, n};
  }
  std::span<float> ComputedQdm() { return Compact(qdm_.get(), computed_.get()); }
  std::span<float> Column(Quantity q, std::size_t s) {
    const std::uint8_t* keep =
        q == kTimeMaxDepth || q == kTimeFlooding ? flooded_.get() + s * M_ : computed_.get();
    return Compact(values_[q].get() + s * M_, keep);
  }
  // Each computed member's maximum water surface at every section, before
  // the columns are compacted for their percentiles.
  std::vector<std::vector<float>> Surfaces() const {
    std::vector<std::vector<float>> out;
    for (std::uint64_t i = 0; i < M_; ++i) {
      if (computed_[i] == 0) continue;
      std::vector<float>& member = out.emplace_back(NS_);
      for (std::size_t s = 0; s < NS_; ++s) member[s] = values_[kElevation][s * M_ + i];
    }
    return out;
  }
  std::uint64_t Flooded(std::size_t s) const {
    return static_cast<std::uint64_t>(
        std::count(flooded_.get() + s * M_, flooded_.get() + (s + 1) * M_, std::uint8_t{1}));
  }

 private:
  std::uint64_t M_;
  std::size_t NS_;
  std::unique_ptr<std::uint8_t[]> computed_;
  std::unique_ptr<float[]> qdm_;
  // One byte per flag rather than packed bits, so that threads storing neighbouring members never
  // write the same memory location.
  std::unique_ptr<std::uint8_t[]> flooded_;
  std::array<std::unique_ptr<float[]>, kQuantities> values_;
};

bool Finite(const MemberValues& v) {
  return std::isfinite(v.bw_ft) && std::isfinite(v.tfm_min) && std::isfinite(v.n_factor) &&
         std::isfinite(v.vol_acre_ft);
}

// The peak and the sections' values of a classic or dynamic answer, each
// also finite as the float it is kept in.
template <class Section>
bool Finite(double peak_cfs, const std::vector<Section>& all, std::size_t sections) {
  auto finite = [](double v) { return std::isfinite(static_cast<float>(v)); };
  if (!finite(peak_cfs) || all.size() < sections) return false;
  for (std::size_t s = 0; s < sections; ++s) {
    const Section& x = all[s];
    if (!finite(x.max_flow_cfs) || !finite(x.max_elevation_ft) || !finite(x.max_depth_ft) ||
        !finite(x.time_max_depth_h) || !finite(x.time_flooding_h)) {
      return false;
    }
  }
  return true;
}

// Each thread counts in its own Tally, so the loop needs no lock around the map; RunEnsemble adds
// them up afterwards.
struct Tally {
  std::map<std::string, std::uint64_t> refused;
  std::uint64_t width_reduced = 0;
};

// Every member's breach width cut by the limit of section 1: the members
// never ran with the widths drawn (or given), only with two thirds of them.
void NoteWidthAlwaysLimited(const EnsembleRequest& request, EnsembleResult& result) {
  if (result.members == 0 || result.width_reduced != result.members) return;
  const float limit = BreachWidthLimitFt(request.defaulted);
  result.warnings.push_back(MakeWarning("ensemble_width_always_limited",
                                        {{"members", static_cast<double>(result.members)},
                                         {"centre_width_ft", result.centre.bw_ft},
                                         {"limit_width_ft", limit}}));
}

// When Percentiles gives no result the list stays empty, which the table prints as "-". The values
// are the store's own memory, not a copy.
PercentileValues Take(std::span<float> values, const std::vector<double>& ps) {
  auto p = Percentiles(values, ps);
  return p ? std::move(*p) : PercentileValues{};
}

}  // namespace

EnsembleResult RunEnsemble(const EnsembleRequest& request, std::atomic<std::uint64_t>* done) {
  const bool from_file = request.members_file != nullptr;
  const std::uint64_t M = from_file ? request.members_file->size() : request.members;
  const std::int32_t NS = std::clamp(request.defaulted.NS, 0, kMaxSections);
  const auto sections = static_cast<std::size_t>(NS);

  EnsembleResult result;
  result.members = M;
  result.seed = request.seed;
  result.spread = request.spread;
  result.centre = CentreValues(request.defaulted);
  result.percentiles = request.percentiles;
  result.dynamic = request.dynamic.has_value();
  if (result.dynamic) result.inflow = request.dynamic->inflow;

  DamDataSet base = request.defaulted;
  base.JNK = 0;  // no debug trace from thousands of members
  MemberStore store(M, NS);
  tbb::enumerable_thread_specific<Tally> tallies;
  tbb::parallel_for(
      tbb::blocked_range<std::uint64_t>(0, M, kGrain),
      [&](const tbb::blocked_range<std::uint64_t>& range) {
        Tally& tally = tallies.local();
        for (std::uint64_t i = range.begin(); i != range.end(); ++i) {
          const MemberValues values =
              from_file ? (*request.members_file)[i]
                        : SampleMember(result.centre, request.spread, request.seed, i);
          const MemberDataSet member = MakeMemberDataSet(base, values);
          if (member.width_reduced) ++tally.width_reduced;
          if (!Finite(values)) {
            ++tally.refused[kValueOutOfRange];
            store.Refuse(i);
            continue;
          }
          const std::vector<DataSetFault> faults = FindUncomputableFaults(member.ds);
          if (!faults.empty()) {
            ++tally.refused[faults.front().reason];
            store.Refuse(i);
            continue;
          }
          const FloodResult flood = ComputeFlood(member.ds);
          if (!Finite(flood.QDM, flood.sections, sections)) {
            ++tally.refused[kResultNotFinite];
            store.Refuse(i);
            continue;
          }
          if (!request.dynamic) {
            store.Keep(i, flood.QDM, flood.sections);
            continue;
          }
          // The member routed with the dynamic-wave equations
          // (the triangular inflow from its own classic peak).
          dynamic::DynamicOptions o = *request.dynamic;
          o.classic_peak_cfs = flood.QDM;
          const dynamic::DynamicResult routed = dynamic::ComputeDynamicFlood(member.ds, o);
          const char* refusal = !routed.ok                               ? kDynamicStopped
                                : dynamic::AnyUntrusted(routed.warnings) ? kDynamicUntrusted
                                : !Finite(routed.peak_inflow_cfs, routed.sections, sections)
                                    ? kResultNotFinite
                                    : nullptr;
          if (refusal != nullptr) {
            ++tally.refused[refusal];
            store.Refuse(i);
            continue;
          }
          store.Keep(i, routed.peak_inflow_cfs, routed.sections);
        }
        if (done != nullptr) done->fetch_add(range.size(), std::memory_order_relaxed);
      });

  std::map<std::string, std::uint64_t> refused;
  for (const Tally& tally : tallies) {
    for (const auto& [reason, count] : tally.refused) refused[reason] += count;
    result.width_reduced += tally.width_reduced;
  }
  std::uint64_t refused_total = 0;
  for (const auto& [reason, count] : refused) {
    result.refused.push_back({reason, count});
    refused_total += count;
  }
  result.members_computed = M - refused_total;
  NoteWidthAlwaysLimited(request, result);

  if (request.keep_member_surfaces) result.member_max_elevation_ft = store.Surfaces();
  // The sections' columns are independent: one task each.
  result.sections.resize(sections);
  result.qdm_cfs = Take(store.ComputedQdm(), request.percentiles);
  tbb::parallel_for(std::size_t{0}, sections * kQuantities, [&](std::size_t task) {
    const std::size_t s = task / kQuantities;
    const auto q = static_cast<Quantity>(task % kQuantities);
    result.sections[s].*kBandOf[q] = Take(store.Column(q, s), request.percentiles);
  });
  const DamDataSet& ds = request.defaulted;
  for (std::size_t s = 0; s < sections; ++s) {
    SectionBand& band = result.sections[s];
    const auto I = static_cast<std::int32_t>(s + 1);
    band.section = I;
    band.river_mile = ds.D(I);
    band.invert_ft = ds.NCS >= 1 ? ds.HS(1, I) : 0.0f;
    band.flood_depth_ft = ds.FLD(I);
    band.members_flooded = store.Flooded(s);
    band.probability_flooded = result.members_computed == 0
                                   ? 0.0
                                   : static_cast<double>(band.members_flooded) /
                                         static_cast<double>(result.members_computed);
  }
  return result;
}

}  // namespace flumex
