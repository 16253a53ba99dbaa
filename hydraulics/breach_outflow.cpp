// Peak outflow of the breach: a closed-form relation for a near-instantaneous
// failure, otherwise a broad-crested weir with reservoir drawdown whose flow is
// reduced while the tailwater at the dam drowns the breach.
#include "hydraulics/breach_outflow.h"

#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hydraulics/dynamic_slope.h"
#include "hydraulics/hydraulic_constants.h"
#include "hydraulics/normal_depth.h"
#include "hydraulics/section_props.h"

namespace flumex {
namespace {

constexpr std::string_view kSubTrace = "5X,'SUB=',F6.3,3X,'QDM=',F10.0,3X,'HW=',F6.2,3X,'Y=',F6.2";
constexpr std::string_view kSub2Trace =
    "5X,'SUB=',F6.3,3X,'SUB2=',F6.3,3X,'PSUB=',F6.3,3X,'HW=',F6.2,3X,'Y=',F6.2";
constexpr std::string_view kPassTrace =
    "3X,'K=',I2,3X,'SUB1=',F6.2,3X,'SUB=',F6.2,3X,'QS=',F10.1,3X,'QDM=',F10.1,3X,'HR=',F7.2,3X,"
    "'Y=',F7.2,3X,'HW=',F7.2,3X,'DQ=',F10.1";
constexpr std::string_view kPassErrorTrace =
    "13X,'DQ',7X,'DQE',9X,'Q',' SUB1 SUB2  SUB'/5X,F10.0,F10.1,F10.0,3F5.2";
// M1: depth solves failing even at a low submergence factor.
constexpr std::string_view kMessageTooMuchFlow =
    "' TOO MUCH FLOW PASS THIS SECTION CAUSING A NONCONVERGENCE OF THE DEPTH EVEN WITH 90% "
    "SUBMERGENCE'/' (Q=',F10.1,', Y=',F10.2,')   SUGGEST YOU INCREASE SLOPE OR MODIFIY CROSS "
    "SECTION'";
// M2: the tailwater stays above the head.
constexpr std::string_view kMessageTailwaterAboveHead =
    "/,' CANNOT CONVERGE ON A TAILWATER DEPTH WHICH IS LESS THAN THE HEADWATER DEPTH EVEN WITH "
    "90% SUBMERGENCE'/' (Q=',F10.1,' HW=',F6.2,' Y=',F6.2,' )   SUGGEST YOU INCREASE SLOPE OR "
    "MODIFIY CROSS SECTION'";
// M3: the final correction did not settle.
constexpr std::string_view kMessageNotConverged =
    "10X,'ITERATIVE SOLUTION FOR SUBMERGENCE EFFECT DID NOT CONVERGE.'/10X,'DISCHARGE MAY VARY BY "
    "+ OR - ',F10.2,'  CFS'/";

// The codes of the warnings beside M1 to M3, and of the notice of a peak
// lowered by submergence.
constexpr const char* kCodeTooMuchFlow = "breach_too_much_flow";
constexpr const char* kCodeTailwaterAboveHead = "breach_tailwater_above_head";
constexpr const char* kCodeNotConverged = "breach_submergence_not_converged";
constexpr const char* kCodeSubmerged = "breach_peak_submerged";

constexpr float kSecondsPerHalfHour =
    static_cast<float>(kSecondsPerHour / 2.0);  // s, half of each hour of TFH
constexpr float kRegimeDivisor = 1000.0f;       // HD / 1000 minutes: near-instantaneous below
constexpr float kTolP = 0.5f;                   // percent, submergence agreement
constexpr float kSubmergedRatio = 0.67f;        // HR above which the tailwater drowns the weir
constexpr float kSubmergenceCoef = 27.8f;       // of SUB = 1 - 27.8 (HR - 0.67)^3
constexpr std::int32_t kSearchStepLimit = 50;
constexpr std::int32_t kFinalPasses = 15;
// Bound on the inner reductions of a pass; SUB falls below half of SUBF after
// 14 of them whenever SUBF is positive.
constexpr int kInnerTrialLimit = 64;

// A tailwater above the head counts as just below it.
float DrownedRatio(float HR) {
  return HR > 1.0f ? 0.99f : HR;
}

// One computation of the breach outflow; the members are the working values.
class BreachSolver {
 public:
  BreachSolver(Hydraulics& h, std::int32_t N, float BW, float HD, float SA, float TFM, float QO,
               float BME, float S0)
      : h_(h), N_(N), BW_(BW), HD_(HD), SA_(SA), TFM_(TFM), QO_(QO), BME_(BME), S0_(S0), S_(S0) {}

