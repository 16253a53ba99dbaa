// The flood report document of the small valley: its parts in order, one
// results row per section with the jump row and the point of interest, the
// defaulted values and warnings, and hostile names that stay text.
#include "report/html_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "breach/breach_check.h"
#include "report/html_text.h"
#include "report/report_test_fixture.h"

namespace flumex {
namespace {

// The search resumes one character after the start of each match, so overlapping matches count
// too: "aa" is found twice in "aaa".
std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++n;
  }
  return n;
}

class HtmlReportTest : public ::testing::Test {
 protected:
  std::string Document() {
    HtmlReportInputs in;
    in.flood = &result;
    in.data_set = "pine.dat";
    in.run_time = "2026-01-02 03:04 UTC";
    in.version = "9.9.9";
    in.warnings = warnings;
    in.screens = screens;
    in.screens_missing = "no fonts";
    in.extras = extras;
    in.map_figures = map_figures;
    in.map_notes = map_notes;
    in.units = units;
    return HtmlReport(in);
  }

  FloodResult result = testing::SmallValleyResult();
  std::vector<Warning> warnings;
  std::vector<ScreenImage> screens;
  ReportExtras extras;
  std::vector<MapFigureImage> map_figures;
  std::vector<std::string> map_notes;
  ExportUnits units = ExportUnits::kUs;
};

TEST_F(HtmlReportTest, PartsComeInTheirOrder) {
  const std::string html = Document();
  const std::size_t header = html.find("<header id=\"top\">");
  const std::size_t inputs = html.find("<section id=\"inputs\">");
  const std::size_t breach = html.find("<section id=\"breach\">");
  const std::size_t results = html.find("<section id=\"results\">");
  const std::size_t charts = html.find("<section id=\"charts\">");
  const std::size_t plot_screens = html.find("<section id=\"screens\">");
  ASSERT_NE(header, std::string::npos);
  // A part that is not found has position npos, the largest value of its type. No position is
  // greater, so each missing part except the last fails the comparison in which it stands on the
  // left.
  EXPECT_LT(header, inputs);
  EXPECT_LT(inputs, breach);
  EXPECT_LT(breach, results);
  EXPECT_LT(results, charts);
  EXPECT_LT(charts, plot_screens);
  // The last part needs a check of its own, because npos would pass as being after the charts.
  EXPECT_NE(plot_screens, std::string::npos);
  // The closing tag and its line end are 8 characters, so the document must end exactly there.
  EXPECT_EQ(html.rfind("</html>\n"), html.size() - 8);
  // Nothing is fetched and nothing runs.
  for (const char* outside : {"<script", "<link", "http://", "https://", "@import"}) {
    // The string_view makes this a comparison of the characters; comparing the two pointers would
    // not be reliable.
    if (std::string_view(outside) == "http://") {
      // The SVG namespace is a name, not a fetch.
      EXPECT_EQ(Count(html, outside), Count(html, "xmlns=\"http://www.w3.org/2000/svg\""));
    } else {
      EXPECT_EQ(html.find(outside), std::string::npos) << outside;
    }
  }
}

// On paper a label never ends a page with its value on the next, the
// point-of-interest badge stays on one line in its row, and pages are numbered.
TEST_F(HtmlReportTest, ThePrintedDocumentKeepsLabelsWithTheirValues) {
  const std::string html = Document();
  const std::size_t print = html.find("@media print {");
  ASSERT_NE(print, std::string::npos);
  const std::string screen_and_paper = html.substr(0, print);
  const std::string paper_only = html.substr(print, html.find("\n}\n", print) - print);
  struct Rule {
    const std::string* where;
    const char* rule;
  };
  for (const Rule& r : {
           Rule{&paper_only, "dl.facts div { break-inside: avoid;"},
           Rule{&paper_only, "h2, h3, caption, dt { break-after: avoid;"},
           Rule{&screen_and_paper, ".badge { display: inline-block; white-space: nowrap;"},
           Rule{&screen_and_paper, "tr.poi > th { white-space: nowrap; }"},
           Rule{&screen_and_paper,
                "@bottom-right { content: \"page \" counter(page) \" of \" counter(pages);"},
       }) {
    EXPECT_NE(r.where->find(r.rule), std::string::npos) << r.rule;
  }
  // The facts are label and value in one block, the badge inside the row's header.
  EXPECT_NE(html.find("<div><dt>"), std::string::npos);
  EXPECT_NE(html.find("<th scope=\"row\">4 <span class=\"badge poi-badge\">POI</span></th>"),
            std::string::npos);
}

