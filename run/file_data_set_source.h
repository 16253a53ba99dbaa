// The data set of a run from a named file, read as "run an existing file"
// reads it but without a single question: the report goes to the file open
// on channel 6, and a data set that ends early is refused, since nobody is
// there to answer the dialog for the rest.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "run/flood_run.h"

namespace flumex {

class FileDataSetSource : public DataSetSource {
 public:
  // How far Obtain came: a program stop while reading is a card that cannot
  // be read or a count refused, after kEndedEarly the data set ended before
  // its last card.
  enum class Stage : std::int8_t { kNotStarted, kReading, kEndedEarly, kChecking, kObtained };

  // Channel 5 must be open on the data set and channel 6 on the report file.
  // With force_plots the results go to the plots whatever IPLT says.
  explicit FileDataSetSource(bool force_plots = false) : force_plots_(force_plots) {}
  void Obtain(Session& session, DamDataSet& ds, DataInput& input) override;
  // The warnings of the input checks of the last data set obtained.
  const std::vector<Warning>& warnings() const { return warnings_; }
  Stage stage() const { return stage_; }
  // The breach width after the defaults, before the limit of section 1.
  float defaulted_breach_width() const { return defaulted_BW_; }
  // The data set as its cards gave it, before the checks (from kChecking on).
  const DamDataSet& cards() const { return cards_; }

 private:
  bool force_plots_;
  Stage stage_ = Stage::kNotStarted;
  float defaulted_BW_ = 0;
  DamDataSet cards_;
  std::vector<Warning> warnings_;
};

}  // namespace flumex
