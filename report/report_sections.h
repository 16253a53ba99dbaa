// The parts of the flood report document, each written onto the end of the
// document text, in the order the document shows them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "report/html_report.h"
#include "report/svg_chart.h"

namespace flumex {

// The style sheet for screen and print.
std::string_view ReportStyle();

void WriteHeaderSection(const HtmlReportInputs& in, std::string& html);
void WriteInputsSection(const HtmlReportInputs& in, std::string& html);
void WriteBreachSection(const HtmlReportInputs& in, std::string& html);
void WriteResultsSection(const HtmlReportInputs& in, std::string& html);
void WriteEnsembleSection(const HtmlReportInputs& in, std::string& html);
void WriteDynamicSection(const HtmlReportInputs& in, std::string& html);
void WriteChartsSection(const HtmlReportInputs& in, std::string& html);
// The stage and flow hydrographs of the chosen sections, within the charts.
void WriteHydrographCharts(const HtmlReportInputs& in, std::string& html);
void WriteMapsSection(const HtmlReportInputs& in, std::string& html);
void WriteScreensSection(const HtmlReportInputs& in, std::string& html);

// The breach peak against the published relations' peaks and bands as an
// <svg>, its axis in the units; empty when there is no relation or no usable
// value.
std::string PeakBandChart(const BreachCheck& check, ExportUnits units = ExportUnits::kUs);

// Small pieces shared by the sections.
// A chart and its caption as a figure of the document.
std::string ChartFigure(const SvgChart& chart, const std::string& caption);
std::string TrimmedName(std::string_view padded, std::string_view if_blank);
std::string DamTypeName(int IDAM);
// A table cell with a figure, right-aligned.
std::string NumberCell(double value, int decimals, bool group = false);
// A table cell with text.
std::string TextCell(std::string_view text);
// A list of warnings (<ul class="classes">): each item with its code and
// level, its sentence and, where the classic report prints one, its text.
// The sentences in metric units when metric is true.
void WriteWarningList(const std::vector<Warning>& warnings, std::string_view classes, bool metric,
                      std::string& html);

// A figure of a quantity in the document's units: the US value times the
// quantity's one factor. A flow in m³/s, 35 times the cfs, keeps a decimal
// more.
std::string MeasureText(double us_value, Quantity quantity, int decimals, ExportUnits units,
                        bool group = false);
// The same figure as a right-aligned table cell.
std::string MeasureCell(double us_value, Quantity quantity, int decimals, ExportUnits units,
                        bool group = false);
// A column head's unit: " <span class="unit">cfs</span>".
std::string UnitSpan(Quantity quantity, ExportUnits units);
// A value in the document's units, for a chart.
double InDocumentUnits(double us_value, Quantity quantity, ExportUnits units);
// "River mile" or "River km", the distance down the valley from the dam.
std::string_view RiverDistanceName(ExportUnits units);

}  // namespace flumex