TEST_F(HtmlReportTest, HeaderNamesTheRun) {
  const std::string html = Document();
  // Most of the facts are searched with their tags, which ties each text to its place in the
  // header. The version 9.9.9 also shows that a given version is used instead of the one built in.
  for (const char* fact :
       {"<h1>PINE HOLLOW DAM</h1>", "<dd>PINE CREEK</dd>",
        "LOWER FORD <span class=\"aside\">(mile "
        "6.00, section 4)</span>",
        "<code>pine.dat</code>", "<dd>2026-01-02 03:04 UTC</dd>", "<dd>FLUMEX 9.9.9</dd>",
        "<dd>earth</dd>", "<title>Flood report: PINE HOLLOW DAM</title>"}) {
    EXPECT_NE(html.find(fact), std::string::npos) << fact;
  }
}

TEST_F(HtmlReportTest, ResultsTableHasARowPerSectionAndTheJumpRow) {
  const std::string html = Document();
  const std::size_t begin = html.find("<table id=\"results-table\"");
  const std::string table = html.substr(begin, html.find("</table>", begin) - begin);
  EXPECT_EQ(Count(table, "<tr class=\"section"), 5u);
  EXPECT_EQ(Count(table, "<tr class=\"section poi\" id=\"section-4\">"), 1u);
  EXPECT_EQ(Count(table, "<tr class=\"jump\">"), 1u);
  // The jump row follows its section.
  EXPECT_LT(table.find("id=\"section-3\""), table.find("<tr class=\"jump\">"));
  EXPECT_LT(table.find("<tr class=\"jump\">"), table.find("id=\"section-4\""));
  EXPECT_NE(table.find("<td class=\"num\">1103.50</td><td class=\"num\">33.50</td>"),
            std::string::npos);
  // Section 5 is never flooded: no times of flooding or deflooding; section
  // 1 has no flood depth (FLD 0), said as such, never as not flooded.
  EXPECT_EQ(Count(table, "title=\"not flooded\""), 2u);
  EXPECT_EQ(Count(table, "<td class=\"none\">no flood depth given</td>"), 2u);
  EXPECT_NE(table.find("<td class=\"num\">410,000</td>"), std::string::npos);
}

TEST_F(HtmlReportTest, DefaultedValuesAreMarked) {
  const std::string html = Document();
  // The exact count shows that no input other than the two named below is marked.
  EXPECT_EQ(Count(html, "<tr class=\"defaulted\">"), 2u);
  EXPECT_NE(html.find("<tr class=\"defaulted\"><td>Final breach width</td>"), std::string::npos);
  EXPECT_NE(html.find("<tr class=\"defaulted\"><td>Dead-storage equivalent Manning n</td>"),
            std::string::npos);
}

