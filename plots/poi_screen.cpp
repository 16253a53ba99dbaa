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

void DrawValleyProfile(PlotCanvas& c, const RunResults& r) {
  Graphics& g = c.g;
  const std::int32_t n = SectionCount(r);
  const std::int32_t k = PoiSection(r);
  const auto& D = r.D;
  const auto& ELMX = r.ELMX;
  const auto& HBOT = r.HBOT;
  const float HDE = r.HDE;
  const float Wf = static_cast<float>(c.W);

  const ValleyFrame f = ValleyProfileFrame(c.W, c.H);
  const std::int32_t XR = f.XR, YB = f.YB, Y0 = f.Y0, XD = f.XD, XL = f.XL, XT = f.XT;
  g.ShiftOrigin(f.origin_x, f.origin_y);

  // The scale spans from the last section's floor at Y0 up to the reservoir level. For H = 480
  // that is 164 - 50 = 114 pixels, which puts HDE at row 136 - 114 = 22. Rows grow downward, so
  // y_of subtracts.
  const float S = static_cast<float>(YB - 50) / (HDE - HBOT(n));  // pixels per foot
  const auto y_of = [&](float e) { return static_cast<float>(Y0) - (e - HBOT(n)) * S; };
  // Mile 0 falls on the toe XD and the last section on XR. With W = 640 and a last section at 12
  // miles the scale is 420 / 12 = 35 pixels per mile, so mile 6 is at x = 290.
  const float XS = static_cast<float>(XR - XD) / D(n);  // pixels per mile
  const auto x_of = [&](std::int32_t i) { return ToCoord(D(i) * XS + static_cast<float>(XD)); };

  float yR = y_of(HDE);
  // R compares the dam's height with the fall of the valley. Below a tenth the dam would be hardly
  // visible, so its top is raised by the height of W x 2 / 7 feet at scale S, about 183 feet for W
  // = 640. Only the drawing changes; the labels still print the true HDE.
  const float R = (HDE - HBOT(1)) / (HBOT(1) - HBOT(n));
  if (R < 0.1f) yR = y_of(HDE) - Wf * 0.2857142857142857f * S;
  const float yB0 = y_of(HBOT(1));
  const float yBk = y_of(HBOT(k));
  const float yW0 = y_of(ELMX(1));
  const float yWk = y_of(ELMX(k));
  const float yF = y_of(HBOT(k) + r.FLD(k));
  const std::int32_t xK = x_of(k);

  const std::int32_t xW = DamFaceWaterX(c.W, XD, yB0, yR, yW0);

  const std::int32_t iyR = ToCoord(yR), iyB0 = ToCoord(yB0), iyW0 = ToCoord(yW0);
  const std::int32_t iyWk = ToCoord(yWk), iyBk = ToCoord(yBk), iyF = ToCoord(yF);

  // 1. Water-surface markers on the reservoir and on the way to the town.
  g.UseColor(15);
  g.PasteBlock(XL / 2, ToCoord(yR - 4.0f), c.marker);
  // Near the dam the marker goes halfway between toe and town at the mean of the two water levels.
  // Farther down it sits on a section about halfway along by number: k = 9 picks section 5.
  if (k <= 4) {
    g.PasteBlock((xK + XD) / 2, ToCoord((yW0 + yWk) * 0.5f - 4.0f), c.marker);
  } else {
    const std::int32_t j = (k - 1) / 2 + 1;
    g.PasteBlock(x_of(j), ToCoord(y_of(ELMX(j)) - 4.0f), c.marker);
  }

  // 2. Reservoir.
  if (!c.monochrome) {
    g.UseFillPattern(kSolidFill);
    g.UseColor(3);
    g.DrawBox(BoxStyle::kFilled, 0, iyR + 1, XL, iyB0);
  } else {
    g.UseColor(15);
    g.MovePen(0, iyR + 1);
    g.DrawLineTo(XL, iyR + 1);
  }

  // 3. Flood water.
  if (!c.monochrome) {
    // The fill needs an unbroken border, so the line pattern is set to solid before the outline is
    // drawn. The outline reaches down to Y0 and therefore takes in the ground as well; step 6
    // paints over that part.
    g.UseLinePattern(0xFFFF);
    g.UseColor(3);
    g.MovePen(XL, iyW0);
    g.DrawLineTo(xW, iyW0);
    for (std::int32_t i = 2; i <= n; ++i) g.DrawLineTo(x_of(i), ToCoord(y_of(ELMX(i))));
    g.DrawLineTo(XR, Y0);
    g.DrawLineTo(XL, Y0);
    g.DrawLineTo(XL, iyW0);
    g.UseFillPattern(kSolidFill);
    g.FillRegion(XD + 2, Y0 - 2, 3);
  }

  // 4. Water surface.
  g.UseLinePattern(0x0F0F);
  // This goes on after the fill so that the dashes lie over the water's edge. The pattern must
  // return to solid afterwards, because the valley floor is the border of the next fills.
  g.UseColor(11);
  g.MovePen(xW, iyW0);
  for (std::int32_t i = 2; i <= n; ++i) g.DrawLineTo(x_of(i), ToCoord(y_of(ELMX(i))));
  g.UseLinePattern(0xFFFF);

  // 5. Valley floor.
  g.UseColor(6);
  g.MovePen(0, iyB0);
  g.DrawLineTo(XD, iyB0);
  // The pen is left at the last section, and step 6 continues from there to close the outline; a
  // pen move in between would open it.
  for (std::int32_t i = 1; i <= n; ++i) g.DrawLineTo(x_of(i), ToCoord(y_of(HBOT(i))));

  // 6. Ground: closed below the floor, cleared, speckled, frame blacked out.
  if (!c.monochrome) {
    g.DrawLineTo(XR, Y0);
    g.DrawLineTo(0, Y0);
    g.DrawLineTo(0, iyB0);
    g.UseFillPattern(kSolidFill);
    g.UseColor(0);
    // The solid black fill removes the water colour below the floor first, so that the speckle
    // lies on black. Both fills stop at colour 6, the colour of the outline just closed.
    g.FillRegion(XD + 2, Y0 - 2, 6);
    g.UseFillPattern(kSpeckleFill);
    g.UseColor(6);
    g.FillRegion(XD + 2, Y0 - 2, 6);
    g.UseColor(0);
    g.MovePen(XR, Y0);
    g.DrawLineTo(0, Y0);
    g.DrawLineTo(0, iyB0);
  }

  // 7. Dam: upstream face, crest and the quarter ellipse down to the toe.
  g.UseColor(7);
  // The short first stroke joins the toe to the row above it, where the arc ends. Without it the
  // dam's outline would have a gap and the fill could leak.
  g.MovePen(XD, iyB0 - 1);
  g.DrawLineTo(XD, iyB0);
  g.DrawLineTo(XL, iyB0);
  g.DrawLineTo(XL, iyR);
  g.DrawLineTo(XT, iyR);
  // The box is centred on XD, just above the reservoir level, and is W / 16 wide, so the piece
  // from the crest's end to the toe is its lower left quarter. With XT = 60, XD = 80, yR = 22 and
  // yB0 = 100 the box runs from (60, -57) to (100, 99).
  g.DrawEllipseArc(XT, ToCoord(2.0f * yR - yB0 - 1.0f), 2 * XD - XT, iyB0 - 1, XT, iyR, XD,
                   iyB0 - 1);
  g.UseFillPattern(kSolidFill);
  g.UseColor(8);
  g.FillRegion(XT, iyB0 - 2, 7);

  // 8. Town at the flood stage of the point of interest.
  g.UseColor(15);
  // The town's base stands at the flood stage and not on the valley floor, so water drawn above yF
  // visibly reaches the buildings. At a quarter size the skyline takes 40 by 15 pixels, starting 5
  // pixels right of the section.
  const auto town = [&](std::size_t p) {
    return std::array<std::int32_t, 2>{
        ToCoord(static_cast<float>(kSkyline[p][0]) * 0.25f + static_cast<float>(xK) + 5.0f),
        ToCoord(yF - static_cast<float>(kSkyline[p][1]) * 0.25f)};
  };
  g.MovePen(town(0)[0], town(0)[1]);
  for (std::size_t p = 1; p < kSkyline.size(); ++p) g.DrawLineTo(town(p)[0], town(p)[1]);

  // 9. Dimension lines.
  const bool first_section = x_of(2) < xK;
  g.UseColor(13);
  g.MovePen(XT, iyR - 20);
  g.DrawLineTo(XL - 5, iyR - 5);
  g.DrawLineTo(XL - 5, iyR + 1);
  DrawArrowhead(g, XL - 5, iyR + 1, 2, ArrowDirection::kDown);
  DrawVerticalDimension(g, XL - 5, iyR + 1, iyB0, 2);
  if (first_section) {
    g.MovePen(xW + 10, iyW0 - 15);
    g.DrawLineTo(xW, iyW0 - 5);
    g.DrawLineTo(xW, iyW0);
    DrawArrowhead(g, xW, iyW0, 2, ArrowDirection::kDown);
    DrawVerticalDimension(g, xW, iyW0, iyB0, 2);
    g.MovePen(xW, ToCoord(yW0 + yB0) / 2);
    g.DrawLineTo(xW - 10, iyB0 + 10);
  }
  g.MovePen(xK - 10, iyWk - 20);
  g.DrawLineTo(xK, iyWk - 5);
  g.DrawLineTo(xK, iyWk);
  DrawArrowhead(g, xK, iyWk, 2, ArrowDirection::kDown);
  DrawVerticalDimension(g, xK, iyWk, iyBk, 2);
  g.MovePen(xK, ToCoord(yWk + yBk) / 2);
  g.DrawLineTo(xK + 10, iyBk + 5);
  DrawHorizontalDimension(g, XD, xK, Y0 + 5, 2);

  // 10. Labels.
  g.UseColor(15);
  Label(g, XT, iyR - 25, FormatLabel("%7.2f msl", HDE));
  std::string t = FormatLabel("%7.2f ft", HDE - HBOT(1));
  // The text is measured after formatting so that it ends 5 pixels left of the dam's upstream
  // face, whatever its width.
  Label(g, XL - g.MeasureText(t) - 5, ToCoord((yB0 + yR) * 0.5f) - 5, t);
  if (first_section) {
    Label(g, xW + 10, iyW0 - 20, FormatLabel("%7.2f msl", ELMX(1)));
    t = FormatLabel("%7.2f ft", ELMX(1) - HBOT(1));
    Label(g, xW - g.MeasureText(t) / 2 - 10, iyB0 + 10, t);
  }
  t = FormatLabel("%7.2f msl", ELMX(k));
  Label(g, xK - g.MeasureText(t) - 15, iyWk - 25, t);
  Label(g, xK + 5, iyBk + 5, FormatLabel("%7.2f ft", ELMX(k) - HBOT(k)));
  t = FormatLabel("%7.2f miles from dam", D(k));
  Label(g, (XD + xK - g.MeasureText(t)) / 2, Y0 + 10, t);
  Label(g, xK, iyF - 30, r.poi_name);
  Label(g, 20, YB, r.dam_name);
  Label(g, 20, YB + 10, FormatLabel("Peak Flow at Point of Interest = %-10.2f cfs", r.QMX(k)));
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
