// The cross-check of a flood run in US units: the relations through the
// unit conversions against their published US forms, the position of QDM,
// both dam-type paths with their agency ranges, the options and the
// severity and warning time of each section.
#include "breach/breach_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "breach/breach_test_support.h"

namespace flumex {
namespace {

using testing::EarthRun;

// The tests run CheckBreach on the small run from EarthRun, an earth dam with HD 100 ft and 45,000
// acre-ft, after changing at most a few fields of the run or the options. They then compare the
// resulting BreachCheck with figures worked out by hand or from the US forms. Peak and WidthTime
// pick one relation out of the result lists and throw when it is missing, so a lost relation fails
// its test instead of yielding a wrong reference. Each call of EarthRun builds a fresh run, so no
// change carries over from one case to the next.
const PeakEstimate& Peak(const BreachCheck& c, PeakRelation r) {
  for (const PeakEstimate& p : c.peaks) {
    if (p.relation == r) return p;
  }
  throw std::runtime_error("no such peak relation");
}

// The reference points into c.widths_times, so c must outlive its use. Passing a temporary check
// works only when the field is read within the same expression, as the ratio of the two failure
// modes does.
const WidthTimeEstimate& WidthTime(const BreachCheck& c, WidthTimeRelation r) {
  for (const WidthTimeEstimate& e : c.widths_times) {
    if (e.relation == r) return e;
  }
  throw std::runtime_error("no such width relation");
}

// The published US forms (cfs, ft, acre-ft) carry three-figure coefficients,
// so they agree with the SI forms through the conversions to about 0.1 %.
constexpr double kUsFormTolerance = 0.002;

TEST(BreachCheck, PeaksThroughTheUnitsAgreeWithThePublishedUsForms) {
  BreachCheckOptions options;
  // Froehlich (2016a) divides by the embankment width, so it is computed only when this option is
  // given. With it the list has five peaks, without it four.
  options.embankment_width_ft = 300.0;
  const BreachCheck c = CheckBreach(EarthRun(), options);
  ASSERT_TRUE(c.applicable);
  // These repeat VOL and HD of EarthRun in acre-ft and ft; a change to the fixture must be made
  // here too.
  const double V = 45000.0, h = 100.0;
  struct Case {
    PeakRelation relation;
    double us_form_cfs;
  };
  const Case cases[] = {
      {PeakRelation::kFroehlich1995a, 40.1 * std::pow(V, 0.295) * std::pow(h, 1.24)},
      {PeakRelation::kMlm1984BestFit, 469.0 * std::pow(V * h, 0.412)},
      {PeakRelation::kMlm1984Envelope, 1555.0 * std::pow(V * h, 0.411)},
      // kM 1.85 (overtopping), kH = (100 ft / 20 ft)^(1/8).
      {PeakRelation::kFroehlich2016a,
       20.7 * 1.85 * std::pow(h / 20.0, 0.125) * std::sqrt(V * h * h * h / 300.0)},
      // Worked in SI from 55.51 x 10^6 m3 and 30.48 m, homogeneous, medium.
      {PeakRelation::kXuZhang2009, 449392.8},
  };
  for (const Case& k : cases) {
    // The tolerance is relative: for Froehlich (1995a), at about 285,700 cfs, it allows some 571
    // cfs either way.
    EXPECT_NEAR(Peak(c, k.relation).peak_cfs, k.us_form_cfs, k.us_form_cfs * kUsFormTolerance)
        << RelationName(k.relation);
  }
  // The loop finds each of the five relations; the count shows that nothing else is in the list.
  EXPECT_EQ(c.peaks.size(), 5u);
}

TEST(BreachCheck, WidthsAndTimesThroughTheUnitsAgreeWithThePublishedUsForms) {
  BreachCheckOptions options;
  // The US width form below has no overtopping factor, so the run must fail by piping. Under
  // overtopping the width would be 1.3 times as large, about 397 ft instead of 305 ft.
  options.failure_mode = FailureMode::kPiping;
  const BreachCheck c = CheckBreach(EarthRun(), options);
  const double V = 45000.0, h = 100.0;
  const auto& froehlich = WidthTime(c, WidthTimeRelation::kFroehlich2008);
  EXPECT_NEAR(froehlich.width_ft, 8.24 * std::pow(V, 0.32) * std::pow(h, 0.04),
              305.46 * kUsFormTolerance);
  // 0.646 x sqrt(45000) / 100 is 1.370 h, and the tolerance about 0.003 h.
  EXPECT_NEAR(froehlich.time_h, 0.646 * std::sqrt(V) / h, 1.370 * kUsFormTolerance);
  // 55.5 x 10^6 m3 is in the largest class: Cb 54.9 m, and 2.5 x 30.48 m.
  const auto& erodible = WidthTime(c, WidthTimeRelation::kVonThunGillette1990Erodible);
  const auto& resistant = WidthTime(c, WidthTimeRelation::kVonThunGillette1990Resistant);
  // 2.5 x 30.48 m + 54.9 m = 131.1 m, which is 430.118 ft.
  EXPECT_NEAR(erodible.width_ft, 430.118, 1e-3);
  // The two variants differ in failure time only, so the widths must be equal to the last bit.
  EXPECT_EQ(resistant.width_ft, erodible.width_ft);
  // 0.015 x 30.48 m gives 0.4572 h; the resistant form, 0.020 x 30.48 m + 0.25 h, gives 0.8596 h.
  EXPECT_NEAR(erodible.time_h, 0.4572, 1e-9);
  EXPECT_NEAR(resistant.time_h, 0.8596, 1e-9);
}

TEST(BreachCheck, FailureModeAndDamHeightReachTheRelations) {
  BreachCheckOptions overtopping;
  BreachCheckOptions piping;
  piping.failure_mode = FailureMode::kPiping;
  // Volume and height are the same in both runs and cancel in the quotient, which leaves the
  // failure-mode factor alone and allows the very tight tolerance.
  const double ratio =
      WidthTime(CheckBreach(EarthRun(), overtopping), WidthTimeRelation::kFroehlich2008).width_ft /
      WidthTime(CheckBreach(EarthRun(), piping), WidthTimeRelation::kFroehlich2008).width_ft;
  EXPECT_NEAR(ratio, 1.3, 1e-12);  // Ko

  BreachCheckOptions taller;
  // Only the dam height changes; the breach height HD stays at 100 ft. The two are separate inputs
  // to Xu & Zhang, whose peak rises from 449,393 to 487,156 cfs and whose time goes from 2.95 to
  // 3.93 h.
  taller.dam_height_ft = 150.0;
  const BreachCheck c = CheckBreach(EarthRun(), taller);
  EXPECT_EQ(c.dam_height_ft, 150.0);
  EXPECT_NEAR(Peak(c, PeakRelation::kXuZhang2009).peak_cfs, 487156.3, 0.5);
  EXPECT_NEAR(WidthTime(c, WidthTimeRelation::kXuZhang2009).width_ft, 381.622, 1e-3);
  EXPECT_NEAR(WidthTime(c, WidthTimeRelation::kXuZhang2009).time_h, 3.92862, 1e-5);
  // The dam height sets the agency widths: 0.5 to 5 x 150 ft.
  EXPECT_EQ(c.agency->envelope.width_low_ft, 75.0);
  EXPECT_EQ(c.agency->envelope.width_high_ft, 750.0);
  // Without an embankment width there is no Froehlich (2016a).
  EXPECT_EQ(c.peaks.size(), 4u);
}

TEST(BreachCheck, QdmAgainstTheFroehlichBand) {
  // Froehlich (1995a) gives 285,696 cfs here: band 149,935 to 654,492 cfs.
  struct Case {
    float QDM;
    BandPosition position;
  };
  const Case cases[] = {
      {140000.0f, BandPosition::kBelow},
      {150000.0f, BandPosition::kInside},
      {650000.0f, BandPosition::kInside},
      {660000.0f, BandPosition::kAbove},
  };
  // The middle two cases lie just within the band ends and the outer two beyond them, so a shift
  // of either end by a few thousand cfs shows up.
  for (const Case& k : cases) {
    FloodResult run = EarthRun();
    run.QDM = k.QDM;
    const BreachCheck c = CheckBreach(run, {});
    const PeakEstimate& f = Peak(c, PeakRelation::kFroehlich1995a);
    ASSERT_TRUE(f.band_cfs.has_value());
    // The band is made of factors on the estimate, about 0.525 and 2.291 times 285,696 cfs, and so
    // reaches much further up than down.
    EXPECT_NEAR(f.band_cfs->low, 149935.5, 0.5);
    EXPECT_NEAR(f.band_cfs->high, 654492.1, 0.5);
    EXPECT_EQ(f.qdm_position, k.position) << k.QDM;
    // Only a QDM under the band raises this flag; one above it, as in the last case, does not.
    EXPECT_EQ(c.qdm_below_record, k.position == BandPosition::kBelow) << k.QDM;
  }
  const BreachCheck c = CheckBreach(EarthRun(), {});
  // A relation without a band has no position for QDM either. The text report relies on the pair,
  // since it reads the position whenever there is a band.
  EXPECT_FALSE(Peak(c, PeakRelation::kXuZhang2009).band_cfs.has_value());
  EXPECT_FALSE(Peak(c, PeakRelation::kXuZhang2009).qdm_position.has_value());
}

TEST(BreachCheck, EarthDamAgencyRangesAndMarks) {
  const BreachCheck c = CheckBreach(EarthRun(), {});
  EXPECT_EQ(c.kind, DamKind::kEarth);
  ASSERT_TRUE(c.agency.has_value());
  EXPECT_EQ(c.agency->basis, WidthBasis::kDamHeight);
  // No dam height is given in the options, so the basis falls back to the breach height of 100 ft.
  EXPECT_EQ(c.agency->basis_ft, 100.0);
  // BW 250 ft (2.5 HD) is in every agency's width range; TFM 1.5 h only in
  // the 0.1 to 4 h of the widest.
  struct Case {
    std::string agency;
    double width_low_ft, width_high_ft;
    bool bw_inside, tfm_inside;
  };
  // The rows are compared by index, so their order is part of what is tested. The widths are
  // multiples of the 100 ft basis: 0.5 to 5, 2 to 4, 1 to 5 and 2 to 5.
  const Case cases[] = {
      {"usace", 50.0, 500.0, true, true},
      {"ferc", 200.0, 400.0, true, false},
      {"ferc_wide", 100.0, 500.0, true, false},
      {"nws", 200.0, 500.0, true, false},
  };
  // The assertion ends the test on a wrong count, before the loop could index past the end of the
  // ranges.
  ASSERT_EQ(c.agency->ranges.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const RangeCheck& r = c.agency->ranges[i];
    EXPECT_EQ(r.agency, cases[i].agency);
    EXPECT_EQ(r.width_low_ft, cases[i].width_low_ft) << r.agency;
    EXPECT_EQ(r.width_high_ft, cases[i].width_high_ft) << r.agency;
    EXPECT_EQ(r.bw_inside, cases[i].bw_inside) << r.agency;
    EXPECT_EQ(r.tfm_inside, cases[i].tfm_inside) << r.agency;
  }
  // Relations are marked against 50 to 500 ft and 0.1 to 4 h; Xu & Zhang
  // gives 361.6 ft and 2.95 h, Froehlich (2008) for overtopping 397 ft and 1.37 h.
  for (const WidthTimeEstimate& e : c.widths_times) {
    EXPECT_TRUE(e.width_in_range) << RelationName(e.relation);
    EXPECT_TRUE(e.time_in_range) << RelationName(e.relation);
  }
  // A low erodibility stretches the Xu & Zhang time beyond 4 h.
  BreachCheckOptions low;
  // With the default erodibility the same relation gives 2.95 h, inside the 4 h limit.
  low.erodibility = Erodibility::kLow;
  const BreachCheck slow = CheckBreach(EarthRun(), low);
  EXPECT_GT(WidthTime(slow, WidthTimeRelation::kXuZhang2009).time_h, 4.0);
  EXPECT_FALSE(WidthTime(slow, WidthTimeRelation::kXuZhang2009).time_in_range);
}

TEST(BreachCheck, ConcreteDamsGetOnlyTheAgencyRangesOnTheCrestLength) {
  struct Case {
    std::int32_t IDAM;
    float BW, TFM;  // ft, minutes
    DamKind kind;
    bool bw_inside, tfm_inside;  // in the widest range
  };
  // Crest length 2000 ft (top width of section 1 at its highest level).
  const Case cases[] = {
      {1, 1000.0f, 30.0f, DamKind::kConcreteGravity, true, true},
      {1, 1001.0f, 31.0f, DamKind::kConcreteGravity, false, false},
      {1, 200.0f, 5.0f, DamKind::kConcreteGravity, true, false},  // under 0.1 h
      {2, 1800.0f, 6.0f, DamKind::kConcreteArch, true, true},
      {2, 1500.0f, 7.0f, DamKind::kConcreteArch, false, false},
  };
  for (const Case& k : cases) {
    // The cases sit on and just past the limits. For a gravity dam 1000 ft, half the crest, and 30
    // minutes are still inside, while 1001 ft and 31 minutes are outside; 5 minutes is 0.083 h and
    // too short. For an arch dam 6 minutes, 0.1 h, passes and 7 does not.
    FloodResult run = EarthRun();
    run.ds.IDAM = k.IDAM;
    run.ds.BW = k.BW;
    run.ds.TFM = k.TFM;
    const BreachCheck c = CheckBreach(run, {});
    EXPECT_FALSE(c.applicable);
    // The relations are left out altogether for a concrete dam, not computed and marked as
    // unusable.
    EXPECT_TRUE(c.peaks.empty());
    EXPECT_TRUE(c.widths_times.empty());
    EXPECT_FALSE(c.qdm_below_record);
    EXPECT_EQ(c.kind, k.kind);
    ASSERT_TRUE(c.agency.has_value());
    EXPECT_EQ(c.agency->basis, WidthBasis::kCrestLength);
    // The crest length matches the 1800 ft and 200 ft that EarthRun sets at level 3 of section 1.
    EXPECT_EQ(c.agency->basis_ft, 2000.0);
    EXPECT_EQ(c.agency->envelope.bw_inside, k.bw_inside) << k.IDAM << " " << k.BW;
    EXPECT_EQ(c.agency->envelope.tfm_inside, k.tfm_inside) << k.IDAM << " " << k.TFM;
  }
}

TEST(BreachCheck, AnUnknownDamTypeHasNeitherRelationsNorRanges) {
  FloodResult run = EarthRun();
  run.ds.IDAM = 3;
  const BreachCheck c = CheckBreach(run, {});
  EXPECT_FALSE(c.applicable);
  EXPECT_FALSE(c.kind.has_value());
  EXPECT_FALSE(c.agency.has_value());
  // Severity and warning time do not depend on the dam type, so the sections are still filled in.
  EXPECT_EQ(c.sections.size(), 3u);
}

TEST(BreachCheck, DamValuesUsedAndDefaultMarks) {
  const BreachCheck c = CheckBreach(EarthRun(), {});
  EXPECT_EQ(c.HD, 100.0f);
  EXPECT_EQ(c.VOL, 45000.0f);
  EXPECT_EQ(c.QDM, 300000.0f);
  EXPECT_EQ(c.dam_height_ft, 100.0);
  // EarthRun sets a single default mark, and it must show up at SA and at none of the other three
  // values.
  EXPECT_TRUE(c.SA_defaulted);
  EXPECT_FALSE(c.VOL_defaulted || c.BW_defaulted || c.TFM_defaulted);
}

TEST(BreachCheck, SeverityAndWarningOfEachSection) {
  const BreachCheck c = CheckBreach(EarthRun(), {});
  ASSERT_EQ(c.sections.size(), 3u);
  EXPECT_EQ(c.mean_annual_flood_cfs, 1000.0);  // QO
  // DV is (300000 - 1000) / 1500, about 199.3 ft2/s.
  EXPECT_NEAR(*c.sections[0].dv_ft2_s, 299000.0 / 1500.0, 1e-9);
  EXPECT_EQ(c.sections[0].severity, Severity::kMedium);
  // Flooding starts at 0 h, which leaves 0 minutes of warning.
  EXPECT_EQ(c.sections[0].warning, WarningCategory::kNone);
  // (51000 - 1000) / 1000 is exactly 50. The depth of 9.5 ft is under 10 ft, so DV alone lifts the
  // town to medium.
  EXPECT_EQ(c.sections[1].dv_ft2_s, 50.0);
  EXPECT_EQ(c.sections[1].severity, Severity::kMedium);
  // 0.25 h is 15 minutes, the least warning that counts as some.
  EXPECT_EQ(c.sections[1].warning_min, 15.0);
  EXPECT_EQ(c.sections[1].warning, WarningCategory::kSome);
  // The farm has a top width of 0, so there is no DV and its depth of 2 ft alone decides the
  // severity.
  EXPECT_EQ(c.sections[2].dv_ft2_s, std::nullopt);
  EXPECT_EQ(c.sections[2].severity, Severity::kLow);
  EXPECT_EQ(c.sections[2].warning, std::nullopt);
  EXPECT_EQ(c.sections[2].warning_min, std::nullopt);

  // A larger mean annual flood brings the town's DV below 50; a detection a
  // minute late leaves it under 15 minutes of warning.
  BreachCheckOptions options;
  // (51000 - 1001) / 1000 is 49.999, just under the limit of 50.
  options.mean_annual_flood_cfs = 1001.0;
  options.detection_delay_min = 1.0;
  const BreachCheck later = CheckBreach(EarthRun(), options);
  EXPECT_EQ(later.mean_annual_flood_cfs, 1001.0);
  EXPECT_EQ(later.sections[1].severity, Severity::kLow);
  EXPECT_EQ(later.sections[1].warning_min, 14.0);
  EXPECT_EQ(later.sections[1].warning, WarningCategory::kNone);
  // The delay is subtracted without a floor at zero, so flooding that comes before the detection
  // gives a negative warning.
  EXPECT_EQ(later.sections[0].warning_min, -1.0);
}

TEST(BreachCheck, WhyASectionHasNoWarningTime) {
  struct Case {
    float flood_depth_ft, max_depth_ft;
    bool flooded;
    NoFloodingTime why;
  };
  // A flood depth of 0.0099 ft still counts as not given. A greatest depth equal to the flood
  // depth is not below it, so 5.0 against 5.0 without flooding means that the run gave no time.
  const Case cases[] = {
      {0.0f, 2.0f, false, NoFloodingTime::kNoFloodDepth},
      {0.0099f, 2.0f, false, NoFloodingTime::kNoFloodDepth},
      {5.0f, 4.99f, false, NoFloodingTime::kBelowFloodDepth},
      {5.0f, 5.0f, false, NoFloodingTime::kNotTimed},
      {5.0f, 6.0f, true, NoFloodingTime::kFlooded},
  };
  for (const Case& k : cases) {
    FloodResult run = EarthRun();
    SectionResult& s = run.sections[2];
    s.flood_depth_ft = k.flood_depth_ft;
    s.max_depth_ft = k.max_depth_ft;
    s.flooded = k.flooded;
    // The element is copied because the BreachCheck it belongs to is a temporary that is gone
    // after this statement; a reference would dangle.
    const SectionConsequence c = CheckBreach(run, {}).sections[2];
    EXPECT_EQ(c.no_time, k.why) << k.flood_depth_ft << " " << k.max_depth_ft;
    EXPECT_EQ(c.warning.has_value(), k.flooded);
  }
}

TEST(BreachOptionsFault, NamesTheFirstUnusableValue) {
  const double nan = std::nan("");
  struct Case {
    BreachCheckOptions options;
    std::string fault;
  };
  // Builds default options with one change applied, so that each case below shows just the value
  // it is about.
  auto with = [](auto set) {
    BreachCheckOptions o;
    set(o);
    return o;
  };
  // An empty text means that the options can be used. The first cases take values at the ends of
  // the ranges, which are still accepted; the others lie outside or are not finite numbers.
  const Case cases[] = {
      {{}, ""},
      {with([](auto& o) { o.mean_annual_flood_cfs = 0.0; }), ""},
      {with([](auto& o) { o.dam_height_ft = kMaxOptionLengthFt; }), ""},
      {with([](auto& o) { o.detection_delay_min = kMaxOptionDelayMin; }), ""},
      {with([](auto& o) { o.embankment_width_ft = kLeastOptionLengthFt; }), ""},
      {with([](auto& o) { o.dam_height_ft = 0.0; }),
       "the dam height must be at least 1 and at most 1e+06 ft, not 0"},
      {with([](auto& o) { o.dam_height_ft = 1.000001e6; }),
       "the dam height must be at least 1 and at most 1e+06 ft, not 1000001"},
      {with([&](auto& o) { o.embankment_width_ft = nan; }),
       "the embankment width must be at least 1 and at most 1e+06 ft, not nan"},
      {with([](auto& o) { o.embankment_width_ft = HUGE_VAL; }),
       "the embankment width must be at least 1 and at most 1e+06 ft, not inf"},
      // So thin that the peak of Froehlich (2016a) would be no number.
      {with([](auto& o) { o.embankment_width_ft = 1e-300; }),
       "the embankment width must be at least 1 and at most 1e+06 ft, not 1e-300"},
      {with([](auto& o) { o.mean_annual_flood_cfs = -1.0; }),
       "the mean annual flood must be 0 or more and at most 1e+12 cfs, not -1"},
      {with([](auto& o) { o.detection_delay_min = -0.5; }),
       "the detection delay must be 0 or more and at most 1e+09 minutes, not -0.5"},
  };
  // The whole message is compared, so its wording and the way its numbers are printed are fixed
  // here as well.
  for (const Case& k : cases) EXPECT_EQ(BreachOptionsFault(k.options), k.fault);
}

}  // namespace
}  // namespace flumex