TEST_F(HtmlReportTest, WarningsOfTheRunAreListed) {
  EXPECT_NE(Document().find("The run gave no warnings."), std::string::npos);
  // The input checks' warnings, then the run's own; a notice without a
  // classic text and names that stay text.
  warnings = {{"breach_width_limited",
               WarningLevel::kWarning,
               {},
               "Cut to 266.7 ft.",
               "BREACH WIDTH (400.0) WAS CHANGED TO (266.7)",
               ""},
              {"point_of_interest_moved",
               WarningLevel::kNotice,
               {},
               "At <3> & so on.",
               "POINT <MOVED> & SO ON",
               ""}};
  result.warnings = {
      {"routed_peaks_capped", WarningLevel::kNotice, {}, "Held at the cap.", "", ""}};
  const std::string html = Document();
  EXPECT_NE(html.find("<li class=\"warning\" data-code=\"breach_width_limited\"><strong>Warning:"
                      "</strong> Cut to 266.7 ft. <span class=\"classic\">The classic report: "
                      "<samp>BREACH WIDTH (400.0) WAS CHANGED TO (266.7)</samp></span></li>\n<li "
                      "class=\"notice\" data-code=\"point_of_interest_moved\">At &lt;3&gt; &amp; "
                      "so on. <span class=\"classic\">The classic report: <samp>POINT "
                      "&lt;MOVED&gt; &amp; SO ON</samp></span></li>\n<li class=\"notice\" "
                      "data-code=\"routed_peaks_capped\">Held at the cap.</li>\n</ul>"),
            std::string::npos)
      << html;
}

TEST_F(HtmlReportTest, ScreensAreEmbeddedOrTheirAbsenceExplained) {
  EXPECT_NE(Document().find("The plot screens were not drawn: no fonts."), std::string::npos);
  // The bytes are not real images; they are only carried into the document. The first one starts
  // above 127, as binary data may.
  screens = {{"screen0-poi", 640, 350, "\x89PNG-one"}, {"screen3-table-page2", 640, 350, "two"}};
  const std::string html = Document();
  // The expected text is made with the same Base64 function, so this checks the embedding and not
  // the encoding.
  EXPECT_NE(html.find("src=\"data:image/png;base64," + Base64("\x89PNG-one") + "\""),
            std::string::npos);
  // The caption joins the kind, taken from the start of the name, with the page number at its end.
  EXPECT_NE(html.find("<figcaption>Results table, page 2</figcaption>"), std::string::npos);
  EXPECT_EQ(Count(html, "<img "), 2u);
}

TEST_F(HtmlReportTest, FloodMapsWhenMapped) {
  EXPECT_EQ(Document().find("<section id=\"maps\">"), std::string::npos);
  EXPECT_EQ(Document().find("href=\"#maps\""), std::string::npos);
  map_figures = {{"Maximum depth, classic answer", 640, 350, "\x89PNG-map"}};
  map_notes = {"Classic answer: 120 acres flooded <over> 4000 cells."};
  const std::string html = Document();
  const std::size_t maps = html.find("<section id=\"maps\">");
  ASSERT_NE(maps, std::string::npos);
  EXPECT_LT(html.find("<section id=\"results\">"), maps);
  EXPECT_LT(maps, html.find("<section id=\"charts\">"));
  EXPECT_NE(html.find("href=\"#maps\""), std::string::npos);
  EXPECT_NE(html.find("src=\"data:image/png;base64," + Base64("\x89PNG-map") + "\""),
            std::string::npos);
  EXPECT_NE(html.find("<figcaption>Maximum depth, classic answer</figcaption>"), std::string::npos);
  EXPECT_NE(html.find("<li>Classic answer: 120 acres flooded &lt;over&gt; 4000 cells.</li>"),
            std::string::npos);
}

