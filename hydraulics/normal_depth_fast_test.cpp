// The fast normal-depth solve against the plain one, bit for bit: depth,
// area, width, count, the slopes left behind and every line written, on
// seeded random valleys, flows, slopes and base flows, and on the inputs the
// plain solve treats specially.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "hydraulics/normal_depth.h"
#include "hydraulics/test_valley.h"

namespace flumex {
namespace {

using testing::TestValley;

// The sanitizer build runs a tenth of the random cases.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kRandomCases = 10000;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kRandomCases = 10000;
#else
constexpr int kRandomCases = 100000;
#endif
#else
constexpr int kRandomCases = 100000;
#endif

// Valleys per seed; the cases are spread over them.
constexpr int kValleys = 200;

std::uint32_t Bits(float x) {
  return std::bit_cast<std::uint32_t>(x);
}

float LogUniform(std::mt19937& rng, float lo, float hi) {
  std::uniform_real_distribution<float> u(std::log(lo), std::log(hi));
  return std::exp(u(rng));
}

// A random valley of 2..8 sections and 2..8 levels: spacings from a few
// thousandths of a foot to tens of feet, widths that grow, shrink or vanish,
// n from smooth to rough, and now and then a level no higher than the one
// below (which the lookup reports on the console).
void RandomValley(TestValley& v, std::mt19937& rng) {
  std::uniform_int_distribution<int> count(2, kMaxLevels);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const int NS = count(rng);
  const int NCS = count(rng);
  v.ds.NS = NS;
  v.ds.NCS = NCS;
  v.ds.CMS = 0.02f + 0.2f * unit(rng);
  float bottom = 1000.0f;
  float D = 0.0f;
  for (int I = 1; I <= NS; ++I) {
    v.ds.D(I) = D;
    D += LogUniform(rng, 0.05f, 20.0f);
    bottom -= LogUniform(rng, 0.01f, 60.0f);
    float HS = bottom;
    float BS = LogUniform(rng, 1.0f, 500.0f);
    for (int J = 1; J <= NCS; ++J) {
      v.ds.HS(J, I) = HS;
      v.ds.BS(J, I) = unit(rng) < 0.05f ? 0.0f : BS;
      v.ds.BSS(J, I) = unit(rng) < 0.5f ? 0.0f : LogUniform(rng, 1.0f, 3000.0f);
      v.ds.CM(J, I) = LogUniform(rng, 0.01f, 0.2f);
      const float r = unit(rng);
      HS += r < 0.03f ? 0.0f
                      : (r < 0.1f ? LogUniform(rng, 0.002f, 0.1f) : LogUniform(rng, 0.5f, 60.0f));
      BS = unit(rng) < 0.15f ? BS * unit(rng) : BS + LogUniform(rng, 1.0f, 4000.0f);
    }
  }
  const float BME = v.ds.HS(1, 1) + (unit(rng) < 0.2f ? 0.0f : LogUniform(rng, 0.1f, 30.0f));
  v.DamAt(BME + LogUniform(rng, 1.0f, 400.0f), BME);
  BuildSectionTables(v.h);
}

// Two copies of one valley: the plain solve runs on the first, the fast one
// on the second, so each writes to its own console.
struct ValleyPair {
  TestValley plain, fast;
  template <typename F>
  void Each(F&& f) {
    f(plain);
    f(fast);
  }
};

// Runs both solves and compares everything they leave: the result, the
// slopes and the lines written so far.
void ExpectSameSolve(ValleyPair& v, std::int32_t ISET, std::int32_t I, std::int32_t N, float Q,
                     float S, const std::string& what) {
  v.plain.slopes = SharedSlopes{-1.0f, -1.0f};
  v.fast.slopes = SharedSlopes{-2.0f, -2.0f};
  const DepthResult plain = NormalDepthPlain(v.plain.h, ISET, I, N, Q, S);
  const DepthResult fast = NormalDepth(v.fast.h, ISET, I, N, Q, S);
  const bool same = Bits(fast.Y) == Bits(plain.Y) && Bits(fast.A) == Bits(plain.A) &&
                    Bits(fast.W) == Bits(plain.W) && fast.LC == plain.LC &&
                    Bits(v.fast.slopes.dWdy) == Bits(v.plain.slopes.dWdy) &&
                    Bits(v.fast.slopes.dndy) == Bits(v.plain.slopes.dndy) &&
                    v.fast.ConsoleText() == v.plain.ConsoleText();
  ASSERT_TRUE(same) << what << " set " << ISET << " I " << I << " N " << N << " Q " << Q << " S "
                    << S << " QO " << v.plain.depth.QO << "\n fast  Y " << fast.Y << " A " << fast.A
                    << " W " << fast.W << " LC " << fast.LC << "\n plain Y " << plain.Y << " A "
                    << plain.A << " W " << plain.W << " LC " << plain.LC << "\n fast console:\n"
                    << v.fast.ConsoleText() << "\n plain console:\n"
                    << v.plain.ConsoleText();
}

TEST(FastNormalDepth, MatchesThePlainSolveOnRandomValleys) {
  std::mt19937 rng(20261224);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int valley = 0; valley < kValleys; ++valley) {
    ValleyPair v;
    std::mt19937 shape = rng;
    RandomValley(v.plain, shape);
    RandomValley(v.fast, rng);
    for (int c = 0; c < kRandomCases / kValleys; ++c) {
      const auto ISET = static_cast<std::int32_t>(rng() % 4);  // 0 (own total) to 3
      const auto I = static_cast<std::int32_t>(1 + rng() % static_cast<unsigned>(v.plain.ds.NS));
      // Notices on for a third of the cases (traces are the plain solve's).
      const auto JNK = static_cast<std::int32_t>(rng() % 3);
      // Non-breach flow on for half the cases.
      const float QO = unit(rng) < 0.5f ? 0.0f : LogUniform(rng, 1.0f, 20000.0f);
      v.Each([&](TestValley& x) {
        x.ds.JNK = JNK;
        x.depth.QO = QO;
      });
      float Q = LogUniform(rng, 0.001f, 1.0e9f);
      if (unit(rng) < 0.15f && QO > 0.0f) Q = QO + (2.0f * unit(rng) - 1.0f);  // near the base flow
      float S = LogUniform(rng, 1.0e-7f, 0.5f);
      if (unit(rng) < 0.02f) S = 0.0f;
      ASSERT_NO_FATAL_FAILURE(
          ExpectSameSolve(v, ISET, I, v.plain.ds.NCS, Q, S, "valley " + std::to_string(valley)));
    }
  }
}

TEST(FastNormalDepth, MatchesThePlainSolveOnSpecialInputs) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const float kNaN = std::nanf("");
  struct Case {
    const char* what;
    float Q, S, QO;
    std::int32_t N;
  };
  const Case cases[] = {
      {"no flow", 0.0f, 0.002f, 0.0f, 8},
      {"negative flow", -50.0f, 0.002f, 0.0f, 8},
      {"flow not a number", kNaN, 0.002f, 0.0f, 8},
      {"a trickle", 1.0e-6f, 0.002f, 0.0f, 8},
      {"far above the top level", 1.0e9f, 0.002f, 0.0f, 8},
      {"beyond any float depth", 1.0e30f, 0.002f, 0.0f, 8},
      {"infinite flow", kInf, 0.002f, 0.0f, 8},
      {"no slope: the bisection climbs to YMAX", 1000.0f, 0.0f, 0.0f, 8},
      {"adverse slope", 5000.0f, -0.001f, 0.0f, 8},
      {"slope not a number", 5000.0f, kNaN, 0.0f, 8},
      {"steep", 5000.0f, 0.5f, 0.0f, 8},
      {"flat", 5000.0f, 1.0e-9f, 0.0f, 8},
      {"at the base flow", 500.0f, 0.002f, 500.0f, 8},
      {"just inside the base-flow band", 501.0f, 0.002f, 500.0f, 8},
      {"just outside the base-flow band", 501.01f, 0.002f, 500.0f, 8},
      {"unreachable base flow: 31 halvings", 1.0e8f, 0.002f, 1.0e8f, 8},
      {"two levels", 4500.0f, 0.002f, 0.0f, 2},
      {"one level counts as two", 4500.0f, 0.002f, 0.0f, 1},
      {"level count beyond the table", 4500.0f, 0.002f, 0.0f, 12},
  };
  for (std::int32_t JNK : {0, 2}) {
    for (const Case& c : cases) {
      for (std::int32_t ISET = 1; ISET <= 3; ++ISET) {
        for (std::int32_t I = 1; I <= 5; ++I) {
          ValleyPair v;
          v.Each([&](TestValley& x) {
            x.OrdinaryValley();
            BuildSectionTables(x.h);
            x.ds.JNK = JNK;
            x.depth.QO = c.QO;
          });
          ASSERT_NO_FATAL_FAILURE(ExpectSameSolve(v, ISET, I, c.N, c.Q, c.S, c.what));
        }
      }
    }
  }
}

