// Time to draw each plot screen of the earth-dam fixture in the colour EGA
// mode, and to fill a screen-sized region.
#include <benchmark/benchmark.h>

#include "plots/plot_session.h"
#include "plots/plot_test_fixture.h"

namespace flumex {
namespace {

void BM_DrawScreen(benchmark::State& state) {
  const RunResults r = testing::EarthDamValley();
  Graphics g(AdapterProfile::kEgaColour);
  MemoryDisplay display;
  PlotSession session(r, g, display);
  session.Start();
  const auto screen = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state) {
    session.DrawScreen(screen, [](std::int32_t) { return true; });
    benchmark::DoNotOptimize(g.PixelAt(session.canvas().g.drawing_page(), 0, 0));
  }
}
BENCHMARK(BM_DrawScreen)->DenseRange(0, 3);

void BM_FillWholeScreen(benchmark::State& state) {
  Graphics g(AdapterProfile::kVga);
  g.SelectMode(17);
  g.UseFillPattern(kSpeckleFill);
  for (auto _ : state) {
    g.UseColor(0);
    g.ClearArea(ClearWhat::kScreen);
    g.UseColor(1);
    g.FillRegion(320, 240, 1);
  }
}
BENCHMARK(BM_FillWholeScreen);

}  // namespace
}  // namespace flumex
