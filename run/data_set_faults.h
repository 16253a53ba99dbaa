// The faults that make a checked data set uncomputable for the flood run: too
// few or too many sections or levels, river miles not increasing, breach or
// reservoir values that are not positive or leave the float range in the
// breach outflow, a level without width.
#pragma once

#include <string>
#include <vector>

#include "dataset/dam_data_set.h"

namespace flumex {

struct DataSetFault {
  std::string reason;                // short stable key, e.g. "too_few_sections"
  std::vector<std::string> records;  // the message as written, carriage control first
};

// Every fault of the data set, in the order of its cards and sections; empty
// when the flood run can compute it. Pure: writes nothing.
std::vector<DataSetFault> FindUncomputableFaults(const DamDataSet& ds);

}  // namespace flumex
