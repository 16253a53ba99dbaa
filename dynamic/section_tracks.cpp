// Peaks, flood times and hydrographs of every cross section of a routing.
#include "dynamic/section_tracks.h"

#include <algorithm>
#include <cmath>

#include "core/units.h"

namespace flumex::dynamic {
namespace {

constexpr double kMinFloodDepth = 0.01;     // ft, smaller flood depths are not judged
constexpr std::size_t kReportPoints = 400;  // hydrograph points at most

}  // namespace

// Each track starts from the state before the first step, so its peaks hold the starting values at
// time 0 and its series already has one entry. Record adds one entry per call, which keeps Q, h
// and times_h_ aligned by index.
SectionTracks::SectionTracks(const DamDataSet& ds, const Channel& ch,
                             const std::vector<double>& start_h, const std::vector<double>& start_Q,
                             const std::vector<double>& offset_ft, double series_time_h) {
  tracks_.resize(ch.section_node.size());
  for (std::size_t I = 0; I < tracks_.size(); ++I) {
    SectionTrack& k = tracks_[I];
    k.node = ch.section_node[I];
    const auto n = static_cast<std::size_t>(k.node);
    k.FLD = ds.FLD(static_cast<int>(I) + 1);
    const double y0 = start_h[n] - ch.nodes[n].invert_ft;
    k.offset = offset_ft.empty() ? 0.0 : offset_ft[I];
    k.last_depth = y0 - k.offset;
    // A section whose starting depth already reaches FLD is never judged, so it reports no
    // flooding however high the water rises.
    k.judged = k.FLD >= kMinFloodDepth && k.last_depth < k.FLD;
    k.max_Q = start_Q[n];
    k.max_h = start_h[n];
    k.Q.push_back(start_Q[n]);
    k.h.push_back(start_h[n]);
  }
  times_h_.push_back(series_time_h);
}

SectionTracks::Fault SectionTracks::Record(const Channel& ch, double t, double dt,
                                           const std::vector<double>& state_h,
                                           const std::vector<double>& state_Q,
                                           double series_time_h) {
  for (SectionTrack& k : tracks_) {
    const auto n = static_cast<std::size_t>(k.node);
    const double h = state_h[n];
    const double Q = state_Q[n];
    // times_h_ grows only after every section has passed, so Fill, which counts by it, ignores
    // entries that earlier sections stored before a fault.
    if (!std::isfinite(h) || !std::isfinite(Q) || h < ch.nodes[n].invert_ft) {
      // The fault names the channel node, not the section index; finite stays true when the stage
      // is merely below the invert.
      return {k.node, std::isfinite(h) && std::isfinite(Q)};
    }
    k.Q.push_back(Q);
    k.h.push_back(h);
    if (Q > k.max_Q) {
      k.max_Q = Q;
      k.t_max_Q = t;
    }
    if (h > k.max_h) {
      k.max_h = h;
      k.t_max_h = t;
    }
    const double d = h - ch.nodes[n].invert_ft - k.offset;
    if (k.judged) {
      // Linear interpolation inside the step, for rising and falling water alike: FLD 5, depths 4
      // then 6 and dt 60 give 0.5, a crossing 30 s before t. Equal depths would divide by zero.
      const double frac = d != k.last_depth ? (k.FLD - k.last_depth) / (d - k.last_depth) : 1.0;
      const double t_cross = t - dt + std::clamp(frac, 0.0, 1.0) * dt;
      if (!k.above && d >= k.FLD) {
        k.above = true;
        // The first rise is kept, while t_deflood moves to the latest fall.
        if (!k.flooded) k.t_flood = t_cross;
        k.flooded = true;
      } else if (k.above && d < k.FLD) {
        k.above = false;
        k.t_deflood = t_cross;
      }
    }
    k.last_depth = d;
  }
  times_h_.push_back(series_time_h);
  return {};
}

// Tests whether a section is above its flood depth now, not whether one ever was.
bool SectionTracks::AnyFlooded() const {
  return std::any_of(tracks_.begin(), tracks_.end(), [](const SectionTrack& k) { return k.above; });
}

std::size_t SectionTracks::Fill(const Channel& ch, double extra, DynamicResult& r) const {
  const std::size_t steps = times_h_.size();
  // Rounded up to respect the limit: 1000 records give a stride of 3 and 334 points. Peaks come
  // from every record, so they can exceed the plotted points.
  const std::size_t every = std::max<std::size_t>(1, (steps + kReportPoints - 1) / kReportPoints);
  for (std::size_t I = 0; I < tracks_.size(); ++I) {
    const SectionTrack& k = tracks_[I];
    const ChannelNode& node = ch.nodes[static_cast<std::size_t>(k.node)];
    DynamicSection out;
    out.river_mile = I == 0 ? 0.0 : node.x_ft / kFeetPerMile;
    out.invert_ft = node.invert_ft;
    out.max_flow_cfs = k.max_Q - extra;
    out.max_elevation_ft = k.max_h;
    out.max_depth_ft = k.max_h - node.invert_ft;
    out.time_max_depth_h = k.t_max_h / kSecondsPerHour;
    out.time_max_flow_h = k.t_max_Q / kSecondsPerHour;
    out.flood_depth_ft = k.FLD;
    out.flooded = k.flooded;
    if (k.flooded) {
      out.time_flooding_h = k.t_flood / kSecondsPerHour;
      // Zero when the water is still above flood depth at the end.
      out.time_deflooding_h = k.above ? 0.0 : k.t_deflood / kSecondsPerHour;
    }
    const NodeProps p = PropsAt(node, out.max_depth_ft);
    out.top_width_ft = p.B;
    // Uses the total flow, extra included, because the area at peak stage carries it too; the two
    // peaks may fall at different times.
    out.velocity_fps = p.A > 0 ? k.max_Q / p.A : 0.0;
    r.sections.push_back(out);

    SectionHydrograph hg;
    for (std::size_t j = 0; j < steps; j += every) {
      hg.time_h.push_back(times_h_[j]);
      hg.flow_cfs.push_back(k.Q[j] - extra);
      hg.elevation_ft.push_back(k.h[j]);
    }
    r.hydrographs.push_back(std::move(hg));
  }
  return every;
}

}  // namespace flumex::dynamic
