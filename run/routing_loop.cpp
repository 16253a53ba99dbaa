// The downstream routing loop: the breach outflow at the dam, then for every
// further cross section the attenuated peak, its depth and the travel time of
// the peak; afterwards the critical slope of every reach.
#include <cmath>
#include <string_view>

#include "hydraulics/hydraulic_constants.h"
#include "hydraulics/hydraulics.h"
#include "run/flood_run.h"

namespace flumex {
namespace {

constexpr float kMphPerFtPerSec = 0.682f;  // ft/s to miles per hour
constexpr float kDryReachDepth = 0.01f;    // ft, mean depth taken for a reach without depth

constexpr std::string_view kTraceDam = "30X,'QS=',F10.0,5X,'YS=',F10.2";
constexpr std::string_view kTraceF1 =
    "3X,'F1=',F6.2,2X,'F1N=',F6.2,2X,'YDM=',F8.2,2X,'Y=',F8.2,2X,'Q=',F8.0,2X,'S=',F10.4,2X,"
    "'SW=',F10.4,2X,'XC=',F8.1,2X,'FR=',F6.2,2X,'VS=',F6.1";
constexpr std::string_view kTracePeak =
    "10X,'XX=',F8.1,3X,'XC=',F8.1,3X,'FR=',F6.2,3X,'VS=',F6.2,3X,'S=',F10.4,3X,'YS=',F10.2,3X,"
    "'QS=',F8.0,3X,'QDM=',F8.0";
constexpr std::string_view kTraceCelerity =
    "30X,'QA=',F10.0,5X,'Y=',F10.2,5X,'V=',F6.1,5X,'CV=',F6.1,5X,'TRT=',F6.1,5X,'FM=',F6.2";

// a / b for a positive finite divisor, otherwise the fallback.
float Ratio(float a, float b, float fallback) {
  if (!(b > 0.0f) || !std::isfinite(b)) return fallback;
  return a / b;
}

}  // namespace

void RouteFlood(FloodRunState& run, Hydraulics& h) {
  DamDataSet& ds = run.ds;
  SectionTables& t = run.tables;
  ReportLines& report = h.report;
  const std::int32_t NCS = ds.NCS;
  const float QO = ds.QO;
  const bool debug = ds.JNK != 0;

  float QS = 0;  // peak at the section last routed
  float YS = 0;  // maximum depth at the section last routed
  float S = 0;   // working slope, kept for the report
  float YO1 = 0, AO1 = 0, WO1 = 0;
  float YO3 = 0, AO3 = 0, WO3 = 0;

  for (std::int32_t I = 1; I <= ds.NS; ++I) {
    if (I == 1) {
      S = (t.HBOT(1) - t.HBOT(2)) / (ds.D(2) * kFtPerMile);
      float Y = 0;
      float Q = 0;
      float BTOP = t.BT(NCS, 1);
      BreachOutflow(h, NCS, ds.BW, Y, Q, S, ds.HD, ds.SA, ds.TFM, QO, ds.BME, BTOP);
      run.QDM = Q;
      QS = Q;
      YS = Y;
      if (debug) report.Line(kTraceDam, {QS, YS});
    } else {
      float F1 = 0.95f;
      std::int32_t passes = 0;
      float DXR = (ds.D(I) - ds.D(I - 1)) * kFtPerMile;
      float SR = (t.HBOT(I - 1) - t.HBOT(I)) / DXR;
      S = SR;
      float DD = ds.D(I) * kFtPerMile;
      float SD = (t.HBOT(1) - t.HBOT(I)) / DD;
      float SW = SD;

      if (QO > 0.0f) {
        DepthResult o1 = NormalDepth(h, kReachTotalSet, I, NCS, QO, SW);
        DepthResult o2 = NormalDepth(h, kOwnActiveSet, I, NCS, QO, SR);
        DepthResult o3 = NormalDepth(h, kReachActiveSet, I, NCS, QO, SW);
        YO1 = o1.Y, AO1 = o1.A, WO1 = o1.W;
        run.YO2 = o2.Y, run.AO2 = o2.A, run.WO2 = o2.W;
        YO3 = o3.Y, AO3 = o3.A, WO3 = o3.W;
      } else {
        YO1 = AO1 = WO1 = 0;
        run.YO2 = run.AO2 = run.WO2 = 0;
        YO3 = AO3 = WO3 = 0;
      }

      // Depth of the dam's peak in the reach-averaged total section.
      DepthResult dm = NormalDepth(h, kReachTotalSet, I, NCS, run.QDM, SD);
      SW = DynamicSlope(h, I, SD, QO, YO1, AO1, WO1, run.QDM, dm.Y, dm.A, dm.W, run.TMIN, NCS,
                        kReachTotalSet);
      dm = NormalDepth(h, kReachTotalSet, I, NCS, run.QDM, SW);
      const float YDM = dm.Y;

      // The depth used for the routing parameters is F1 * YDM, iterated until
      // it agrees within one percent with the mean of YDM and the depth of
      // the routed peak.
      RoutingParams p;
      do {
        ++passes;
        p = RoutingParameters(h, I, NCS, ds.HD, F1 * YDM, ds.VOL, SW);
        float Q = RoutedPeak(p.FR, p.VS, p.XC, p.XC, run.QDM);
        DepthResult r = NormalDepth(h, kReachTotalSet, I, NCS, Q, SW);
        SW = DynamicSlope(h, I, SD, QO, YO1, AO1, WO1, Q, r.Y, r.A, r.W, run.TMIN, NCS,
                          kReachTotalSet);
        r = NormalDepth(h, kReachTotalSet, I, NCS, Q, SW);
        float F1N = Ratio(YDM + r.Y, 2.0f * YDM, F1);
        bool converged = std::fabs(F1 - F1N) / F1 * 100.0f < 1.0f;
        if (debug) {
          report.Line(kTraceF1, {F1, F1N, YDM, r.Y, Q, S, SW, p.XC, p.FR, p.VS});
        }
        if (converged) break;
        F1 = F1N;
      } while (passes <= 10);

      // Peak at the section, never growing downstream.
      float XX = ds.D(I);
      float Q = RoutedPeak(p.FR, p.VS, p.XC, XX, run.QDM);
      if (Q > QS) {
        Q = 0.99f * QS;
        ++run.peaks_capped;
      }

      // Local depth of the peak in the section's own active channel.
      DepthResult y = NormalDepth(h, kOwnActiveSet, I, NCS, Q, SR);
      S = DynamicSlope(h, I, SR, QO, run.YO2, run.AO2, run.WO2, Q, y.Y, y.A, y.W, run.TMIN, NCS,
                       kOwnActiveSet);
      y = NormalDepth(h, kOwnActiveSet, I, NCS, Q, S);
      QS = Q;
      YS = y.Y;
      if (debug) report.Line(kTracePeak, {XX, p.XC, p.FR, p.VS, S, YS, QS, run.QDM});

      // Flow for the wave celerity: the peak halfway to the section, scaled
      // by the shape of the reach when most of its width is active.
      Q = RoutedPeak(p.FR, p.VS, p.XC, ds.D(I) * 0.5f, run.QDM);
      float W3 = SectionProps(h, kReachActiveSet, I, NCS, y.Y).W;
      float W1 = SectionProps(h, kReachTotalSet, I, NCS, y.Y).W;
      float RB = Ratio(W3, W1, 1.0f);
      float FM = ShapeExponent(h, kReachActiveSet, I, y.Y, W3);
      float QA = (FM / 10.0f + 0.3f) * Q;
      if (RB < 0.65f) QA = Q;

      // Celerity of the flood wave and travel time of the peak.
      DepthResult a = NormalDepth(h, kReachActiveSet, I, NCS, QA, SW);
      SW = DynamicSlope(h, I, SD, QO, YO3, AO3, WO3, QA, a.Y, a.A, a.W, run.TMIN, NCS,
                        kReachActiveSet);
      a = NormalDepth(h, kReachActiveSet, I, NCS, QA, SW);
      Props total = SectionProps(h, kReachTotalSet, I, NCS, a.Y);
      RB = Ratio(a.W, total.W, 1.0f);
      float V = Ratio(QA, a.A, 0.0f);
      if (RB < 0.65f) {
        V = Ratio(QA, total.A, 0.0f);
        FM = ShapeExponent(h, kReachActiveSet, I, a.Y, a.W);
      }
      float CV = (5.0f / 3.0f - (2.0f / 3.0f) * FM / (FM + 1.0f)) * V * kMphPerFtPerSec;
      // A wave without celerity keeps the travel time of the section above;
      // the timing rule below then delays its peak by one percent.
      if (CV > 0.0f && std::isfinite(CV)) run.TRT = ds.D(I) / CV;
      if (debug) report.Line(kTraceCelerity, {QA, a.Y, V, CV, run.TRT, FM});
    }

    // Time of the peak, growing downstream by at least one percent.
    float T = ds.TFM / 60.0f + run.TRT;
    if (T < run.TP) T = run.TP * 1.01f;
    run.TP = T;
    run.TMIN = T * 60.0f;
    run.YSA(I) = YS;
    run.QSA(I) = QS;
    run.results.TMXD(I) = run.TP;
    run.SSA(I) = S;
  }

  // Critical slope of every reach at its mean maximum depth.
  for (std::int32_t I = 1; I <= ds.NS - 1; ++I) {
    float YAV = (run.YSA(I) + run.YSA(I + 1)) / 2.0f;
    if (!(YAV > 0.0f)) YAV = kDryReachDepth;
    float n = SectionProps(h, kOwnActiveSet, I, NCS, YAV).n;
    run.SC(I) = kCriticalSlopeCoef * (n * n) / std::pow(YAV, 1.0f / 3.0f);
  }
}

}  // namespace flumex
