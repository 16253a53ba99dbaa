// The state of one run of the data set dialog and the steps it is made of:
// the title and option questions and the dam group (dialog_dam.cpp), the
// count group and the cross sections (dialog_sections.cpp), the levels of a
// section (dialog_levels.cpp), and the order of it all (dialog_data_set.cpp).
#pragma once

#include <cstdint>
#include <string_view>

#include "core/program.h"
#include "dataset/dam_data_set.h"
#include "dataset/data_input.h"

namespace flumex::dialog {

class DialogRun {
 public:
  DialogRun(Session& session, DamDataSet& ds, DataInput& input);
  void Run();

 private:
  // What became of one pass through the dialog.
  enum class Flow {
    kEnded,    // the data set is complete
    kRestart,  // the file ended early: go through the dialog again from the titles
    kToDamSummary,
  };
  enum class LevelSelection { kAll, kSingle, kRestSkipped };

  // Order of the dialog and the reading of the file while modifying.
  Flow Pass();
  Flow ModifyTitleCards();
  // The file ended early: the dialog goes on as for a new data set.
  void BeginResume();
  // While resuming, the questions of a card already read are left out.
  bool CardWasRead(std::int32_t cards_needed) const;
  void FileEndMessage();
  void FileErrorMessage();

  // Titles, options and the dam group.
  void TitleQuestions();
  void NewOptionQuestions();
  void OptionQuestions();
  void DamGroup(bool leave_out_read_cards);
  bool AskDamChange(int value);
  void AskDamValue(int value);
  void DamSummaryLoop();
  void WriteDamSummary();
  bool AskFinishedGroup();
  bool AskFinishedDataSetQuestion();

  // Counts and cross sections.
  Flow CrossSections();
  void CountGroup();
  bool AskCountChange(int value);
  void AskCountValue(int value);
  void AskCount(std::string_view question, std::int32_t* count, std::int32_t limit,
                std::string_view too_many, std::string_view too_few);
  void CountSummaryLoop();
  void ChooseSections();
  void SectionLoop();
  void FirstPassSection(int I);
  // Reads the level cards of section I in the first pass.
  void ReadLevelCards(int I);
  // The section questions and levels (when ask is true) and the summary.
  void HandleSection(int I, bool ask);
  void SectionQuestions(int I);
  bool ReachAndFloodDepth(int I);
  void WriteSectionSummary(int I);

  // Levels of a section.
  void Levels(int I);
  void LevelLoop(int I);
  void ChangeLevel(int I, int J);
  void AskElevation(int I, int J);
  void AskChannelWidth(int I, int J);
  void AskInactiveWidth(int I, int J);
  void AskManningN(int I, int J);
  void WholeVariableMode(int I);

  int SectionCount() const;
  int LevelCount() const;

  Session& session_;
  Console& console_;
  DamDataSet& ds_;
  DataInput& in_;

  std::int32_t entry_mode_ = 0;  // IMOD when the dam group began
  bool resuming_ = false;        // continuing after an early end of the file
  bool all_sections_ = true;
  std::int32_t target_section_ = 0;
  LevelSelection levels_ = LevelSelection::kAll;
  std::int32_t target_level_ = 0;
};

}  // namespace flumex::dialog
