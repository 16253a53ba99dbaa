// The valley profile and the point-of-interest cross section of screen 0.
// Reals are 32-bit and coordinates are truncated where they are handed to
// the drawing surface.
#include "plots/poi_screen.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "plots/dimension_lines.h"

namespace flumex {
namespace {

// The town skyline, 160 by 60 units, y upward, drawn at a quarter size.
constexpr std::array<std::array<std::int16_t, 2>, 98> kSkyline = {{
    {0, 0},    {5, 0},    {5, 10},   {10, 10},  {10, 0},   {10, 10},  {15, 10},  {15, 0},
    {15, 25},  {20, 25},  {20, 0},   {30, 0},   {30, 10},  {25, 10},  {25, 20},  {20, 20},
    {25, 10},  {25, 10},  {25, 40},  {30, 40},  {30, 50},  {35, 45},  {35, 30},  {40, 30},
    {40, 5},   {40, 20},  {50, 20},  {50, 0},   {50, 10},  {55, 10},  {55, 35},  {65, 35},
    {65, 0},   {65, 25},  {85, 25},  {85, 0},   {85, 15},  {90, 15},  {90, 20},  {95, 20},
    {95, 45},  {100, 45}, {105, 50}, {105, 60}, {105, 50}, {110, 45}, {110, 30}, {115, 30},
    {115, 10}, {120, 10}, {120, 0},  {120, 20}, {130, 20}, {130, 0},  {130, 15}, {135, 15},
    {135, 0},  {135, 50}, {150, 50}, {150, 0},  {150, 35}, {160, 35}, {160, 0},  {120, 0},
    {120, 10}, {110, 10}, {110, 0},  {110, 15}, {105, 15}, {105, 20}, {105, 15}, {100, 15},
    {100, 0},  {100, 5},  {95, 5},   {95, 0},   {95, 5},   {85, 5},   {85, 0},   {85, 5},
    {80, 15},  {75, 5},   {75, 0},   {75, 5},   {65, 5},   {65, 0},   {65, 10},  {60, 10},
    {60, 0},   {60, 5},   {50, 5},   {50, 0},   {45, 0},   {45, 5},   {40, 5},   {35, 3},
    {35, 0},   {0, 0},
}};

void Label(Graphics& g, std::int32_t x, std::int32_t y, const std::string& text) {
  g.MovePen(x, y);
  g.DrawLabel(text);
}

// Clamping to 1..50 keeps n usable as an index even when the record holds nonsense: NS = 99 gives
// 50 and NS = 0 gives 1, so the loops and the lookups at section n have a section to work on.
std::int32_t SectionCount(const RunResults& r) {
  return std::clamp(r.NS, 1, 50);
}

// poi_index counts from 0 while the section arrays are read from 1, hence the + 1. An index past
// the last section falls back to the last one, and a negative one to the first.
std::int32_t PoiSection(const RunResults& r) {
  return std::clamp(r.poi_index + 1, 1, SectionCount(r));
}

}  // namespace

ValleyFrame ValleyProfileFrame(std::int32_t W, std::int32_t H) {
  const auto Wf = static_cast<float>(W), Hf = static_cast<float>(H);
  ValleyFrame f{};
  f.XR = ToCoord(Wf * 0.78125f);
  f.YB = ToCoord(Hf * 0.3436426116838488f);
  // Y0 is taken from the already truncated YB, so the order matters: for H = 480, 164 - 27.43
  // gives 136, while the untruncated 164.95 would give 137.
  f.Y0 = ToCoord(static_cast<float>(f.YB) - Hf * 0.05714285714285714f);
  f.XD = ToCoord(Wf * 0.125f);
  // The factor is slightly above 3/64, which tips the truncation: for W = 640, 80 - 30.0005
  // becomes 49, not 50.
  f.XL = ToCoord(static_cast<float>(f.XD) - Wf * 0.04687573243331927f);
  f.XT = ToCoord(static_cast<float>(f.XD) - Wf * 0.03125f);
  f.origin_x = ToCoord(Wf * 0.078125f);
  f.origin_y = ToCoord(Hf * 0.14285714285714285f);
  return f;
}

SectionFrame CrossSectionFrame(std::int32_t W, std::int32_t H) {
  const auto Wf = static_cast<float>(W), Hf = static_cast<float>(H);
  SectionFrame f{};
  f.Y1 = ToCoord(Hf * 0.2857142857142857f) + 2;
  f.HW = ToCoord(Wf * 0.5f);
  f.QW = f.HW / 2;
  f.origin_x = ToCoord(static_cast<float>(W - f.HW) * 0.5f);
  f.origin_y = ToCoord(Hf * 0.625f);
  return f;
}

// The face is solved as a parabola close to the drawn ellipse: the squared distance from the toe
// grows in proportion to the height above it, reaching nearly (W / 32) squared at the crest. For W
// = 640, yB0 = 120 and yR = yW0 = 40, Q is 400 / 81, the root is 19.75 and the result 60. The
// 64-bit product keeps W x W from overflowing.
std::int32_t DamFaceWaterX(std::int32_t W, std::int32_t XD, float yB0, float yR, float yW0) {
  // W x W / 1024 is a whole-number quotient: 506, not 506.25, for W = 720.
  const float Q = static_cast<float>(static_cast<std::int64_t>(W) * W / 1024) / (yB0 - yR + 1.0f);
  const float root_arg = (yB0 - yW0 - 1.0f) * Q;
  // Written as a negated comparison so that a NaN argument also ends at the toe and never reaches
  // the square root.
  if (!(root_arg >= 0.0f)) return XD;  // water less than about a pixel deep: the toe
  return ToCoord(static_cast<float>(XD) - std::sqrt(root_arg));
}

namespace {

// Where the valley profile's parts lie: the frame, the scales (pixels per
// foot and per mile), the levels as reals (reservoir yR, toe yB0, invert and
// water at the first section and at the point of interest, its flood stage
// yF) and as coordinates, and the sections drawn (n, the point of interest k).
struct ValleyLayout {
  ValleyLayout(const PlotCanvas& c, const RunResults& results);

