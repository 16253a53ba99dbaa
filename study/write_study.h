// The outputs of a study written as its plan says, each through the safe
// writers (a file is put in place whole or not at all) or to standard
// output.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "study/output_plan.h"
#include "study/study.h"

namespace flumex {

// Writes what the plan asks for from the study, in the order report, JSON,
// CSV, document, plots; messages go to err, each beginning with the
// command's prefix. The exit status: kExitSuccess; kExitFailure when the
// data set was not run or an output cannot be written (what follows it is
// not written); kExitPlotsNotWritten when all but the plot screens or charts
// were written; kExitDynamicFailed when everything of the classic run was
// written but the dynamic routing stopped on a bad condition.
//
// Before its outputs, a study shows what reached the console while its data
// set was read and run (the warnings, the reason of a refusal), as the
// console program would.
//
// `written_map`, when given, receives the flood maps once they are written
// (the plan's map_dir): what a batch's summary reports of them.
int WriteStudy(const Study& study, const OutputPlan& plan, std::ostream& out, std::ostream& err,
               std::optional<maps::MapResult>* written_map = nullptr);

// The flood maps of every answer the study computed, written into the
// plan's map folder from its map request as WriteStudy writes them, each
// figure of the report also as a PNG beside its grids; the sections too
// short for the flood are told on err. nullopt, with the message on err,
// when a map cannot be made or written.
std::optional<maps::MapResult> WriteStudyMaps(const Study& study, const OutputPlan& plan,
                                              std::ostream& err);

// The texts WriteStudy writes for the plan's report (the command's text),
// JSON and CSV, whether or not the plan names them: for a computed study,
// what a script takes without a file.
std::string StudyReportText(const Study& study, const OutputPlan& plan);
std::string StudyJsonText(const Study& study, const OutputPlan& plan);
std::string StudyCsvText(const Study& study, const OutputPlan& plan);

}  // namespace flumex