TEST_F(HtmlReportTest, TheBreachCrossCheckWhenComputed) {
  EXPECT_EQ(Document().find("breach-peaks"), std::string::npos);
  // A peak far below the record of embankment dam failures.
  result.QDM = 2000;
  BreachCheckOptions options;
  options.detection_delay_min = 10;
  const BreachCheck check = CheckBreach(result, options);
  extras.breach = &check;
  const std::string html = Document();
  for (const PeakEstimate& p : check.peaks) {
    EXPECT_NE(html.find("<td>" + EscapeText(RelationName(p.relation)) + "</td>"), std::string::npos)
        << RelationName(p.relation);
  }
  EXPECT_NE(html.find("<tr class=\"qdm\"><td>FLUMEX (QDM)</td><td class=\"num\">2,000</td>"),
            std::string::npos);
  EXPECT_NE(html.find("QDM is below the 95 % band of Froehlich (1995a)"), std::string::npos);
  // The chart of the bands: a bar for each relation with a band, QDM marked.
  const std::size_t chart = html.find("<figure class=\"chart\" id=\"chart-breach-bands\">");
  ASSERT_NE(chart, std::string::npos);
  const std::string bands = html.substr(chart, html.find("</figure>", chart) - chart);
  std::size_t with_band = 0;
  for (const PeakEstimate& p : check.peaks) with_band += p.band_cfs ? 1 : 0;
  EXPECT_EQ(Count(bands, "class=\"band\""), with_band);
  EXPECT_NE(bands.find(">QDM 2,000 cfs</text>"), std::string::npos);
  EXPECT_NE(html.find("<caption>Agency ranges for earth dams"), std::string::npos);
  EXPECT_NE(html.find("10.0 minutes after the start of the breach"), std::string::npos);
  // Severity and warning time join the results table, one set per section.
  const std::size_t begin = html.find("<table id=\"results-table\"");
  const std::string table = html.substr(begin, html.find("</table>", begin) - begin);
  EXPECT_NE(table.find("class=\"results wide\""), std::string::npos);
  EXPECT_EQ(Count(table, "<tr class=\"section"), 5u);
  EXPECT_EQ(Count(table, "<td>medium</td>") + Count(table, "<td>low</td>"), 5u);
  // Two sections without a warning time, and the dam's section's two times
  // of flooding and deflooding without a flood depth.
  EXPECT_EQ(Count(table, "never above its flood depth") + Count(table, "no flood depth given"), 4u);
}

TEST_F(HtmlReportTest, ConcreteDamsAreCheckedAgainstTheRangesOnly) {
  // The dam type is set before CheckBreach runs, so both the check and the document see a concrete
  // gravity dam.
  result.ds.IDAM = 1;
  const BreachCheck check = CheckBreach(result, BreachCheckOptions{});
  extras.breach = &check;
  const std::string html = Document();
  EXPECT_NE(html.find("they do not apply to a concrete gravity dam"), std::string::npos);
  // A check is present here, yet the peaks and their chart stay out; only the agency ranges
  // remain.
  EXPECT_EQ(html.find("breach-peaks"), std::string::npos);
  EXPECT_EQ(html.find("chart-breach-bands"), std::string::npos);
  EXPECT_NE(html.find("<caption>Agency ranges for concrete gravity dams"), std::string::npos);
}

TEST_F(HtmlReportTest, EnsembleBandsWhenComputed) {
  const EnsembleResult ensemble = testing::SmallValleyEnsemble();
  extras.ensemble = &ensemble;
  const std::string html = Document();
  // The test stops here if the section is missing, because npos would pass the next comparison as
  // being after the results.
  ASSERT_NE(html.find("<section id=\"ensemble\">"), std::string::npos);
  EXPECT_LT(html.find("<section id=\"results\">"), html.find("<section id=\"ensemble\">"));
  EXPECT_LT(html.find("<section id=\"ensemble\">"), html.find("<section id=\"charts\">"));
  EXPECT_NE(html.find("<a href=\"#ensemble\">Ensemble</a>"), std::string::npos);
  // The counts differ on purpose: two of the thousand members were not computed, and the text has
  // to show both figures.
  EXPECT_NE(html.find("998 computed of 1,000"), std::string::npos);
  EXPECT_NE(html.find("breach_outflow_range 2"), std::string::npos);
  const std::size_t begin = html.find("<table id=\"ensemble-table\"");
  const std::string table = html.substr(begin, html.find("</table>", begin) - begin);
  EXPECT_EQ(Count(table, "<tr class=\"ensemble-section"), 5u);
  // The closing quote follows "poi" here, so only the row of the point of interest matches.
  EXPECT_EQ(Count(table, "<tr class=\"ensemble-section poi\">"), 1u);
  // No member floods the dam section: its three times of flooding are dashes.
  EXPECT_EQ(Count(table, "&#8212;"), 3u);
  EXPECT_EQ(Count(table, ">P50</th>"), 3u);
  // A band and a line in each of the three charts.
  EXPECT_EQ(Count(html, "P5 to P95 of the ensemble</text>"), 3u);
  EXPECT_EQ(Count(html, "P50 of the ensemble</text>"), 3u);
  // Each band's area and its legend swatch.
  EXPECT_EQ(Count(html, "fill-opacity:0.22"), 6u);
}

