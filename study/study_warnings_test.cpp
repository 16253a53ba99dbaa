// The warnings and notices of a study, data set by data set: each code with
// its figures, the classic text where the report prints one (and as the
// report prints it), and every code, level and figure name as the table of
// docs/warnings.md documents them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/golden.h"
#include "core/message_text.h"
#include "study/run_study.h"

namespace flumex {
namespace {

using testing::ReadFileBytes;

std::string SourcePath(const std::string& relative) {
  return std::string(FLUMEX_SOURCE_DIR) + "/" + relative;
}

// An example data set with some columns of one card replaced: each edit is
// the text found (unique in the file) and the text put in its place.
std::string Edited(const std::string& example,
                   const std::vector<std::pair<std::string, std::string>>& edits) {
  std::string text = ReadFileBytes(SourcePath("examples/" + example));
  for (const auto& [found, put] : edits) {
    const std::size_t at = text.find(found);
    EXPECT_NE(at, std::string::npos) << found;
    if (at != std::string::npos) text.replace(at, found.size(), put);
  }
  return text;
}

// A valley dropping into a 50 ft gorge: a dam section 500 ft wide, a flat
// reach of a mile 2000 ft wide, then gorge sections every 0.04 mile. The
// routing curves give each gorge section more than the one above it.
std::string Gorge(int gorge_sections) {
  struct Row {
    float mile, invert, width;
  };
  std::vector<Row> rows = {{0.0f, 1000.0f, 500.0f}, {1.0f, 998.0f, 2000.0f}};
  const float inverts[] = {948.0f, 940.0f, 930.0f, 920.0f};
  for (int k = 0; k < gorge_sections; ++k)
    rows.push_back({1.02f + 0.02f * static_cast<float>(k), inverts[k], 50.0f});
  std::string text =
      "C1        GORGE DAM\n"
      "C2        GORGE CREEK\n"
      "C3                 0         0         0         0         0\n"
      "C4           1100.00   1000.00    50000.   1000.00    300.00     30.00      0.00\n";
  char line[96];
  std::snprintf(line, sizeof line, "C5        %10d         2      0.50      0.00\n",
                static_cast<int>(rows.size()));
  text += line;
  for (std::size_t I = 0; I < rows.size(); ++I) {
    const Row& r = rows[I];
    std::snprintf(line, sizeof line, "C6-%2d     %10.2f      5.00\n", static_cast<int>(I + 1),
                  static_cast<double>(r.mile));
    text += line;
    for (int J = 0; J < 2; ++J) {
      std::snprintf(line, sizeof line, "C7-%d      %10.2f%10.2f      0.00     0.040\n", J + 1,
                    static_cast<double>(r.invert + 200.0f * static_cast<float>(J)),
                    static_cast<double>(r.width * static_cast<float>(J + 1)));
      text += line;
    }
  }
  return text;
}

// Expected: a code and some of its figures.
struct Expected {
  std::string code;
  std::vector<std::pair<std::string, double>> values;
};

struct Case {
  const char* name;
  std::string data_set;
  std::vector<Expected> warnings;  // every one, in order
};

// Every warning of the classic study: the input checks', then the run's.
std::vector<Warning> ClassicWarnings(const Study& study) {
  std::vector<Warning> all = study.warnings;
  all.insert(all.end(), study.classic.warnings.begin(), study.classic.warnings.end());
  return all;
}

// The report (its lines with their carriage control) or the console text
// (without it) as one line of plain text, as a classic warning's text is kept.
std::string PlainText(const std::string& text, bool carriage_control) {
  std::vector<std::string> records;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    records.push_back(carriage_control ? line : " " + line);
  }
  return MessageText(records);
}

double Value(const Warning& w, const std::string& name) {
  for (const auto& [n, v] : w.values)
    if (n == name) return v;
  ADD_FAILURE() << w.code << " has no value " << name;
  return std::nan("");
}

// The codes of docs/warnings.md: level, figure names and example sentence,
// from its table.
struct Documented {
  std::string level;
  std::vector<std::string> values;
  std::string sentence;
};
std::map<std::string, Documented> DocumentedCodes() {
  std::map<std::string, Documented> codes;
  std::istringstream doc(ReadFileBytes(SourcePath("docs/warnings.md")));
  std::string line;
  auto cells = [](const std::string& row) {
    std::vector<std::string> out;
    std::size_t at = 1;
    for (std::size_t bar; (bar = row.find(" | ", at)) != std::string::npos; at = bar + 3)
      out.push_back(row.substr(at, bar - at));
    return out;
  };
  auto names = [](const std::string& cell) {
    std::vector<std::string> out;
    for (std::size_t open = cell.find('`'); open != std::string::npos;) {
      const std::size_t close = cell.find('`', open + 1);
      out.push_back(cell.substr(open + 1, close - open - 1));
      open = cell.find('`', close + 1);
    }
    return out;
  };
  while (std::getline(doc, line)) {
    if (line.rfind("| `", 0) != 0) continue;
    const std::vector<std::string> c = cells(line);
    if (c.size() < 3) continue;
    const std::vector<std::string> code = names(c[0]);
    const std::size_t last = line.rfind(" | ");
    const std::string sentence = line.substr(last + 3, line.size() - last - 5);
    if (code.size() == 1) codes[code[0]] = {c[1], names(c[2]), sentence};
  }
  return codes;
}

// Each warning has a code of the table, its level and its figures' names in
// the table's order, and a sentence.
void ExpectDocumented(const std::vector<Warning>& warnings) {
  static const std::map<std::string, Documented> codes = DocumentedCodes();
  ASSERT_FALSE(codes.empty());
  for (const Warning& w : warnings) {
    SCOPED_TRACE(w.code);
    ASSERT_FALSE(w.code.empty());
    const auto it = codes.find(w.code);
    ASSERT_NE(it, codes.end()) << "not in docs/warnings.md";
    EXPECT_EQ(it->second.level, WarningLevelName(w.level));
    std::vector<std::string> names;
    for (const auto& value : w.values) names.push_back(value.first);
    EXPECT_EQ(names, it->second.values);
    EXPECT_FALSE(w.sentence.empty());
    EXPECT_EQ(w.sentence.back(), '.');
  }
}

// The table documents every code, and the sentence of each is its form with
// figures filled in.
TEST(StudyWarnings, TheDocumentedSentencesAreTheFormsOfTheirCodes) {
  const std::map<std::string, Documented> codes = DocumentedCodes();
  std::vector<std::string> documented, tabled;
  for (const auto& entry : codes) documented.push_back(entry.first);
  for (std::string_view code : WarningCodes()) tabled.emplace_back(code);
  std::sort(tabled.begin(), tabled.end());
  EXPECT_EQ(documented, tabled);
  for (const auto& [code, doc] : codes) {
    SCOPED_TRACE(code);
    const std::string form(WarningForm(code));
    ASSERT_FALSE(form.empty());
    // The form as a pattern: each figure a signed decimal with its unit.
    std::string pattern;
    for (std::size_t at = 0; at < form.size();) {
      const std::size_t open = form.find('{', at);
      for (char ch : form.substr(at, open == std::string::npos ? std::string::npos : open - at)) {
        if (std::string_view("\\^$.|?*+()[]{}").find(ch) != std::string_view::npos) pattern += '\\';
        pattern += ch;
      }
      if (open == std::string::npos) break;
      const std::size_t close = form.find('}', open);
      const std::string name = form.substr(open + 1, form.find(':', open) - open - 1);
      const bool mile = name.ends_with("river_mile");
      const std::string number = "-?[0-9]+(\\.[0-9]+)?";
      pattern += (mile ? "river mile " : "") + number +
                 (name.ends_with("_ft")    ? " ft"
                  : name.ends_with("_cfs") ? " cfs"
                                           : "");
      at = close + 1;
    }
    EXPECT_TRUE(std::regex_match(doc.sentence, std::regex(pattern))) << doc.sentence << "\n"
                                                                     << form;
  }
}

const Expected kPoiEarth{"point_of_interest_moved",
                         {{"entered_river_mile", 18}, {"river_mile", 18.2}, {"section", 8}}};
const Expected kPoiArch{"point_of_interest_moved", {{"river_mile", 5}, {"section", 7}}};
const Expected kPoiGorge{"point_of_interest_moved", {{"entered_river_mile", 0}}};

TEST(StudyWarnings, EachDataSetGivesItsCodesWithTheirFigures) {
  const std::vector<Case> cases = {
      {"earth dam as given", Edited("earthdam.dat", {}), {kPoiEarth}},
      // Levels 5 and 6 of section 2 at one elevation, below the flood: the
      // level check speaks once however often the lookup meets them.
      {"gravity dam, equal top levels",
       Edited("gravity.dat", {{"C7-4          733.00", "C7-4          715.00"},
                              {"C7-5          763.00", "C7-5          720.00"},
                              {"C7-6          823.00", "C7-6          720.00"}}),
       {{"point_of_interest_moved", {{"section", 7}}},
        {"section_levels_not_increasing",
         {{"section", 2}, {"lower_level", 5}, {"upper_level", 6}}}}},
      {"earth dam, breach above the limit of section 1",
       Edited("earthdam.dat", {{"    250.00     90.00", "    900.00     90.00"}}),
       {{"breach_width_limited",
         {{"entered_width_ft", 900}, {"width_ft", 600}, {"limit_width_ft", 630}}},
        kPoiEarth,
        {"breach_peak_submerged", {{"peak_outflow_cfs", 458209.34}}}}},
      // The tailwater stays above the head: the classic message M2.
      {"earth dam, breach far above the limit",
       Edited("earthdam.dat", {{"    250.00     90.00", "   5000.00     90.00"}}),
       {{"breach_width_limited", {{"entered_width_ft", 5000}, {"width_ft", 3333.3333}}},
        kPoiEarth,
        {"breach_tailwater_above_head", {}},
        {"breach_peak_submerged", {}}}},
      // A negative width lifts the limit of an earth dam.
      {"earth dam, negative breach width",
       Edited("earthdam.dat", {{"    250.00     90.00", "   -900.00     90.00"}}),
       {kPoiEarth, {"breach_peak_submerged", {}}}},
      {"arch dam as given",
       Edited("archdam.dat", {}),
       {kPoiArch,
        {"breach_peak_submerged",
         {{"peak_outflow_cfs", 1198708.8},
          {"unsubmerged_peak_cfs", 1306318.4},
          {"submergence_factor", 0.91749746},
          {"lowered_percent", 8.237624}}}}},
      // An arch dam's negative width gets 0.9 x (320 + 60) ft, which the
      // limit of 1.5 x 100 ft cuts to two thirds.
      {"arch dam, negative breach width",
       Edited("archdam.dat", {{"    140.00     30.00", "   -500.00     30.00"}}),
       {{"breach_width_limited",
         {{"entered_width_ft", 342}, {"width_ft", 228}, {"limit_width_ft", 150}}},
        {"arch_negative_width_limited",
         {{"entered_width_ft", -500}, {"default_width_ft", 342}, {"width_ft", 228}}},
        kPoiArch,
        {"breach_peak_submerged", {}}}},
      // HD 250 ft: the threshold is 0.25 minutes, told from 0.225 to 0.275.
      {"arch dam, failure just below the regime threshold",
       Edited("archdam.dat", {{"     30.00   2000.00", "      0.24   2000.00"}}),
       {kPoiArch,
        {"failure_time_near_regime_threshold",
         {{"failure_time_min", 0.24}, {"threshold_min", 0.25}, {"breach_height_ft", 250}}}}},
      {"arch dam, failure just above the regime threshold",
       Edited("archdam.dat", {{"     30.00   2000.00", "      0.27   2000.00"}}),
       {kPoiArch, {"failure_time_near_regime_threshold", {{"failure_time_min", 0.27}}}}},
      {"arch dam, failure beyond a tenth of the threshold",
       Edited("archdam.dat", {{"     30.00   2000.00", "      0.28   2000.00"}}),
       {kPoiArch}},
      // Every gorge section is held at 0.99 of the one above: 1 of 2 is not
      // most of them, 3 of 4 are.
      {"gorge of one section", Gorge(1), {kPoiGorge}},
      {"gorge of three sections",
       Gorge(3),
       {kPoiGorge, {"routed_peaks_capped", {{"sections_capped", 3}, {"sections_routed", 4}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Study study = RunStudy(LoadDataSetText(c.name, c.data_set), StudyRequest{});
    ASSERT_TRUE(study.computed()) << study.console_text;
    const std::vector<Warning> got = ClassicWarnings(study);
    std::vector<std::string> codes, expected_codes;
    for (const Warning& w : got) codes.push_back(w.code);
    for (const Expected& e : c.warnings) expected_codes.push_back(e.code);
    ASSERT_EQ(codes, expected_codes);
    for (std::size_t k = 0; k < got.size(); ++k) {
      for (const auto& [name, value] : c.warnings[k].values) {
        EXPECT_NEAR(Value(got[k], name), value, 1e-6 * std::fabs(value) + 1e-9)
            << got[k].code << " " << name;
      }
    }
    ExpectDocumented(got);
    // A classic text is what the report prints (the level check: what the
    // console shows).
    const std::string report = PlainText(study.report, true);
    const std::string console = PlainText(study.console_text, false);
    for (const Warning& w : got) {
      if (!w.classic.empty()) {
        EXPECT_TRUE(report.find(w.classic) != std::string::npos ||
                    console.find(w.classic) != std::string::npos)
            << w.classic;
      }
    }
  }
}

// The ensemble's notice: every member's width cut by the limit of section 1,
// drawn around the data set's width; a breach inside the limit gives none.
TEST(StudyWarnings, AnEnsembleWhoseEveryWidthIsCutSaysSo) {
  struct EnsembleCase {
    const char* bw;
    std::size_t notices;
  };
  const EnsembleCase cases[] = {{"   5000.00", 1}, {"    250.00", 0}};
  for (const EnsembleCase& c : cases) {
    SCOPED_TRACE(c.bw);
    StudyRequest request;
    request.ensemble = EnsembleStudyRequest{};
    request.ensemble->members = 40;
    const Study study = RunStudy(
        LoadDataSetText("wide.dat", Edited("earthdam.dat", {{"    250.00     90.00",
                                                             std::string(c.bw) + "     90.00"}})),
        request);
    ASSERT_TRUE(study.ensemble.has_value());
    const std::vector<Warning>& notices = study.ensemble->warnings;
    ASSERT_EQ(notices.size(), c.notices);
    if (notices.empty()) continue;
    ExpectDocumented(notices);
    EXPECT_EQ(notices[0].code, "ensemble_width_always_limited");
    EXPECT_EQ(Value(notices[0], "members"), 40);
    EXPECT_EQ(Value(notices[0], "centre_width_ft"), 5000);
    EXPECT_EQ(Value(notices[0], "limit_width_ft"), 630);
  }
}

}  // namespace
}  // namespace flumex
