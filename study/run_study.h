// The computation of a study: the loaded data set run through every model
// asked for, without a console, a file or a process exit.
#pragma once

#include <atomic>
#include <cstdint>

#include "ensemble/ensemble_run.h"
#include "study/load_data_set.h"
#include "study/study.h"

namespace flumex {

// The classic run and its breach check, then what the request asks for. A
// data set that was not loaded gives a study with kNotLoaded and nothing
// computed. The ensemble runs on the threads oneTBB is allowed; `done`, when
// given, counts its members as they finish.
Study RunStudy(const LoadedDataSet& loaded, const StudyRequest& request,
               std::atomic<std::uint64_t>* done = nullptr);

// The dynamic answer to a classic run's data set; the triangular inflow
// takes the classic peak at the dam.
dynamic::DynamicResult ComputeDynamicAnswer(const FloodResult& classic,
                                            const DynamicChoice& choice);

// The request of an ensemble around the loaded data set.
EnsembleRequest EnsembleRequestFor(const LoadedDataSet& loaded,
                                   const EnsembleStudyRequest& request);

}  // namespace flumex
