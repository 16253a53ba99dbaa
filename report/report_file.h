// The flood report document put in place as a file: written beside the
// target under a temporary name and renamed, so an old report stays whole
// until the new one is complete.
#pragma once

#include <ctime>
#include <string>

#include "report/html_report.h"

namespace flumex {

// Writes HtmlReport(inputs) to path; false, with a message naming the path
// and the cause in *error, when it cannot be written.
bool WriteHtmlReportFile(const std::string& path, const HtmlReportInputs& inputs,
                         std::string* error);

// The run time as the report shows it: "2026-12-24 13:45 UTC".
std::string RunTimeText(std::time_t when);

// The time a report states: SOURCE_DATE_EPOCH (seconds since 1970 in UTC)
// when the environment sets it to a whole number, so reports made for
// comparison carry a fixed time; otherwise now.
std::time_t ReportTime();

}  // namespace flumex