// The members flooded are a percentage: a quarter of the members is 25.0,
// every member 100.0.
TEST_F(HtmlReportTest, MembersFloodedArePercent) {
  EnsembleResult ensemble = testing::SmallValleyEnsemble();
  ensemble.sections[2].members_flooded = 250;
  ensemble.sections[2].probability_flooded = 0.25;
  extras.ensemble = &ensemble;
  const std::string html = Document();
  const std::size_t begin = html.find("<table id=\"ensemble-table\"");
  const std::string table = html.substr(begin, html.find("</table>", begin) - begin);
  std::vector<std::string> rows;
  for (std::size_t at = table.find("<tr class=\"ensemble-section"); at != std::string::npos;
       at = table.find("<tr class=\"ensemble-section", at + 1)) {
    rows.push_back(table.substr(at, table.find("</tr>", at) - at));
  }
  ASSERT_EQ(rows.size(), 5u);
  const auto last_cell = [](const std::string& row) {
    const std::size_t cell = row.rfind("<td");
    return row.substr(row.find('>', cell) + 1, row.find("</td>", cell) - row.find('>', cell) - 1);
  };
  EXPECT_EQ(last_cell(rows[2]), "25.0") << rows[2];
  EXPECT_EQ(last_cell(rows[1]), "100.0") << rows[1];
}

TEST_F(HtmlReportTest, AnEnsembleOfOnePercentileHasALineAndNoBand) {
  // With a single percentile there is no lower and upper edge to fill between, so the charts keep
  // just the line, named P90 after the one given.
  const EnsembleResult ensemble = testing::SmallValleyEnsemble({90});
  extras.ensemble = &ensemble;
  const std::string html = Document();
  EXPECT_EQ(Count(html, "fill-opacity:0.22"), 0u);
  EXPECT_EQ(Count(html, "P90 of the ensemble</text>"), 3u);
}