  float y_of(float e) const { return static_cast<float>(f.Y0) - (e - r.HBOT(n)) * S; }
  std::int32_t x_of(std::int32_t i) const {
    return ToCoord(r.D(i) * XS + static_cast<float>(f.XD));
  }

  const RunResults& r;
  ValleyFrame f;
  std::int32_t n, k;
  float S, XS;
  float yR, yB0, yBk, yW0, yWk, yF;
  std::int32_t xK, xW;
  std::int32_t iyR, iyB0, iyW0, iyWk, iyBk, iyF;
};

ValleyLayout::ValleyLayout(const PlotCanvas& c, const RunResults& results)
    : r(results), f(ValleyProfileFrame(c.W, c.H)), n(SectionCount(r)), k(PoiSection(r)) {
  const float HDE = r.HDE;
  S = static_cast<float>(f.YB - 50) / (HDE - r.HBOT(n));  // pixels per foot
  XS = static_cast<float>(f.XR - f.XD) / r.D(n);          // pixels per mile

  yR = y_of(HDE);
  const float R = (HDE - r.HBOT(1)) / (r.HBOT(1) - r.HBOT(n));
  if (R < 0.1f) yR = y_of(HDE) - static_cast<float>(c.W) * 0.2857142857142857f * S;
  yB0 = y_of(r.HBOT(1));
  yBk = y_of(r.HBOT(k));
  yW0 = y_of(r.ELMX(1));
  yWk = y_of(r.ELMX(k));
  yF = y_of(r.HBOT(k) + r.FLD(k));
  xK = x_of(k);
  xW = DamFaceWaterX(c.W, f.XD, yB0, yR, yW0);

  iyR = ToCoord(yR), iyB0 = ToCoord(yB0), iyW0 = ToCoord(yW0);
  iyWk = ToCoord(yWk), iyBk = ToCoord(yBk), iyF = ToCoord(yF);
}

// The water-surface markers on the reservoir and on the way to the town.
void DrawWaterMarkers(PlotCanvas& c, const ValleyLayout& v) {
  Graphics& g = c.g;
  g.UseColor(15);
  g.PasteBlock(v.f.XL / 2, ToCoord(v.yR - 4.0f), c.marker);
  if (v.k <= 4) {
    g.PasteBlock((v.xK + v.f.XD) / 2, ToCoord((v.yW0 + v.yWk) * 0.5f - 4.0f), c.marker);
  } else {
    const std::int32_t j = (v.k - 1) / 2 + 1;
    g.PasteBlock(v.x_of(j), ToCoord(v.y_of(v.r.ELMX(j)) - 4.0f), c.marker);
  }
}

// The reservoir: filled, or its level alone on two-colour screens.
void DrawReservoir(PlotCanvas& c, const ValleyLayout& v) {
  Graphics& g = c.g;
  if (!c.monochrome) {
    g.UseFillPattern(kSolidFill);
    g.UseColor(3);
    g.DrawBox(BoxStyle::kFilled, 0, v.iyR + 1, v.f.XL, v.iyB0);
  } else {
    g.UseColor(15);
    g.MovePen(0, v.iyR + 1);
    g.DrawLineTo(v.f.XL, v.iyR + 1);
  }
}

// The flood water below the dam, outlined and filled; none on two-colour
// screens.
void DrawFloodWater(PlotCanvas& c, const ValleyLayout& v) {
  if (c.monochrome) return;
  Graphics& g = c.g;
  g.UseLinePattern(0xFFFF);
  g.UseColor(3);
  g.MovePen(v.f.XL, v.iyW0);
  g.DrawLineTo(v.xW, v.iyW0);
  for (std::int32_t i = 2; i <= v.n; ++i) g.DrawLineTo(v.x_of(i), ToCoord(v.y_of(v.r.ELMX(i))));
  g.DrawLineTo(v.f.XR, v.f.Y0);
  g.DrawLineTo(v.f.XL, v.f.Y0);
  g.DrawLineTo(v.f.XL, v.iyW0);
  g.UseFillPattern(kSolidFill);
  g.FillRegion(v.f.XD + 2, v.f.Y0 - 2, 3);
}

// The maximum water surface, dashed, from the dam face down the valley.
void DrawWaterSurface(Graphics& g, const ValleyLayout& v) {
  g.UseLinePattern(0x0F0F);
  g.UseColor(11);
  g.MovePen(v.xW, v.iyW0);
  for (std::int32_t i = 2; i <= v.n; ++i) g.DrawLineTo(v.x_of(i), ToCoord(v.y_of(v.r.ELMX(i))));
  g.UseLinePattern(0xFFFF);
}

// The valley floor from the reservoir's bottom along the inverts; the pen
// stays at the last section.
void DrawValleyFloor(Graphics& g, const ValleyLayout& v) {
  g.UseColor(6);
  g.MovePen(0, v.iyB0);
  g.DrawLineTo(v.f.XD, v.iyB0);
  for (std::int32_t i = 1; i <= v.n; ++i) g.DrawLineTo(v.x_of(i), ToCoord(v.y_of(v.r.HBOT(i))));
}

// The ground: the floor's path closed below it, cleared, speckled, its frame
// blacked out; none on two-colour screens.
void DrawGround(PlotCanvas& c, const ValleyLayout& v) {
  if (c.monochrome) return;
  Graphics& g = c.g;
  g.DrawLineTo(v.f.XR, v.f.Y0);
  g.DrawLineTo(0, v.f.Y0);
  g.DrawLineTo(0, v.iyB0);
  g.UseFillPattern(kSolidFill);
  g.UseColor(0);
  g.FillRegion(v.f.XD + 2, v.f.Y0 - 2, 6);
  g.UseFillPattern(kSpeckleFill);
  g.UseColor(6);
  g.FillRegion(v.f.XD + 2, v.f.Y0 - 2, 6);
  g.UseColor(0);
  g.MovePen(v.f.XR, v.f.Y0);
  g.DrawLineTo(0, v.f.Y0);
  g.DrawLineTo(0, v.iyB0);
}

// The dam: upstream face, crest and the quarter ellipse down to the toe.
void DrawDam(Graphics& g, const ValleyLayout& v) {
  const std::int32_t XD = v.f.XD, XL = v.f.XL, XT = v.f.XT;
  g.UseColor(7);
  g.MovePen(XD, v.iyB0 - 1);
  g.DrawLineTo(XD, v.iyB0);
  g.DrawLineTo(XL, v.iyB0);
  g.DrawLineTo(XL, v.iyR);
  g.DrawLineTo(XT, v.iyR);
  g.DrawEllipseArc(XT, ToCoord(2.0f * v.yR - v.yB0 - 1.0f), 2 * XD - XT, v.iyB0 - 1, XT, v.iyR, XD,
                   v.iyB0 - 1);
  g.UseFillPattern(kSolidFill);
  g.UseColor(8);
  g.FillRegion(XT, v.iyB0 - 2, 7);
}

// The town at the flood stage of the point of interest.
void DrawTown(Graphics& g, const ValleyLayout& v) {
  g.UseColor(15);
  const auto town = [&](std::size_t p) {
    return std::array<std::int32_t, 2>{
        ToCoord(static_cast<float>(kSkyline[p][0]) * 0.25f + static_cast<float>(v.xK) + 5.0f),
        ToCoord(v.yF - static_cast<float>(kSkyline[p][1]) * 0.25f)};
  };
  g.MovePen(town(0)[0], town(0)[1]);
  for (std::size_t p = 1; p < kSkyline.size(); ++p) g.DrawLineTo(town(p)[0], town(p)[1]);
}

// Whether the first section lies upstream of the point of interest, so that
// its depth is dimensioned and labelled too.
bool ShowsFirstSection(const ValleyLayout& v) {
  return v.x_of(2) < v.xK;
}

// The dimension lines: the reservoir's depth, the first section's and the
// point of interest's depths, the distance to the point of interest.
void DrawValleyDimensions(Graphics& g, const ValleyLayout& v) {
  const std::int32_t XL = v.f.XL, xW = v.xW, xK = v.xK;
  g.UseColor(13);
  g.MovePen(v.f.XT, v.iyR - 20);
  g.DrawLineTo(XL - 5, v.iyR - 5);
  g.DrawLineTo(XL - 5, v.iyR + 1);
  DrawArrowhead(g, XL - 5, v.iyR + 1, 2, ArrowDirection::kDown);
  DrawVerticalDimension(g, XL - 5, v.iyR + 1, v.iyB0, 2);
  if (ShowsFirstSection(v)) {
    g.MovePen(xW + 10, v.iyW0 - 15);
    g.DrawLineTo(xW, v.iyW0 - 5);
    g.DrawLineTo(xW, v.iyW0);
    DrawArrowhead(g, xW, v.iyW0, 2, ArrowDirection::kDown);
    DrawVerticalDimension(g, xW, v.iyW0, v.iyB0, 2);
    g.MovePen(xW, ToCoord(v.yW0 + v.yB0) / 2);
    g.DrawLineTo(xW - 10, v.iyB0 + 10);
  }
  g.MovePen(xK - 10, v.iyWk - 20);
  g.DrawLineTo(xK, v.iyWk - 5);
  g.DrawLineTo(xK, v.iyWk);
  DrawArrowhead(g, xK, v.iyWk, 2, ArrowDirection::kDown);
  DrawVerticalDimension(g, xK, v.iyWk, v.iyBk, 2);
  g.MovePen(xK, ToCoord(v.yWk + v.yBk) / 2);
  g.DrawLineTo(xK + 10, v.iyBk + 5);
  DrawHorizontalDimension(g, v.f.XD, xK, v.f.Y0 + 5, 2);
}

// The labels: levels and depths beside their dimension lines, the distance,
// the names and the peak flow at the point of interest.
void DrawValleyLabels(Graphics& g, const ValleyLayout& v) {
  const RunResults& r = v.r;
  const std::int32_t XL = v.f.XL, xW = v.xW, xK = v.xK, k = v.k;
  const float HDE = r.HDE;
  g.UseColor(15);
  Label(g, v.f.XT, v.iyR - 25, FormatLabel("%7.2f msl", HDE));
  std::string t = FormatLabel("%7.2f ft", HDE - r.HBOT(1));
  Label(g, XL - g.MeasureText(t) - 5, ToCoord((v.yB0 + v.yR) * 0.5f) - 5, t);
  if (ShowsFirstSection(v)) {
    Label(g, xW + 10, v.iyW0 - 20, FormatLabel("%7.2f msl", r.ELMX(1)));
    t = FormatLabel("%7.2f ft", r.ELMX(1) - r.HBOT(1));
    Label(g, xW - g.MeasureText(t) / 2 - 10, v.iyB0 + 10, t);
  }
  t = FormatLabel("%7.2f msl", r.ELMX(k));
  Label(g, xK - g.MeasureText(t) - 15, v.iyWk - 25, t);
  Label(g, xK + 5, v.iyBk + 5, FormatLabel("%7.2f ft", r.ELMX(k) - r.HBOT(k)));
  t = FormatLabel("%7.2f miles from dam", r.D(k));
  Label(g, (v.f.XD + xK - g.MeasureText(t)) / 2, v.f.Y0 + 10, t);
  Label(g, xK, v.iyF - 30, r.poi_name);
  Label(g, 20, v.f.YB, r.dam_name);
  Label(g, 20, v.f.YB + 10, FormatLabel("Peak Flow at Point of Interest = %-10.2f cfs", r.QMX(k)));
}

}  // namespace

void DrawValleyProfile(PlotCanvas& c, const RunResults& r) {
  const ValleyLayout v(c, r);
  c.g.ShiftOrigin(v.f.origin_x, v.f.origin_y);
  DrawWaterMarkers(c, v);
  DrawReservoir(c, v);
  DrawFloodWater(c, v);
  DrawWaterSurface(c.g, v);
  DrawValleyFloor(c.g, v);
  DrawGround(c, v);
  DrawDam(c.g, v);
  DrawTown(c.g, v);
  DrawValleyDimensions(c.g, v);
  DrawValleyLabels(c.g, v);
}

void DrawCrossSection(PlotCanvas& c, const RunResults& r) {
  Graphics& g = c.g;
  const std::int32_t k = PoiSection(r);
  // At most 8 levels give 16 outline points, exactly what px and py hold; at least 1 keeps px[0]
  // and py[0] meaningful for the bounds.
  const std::int32_t m = std::clamp(r.NCS, 1, 8);
  const float WK = r.ELMX(k);
  const float FS = r.HBOT(k) + r.FLD(k);
  const float IK = r.HBOT(k);

  // 1. Frame.
  const SectionFrame f = CrossSectionFrame(c.W, c.H);
  const std::int32_t Y1 = f.Y1, HW = f.HW, QW = f.QW;
  g.ShiftOrigin(f.origin_x, f.origin_y);

  // 2. Outline: down the left bank from the top level, up the right bank.
  std::array<float, 16> px{}, py{};
  for (std::int32_t i = 1; i <= m; ++i) {
    // Level 1 goes to the middle of the arrays and higher levels move outward. For m = 3, level 1
    // fills 2 and 3, level 2 fills 1 and 4, and level 3 fills 0 and 5, which gives one continuous
    // line from bank to bank.
    const auto left = static_cast<std::size_t>(m + 1 - i - 1);
    const auto right = static_cast<std::size_t>(m + i - 1);
    px[left] = -r.BS(i) / 2.0f;
    py[left] = IK + r.HS(i);
    px[right] = r.BS(i) / 2.0f;
    py[right] = IK + r.HS(i);
  }
  const auto count = static_cast<std::size_t>(2 * m);

  // 3. Bounds and scales.
  float xmin = px[0], xmax = px[0], ymin = WK, ymax = std::max(WK, FS);
  for (std::size_t p = 0; p < count; ++p) {
    xmin = std::min(xmin, px[p]);
    xmax = std::max(xmax, px[p]);
    ymin = std::min(ymin, py[p]);
    ymax = std::max(ymax, py[p]);
  }
  const float SX = static_cast<float>(HW) / (xmax - xmin);
  const float SY = static_cast<float>(Y1 - 5) / (ymax - ymin);
  const auto sx = [&](float x) { return ToCoord((x - xmin) * SX); };
  // The lowest point lands on row Y1 - 5 and the highest on row 0; the 5 rows below leave a strip
  // of ground under the bed for the fill to start in.
  const auto sy = [&](float y) { return ToCoord(static_cast<float>(Y1 - 5) - (y - ymin) * SY); };

  // 4. Water.
  const float xL = (-0.5f * r.TWMXP - xmin) * SX;
  const float xR = (r.TWMXP * 0.5f - xmin) * SX;
  // yW lies 5 rows above the water surface and is where the marker goes. The surface itself is
  // drawn at yW + 5, on the same scale as yF.
  const std::int32_t yW = ToCoord(static_cast<float>(Y1 - 10) - (WK - ymin) * SY);
  const std::int32_t yF = ToCoord(static_cast<float>(Y1 - 5) - (FS - ymin) * SY);

  // 5-7. Marker, water body and water line.
  g.UseColor(15);
  g.PasteBlock(ToCoord(xL + xR) / 2, yW, c.marker);
  if (!c.monochrome) {
    g.UseFillPattern(kSolidFill);
    g.UseColor(3);
    // The water is a plain rectangle as wide as the top width and reaches beyond sloping banks.
    // The ground fill in step 10 covers the excess, so it has to come later.
    g.DrawBox(BoxStyle::kFilled, ToCoord(xL), yW + 5, ToCoord(xR), Y1);
  }
  g.UseColor(11);
  g.UseLinePattern(0x0F0F);
  g.MovePen(ToCoord(xL), yW + 5);
  g.DrawLineTo(ToCoord(xR), yW + 5);
  g.UseLinePattern(0xFFFF);

  // 8. Flood stage line.
  g.UseColor(12);
  g.MovePen(0, yF);
  g.DrawLineTo(HW - 1, yF);

  // 9. Ground outline.
  g.UseColor(c.monochrome ? 15 : 6);
  g.MovePen(0, 0);
  // The polyline is closed around the bottom of the frame, which makes the ground below the banks
  // one region that encloses the fill's starting point at (QW, Y1 - 2).
  for (std::size_t p = 0; p < count; ++p) g.DrawLineTo(sx(px[p]), sy(py[p]));
  g.DrawLineTo(HW, 0);
  g.DrawLineTo(HW, Y1);
  g.DrawLineTo(0, Y1);
  g.DrawLineTo(0, 0);

  // 10. Ground fill; on two-colour screens the fill does nothing.
  g.UseFillPattern(kSolidFill);
  g.UseColor(0);
  if (!c.monochrome) {
    g.FillRegion(QW, Y1 - 2, 6);
    g.UseFillPattern(kSpeckleFill);
    g.UseColor(6);
    g.FillRegion(QW, Y1 - 2, 6);
    g.UseColor(0);
    // These strokes start at (0, 0), where the outline ended, and black out the left, bottom and
    // right edges that were needed only as a fill border.
    g.DrawLineTo(0, Y1);
    g.DrawLineTo(HW, Y1);
    g.DrawLineTo(HW, 0);
  } else {
    g.FillRegion(QW, Y1 - 2, 15);
  }

  // 11. Dimension lines.
  g.UseColor(13);
  DrawHorizontalDimension(g, ToCoord(xL), ToCoord(xR), yW - 5, 2);
  DrawVerticalDimension(g, HW, yW + 5, Y1 - 5, 2);
  // The water level's arrow stands midway between the centre and the right water edge, the flood
  // stage's at a third of the same sum. With QW = 160 and xR = 280 they are at 220 and 146, so the
  // two leaders stay apart.
  const std::int32_t xm = ToCoord(static_cast<float>(QW) + xR) / 2;
  g.MovePen(HW + 10, yW);
  g.DrawLineTo(xm, yW);
  g.DrawLineTo(xm, yW + 5);
  DrawArrowhead(g, xm, yW + 5, 2, ArrowDirection::kDown);
  DrawVerticalDimension(g, 0, yF, Y1 - 5, 2);
  const std::int32_t x3 = ToCoord(static_cast<float>(QW) + xR) / 3;
  g.MovePen(-10, yF - 10);
  g.DrawLineTo(x3, yF - 10);
  g.DrawLineTo(x3, yF);
  DrawArrowhead(g, x3, yF, 2, ArrowDirection::kDown);

  // 12. Labels; the flood stage ones right-aligned left of the drawing.
  const std::int32_t M = (yF + Y1 - 5) / 2;
  g.UseColor(15);
  Label(g, QW - g.MeasureText(r.poi_name) / 2, Y1 + 10, r.poi_name);
  std::string t = FormatLabel("%7.2f ft", r.TWMXP);
  Label(g, QW - g.MeasureText(t) / 2, yW - 15, t);
  Label(g, HW, (yW + Y1 - 10) / 2 - 5, FormatLabel("%7.2f ft", WK - IK));
  Label(g, HW + 10, yW - 2, FormatLabel("%7.2f msl", WK));
  g.UseColor(12);
  t = "Flood Stage ";
  // Negative x is valid here because the origin was moved to the drawing's left edge, a quarter of
  // the screen in.
  Label(g, -g.MeasureText(t) - 2, M - 5, t);
  t = FormatLabel("%7.2f ft ", FS - IK);
  Label(g, -g.MeasureText(t) - 2, M + 5, t);
  t = FormatLabel("%7.2f (msl)", FS);
  Label(g, -g.MeasureText(t) - 2, yF - 15, t);
}

}  // namespace flumex
