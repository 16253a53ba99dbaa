// Cards from a valley cut from a terrain model.
#include "study/sections_data_set.h"

#include <cstdio>

namespace flumex {
namespace {

// True when value, written with the decimals, takes at most width columns.
bool Fits(double value, int width, int decimals) {
  // snprintf returns the full length even when the text is cut to the buffer, so a very long
  // number is still measured rightly. With 2 decimals, 1234567.89 takes 10 columns and fits;
  // 12345678.90 takes 11 and does not. Infinity and NaN never fit.
  char text[64];
  const int length = std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return std::isfinite(value) && length > 0 && length <= width;
}

std::string Padded(const std::string& text, std::size_t length) {
  std::string padded = text.substr(0, length);
  padded.resize(length, ' ');
  return padded;
}

}  // namespace

bool SectionsDataSet(const terrain::ValleyCut& cut, const SectionsCardFields& fields,
                     DamDataSet* ds, std::vector<Warning>* notices, std::string* error) {
  // Filled locally and copied to *ds only at the very end, so a refusal leaves the caller's data
  // set untouched.
  DamDataSet d;
  struct Name {
    const std::string& text;
    std::size_t length;
    const char* option;
    std::string* field;
  };
  for (const Name& name : {Name{fields.dam_name, 40, "--dam-name", &d.dam_name},
                           Name{fields.river_name, 40, "--river-name", &d.river_name},
                           Name{fields.poi_name, 25, "--poi-name", &d.poi_name}}) {
    // Refused rather than cut short: Padded would silently drop the end of a longer name. The size
    // counts bytes, so a UTF-8 letter of two bytes counts twice.
    if (name.text.size() > name.length) {
      *error = std::string(name.option) + ": at most " + std::to_string(name.length) +
               " characters, not " + std::to_string(name.text.size());
      return false;
    }
    *name.field = Padded(name.text, name.length);
  }
  d.IDAM = fields.IDAM;
  d.HDE = static_cast<float>(cut.geometry.pool_elevation_ft);
  d.BME = static_cast<float>(std::isnan(fields.BME_ft) ? cut.dam_invert_ft : fields.BME_ft);
  const bool held = cut.reservoir.held;
  const bool vol_given = !std::isnan(fields.VOL_acre_ft);
  const bool sa_given = !std::isnan(fields.SA_acres);
  // One given value is enough to go on. With no reservoir held and only a volume of 500, VOL is
  // 500, SA stays 0, and the notice says the area is left to the checks.
  if (!held && !vol_given && !sa_given) {
    *error = "the terrain does not hold the reservoir (" + cut.reservoir.why_not +
             "); give --volume and --surface-area";
    return false;
  }
  // A given value wins over the measured one even when the terrain holds the reservoir.
  d.VOL = static_cast<float>(vol_given ? fields.VOL_acre_ft
                             : held    ? cut.reservoir.volume_acre_ft
                                       : 0);
  d.SA = static_cast<float>(sa_given ? fields.SA_acres : held ? cut.reservoir.area_acres : 0);
  std::string said;
  auto source = [&](bool given, const char* option) {
    return given  ? std::string("given by ") + option
           : held ? std::string("measured on the terrain")
                  : std::string("left to the checks");
  };
  char text[256];
  std::snprintf(
      text, sizeof text,
      "The reservoir's volume VOL %.0f acre-ft is %s; its surface area SA %.2f acres is %s.", d.VOL,
      source(vol_given, "--volume").c_str(), d.SA, source(sa_given, "--surface-area").c_str());
  notices->push_back({"reservoir_source",
                      WarningLevel::kNotice,
                      {{"VOL_acre_ft", d.VOL}, {"SA_acres", d.SA}},
                      text,
                      "",
                      ""});
  d.BW = static_cast<float>(fields.BW_ft);
  d.TFM = static_cast<float>(fields.TFM_min);
  d.QO = static_cast<float>(fields.QO_cfs);
  d.NS = static_cast<std::int32_t>(cut.sections.size());
  // The first section's level count stands for all. The loop below reads that many levels from
  // every section, so none may have fewer.
  d.NCS = d.NS > 0 ? static_cast<std::int32_t>(cut.sections[0].levels.size()) : 0;
  d.CMS = 0;
  // Without a given mile the last section's is used; an empty cut gives 0 here and is refused just
  // below.
  d.DISTTN = static_cast<float>(std::isnan(fields.DISTTN_mi)
                                    ? (cut.sections.empty() ? 0 : cut.sections.back().river_mile)
                                    : fields.DISTTN_mi);
  // Must come before the loops below, which use these counts to index the data set's sections and
  // levels.
  if (d.NS < 1 || d.NS > kMaxSections || d.NCS < 1 || d.NCS > kMaxLevels) {
    *error = "the cut gives " + std::to_string(d.NS) + " sections of " + std::to_string(d.NCS) +
             " levels; a data set holds 1 to 50 sections of 1 to 8 levels";
    return false;
  }

  struct Field {
    const char* name;
    double value;
    int decimals;
    std::string where;
  };
  // The values are read back from d, after narrowing to float, so the width test sees what the
  // data set holds and not the terrain's doubles.
  std::vector<Field> checked = {{"HDE", d.HDE, 2, "card C4"}, {"BME", d.BME, 2, "card C4"},
                                {"VOL", d.VOL, 0, "card C4"}, {"SA", d.SA, 2, "card C4"},
                                {"BW", d.BW, 2, "card C4"},   {"TFM", d.TFM, 2, "card C4"},
                                {"QO", d.QO, 2, "card C4"},   {"DISTTN", d.DISTTN, 2, "card C5"}};
  for (int I = 1; I <= d.NS; ++I) {
    // The data set counts sections and levels from 1, the cut's vectors from 0: section 1 is
    // sections[0].
    const terrain::CutSection& s = cut.sections[static_cast<std::size_t>(I - 1)];
    const std::string section = "section " + std::to_string(I);
    d.D(I) = static_cast<float>(s.river_mile);
    d.FLD(I) = static_cast<float>(fields.FLD_ft);
    checked.push_back({"D", d.D(I), 2, section});
    checked.push_back({"FLD", d.FLD(I), 2, section});
    for (int J = 1; J <= d.NCS; ++J) {
      const terrain::CutLevel& level = s.levels[static_cast<std::size_t>(J - 1)];
      d.HS(J, I) = static_cast<float>(level.elevation_ft);
      d.BS(J, I) = static_cast<float>(level.active_width_ft);
      d.BSS(J, I) = static_cast<float>(level.inactive_width_ft);
      d.CM(J, I) = static_cast<float>(level.manning_n);
      const std::string where = section + ", level " + std::to_string(J);
      checked.push_back({"HS", d.HS(J, I), 2, where});
      checked.push_back({"BS", d.BS(J, I), 2, where});
      checked.push_back({"BSS", d.BSS(J, I), 2, where});
      // Manning n is tested with three decimals, the other values of a level with two: 0.045 would
      // show as 0.04 or 0.05 with two.
      checked.push_back({"CM", d.CM(J, I), 3, where});
    }
  }
  // Checked in the order they were added, and the first misfit ends the search: one message is
  // given even when several values are too wide.
  for (const Field& f : checked) {
    if (!Fits(f.value, 10, f.decimals)) {
      std::snprintf(text, sizeof text, "%s: %s %.*f does not fit the 10 columns of its field",
                    f.where.c_str(), f.name, f.decimals, f.value);
      *error = text;
      return false;
    }
  }
  *ds = d;
  return true;
}

}  // namespace flumex