  void NearInstantaneous(float BTOP) {
    const float W = SectionProps(h_, kOwnActiveSet, 1, N_, HD_).W;
    const float FM = ShapeExponent(h_, kOwnActiveSet, 1, HD_, W);
    float BWF = BW_;
    float r = (FM + 1.0f) * BWF / BTOP;
    // Mend of the relation (Fread 1977, partial-width sudden failure): it is a
    // fit for breaches no wider than the valley, r <= 1. Wider, its powers of
    // r turn the bases negative (beyond r of about 1.8) and make the peak
    // fall as the breach widens before that, and a huge width overflows them.
    // A wider breach is the whole valley failing at once: the relation at
    // r = 1, with the width limited to BTOP / (FM + 1), about 1.7 BW HD^1.5.
    if (!(r <= 1.0f)) {
      r = 1.0f;
      BWF = BTOP / (FM + 1.0f);
    }
    const float r2 = r * r, r3 = r2 * r, r4 = r3 * r, r5 = r4 * r;
    const float P1 = std::pow(
        1.0f - 0.5467f * r + 0.2989f * r2 - 0.1634f * r3 + 0.0893f * r4 - 0.0488f * r5, 1.5f);
    const float P2 = std::pow(1.0f + 0.148f * r2 - 0.083f * r3, 1.5f);
    QS_ = kWeirCoef * BWF * std::pow(HD_, 1.5f) * P1 * P2;
    // The depth and slope handed downstream are those of this peak: its
    // tailwater at the dam is solved as for a gradual failure, not left at the
    // values passed in.
    BaseState();
    SolveTailwater(QS_);
  }

  void Gradual() {
    TFH_ = TFM_ / 60.0f;
    HB_ = BME_ - h_.t.HBOT(1);
    YLIM_ = 0.97f * HD_ + HB_;
    const float C = kDrawdownCoef * SA_ / BW_;
    const float root = C / (TFH_ + C / std::sqrt(HD_));
    HW_ = root * root;
    QS_ = kWeirCoef * BW_ * std::pow(HW_, 1.5f) + QO_;
    QB_ = QS_ - QO_;
    SUB_ = 1.0f;
    SUBMAX_ = 1.0f;
    BaseState();
    if (CoarseReduction()) TailwaterSearch();
    FinalCorrection();
    NoteSubmergence();
  }

  float YS() const { return YS_; }
  float QS() const { return QS_; }
  float S() const { return S_; }

 private:
  // Depth, area and width of the non-breach flow at the dam (zeros without one).
  void BaseState() {
    if (QO_ > 0.0f) {
      const DepthResult d = NormalDepth(h_, kOwnActiveSet, 1, N_, QO_, S0_);
      Y0_ = d.Y;
      A0_ = d.A;
      W0_ = d.W;
    }
  }

  // Tailwater depth of flow F: normal depth on the bed slope, the dynamic
  // slope of that state, normal depth again on it. True when it settled.
  bool SolveTailwater(float F) {
    const DepthResult d1 = NormalDepth(h_, kOwnActiveSet, 1, N_, F, S0_);
    S_ = DynamicSlope(h_, 1, S0_, QO_, Y0_, A0_, W0_, F, d1.Y, d1.A, d1.W, TFM_, N_, kOwnActiveSet);
    const DepthResult d2 = NormalDepth(h_, kOwnActiveSet, 1, N_, F, S_);
    YS_ = d2.Y;
    A1_ = d2.A;
    W1_ = d2.W;
    return d2.LC <= kUnsettledDepthCount;
  }

  void Trace(std::string_view layout, const Values& values) {
    if (h_.ds.JNK > 1) h_.report.Line(layout, values);
  }