TEST_F(HtmlReportTest, TheDynamicAnswerBesideTheClassicOne) {
  dynamic::DynamicResult d = testing::SmallValleyDynamic();
  extras.dynamic = &d;
  std::string html = Document();
  ASSERT_NE(html.find("<section id=\"dynamic\">"), std::string::npos);
  EXPECT_LT(html.find("<section id=\"results\">"), html.find("<section id=\"dynamic\">"));
  EXPECT_LT(html.find("<section id=\"dynamic\">"), html.find("<section id=\"charts\">"));
  const std::size_t begin = html.find("<table id=\"dynamic-table\"");
  const std::string table = html.substr(begin, html.find("</table>", begin) - begin);
  EXPECT_EQ(Count(table, "<tr class=\"dynamic-section"), 5u);
  // Section 2: 300,000 cfs classic, 360,000 dynamic.
  EXPECT_NE(table.find("<td class=\"num\">300,000</td><td class=\"num\">360,000</td><td "
                       "class=\"num\">120.0</td>"),
            std::string::npos);
  for (const char* line :
       {"Dynamic wave: maximum water surface</text>", "Dynamic wave: peak flow</text>",
        "Dynamic wave: maximum depth</text>", "Flow at the dam (section 1, mile 0.00)</text>",
        "Stage at LOWER FORD (section 4, mile 6.00)</text>"}) {
    EXPECT_EQ(Count(html, line), 1u) << line;
  }
  // The three valley charts, and the stage and flow at the dam and the point
  // of interest.
  EXPECT_EQ(Count(html, "<figure class=\"chart\""), 7u);
  EXPECT_NE(html.find("<dt>Checks</dt><dd>every physical check passed</dd>"), std::string::npos);

  // The checks' findings, each with its level and code, the untrusted one
  // said at the top.
  d.warnings = {
      {"dynamic_added_base_flow", WarningLevel::kNotice, {}, "Depths stand on 10 cfs.", "", ""},
      {"dynamic_surface_above_reservoir", WarningLevel::kUntrusted, {}, "Water > pool.", "", ""}};
  html = Document();
  EXPECT_NE(html.find("<dt>Checks</dt><dd><strong>the answer cannot be trusted</strong>"),
            std::string::npos);
  EXPECT_NE(html.find("<li class=\"notice\" data-code=\"dynamic_added_base_flow\">Depths stand "
                      "on 10 cfs.</li>"),
            std::string::npos);
  EXPECT_NE(html.find("<li class=\"untrusted\" data-code=\"dynamic_surface_above_reservoir\">"
                      "<strong>Not trusted:</strong> Water &gt; pool.</li>"),
            std::string::npos);
  d.warnings.clear();

  // A routing that stopped says why and draws no hydrographs it does not have.
  d.ok = false;
  d.failure = "depth <0 at section 3 & 1.5 h";
  d.hydrographs.clear();
  html = Document();
  EXPECT_NE(html.find("stopped:</strong> depth &lt;0 at section 3 &amp; 1.5 h"), std::string::npos);
  EXPECT_EQ(Count(html, "<figure class=\"chart\""), 3u);
}

