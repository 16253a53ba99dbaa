// Test helper: the example earth dam's valley carved into a synthetic
// terrain along a curved river line (10 m cells), with the words of the
// `flumex sections` command that cuts it back, for the tests of the sections
// and of their maps.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/scratch_test_support.h"
#include "core/units.h"
#include "study/load_data_set.h"
#include "terrain/terrain_test_support.h"

namespace flumex::testing {

inline constexpr double kCell = 10;        // m
inline constexpr double kRadius = 400000;  // m, of the river's arc
inline constexpr double kGap = 100;        // ft between the channel's top edge and a storage basin
inline constexpr double kSlope =
    0.002;  // ft/ft, the valley above the dam and below the last section

// One section's table relative to its invert: elevations and widths, ft.
struct Table {
  double invert = 0;
  std::vector<double> e, bs, bss;
};

// The ground across a section, ft above the invert, at c ft from the river
// line (c > 0 on the side of the storage basin): the active widths as a
// channel, the inactive widths as a basin behind a ridge, walls 1:1 beyond.
inline double Across(const Table& t, double c) {
  auto up = [&](const std::vector<double>& w, double d, std::size_t first) {
    const std::size_t n = t.e.size();
    if (d <= w[first] / 2) return t.e[first];
    for (std::size_t j = first; j + 1 < n; ++j) {
      if (d <= w[j + 1] / 2)
        return t.e[j] + (d - w[j] / 2) / ((w[j + 1] - w[j]) / 2) * (t.e[j + 1] - t.e[j]);
    }
    // The last slope goes on 10 ft above the top level, then 1:1.
    const double run = 10 * (w[n - 1] - w[n - 2]) / 2 / (t.e[n - 1] - t.e[n - 2]);
    if (d <= w[n - 1] / 2 + run) return t.e[n - 1] + (d - w[n - 1] / 2) / run * 10;
    return t.e[n - 1] + 10 + (d - w[n - 1] / 2 - run);
  };
  const double channel = up(t.bs, std::abs(c), 0);
  if (c <= 0 || t.bss.back() <= 0) return channel;
  std::size_t dry = 0;
  while (dry + 1 < t.bss.size() && t.bss[dry + 1] == 0) ++dry;
  const double run = [&](const std::vector<double>& w) {
    const std::size_t n = w.size();
    return 10 * (w[n - 1] - w[n - 2]) / 2 / (t.e[n - 1] - t.e[n - 2]);
  }(t.bs) + [&](const std::vector<double>& w) {
    const std::size_t n = w.size();
    return 10 * (w[n - 1] - w[n - 2]) / 2 / (t.e[n - 1] - t.e[n - 2]);
  }(t.bss);
  const double centre = t.bs.back() / 2 + run + kGap + t.bss.back() / 2;
  return std::min(channel, up(t.bss, std::abs(c - centre), dry));
}

// The table at river mile m, between the data set's sections.
inline Table TableAt(const DamDataSet& ds, double m) {
  auto section = [&](int I) {
    Table t;
    t.invert = ds.HS(1, I);
    for (int J = 1; J <= ds.NCS; ++J) {
      t.e.push_back(ds.HS(J, I) - ds.HS(1, I));
      t.bs.push_back(ds.BS(J, I));
      t.bss.push_back(ds.BSS(J, I));
    }
    return t;
  };
  if (m <= 0) {
    Table t = section(1);
    t.invert -= m * kFeetPerMile * kSlope;
    return t;
  }
  if (m >= ds.D(ds.NS)) {
    Table t = section(ds.NS);
    t.invert -= (m - ds.D(ds.NS)) * kFeetPerMile * kSlope;
    return t;
  }
  int I = 1;
  while (ds.D(I + 1) < m) ++I;
  const double f = (m - ds.D(I)) / (ds.D(I + 1) - ds.D(I));
  Table a = section(I), b = section(I + 1), t = a;
  t.invert = a.invert + f * (b.invert - a.invert);
  for (std::size_t j = 0; j < a.e.size(); ++j) {
    t.e[j] = a.e[j] + f * (b.e[j] - a.e[j]);
    t.bs[j] = a.bs[j] + f * (b.bs[j] - a.bs[j]);
    t.bss[j] = a.bss[j] + f * (b.bss[j] - a.bss[j]);
  }
  return t;
}

struct CarvedValley {
  ScratchFolder* dir = nullptr;
  DamDataSet original;
  std::string dem, centerline, stations;
};

// The earth dam's valley carved along an arc of kRadius about a centre south
// of the river, which runs east from the dam at x 500000 m.
inline CarvedValley Carve(ScratchFolder& dir) {
  CarvedValley v;
  v.dir = &dir;
  const std::string source = std::string(FLUMEX_SOURCE_DIR) + "/examples/earthdam.dat";
  LoadedDataSet loaded = LoadDataSet(source);
  EXPECT_TRUE(loaded.loaded());
  v.original = *loaded.data_set;
  const DamDataSet& ds = v.original;
  const double length_m = (ds.D(ds.NS) + 0.5) * kFeetPerMile * kMetresPerFoot;
  const double start_m = 2000;  // of valley above the dam
  const double angle = (length_m + start_m) / kRadius;
  const double cx = 500000 + start_m,
               cy = 4000000 - kRadius;  // the arc's top at the dam... and beyond
  // The river: theta from pi/2 + start/R (upstream end) clockwise.
  const double theta0 = M_PI / 2 + start_m / kRadius;
  const double half_m = 1600;
  terrain::testing::SyntheticTerrain t;
  t.unit = "ft";
  const double xmin = cx + kRadius * std::cos(theta0) - half_m;
  const double xmax = cx + kRadius * std::cos(theta0 - angle) + half_m;
  const double ymax = cy + kRadius + half_m;
  const double ymin = cy + kRadius * std::sin(theta0 - angle) - half_m;
  t.frame = {xmin,
             ymax,
             kCell,
             kCell,
             static_cast<int>((xmax - xmin) / kCell),
             static_cast<int>((ymax - ymin) / kCell)};
  v.dem = dir / "valley.tif";
  // The tables every 5 m along the river, the nearest taken for a cell.
  constexpr double kStep = 5;
  std::vector<Table> tables;
  for (double along = -start_m; along <= length_m + kStep; along += kStep) {
    tables.push_back(TableAt(ds, along / kMetresPerFoot / kFeetPerMile));
  }
  EXPECT_TRUE(terrain::testing::WriteSyntheticTerrain(v.dem, t, [&](double x, double y) {
    const double r = std::hypot(x - cx, y - cy);
    const double theta = std::atan2(y - cy, x - cx);
    const double along_m = (theta0 - theta) * kRadius - start_m;  // from the dam, downstream
    const auto k = static_cast<std::size_t>(std::clamp(std::lround((along_m + start_m) / kStep), 0L,
                                                       static_cast<long>(tables.size()) - 1));
    return tables[k].invert + Across(tables[k], (r - kRadius) / kMetresPerFoot);
  }));
  std::vector<terrain::Point> arc;
  const double dam_theta = theta0 - start_m / kRadius;
  for (int k = 0; k <= 400; ++k) {
    const double theta = dam_theta - (length_m - 200) * k / 400 / kRadius;
    arc.push_back({cx + kRadius * std::cos(theta), cy + kRadius * std::sin(theta)});
  }
  v.centerline = dir / "river.geojson";
  EXPECT_TRUE(terrain::testing::WriteLines(v.centerline, "GeoJSON", 32615, {arc}));
  for (int I = 1; I <= ds.NS; ++I) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%.2f", I == 1 ? "" : ",", ds.D(I));
    v.stations += text;
  }
  return v;
}

inline std::vector<std::string> SectionsWords(const CarvedValley& v, const std::string& out) {
  return {"sections",
          "--dem",
          v.dem,
          "--centerline",
          v.centerline,
          "--stations",
          v.stations,
          "--levels",
          "5",
          "--top",
          "100ft",
          "--pool",
          "1250",
          "--breach-bottom",
          "1150",
          "--volume",
          "45000",
          "--surface-area",
          "1100",
          "--breach-width",
          "250ft",
          "--failure-time",
          "90",
          "--n",
          "0.06",
          "--poi-mile",
          "18",
          "--dam-name",
          "LONG VALLEY DAM",
          "--river-name",
          "CEDAR CREEK",
          "--poi-name",
          "MILLBROOK",
          "--out",
          out};
}

}  // namespace flumex::testing
