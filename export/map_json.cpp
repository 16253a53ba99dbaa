// The flood maps of a study as JSON.
#include "export/map_json.h"

#include "core/units.h"
#include "maps/hazard.h"

namespace flumex {
namespace {

Json PeopleJson(const maps::PeopleAtRisk& people) {
  Json out;
  out["total"] = people.total;
  Json by_hazard;
  // The class number is also the array index, so the array needs seven elements; element 0 is not
  // written.
  for (int h = 1; h <= 6; ++h) {
    by_hazard[maps::HazardName(static_cast<maps::HazardClass>(h))] =
        people.by_hazard[static_cast<std::size_t>(h)];
  }
  out["by_hazard"] = by_hazard;
  Json by_warning;
  // Names and counts are matched by position, so both arrays must keep the same order.
  for (std::size_t w = 0; w < maps::kWarningClassNames.size(); ++w) {
    by_warning[maps::kWarningClassNames[w]] = people.by_warning[w];
  }
  out["by_warning"] = by_warning;
  out["severity_medium"] = people.severity_medium;
  return out;
}

// The probability contours' levels as keys: "1", "10", "50", "90".
std::string PercentKey(double percent) {
  // The cast drops decimals, so the levels must be whole percents: 0.5 would become "0", and two
  // levels with the same whole part would share a key.
  return std::to_string(static_cast<int>(percent));
}

Json EnsemblePeopleJson(const maps::EnsemblePeople& people) {
  Json out;
  out["total"] = people.total;
  Json by_probability;
  for (std::size_t k = 0; k < maps::kProbabilityContours.size(); ++k) {
    // Entry k belongs to contour k, so a change to the list of contours must be matched in the
    // counts.
    by_probability[PercentKey(maps::kProbabilityContours[k])] = people.at_least_percent[k];
  }
  out["by_probability"] = by_probability;
  Json by_depth;
  // Classes count from 1 but their array from 0, hence cls - 1. The text of the range follows the
  // unit flag stored with the people, not the units of the export.
  for (int cls = 1; cls <= maps::kDepthClassCount; ++cls) {
    by_depth[maps::DepthRange(cls, people.si)] =
        people.by_depth_p50[static_cast<std::size_t>(cls - 1)];
  }
  out["by_depth_p50"] = by_depth;
  return out;
}

Json AreaJson(double area_m2, ExportUnits units) {
  // InUnits starts from US values, so square metres go to acres first, even for a metric export:
  // 404685.6422 m2 is 100 acres, then 40.46856 ha.
  const double acres = area_m2 / (kSquareMetresPerSquareFoot * kSquareFeetPerAcre);
  return JsonNumber(InUnits(static_cast<float>(acres), Quantity::kArea, units));
}

}  // namespace

Json MapJson(const maps::MapResult& map, ExportUnits units) {
  Json out;
  out["geometry"] = map.geometry_path;
  out["terrain"] = map.dem_path;
  // Made an array at once so that a map without answers writes [] and not null.
  Json answers = Json::array();
  for (const maps::MapAnswer& a : map.answers) {
    Json answer;
    answer["answer"] = a.answer;
    answer["folder"] = a.folder;
    answer["files"] = a.files;
    answer["wet_cells"] = a.wet_cells;
    answer[FieldName("flooded_area", Quantity::kArea, units)] = AreaJson(a.flooded_area_m2, units);
    // The median figures are added only for an ensemble answer; for others the keys are absent, so
    // a reader must test for them.
    if (a.ensemble) {
      answer["wet_cells_p50"] = a.ensemble->wet_cells_p50;
      answer[FieldName("flooded_area_p50", Quantity::kArea, units)] =
          AreaJson(a.ensemble->flooded_area_p50_m2, units);
    }
    answer["sections_too_short"] = a.short_sections;
    // An ensemble's own counts take precedence over the plain ones, and the two objects have
    // different keys. With neither, "people_at_risk" is left out.
    if (a.ensemble && a.ensemble->people) {
      answer["people_at_risk"] = EnsemblePeopleJson(*a.ensemble->people);
    } else if (a.has_people) {
      answer["people_at_risk"] = PeopleJson(a.people);
    }
    answers.push_back(answer);
  }
  out["answers"] = answers;
  Json warnings = Json::array();
  for (const Warning& w : map.warnings) {
    Json warning;
    warning["code"] = w.code;
    warning["sentence"] = w.sentence;
    warnings.push_back(warning);
  }
  out["warnings"] = warnings;
  return out;
}

}  // namespace flumex