// The chosen sections each get a stage and a flow chart, once, in the order
// given; none chosen: the dam and the point of interest. A section the
// routing has not (a dam of a batch with fewer sections) is said, not drawn.
TEST_F(HtmlReportTest, TheHydrographsOfTheChosenSections) {
  const dynamic::DynamicResult d = testing::SmallValleyDynamic();
  extras.dynamic = &d;
  const struct {
    std::vector<int> chosen;
    std::vector<int> charted;
    std::vector<int> said_missing;
  } cases[] = {
      {{}, {1, 4}, {}},
      {{4}, {4}, {}},
      {{5, 2, 5}, {5, 2}, {}},
      {{1, 9}, {1}, {9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.chosen));
    extras.hydrograph_sections = c.chosen;
    const std::string html = Document();
    // Each section charted once, its stage and its flow, in the order of the
    // document.
    std::vector<std::pair<std::size_t, int>> at;
    for (int I = 1; I <= 9; ++I) {
      const std::string n = std::to_string(I);
      const std::string stage = "<figure class=\"chart\" id=\"chart-hydrograph-stage-" + n + "\"";
      const std::string flow = "<figure class=\"chart\" id=\"chart-hydrograph-flow-" + n + "\"";
      EXPECT_LE(Count(html, stage), 1u);
      EXPECT_EQ(Count(html, stage), Count(html, flow)) << "section " << n;
      if (Count(html, stage) == 1) at.emplace_back(html.find(stage), I);
    }
    std::sort(at.begin(), at.end());
    std::vector<int> charted;
    for (const auto& [where, I] : at) charted.push_back(I);
    EXPECT_EQ(charted, c.charted);
    for (const int I : c.said_missing) {
      EXPECT_NE(html.find("Section " + std::to_string(I) +
                          " was chosen, but the data set's sections are numbered 1 to 5"),
                std::string::npos);
    }
    EXPECT_EQ(Count(html, " was chosen, but "), c.said_missing.size());
  }
  // The flood depth is drawn where the section has one (not at the dam,
  // whose FLD is 0), and the caption says when it has none.
  extras.hydrograph_sections = {1, 2};
  const std::string html = Document();
  const std::size_t dam = html.find("id=\"hydrographs-1\"");
  const std::size_t second = html.find("id=\"hydrographs-2\"");
  ASSERT_NE(dam, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  const std::string at_dam = html.substr(dam, second - dam);
  const std::string at_second = html.substr(second, html.find("</div>", second) - second);
  EXPECT_EQ(Count(at_dam, "Flood depth above the invert</text>"), 0u);
  EXPECT_NE(at_dam.find("no flood depth is given for this section."), std::string::npos);
  EXPECT_EQ(Count(at_second, "Flood depth above the invert</text>"), 1u);
}

// The figures of a table row: the text of each right-aligned cell, and of
// each breach width or limit given as text.
std::vector<std::string> NumberCells(const std::string& html, const std::string& row_start) {
  const std::size_t begin = html.find(row_start);
  if (begin == std::string::npos) return {};
  const std::string row = html.substr(begin, html.find("</tr>", begin) - begin);
  std::vector<std::string> cells;
  const std::string open = "<td class=\"num\">";
  for (std::size_t at = row.find(open); at != std::string::npos; at = row.find(open, at + 1)) {
    const std::size_t from = at + open.size();
    cells.push_back(row.substr(from, row.find("</td>", from) - from));
  }
  return cells;
}

// A figure as the document writes it ("1,234.5") and its decimals.
double FigureOf(std::string text, int* decimals) {
  text.erase(std::remove(text.begin(), text.end(), ','), text.end());
  const std::size_t point = text.find('.');
  *decimals = point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
  return std::stod(text);
}

// Factors written out from their definitions (international foot, statute
// mile), not taken from the program's table.
constexpr double kFoot = 0.3048;
constexpr double kCubicFoot = kFoot * kFoot * kFoot;
constexpr double kMileKm = 5280 * kFoot / 1000;

// Every figure of the document in metric units is its US figure times the
// quantity's factor, within the rounding of both; times and ratios stay.
TEST_F(HtmlReportTest, MetricFiguresAreTheUsFiguresTimesTheirFactors) {
  const EnsembleResult ensemble = testing::SmallValleyEnsemble();
  const dynamic::DynamicResult d = testing::SmallValleyDynamic();
  const BreachCheck check = CheckBreach(result, BreachCheckOptions{});
  extras.ensemble = &ensemble;
  extras.dynamic = &d;
  extras.breach = &check;
  const std::string us = Document();
  units = ExportUnits::kSi;
  const std::string si = Document();
  struct Row {
    const char* start;            // where the row begins
    std::vector<double> factors;  // of its figures, in order
  };
  const double f = kFoot;
  const Row rows[] = {
      // mile, peak flow, water surface, depth, three times, flood depth,
      // top width, velocity, DV (ft2/s)
      {"<tr class=\"section\" id=\"section-2\">",
       {kMileKm, kCubicFoot, f, f, 1, 1, 1, f, f, f, f * f}},
      // mile, flow classic and dynamic, ratio, surfaces, their difference, times
      {"<tr class=\"dynamic-section\"><th scope=\"row\">2<",
       {kMileKm, kCubicFoot, kCubicFoot, 1, f, f, f, 1, 1, 1}},
      // mile, three flows, three surfaces, three times, members flooded %
      {"<tr class=\"ensemble-section\"><th scope=\"row\">2<",
       {kMileKm, kCubicFoot, kCubicFoot, kCubicFoot, f, f, f, 1, 1, 1, 1}},
      {"<tr class=\"qdm\"><td>FLUMEX (QDM)</td>", {kCubicFoot}},
      {"<tr><td>Dam breach elevation</td>", {f}},
      {"<tr><td>Breach height</td>", {f}},
      {"<tr><td>Non-breach flow</td>", {kCubicFoot}},
      {"<tr><td>Distance to the point of interest</td>", {kMileKm}},
      // The reservoir's volume (acre-ft to m3) and area (acres to ha).
      {"<td>Reservoir volume</td>", {43560 * kCubicFoot}},
      {"<td>Reservoir surface area</td>", {43560 * f * f / 10000}},
      // The cross sections' table: mile and flood depth.
      {"<tr><th scope=\"row\">2</th>", {kMileKm, f}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.start);
    const std::vector<std::string> us_cells = NumberCells(us, row.start);
    const std::vector<std::string> si_cells = NumberCells(si, row.start);
    ASSERT_EQ(us_cells.size(), row.factors.size());
    ASSERT_EQ(si_cells.size(), row.factors.size());
    for (std::size_t k = 0; k < row.factors.size(); ++k) {
      int us_decimals = 0, si_decimals = 0;
      const double us_figure = FigureOf(us_cells[k], &us_decimals);
      const double metric_figure = FigureOf(si_cells[k], &si_decimals);
      const double rounding =
          0.5 * std::pow(10.0, -si_decimals) + 0.5 * std::pow(10.0, -us_decimals) * row.factors[k];
      EXPECT_NEAR(metric_figure, us_figure * row.factors[k], rounding * 1.0001)
          << "figure " << k << ": " << us_cells[k] << " and " << si_cells[k];
    }
  }
  // No US unit is left in a column head, an axis, a legend or a fact.
  for (const char* label : {">cfs<", ">ft-msl<", ">ft<", ">mi<", ">ft/s<", "(cfs", "(ft-msl)",
                            "(mi)", " cfs<", " ft,", " acre-ft<", "River mile"}) {
    EXPECT_EQ(Count(si, label), 0u) << label;
  }
  for (const char* label : {"<span class=\"unit\">m&#179;/s</span>", "Peak flow (m³/s)</text>",
                            "Elevation (m-msl)</text>", "Flow (m³/s)</text>",
                            "Distance along the river from the dam (km)</text>",
                            "Peak outflow (m³/s, logarithmic scale)</text>"}) {
    EXPECT_NE(si.find(label), std::string::npos) << label;
  }
}

TEST_F(HtmlReportTest, HostileNamesStayText) {
  const std::string dam = "<script>alert('dam')</script> & \"SONS\"";
  // The river name is long enough to show that the header neither cuts a name nor fails on it.
  const std::string long_name(5000, 'W');
  result.ds.dam_name = dam;
  result.ds.river_name = long_name;
  // The name tries to close the table around it. In the header a span stands between the name and
  // "(mile", so the last count of this test, which looks for the two side by side, finds the
  // charts alone.
  result.ds.poi_name = "</td></tr></table><img src=x onerror=alert(1)>";
  const std::string html = Document();
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_EQ(html.find("<img src=x"), std::string::npos);
  EXPECT_EQ(html.find("</table><img"), std::string::npos);
  const std::string escaped =
      "&lt;script&gt;alert(&#39;dam&#39;)&lt;/script&gt; &amp; &quot;SONS&quot;";
  EXPECT_NE(html.find("<h1>" + escaped + "</h1>"), std::string::npos);
  EXPECT_NE(html.find("<title>Flood report: " + escaped + "</title>"), std::string::npos);
  EXPECT_NE(html.find("<dd>" + long_name + "</dd>"), std::string::npos);
  // The point of interest marks every chart, escaped there too.
  EXPECT_EQ(
      Count(html, "&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;&lt;img src=x onerror=alert(1)&gt; (mile"),
      3u);
}

TEST_F(HtmlReportTest, ValuesOutsideTheFloatRangeNeverShowAsNotANumber) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Flow, elevation, time and breach peak each get a bad value, since they reach the document
  // through different cells and charts.
  result.sections[1].max_flow_cfs = inf;
  result.sections[2].max_elevation_ft = nan;
  result.sections[3].time_flooding_h = nan;
  result.QDM = inf;
  const std::string html = Document();
  // The whole document is searched, style sheet and fixed wording included. A word such as
  // "information" or "inflow" added to the report in lower case would therefore fail this test as
  // well.
  for (const char* bad : {"nan", "inf", "NaN", "Inf"}) {
    EXPECT_EQ(html.find(bad), std::string::npos) << bad;
  }
}

}  // namespace
}  // namespace flumex