TEST(FastNormalDepth, AKeptFirstStepIsNotUsedOnceTheTablesUnderItChange) {
  ValleyPair v;
  v.Each([](TestValley& x) {
    x.OrdinaryValley();
    BuildSectionTables(x.h);
  });
  // The first solve keeps the first Newton step of set 2, section 3; the
  // width, area, n and level of its start interval (levels 7 to 8, the start
  // depth being 125 ft) then change under it, one after another.
  ASSERT_NO_FATAL_FAILURE(ExpectSameSolve(v, 2, 3, 8, 4500.0f, 0.002f, "first solve"));
  const auto changes = {
      +[](TestValley& x) { x.ds.BS(7, 3) += 100.0f; }, +[](TestValley& x) { x.t.AA(7, 3) *= 1.1f; },
      +[](TestValley& x) { x.ds.CM(8, 3) = 0.09f; }, +[](TestValley& x) { x.ds.HS(7, 3) -= 1.0f; }};
  for (auto change : changes) {
    v.Each(change);
    for (float Q : {4500.0f, 33000.0f}) {
      ASSERT_NO_FATAL_FAILURE(ExpectSameSolve(v, 2, 3, 8, Q, 0.002f, "changed tables"));
    }
  }
}

TEST(FastNormalDepth, AKeptFirstStepIsNotUsedOnceOnlyTheSlopeOfNChanges) {
  // With six levels the start depth of section 3 (100 ft) lies above the top
  // level (60 ft): n there is the top level's whatever the level below it,
  // while the change of n per foot still comes from both. A new n at level 5
  // leaves width, area and n at the start the same bits and changes only
  // dn/dy, and with it the first Newton step.
  for (float Q : {4500.0f, 33000.0f, 250000.0f}) {
    ValleyPair v;
    v.Each([](TestValley& x) {
      x.OrdinaryValley();
      BuildSectionTables(x.h);
    });
    ASSERT_NO_FATAL_FAILURE(ExpectSameSolve(v, 2, 3, 6, Q, 0.002f, "first solve"));
    for (float n5 : {0.05f, 0.03f, 0.09f}) {
      v.Each([n5](TestValley& x) { x.ds.CM(5, 3) = n5; });
      ASSERT_NO_FATAL_FAILURE(
          ExpectSameSolve(v, 2, 3, 6, Q, 0.002f, "n at level 5 " + std::to_string(n5)));
    }
  }
}

TEST(FastNormalDepth, LevelsThatDoNotIncreaseAreReportedAsByThePlainSolve) {
  ValleyPair v;
  v.Each([](TestValley& x) {
    x.OrdinaryValley();
    x.ds.HS(8, 3) = x.ds.HS(7, 3);               // two top levels at one elevation
    x.ds.HS(4, 2) = x.ds.HS(3, 2);               // two inner levels at one elevation
    x.ds.HS(2, 4) = x.ds.HS(1, 4) + 0.0000005f;  // a first interval without spacing
    x.ds.HS(6, 5) = x.ds.HS(5, 5) - 1.0f;        // a level below the one under it
    BuildSectionTables(x.h);
    x.ds.JNK = 2;
  });
  for (float Q : {0.01f, 75.0f, 4500.0f, 250000.0f, 1.0e8f}) {
    for (std::int32_t I = 2; I <= 5; ++I) {
      ASSERT_NO_FATAL_FAILURE(ExpectSameSolve(v, 2, I, 8, Q, 0.002f, "levels not increasing"));
    }
  }
  EXPECT_NE(v.fast.ConsoleText().find("CHECK THE CROSS SECTION ELEVATIONS"), std::string::npos);
}

}  // namespace
}  // namespace flumex
