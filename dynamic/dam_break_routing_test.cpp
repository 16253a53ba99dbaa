// The dam-break routing of whole valleys: physical sense on the examples and
// on random valleys, volume balance, refinement, the level pool on its own and
// the classic triangular hydrograph at the dam.
#include "dynamic/dam_break_routing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <pcg_random.hpp>
#include <random>
#include <string>
#include <vector>

#include "dynamic/dynamic_test_support.h"
#include "dynamic/physical_checks.h"

namespace flumex::dynamic {
namespace {

using testing::ExampleDataSets;
using testing::ReadCheckedDataSet;
using testing::SourcePath;

// What every routed valley must show.
void ExpectPhysicalSense(const DynamicResult& r, bool routed_to_the_end = true) {
  ASSERT_TRUE(r.ok) << r.failure;
  EXPECT_EQ(r.flood_passed, routed_to_the_end);
  EXPECT_LT(std::fabs(r.volume_balance_percent), 0.1);
  for (const Warning& w : r.warnings) {
    EXPECT_EQ(w.level, WarningLevel::kNotice) << w.code << ": " << w.sentence;
  }
  // No water above its source, also before the flood.
  EXPECT_LE(r.highest_surface_ft, r.start_pool_ft);
  ASSERT_EQ(r.sections.size(), r.hydrographs.size());
  const double step_h = r.time_step_s / kSecondsPerHour;
  for (std::size_t I = 0; I < r.sections.size(); ++I) {
    SCOPED_TRACE(::testing::Message() << "section " << I + 1);
    const DynamicSection& s = r.sections[I];
    for (const double v :
         {s.max_flow_cfs, s.max_elevation_ft, s.max_depth_ft, s.time_max_depth_h, s.time_flooding_h,
          s.time_deflooding_h, s.top_width_ft, s.velocity_fps}) {
      EXPECT_TRUE(std::isfinite(v));
    }
    EXPECT_GT(s.max_depth_ft, 0.0);
    for (const double h : r.hydrographs[I].elevation_ft) ASSERT_GE(h, s.invert_ft);
    if (s.flooded) {
      EXPECT_LE(s.time_flooding_h, s.time_max_depth_h + step_h);
      if (s.time_deflooding_h > 0) {
        EXPECT_GE(s.time_deflooding_h, s.time_max_depth_h - step_h);
      }
    }
    if (I > 0) {
      const DynamicSection& up = r.sections[I - 1];
      // No inflow between sections: the peak only attenuates.
      EXPECT_LE(s.max_flow_cfs, up.max_flow_cfs * 1.001);
      // The peak travels down the valley. (The maximum stage can come earlier
      // below a steep-to-mild change, where the backwater holds the stage above.)
      EXPECT_GE(s.time_max_flow_h, up.time_max_flow_h);
    }
  }
}

class ExampleRouting : public ::testing::TestWithParam<std::string> {};

TEST_P(ExampleRouting, MakesPhysicalSense) {
  ExpectPhysicalSense(ComputeDynamicFlood(ReadCheckedDataSet(SourcePath(GetParam())), {}));
}

// A data set's test name: its file name without the folder and extension.
std::string DataSetName(const ::testing::TestParamInfo<std::string>& p) {
  return std::filesystem::path(p.param).stem().string();
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleRouting, ::testing::ValuesIn(ExampleDataSets()),
                         DataSetName);

struct RefinementCase {
  std::string data_set;
  FailureKind failure;
  double bound;  // largest change of a section's peak, a share of the fine answer
};

void PrintTo(const RefinementCase& c, std::ostream* os) {
  *os << c.data_set << (c.failure == FailureKind::kGradual ? " gradual" : " instantaneous")
      << " within " << c.bound;
}

class RefinedRouting : public ::testing::TestWithParam<RefinementCase> {};

TEST_P(RefinedRouting, HalvingSpaceAndTimeStepsChangesPeaksLittle) {
  const RefinementCase& c = GetParam();
  const DamDataSet ds = ReadCheckedDataSet(SourcePath(c.data_set));
  DynamicOptions coarse_options;
  coarse_options.failure = c.failure;
  DynamicOptions fine_options = coarse_options;
  fine_options.subreach_scale = 0.5;
  fine_options.step_scale = 0.5;
  const DynamicResult coarse = ComputeDynamicFlood(ds, coarse_options);
  const DynamicResult fine = ComputeDynamicFlood(ds, fine_options);
  ASSERT_TRUE(coarse.ok && fine.ok) << coarse.failure << fine.failure;
  // Both make physical sense, a sudden failure's too.
  ExpectPhysicalSense(coarse);
  ExpectPhysicalSense(fine);
  EXPECT_GT(fine.node_count, coarse.node_count);
  for (std::size_t I = 0; I < coarse.sections.size(); ++I) {
    const double a = coarse.sections[I].max_flow_cfs, b = fine.sections[I].max_flow_cfs;
    EXPECT_LT(std::fabs(a - b) / b, c.bound) << "section " << I + 1;
  }
}

std::vector<RefinementCase> RefinementCases() {
  std::vector<RefinementCase> cases;
  for (const std::string& name : ExampleDataSets()) {
    for (const FailureKind failure : {FailureKind::kGradual, FailureKind::kInstantaneous}) {
      cases.push_back({name, failure, 0.01});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Examples, RefinedRouting, ::testing::ValuesIn(RefinementCases()),
                         [](const ::testing::TestParamInfo<RefinementCase>& p) {
                           return std::filesystem::path(p.param.data_set).stem().string() +
                                  (p.param.failure == FailureKind::kGradual ? "_gradual"
                                                                            : "_instantaneous");
                         });

// A valley of NS identical wide rectangular-ish sections falling on slope S.
DamDataSet PlainValley(int NS, double miles_apart, double S, double width_ft) {
  DamDataSet ds;
  ds.NS = NS;
  ds.NCS = 3;
  for (int I = 1; I <= NS; ++I) {
    ds.D(I) = static_cast<float>((I - 1) * miles_apart);
    // D is in miles, hence the 5280. With S = 0.002 and sections 2 miles apart each invert lies
    // 21.12 ft below the last: 1000, 978.88, 957.76 and so on.
    const double invert = 1000 - S * (I - 1) * miles_apart * 5280;
    ds.FLD(I) = 5;
    const double levels[3] = {0, 20, 80};
    const double widths[3] = {width_ft, width_ft * 1.1, width_ft * 1.5};
    for (int J = 1; J <= 3; ++J) {
      ds.HS(J, I) = static_cast<float>(invert + levels[J - 1]);
      ds.BS(J, I) = static_cast<float>(widths[J - 1]);
      // No dead storage, so the whole width carries flow.
      ds.BSS(J, I) = 0;
      ds.CM(J, I) = 0.04f;
    }
  }
  return ds;
}

// A 50-ft dam at the head of a plain 300-ft valley with a base flow of
// 1000 cfs, its reservoir's surface area growing linearly with depth to SA.
DamDataSet DamOverPlainValley(double SA, double BW, double TFM) {
  DamDataSet ds = PlainValley(4, 2.0, 0.002, 300);
  ds.HDE = 1050;
  ds.BME = 1000;
  ds.HD = 50;
  ds.SA = static_cast<float>(SA);
  ds.VOL = ds.SA * ds.HD / 2;
  ds.BW = static_cast<float>(BW);
  ds.TFM = static_cast<float>(TFM);
  ds.QO = 1000;
  ds.NPOI = 2;
  return ds;
}

TEST(DamBreakRouting, WideReservoirNarrowBreachMatchesTheLevelPoolOnItsOwn) {
  const DamDataSet ds = DamOverPlainValley(20000, 20, 60);
  DynamicOptions o;
  o.max_routed_h = 8;  // the peak and the start of the slow fall
  const DynamicResult r = ComputeDynamicFlood(ds, o);
  ExpectPhysicalSense(r, /*routed_to_the_end=*/false);
  EXPECT_NEAR(r.routed_h, 8.0, 1e-9);

  // The pool alone: dS/dt = -3.1 b (h - hb)^1.5 with the surface SA (y/HD)
  // above the breach bottom, by the classic fourth-order Runge-Kutta steps.
  const double SA = ds.SA * kSquareFeetPerAcre, HD = ds.HD, TF = ds.TFM * kSecondsPerMinute;
  auto outflow = [&](double t, double y) {
    const double f = std::min(t / TF, 1.0);
    const double head = y - HD * (1 - f);
    return head > 0 ? 3.1 * ds.BW * f * std::pow(head, 1.5) : 0.0;
  };
  auto rate = [&](double t, double y) { return -outflow(t, y) / (SA * y / HD); };
  // The flow leaving the pool at every point of the dam's hydrograph.
  const SectionHydrograph& dam = r.hydrographs[0];
  std::vector<double> pool_flow;
  double y = HD, peak = 0;
  const double h = 1.0;
  std::size_t next = 0;
  for (double t = 0; next < dam.time_h.size(); t += h) {
    while (next < dam.time_h.size() && dam.time_h[next] * 3600 <= t + 1e-6) {
      pool_flow.push_back(outflow(t, y));
      ++next;
    }
    const double k1 = rate(t, y), k2 = rate(t + h / 2, y + h / 2 * k1);
    const double k3 = rate(t + h / 2, y + h / 2 * k2), k4 = rate(t + h, y + h * k3);
    y += h / 6 * (k1 + 2 * k2 + 2 * k3 + k4);
    peak = std::max(peak, outflow(t + h, y));
  }
  EXPECT_NEAR(r.sections[0].max_flow_cfs, peak + ds.QO, 0.01 * peak);
  EXPECT_NEAR(r.peak_inflow_cfs, peak + ds.QO, 0.01 * peak);
  for (std::size_t k = 0; k < dam.time_h.size(); ++k) {
    EXPECT_NEAR(dam.flow_cfs[k], pool_flow[k] + ds.QO, 0.01 * peak)
        << "at " << dam.time_h[k] << " h";
  }
}

TEST(DamBreakRouting, SuddenFailureOfAWideReservoirPeaksAtTheWeirFlowOfItsFullHead) {
  // A reservoir much wider than its breach: when the dam goes at once, the
  // breach runs at the critical flow of the full head before the pool has
  // fallen, 3.1 BW HD^1.5 (Fread 1988) beside the base flow, and never more.
  const DamDataSet ds = DamOverPlainValley(2000, 40, 0);
  DynamicOptions o;
  o.failure = FailureKind::kInstantaneous;
  o.max_routed_h = 2;
  const DynamicResult r = ComputeDynamicFlood(ds, o);
  ExpectPhysicalSense(r, /*routed_to_the_end=*/false);
  const double weir = 3.1 * ds.BW * std::pow(ds.HD, 1.5) + ds.QO;
  EXPECT_NEAR(r.sections[0].max_flow_cfs, weir, 0.005 * weir);
  EXPECT_LE(r.sections[0].max_flow_cfs, weir * (1 + 1e-9));
  // The storage reach's cells count among the routing's cells.
  o.failure = FailureKind::kGradual;
  EXPECT_GE(r.node_count, ComputeDynamicFlood(ds, o).node_count + 8);
}

TEST(DamBreakRouting, TriangularInflowIsTheClassicHydrographAtTheDam) {
  const DamDataSet ds = ReadCheckedDataSet(SourcePath("examples/earthdam.dat"));
  DynamicOptions o;
  o.inflow = InflowKind::kTriangular;
  o.classic_peak_cfs = 515312;  // the classic run's peak at the dam
  const DynamicResult r = ComputeDynamicFlood(ds, o);
  ExpectPhysicalSense(r);
  const SectionHydrograph& dam = r.hydrographs[0];
  const double rise_h = ds.TFM / 60.0;
  const double fall_h =
      2 * ds.VOL * kSquareFeetPerAcre / (o.classic_peak_cfs - ds.QO) / 3600 - rise_h;
  double volume = 0;
  for (std::size_t k = 0; k < dam.time_h.size(); ++k) {
    const double t = dam.time_h[k];
    const double expected = t < rise_h ? ds.QO + (o.classic_peak_cfs - ds.QO) * t / rise_h
                            : t < rise_h + fall_h
                                ? ds.QO + (o.classic_peak_cfs - ds.QO) * (1 - (t - rise_h) / fall_h)
                                : ds.QO;
    EXPECT_NEAR(dam.flow_cfs[k], expected, 1e-6 * o.classic_peak_cfs) << "at " << t << " h";
    if (k > 0) {
      const double dt_s = (t - dam.time_h[k - 1]) * 3600;
      volume += 0.5 * dt_s * (dam.flow_cfs[k] + dam.flow_cfs[k - 1] - 2 * ds.QO);
    }
  }
  EXPECT_NEAR(volume / kSquareFeetPerAcre, ds.VOL, 0.01 * ds.VOL);
  EXPECT_NEAR(r.sections[0].max_flow_cfs, o.classic_peak_cfs, 1e-6 * o.classic_peak_cfs);
}

// The triangular inflow brings the reservoir's volume into the valley, and
// the valley holds or passes just that, whatever the failure time and the
// base of the classic triangle: the balance is taken against the triangle's
// own volume, not against the flows the routing summed.
TEST(DamBreakRouting, TriangularInflowBringsTheReservoirsVolumeForEveryFailureTime) {
  struct Case {
    double TFM_min, VOL_acre_ft;
  };
  // With a classic peak of 60000 cfs above QO the base is 2 VOL / 60000 s.
  const Case cases[] = {{60, 20000}, {60, 3000}, {180, 1000}, {10, 500}, {5, 5000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "TFM " << c.TFM_min << " VOL " << c.VOL_acre_ft);
    DamDataSet ds = PlainValley(5, 2.0, 0.002, 300);
    ds.HDE = 1060;
    ds.BME = 1000;
    ds.HD = 60;
    ds.VOL = static_cast<float>(c.VOL_acre_ft);
    ds.SA = static_cast<float>(c.VOL_acre_ft / 30);
    ds.BW = 200;
    ds.TFM = static_cast<float>(c.TFM_min);
    ds.QO = 500;
    ds.NPOI = 2;
    DynamicOptions o;
    o.inflow = InflowKind::kTriangular;
    o.classic_peak_cfs = 60500;
    const DynamicResult r = ComputeDynamicFlood(ds, o);
    ExpectPhysicalSense(r);
    EXPECT_NEAR(r.released_acre_ft, c.VOL_acre_ft, 1e-9 * c.VOL_acre_ft);
    EXPECT_NEAR(r.volumes.reservoir_end_acre_ft, 0.0, 1e-9 * c.VOL_acre_ft);
    EXPECT_LE(r.sections[0].max_flow_cfs, o.classic_peak_cfs * (1 + 1e-9));
    EXPECT_NEAR(r.sections[0].time_max_flow_h, c.TFM_min / 60, r.time_step_s / 3600);
  }
}

// A thin pool (its storage nearly all near the top) empties within one step
// of the routing: the valley takes what the pool held, and the flow at the
// dam falls back to the base flow without ringing below it.
TEST(DamBreakRouting, APoolThatRunsDryWithinAStepGivesTheValleyWhatItHeld) {
  DamDataSet ds = PlainValley(4, 1.0, 0.002, 300);
  ds.HDE = 1080;
  ds.BME = 1000;
  ds.HD = 80;
  ds.VOL = 170;
  ds.SA = 1200;
  ds.BW = 180;
  ds.TFM = 70;
  ds.QO = 0;
  ds.NPOI = 2;
  const DynamicResult r = ComputeDynamicFlood(ds, {});
  ExpectPhysicalSense(r);
  EXPECT_NEAR(r.released_acre_ft, r.volumes.reservoir_start_acre_ft, 1e-6 * ds.VOL);
  for (const double Q : r.hydrographs[0].flow_cfs) EXPECT_GE(Q, -1e-6);
}

// A low dam with a wide breach above a narrow, flat and rough valley: the
// least base flow of the scheme would stand deeper than the dam is high.
// The base flow is cut until its start lies below the reservoir.
TEST(DamBreakRouting, TheAddedBaseFlowNeverStartsAboveTheReservoir) {
  DamDataSet ds = PlainValley(4, 1.0, 0.0001, 20);
  for (int I = 1; I <= ds.NS; ++I) {
    for (int J = 1; J <= ds.NCS; ++J) ds.CM(J, I) = 0.1f;
  }
  ds.BME = 1000;
  ds.HD = 5;
  ds.HDE = 1005;
  ds.VOL = 2000;
  ds.SA = 800;
  ds.BW = 600;
  ds.TFM = 30;
  ds.QO = 0;
  ds.NPOI = 2;
  const DynamicResult r = ComputeDynamicFlood(ds, {});
  ASSERT_TRUE(r.ok) << r.failure;
  EXPECT_LT(r.base_flow_cfs, 0.01 * 3.1 * 600 * std::pow(5.0, 1.5));
  for (const SectionHydrograph& h : r.hydrographs) EXPECT_LE(h.elevation_ft.front(), ds.HDE);
}

// Random valleys: falling inverts, widening levels, some dead storage, dams
// of every size.
DamDataSet RandomValley(pcg32& rng) {
  // Every value comes from the one generator in sequence, so adding, dropping or reordering a draw
  // changes all later values and valleys of a seed.
  auto uniform = [&](double a, double b) {
    return std::uniform_real_distribution<double>(a, b)(rng);
  };
  DamDataSet ds;
  ds.NS = std::uniform_int_distribution<int>(3, 12)(rng);
  ds.NCS = std::uniform_int_distribution<int>(3, 6)(rng);
  double D = 0, invert = uniform(300, 3000);
  for (int I = 1; I <= ds.NS; ++I) {
    if (I > 1) {
      const double miles = uniform(0.5, 5);
      D += miles;
      invert -= uniform(0.0003, 0.005) * miles * 5280;
    }
    ds.D(I) = static_cast<float>(D);
    ds.FLD(I) = static_cast<float>(uniform(2, 15));
    double h = invert, B = uniform(20, 300);
    for (int J = 1; J <= ds.NCS; ++J) {
      if (J > 1) {
        h += uniform(3, 30);
        B += uniform(50, 1500);
      }
      ds.HS(J, I) = static_cast<float>(h);
      ds.BS(J, I) = static_cast<float>(B);
      // Dead storage starts at the third level and stays below half the active width.
      ds.BSS(J, I) = static_cast<float>(J > 2 ? uniform(0, 0.5) * B : 0.0);
      ds.CM(J, I) = static_cast<float>(uniform(0.03, 0.1));
    }
  }
  ds.BME = static_cast<float>(ds.HS(1, 1) + uniform(0, 10));
  ds.HD = static_cast<float>(uniform(20, 150));
  ds.HDE = ds.BME + ds.HD;
  ds.VOL = static_cast<float>(uniform(500, 100000));
  // VOL/HD is the pool's mean area, and a factor above 1 makes the surface wider than that. For
  // 10,000 acre-ft and 50 ft the mean is 200 acres and SA lies between 240 and 600.
  ds.SA = static_cast<float>(ds.VOL / ds.HD * uniform(1.2, 3));
  ds.BW = static_cast<float>(uniform(50, 600));
  ds.TFM = static_cast<float>(uniform(5, 180));
  // About half the valleys are dry, which exercises the start on an added base flow alone.
  ds.QO = static_cast<float>(uniform(0, 1) < 0.5 ? 0.0 : uniform(10, 2000));
  ds.NPOI = ds.NS;
  return ds;
}

// A valley the scheme cannot carry ends with the section and time named;
// every valley it carries makes physical sense.
class RandomValleys : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(RandomValleys, MakePhysicalSenseOrSayWhereTheyStopped) {
  pcg32 rng(GetParam());
  int routed = 0;
  for (int k = 0; k < 3; ++k) {
    const DamDataSet ds = RandomValley(rng);
    SCOPED_TRACE(::testing::Message()
                 << "valley " << k << ": NS " << ds.NS << " HD " << ds.HD << " VOL " << ds.VOL
                 << " BW " << ds.BW << " TFM " << ds.TFM << " QO " << ds.QO);
    const DynamicResult r = ComputeDynamicFlood(ds, {});
    if (r.ok) {
      ++routed;
      // The flood must also pass within the step limit: a 5-minute failure is routed in 30 s
      // steps, and 20,000 of those cover about 167 hours.
      ExpectPhysicalSense(r);
    } else {
      EXPECT_NE(r.failure.find("near section "), std::string::npos) << r.failure;
      std::printf("stopped: %s\n", r.failure.c_str());
      // Sections are filled only once the time loop has ended without a fault, so a stopped
      // routing returns no partial table.
      EXPECT_TRUE(r.sections.empty());
    }
  }
  std::printf("%d of 3 random valleys routed\n", routed);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomValleys, ::testing::Values(2026u, 1224u, 1953u, 1889u),
                         [](const ::testing::TestParamInfo<std::uint64_t>& p) {
                           return "seed" + std::to_string(p.param);
                         });

TEST(DamBreakRouting, BadConditionEndsWithSectionAndTime) {
  const DamDataSet ds = ReadCheckedDataSet(SourcePath("examples/earthdam.dat"));
  DynamicOptions o;
  o.method = DynamicScheme::kImplicit;
  o.scheme.max_iterations = 1;
  const DynamicResult r = ComputeDynamicFlood(ds, o);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.failure.find("near section "), std::string::npos) << r.failure;
  EXPECT_NE(r.failure.find(" hours: the iterations did not converge"), std::string::npos)
      << r.failure;
  EXPECT_TRUE(r.sections.empty());
}

}  // namespace
}  // namespace flumex::dynamic
