// Builds the derived cross-section tables (depths, total widths, areas,
// composite n, reach averages) and lists them when debugging is on.
#include "hydraulics/section_tables.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace flumex {
namespace {

constexpr std::string_view kListingTitle = "//10X,'CROSS SECTION PROPERTIES'";
constexpr std::string_view kListingBottom = "/,'HS(1,I) ',F10.2";
constexpr std::string_view kListingDepth = "'DEPTH   ',8F10.2";
constexpr std::string_view kListingWidth = "'TOTAL BS',8F10.2";
constexpr std::string_view kListingArea = "'TOTAL AS',8F10.2";
constexpr std::string_view kListingN = "'COMPOS N',8F10.4";
constexpr std::string_view kWeightedTitle = "//10X,'WEIGHTED CROSS SECTION PROPERTIES'";
constexpr std::string_view kWeightedWidth = "/,'TOTAL BS',8F10.2";

// Levels of section I of one table as a record's values.
Values LevelValues(const LevelTable& table, int I, int NCS) {
  Values v;
  v.Add(table.Column(I), NCS);
  return v;
}

void WriteListing(RecordSink& out, const DamDataSet& ds, const SectionTables& t, int NS, int NCS) {
  out.Write(kListingTitle);
  for (int I = 1; I <= NS; ++I) {
    out.Write(kListingBottom, {t.HBOT(I)});
    out.Write(kListingDepth, LevelValues(ds.HS, I, NCS));
    out.Write(kListingWidth, LevelValues(t.BT, I, NCS));
    out.Write(kListingArea, LevelValues(t.AT, I, NCS));
    out.Write(kListingN, LevelValues(t.CN, I, NCS));
  }
  out.Write(kWeightedTitle);
  for (int I = 2; I <= NS; ++I) {
    out.Write(kWeightedWidth, LevelValues(t.WBT, I, NCS));
    out.Write(kListingArea, LevelValues(t.WAT, I, NCS));
    out.Write(kListingN, LevelValues(t.WCN, I, NCS));
  }
}

}  // namespace

void BuildSectionTables(Hydraulics& h) {
  DamDataSet& ds = h.ds;
  SectionTables& t = h.t;
  const int NS = std::clamp<int>(ds.NS, 0, kMaxSections);
  const int NCS = std::clamp<int>(ds.NCS, 0, kMaxLevels);
  const float CMS = ds.CMS;

  // Own tables of every section, levels converted to depths.
  for (int I = 1; I <= NS; ++I) {
    t.AT(1, I) = 0.0f;
    t.AA(1, I) = 0.0f;
    t.HBOT(I) = ds.HS(1, I);
    t.CN(1, I) = ds.CM(1, I);
    for (int J = 1; J <= NCS; ++J) {
      ds.HS(J, I) = ds.HS(J, I) - t.HBOT(I);
      t.BT(J, I) = ds.BS(J, I) + ds.BSS(J, I);
      if (J > 1) {
        const float DH = ds.HS(J, I) - ds.HS(J - 1, I);
        t.AT(J, I) = (t.BT(J, I) + t.BT(J - 1, I)) * DH * 0.5f + t.AT(J - 1, I);
        t.AA(J, I) = (ds.BS(J, I) + ds.BS(J - 1, I)) * DH * 0.5f + t.AA(J - 1, I);
        if (t.BT(J, I) > 0.0f) {
          t.CN(J, I) = std::sqrt(
              (ds.CM(J, I) * ds.CM(J, I) * ds.BS(J, I) + ds.BSS(J, I) * (CMS * CMS)) / t.BT(J, I));
        } else {
          // A level without width has no composite: its active n stands in.
          t.CN(J, I) = ds.CM(J, I);
        }
      }
    }
  }

  // Reach averages: distance-weighted means from the dam to each section, at
  // the same level number. Section 1 counts as distance 0 whatever D(1) holds.
  for (int J = 1; J <= NCS; ++J) {
    float SBT = 0.0f, SBS = 0.0f, SCN = 0.0f, SCM = 0.0f;
    for (int I = 1; I <= NS - 1; ++I) {
      const int IP = I + 1;
      const float DX = I == 1 ? ds.D(IP) : ds.D(IP) - ds.D(I);
      SBT = SBT + (t.BT(J, I) + t.BT(J, IP)) * DX * 0.5f;
      SBS = SBS + (ds.BS(J, I) + ds.BS(J, IP)) * DX * 0.5f;
      SCN = SCN + (t.CN(J, I) + t.CN(J, IP)) * DX * 0.5f;
      SCM = SCM + (ds.CM(J, I) + ds.CM(J, IP)) * DX * 0.5f;
      if (ds.D(IP) > 0.0f) {
        t.WBT(J, IP) = SBT / ds.D(IP);
        t.WBS(J, IP) = SBS / ds.D(IP);
        t.WCN(J, IP) = SCN / ds.D(IP);
        t.WCM(J, IP) = SCM / ds.D(IP);
      } else {
        // No distance from the dam to average over: the section's own values.
        t.WBT(J, IP) = t.BT(J, IP);
        t.WBS(J, IP) = ds.BS(J, IP);
        t.WCN(J, IP) = t.CN(J, IP);
        t.WCM(J, IP) = ds.CM(J, IP);
      }
    }
  }

  // Areas of the averaged widths, over each section's own depths.
  for (int I = 2; I <= NS; ++I) {
    t.WAT(1, I) = 0.0f;
    t.WAA(1, I) = 0.0f;
    for (int J = 2; J <= NCS; ++J) {
      const float DH = ds.HS(J, I) - ds.HS(J - 1, I);
      t.WAT(J, I) = (t.WBT(J, I) + t.WBT(J - 1, I)) * DH * 0.5f + t.WAT(J - 1, I);
      t.WAA(J, I) = (t.WBS(J, I) + t.WBS(J - 1, I)) * DH * 0.5f + t.WAA(J - 1, I);
    }
  }

  if (ds.JNK != 0) {
    h.report.Listing([&](RecordSink& out) { WriteListing(out, ds, t, NS, NCS); });
  }
}

}  // namespace flumex