  // Lowers SUB in coarse steps until the tailwater solves and stays below the
  // head. True when a reduction was needed and the fine search follows.
  bool CoarseReduction() {
    for (;;) {
      QS_ = QO_ + QB_ * SUB_;
      if (!SolveTailwater(QS_)) {
        SUB_ = SUB_ - 0.1f;
        SUBMAX_ = SUB_;
        if (SUB_ >= 0.2f) continue;
        h_.report.ResultsChannel().Write(kMessageTooMuchFlow, {QS_, YS_});
        Warn(kCodeTooMuchFlow, {{"flow_cfs", QS_}, {"depth_ft", YS_}},
             ClassicText(kMessageTooMuchFlow, {QS_, YS_}));
        return false;
      }
      if (YS_ > HW_) {
        SUB_ = SUB_ - 0.02f;
        SUBMAX_ = SUB_;
        if (SUB_ >= 0.1f) continue;
        h_.report.ResultsChannel().Write(kMessageTailwaterAboveHead, {QS_, HW_, YS_});
        Warn(kCodeTailwaterAboveHead,
             {{"flow_cfs", QS_}, {"head_ft", HW_}, {"tailwater_depth_ft", YS_}},
             ClassicText(kMessageTailwaterAboveHead, {QS_, HW_, YS_}));
        return false;
      }
      Trace(kSubTrace, {SUB_, QS_, HW_, YS_});
      if (SUB_ >= 0.99f) return false;
      SUBIN_ = SUB_;
      YIN_ = YS_;
      DSUB_ = 0.002f;
      return true;
    }
  }

  // Steps SUB until the tailwater it produces agrees with the submergence
  // relation, keeping the best state found.
  void TailwaterSearch() {
    for (;;) {
      QS_ = QO_ + QB_ * SUB_;
      if (!SolveTailwater(QS_)) {
        if (YBEST_ < 0.0001f) {
          YS_ = YIN_;
          SUB_ = SUBIN_;
        } else {
          YS_ = YBEST_;
          SUB_ = SUBBEST_;
        }
        return;
      }
      if (NUP_ > kSearchStepLimit || NDN_ > kSearchStepLimit) return;
      Trace(kSubTrace, {SUB_, QS_, HW_, YS_});
      if (NUP_ > 0 && NDN_ > 0) return;
      if (YS_ > HW_) {
        SUB_ = SUB_ - DSUB_;
        SUBMAX_ = SUB_;
        NDN_ = NDN_ + 1;
        continue;
      }
      const float HR = DrownedRatio((YS_ - HB_) / HW_);
      if (HR <= kSubmergedRatio) return;
      const float SUB2 = SubmergenceFactor(HR);
      float PSUB = std::fabs(SUB2 - SUB_) / SUB2 * 100.0f;
      Trace(kSub2Trace, {SUB_, SUB2, PSUB, HW_, YS_});
      if (PSUB <= kTolP) return;
      if (YBEST_ <= 0.00001f) {
        PBEST_ = PSUB;
        YBEST_ = YS_;
      }
      if (PSUB > PBEST_) {
        PSUB = PBEST_;
        SUB_ = SUBBEST_;
        YS_ = YBEST_;
        return;
      }
      PBEST_ = PSUB;
      SUBBEST_ = SUB_;
      YBEST_ = YS_;
      DSUB_ = PSUB > 50.0f ? 0.02f : 0.002f;
      if (SUB_ < SUB2) {
        NUP_ = NUP_ + 1;
        SUB_ = SUB_ + DSUB_;
      } else {
        NDN_ = NDN_ + 1;
        SUB_ = SUB_ - DSUB_;
      }
      if (SUB_ > SUBMAX_) SUBMAX_ = SUB_;
    }
  }

  // Corrects the weir flow for submergence and drawdown together, pass by pass.
  void FinalCorrection() {
    const float SUBF = SUB_;
    float YT = YS_;
    if (YS_ > YLIM_) YT = 0.75f * HD_ + HB_;
    // Without flow area at the dam there is no Froude number to test.
    if (!(A1_ > 0.0f) || !(W1_ > 0.0f)) return;
    const float FRS = (QS_ / A1_) / std::sqrt((A1_ / W1_) * kGravityFt);
    float HR = (YS_ - HB_) / HW_;
    if (HR > 1.0f) HR = 1.0f;
    if (FRS >= 1.0f || YS_ + h_.t.HBOT(1) <= BME_ || HR < kSubmergedRatio) return;

    float SUB1 = SUB_;
    float DQ = 0.0f;
    for (std::int32_t K = 1; K <= kFinalPasses; ++K) {
      const float Q = kWeirCoef * BW_ * std::pow(HW_, 1.5f) * SUB1 + QO_;
      QS_ = Q;
      HR = DrownedRatio((YS_ - HB_) / HW_);
      float SUB2 = SUB1;
      if (HR > kSubmergedRatio) SUB2 = SubmergenceFactor(HR);
      if (SUB2 > SUBMAX_) SUB2 = SUBMAX_;
      SUB_ = (SUB1 + SUB2) / 2.0f;

      float QSB = 0.0f;
      for (int trial = 1;; ++trial) {
        QSB = kWeirCoef * BW_ * std::pow(HW_, 1.5f) * SUB_ + QO_;
        QS_ = QSB;
        DQ = std::fabs(Q - QSB);
        const bool settled = SolveTailwater(QSB);
        if (YS_ > YLIM_) YS_ = YT;
        if (settled) break;
        SUB_ = 0.95f * SUB_;
        if (SUB_ < SUBF / 2.0f || trial >= kInnerTrialLimit) break;
      }

      HW_ = HD_ - TFH_ * QSB * kSecondsPerHalfHour / (SA_ * kSqFtPerAcre);
      // A drawdown beyond the breach height would leave no head (and no
      // defined weir flow): a hundredth of the height is kept then.
      if (!(HW_ > 0.0f)) HW_ = 0.01f * HD_;
      Trace(kPassTrace, {K, SUB1, SUB_, QSB, QS_, HR, YS_, HW_, DQ});
      const float DQE = Q > 0.0f ? DQ / Q * 100.0f : 0.0f;
      Trace(kPassErrorTrace, {DQ, DQE, Q, SUB1, SUB2, SUB_});
      if (DQE <= kTolP) return;
      SUB1 = SUB_;
    }
    h_.report.Line(kMessageNotConverged, {DQ});
    Warn(kCodeNotConverged, {{"discharge_uncertainty_cfs", DQ}},
         ClassicText(kMessageNotConverged, {DQ}));
  }

  // A notice when the tailwater's submergence lowered the peak by more than
  // the agreement of the submergence relation: the weir alone would pass
  // QO + (QS - QO) / SUB.
  void NoteSubmergence() {
    if (!(SUB_ > 0.0f) || !(SUB_ < 1.0f - kTolP / 100.0f)) return;
    const float weir = QO_ + (QS_ - QO_) / SUB_;
    const float lowered = (1.0f - QS_ / weir) * 100.0f;
    Warn(kCodeSubmerged, {{"peak_outflow_cfs", QS_},
                          {"unsubmerged_peak_cfs", weir},
                          {"submergence_factor", SUB_},
                          {"lowered_percent", lowered}});
  }

  void Warn(const char* code, std::vector<std::pair<std::string, double>> values,
            std::string classic = {}) {
    h_.report.Warn(MakeWarning(code, std::move(values), std::move(classic)));
  }

  Hydraulics& h_;
  const std::int32_t N_;
  const float BW_, HD_, SA_, TFM_, QO_, BME_, S0_;
  float S_;
  float YS_ = 0, QS_ = 0;
  float Y0_ = 0, A0_ = 0, W0_ = 0, A1_ = 0, W1_ = 0;
  float TFH_ = 0, HB_ = 0, YLIM_ = 0, HW_ = 0, QB_ = 0;
  float SUB_ = 1, SUBMAX_ = 1, DSUB_ = 0.002f;
  std::int32_t NUP_ = 0, NDN_ = 0;
  float YBEST_ = 0, SUBBEST_ = 0, PBEST_ = 0, SUBIN_ = 0, YIN_ = 0;
};

}  // namespace

float SubmergenceFactor(float HR) {
  const float d = DrownedRatio(HR) - kSubmergedRatio;
  return 1.0f - kSubmergenceCoef * (d * d * d);
}

bool NearInstantaneousBreach(float HD, float TFM) {
  return RegimeThresholdMinutes(HD) > TFM;
}

float RegimeThresholdMinutes(float HD) {
  return HD / kRegimeDivisor;
}

void BreachOutflow(Hydraulics& h, std::int32_t N, float BW, float& YS, float& QS, float& S,
                   float HD, float SA, float TFM, float QO, float BME, float BTOP) {
  // A breach without width or height, a reservoir without area or a dam
  // section without width releases nothing of its own: the non-breach flow
  // passes at its normal depth and the slope stays the bed slope.
  if (!(BW > 0.0f) || !(HD > 0.0f) || !(SA > 0.0f) || !(BTOP > 0.0f)) {
    QS = QO > 0.0f ? QO : 0.0f;
    YS = QO > 0.0f ? NormalDepth(h, kOwnActiveSet, 1, N, QO, S).Y : 0.0f;
    return;
  }
  BreachSolver solver(h, N, BW, HD, SA, TFM, QO, BME, S);
  if (NearInstantaneousBreach(HD, TFM)) {
    solver.NearInstantaneous(BTOP);
  } else {
    solver.Gradual();
  }
  YS = solver.YS();
  QS = solver.QS();
  S = solver.S();
}

}  // namespace flumex
