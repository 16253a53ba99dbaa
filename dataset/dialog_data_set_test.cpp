// Transcript tests of the data set dialog: typed answers in, the console
// bytes compared with reviewed golden files, and the values it leaves in the
// data set checked.
#include "dataset/dialog_data_set.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/golden.h"
#include "core/record_format.h"
#include "dataset/data_set_cards.h"
#include "dataset/data_set_test_support.h"

namespace flumex {
namespace {

// Fills up with blanks to the card field width and cuts a longer text. The dialog stores names in
// this padded form, so expected names are padded too.
std::string Pad(std::string text, std::size_t length) {
  text.resize(length, ' ');
  return text;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The cards of a data set with NS sections of NCS levels, one line each.
std::vector<std::string> SampleCards(int NS, int NCS) {
  // Cards come in file order: C1 to C5, then for each section one C6 and NCS C7 cards. That makes
  // 5 + NS x (1 + NCS) lines, so 11 for two sections of two levels and 20 for five. Cases rely on
  // these positions when they spoil or cut off a card.
  std::vector<std::string> lines;
  auto add = [&](std::string_view layout, const Values& values) {
    for (std::string& r : FormatRecords(RecordFormat::Get(layout), values.span()).records) {
      lines.push_back(r);
    }
  };
  // Held in named strings because the value lists below refer to them by string_view and do not
  // own the text.
  const std::string dam = Pad("SPRUCE HOLLOW DAM", 40);
  const std::string river = Pad("ASH RIVER", 40);
  const std::string town = Pad("LOWER FALLS", 25);
  add("A5,5X,A40", {"C1   ", std::string_view(dam)});
  add("A5,5X,A40,5X,A25", {"C2   ", std::string_view(river), std::string_view(town)});
  // The two ones are the plot option and the dam type, which later cases expect back as IPLT 1 and
  // IDAM 1. The second number is JNK.
  add("A5,5X,5I10", {"C3   ", 0, 0, 1, 1, 0});
  add("A5,5X,2F10.2,F10.0,4F10.2",
      {"C4   ", 1050.5f, 1000.0f, 2500.0f, 120.0f, 150.0f, 45.0f, 800.0f});
  add("A5,5X,2I10,2F10.2", {"C5   ", NS, NCS, 0.05f, 4.5f});
  for (int I = 1; I <= NS; ++I) {
    // Distances run 0, 1.5, 3.0 and so on, and flood depths 5, 6, 7. They differ from the 3, 6 and
    // the 8, 9 that NewSectionAnswers types, so a check can tell a value read from a value typed.
    add("'C6-',I2,5X,2F10.2", {I, 1.5f * static_cast<float>(I - 1), 4.0f + static_cast<float>(I)});
    for (int J = 1; J <= NCS; ++J) {
      std::string id = "C7-" + std::to_string(J) + " ";
      // Gives 998 and 1002 for the two lowest levels of section 1, and 996 and 1000 for those of
      // section 2.
      float HS = 1000.0f - 2.0f * static_cast<float>(I) + 4.0f * static_cast<float>(J - 1);
      add("A5,5X,3F10.2,F10.3",
          {std::string_view(id), HS, 50.0f * static_cast<float>(J),
           10.0f * static_cast<float>(J - 1), 0.040f + 0.005f * static_cast<float>(J)});
    }
  }
  return lines;
}

// Keeps the first count cards, which is how a file that ends early is made. The default is more
// than any case has.
std::string FileOf(std::vector<std::string> lines, std::size_t count = 1000) {
  if (lines.size() > count) lines.resize(count);
  return Lines(lines);
}

// Answers that take a new data set through the titles and the dam group.
const std::vector<std::string> kNewDamAnswers = {"CLEAR CREEK DAM",
                                                 "CLEAR CREEK",
                                                 "N",
                                                 "Y",
                                                 "MILL TOWN",
                                                 "0",
                                                 "1050",
                                                 "1000",
                                                 "2500",
                                                 "0",
                                                 "0",
                                                 "0",
                                                 "500"};

// Answers for one new section of two levels (no reach length for section 1).
std::vector<std::string> NewSectionAnswers(int I) {
  // Answers in the order of the questions: reach length, flood depth, then four numbers for each
  // level, and last a NO to changing the section. Section 2 gets reach length 3 and flood depth 9,
  // section 3 gets 6 and 10.
  std::vector<std::string> a;
  if (I > 1) a.push_back(std::to_string(3 * (I - 1)));
  a.push_back(std::to_string(7 + I));
  a.insert(a.end(), {"1000", "80", "0", ".045", "1010", "150", "20", "0", "N"});
  return a;
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// One transcript: the state before the dialog, the typed lines, and what must hold afterwards.
// With stops set, the answers run out on purpose, which ends a case once the part of interest is
// over.
struct DialogCase {
  std::string name;  // golden file dataset/testdata/dialog_<name>.txt
  std::int32_t IBC = 0;
  std::string file;        // data set file on channel 5 (modify, or a run that ended early)
  bool run_first = false;  // the run reads the file first (IBC 1) and meets its end
  std::int32_t ICAT = 0;
  std::vector<std::string> answers;
  bool stops = false;  // the console input ends inside the dialog
  std::function<void(const DamDataSet&, const DataInput&)> check;
  std::function<void(DamDataSet&)> before;  // values held before the dialog
};

// Lets a case leave out the values held before the dialog. The braces fill DialogCase by position,
// so the order here has to follow the order of its fields.
DialogCase Case(std::string name, std::int32_t IBC, std::string file, bool run_first,
                std::int32_t ICAT, std::vector<std::string> answers, bool stops,
                std::function<void(const DamDataSet&, const DataInput&)> check,
                std::function<void(DamDataSet&)> before = {}) {
  return {std::move(name),    IBC,   std::move(file),  run_first,        ICAT,
          std::move(answers), stops, std::move(check), std::move(before)};
}

std::vector<DialogCase> Cases() {
  std::vector<DialogCase> cases;
  const std::vector<std::string> two_sections = SampleCards(2, 2);
  const std::vector<std::string> five_sections = SampleCards(5, 2);
  // Modify, answers up to the section choice of the second pass: options,
  // not finished, dam summary NO, not finished, count summary NO.
  const std::vector<std::string> to_second_pass = {"N", "N", "N", "N", "N", "N", "N"};

  // After the dam group come NO to the dam summary, two sections, two levels, CMS 0, the distance
  // 3.5 and NO to the count summary. Then the two sections follow in full.
  cases.push_back(Case("new_two_sections", 0, "", false, 0,
                       Join({kNewDamAnswers,
                             {"N", "2", "2", "0", "3.5", "N"},
                             NewSectionAnswers(1),
                             NewSectionAnswers(2)}),
                       false, [](const DamDataSet& ds, const DataInput& in) {
                         EXPECT_EQ(ds.dam_name, Pad("CLEAR CREEK DAM", 40));
                         EXPECT_EQ(ds.poi_name, Pad("MILL TOWN", 25));
                         EXPECT_EQ(ds.IPLT, 1);
                         EXPECT_EQ(ds.JNK, 0);
                         EXPECT_FLOAT_EQ(ds.HDE, 1050.0f);
                         EXPECT_FLOAT_EQ(ds.VOL, 2500.0f);
                         EXPECT_EQ(ds.NS, 2);
                         EXPECT_EQ(ds.NCS, 2);
                         EXPECT_FLOAT_EQ(ds.DISTTN, 3.5f);
                         // Section 1 is not asked for a reach length, so its distance stays 0.
                         EXPECT_FLOAT_EQ(ds.D(1), 0.0f);
                         EXPECT_FLOAT_EQ(ds.D(2), 3.0f);
                         EXPECT_FLOAT_EQ(ds.HS(2, 2), 1010.0f);
                         EXPECT_FLOAT_EQ(ds.CM(1, 1), 0.045f);
                         EXPECT_EQ(in.IBC, 0);
                       }));

  cases.push_back(Case(
      "dam_summary_change_type", 0, "", false, 0,
      Join({kNewDamAnswers,
            // the type: 1.5 cannot be read as an integer and is asked again
            {"Y", "N", "Y", "1.5", "1", "1060", "1001", "3000", "100", "50", "30", "400", "N"}}),
      true, [](const DamDataSet& ds, const DataInput& in) {
        // Once the type is changed, the seven numbers from 1060 to 400 are taken one after another
        // with no change question between them. The last NO closes the new summary.
        EXPECT_EQ(ds.IDAM, 1);
        EXPECT_FLOAT_EQ(ds.HDE, 1060.0f);
        EXPECT_FLOAT_EQ(ds.QO, 400.0f);
        EXPECT_EQ(in.IUPD, 1);
      }));

  // Volume 0 and then area 0 send the dialog back to the volume. The second round gives 0 and 150,
  // which passes because one of the two is now known.
  cases.push_back(
      Case("volume_and_area_zero", 0, "", false, 0,
           {"D", "R", "N", "N", "T", "2", "1050", "1000", "0", "0", "0", "150", "0", "0", "0", "N"},
           true, [](const DamDataSet& ds, const DataInput&) {
             EXPECT_EQ(ds.IDAM, 2);
             EXPECT_FLOAT_EQ(ds.VOL, 0.0f);
             EXPECT_FLOAT_EQ(ds.SA, 150.0f);
           }));

  // A dam type of its own, then the change menus: a volume changed to 0 with
  // the surface area left at 0 passes without the volume and area test.
  cases.push_back(
      Case("dam_change_menu_volume_zero", 0, "", false, 0,
           {"D", "R", "N", "N",    "T", "7", "1050", "1000", "2500", "0", "0", "0", "0", "Y",
            "N", "N", "Y", "1051", "N", "N", "Y",    "0",    "N",    "N", "N", "N", "N", "N"},
           true, [](const DamDataSet& ds, const DataInput&) {
             // The elevation shows that a change made earlier in the same round is kept while the
             // menu goes on to the volume.
             EXPECT_EQ(ds.IDAM, 7);
             EXPECT_FLOAT_EQ(ds.HDE, 1051.0f);
             EXPECT_FLOAT_EQ(ds.VOL, 0.0f);
             EXPECT_FLOAT_EQ(ds.SA, 0.0f);
           }));

  // 51 and 1 are refused as section counts and 50 is taken; 9, 0 and the letter X are refused as
  // level counts and 8 is taken. A refused entry is asked again, so the answers after it still
  // meet their own questions.
  cases.push_back(
      Case("section_count_limits", 0, "", false, 0,
           Join({kNewDamAnswers, {"N", "51", "1", "50", "9", "0", "X", "8", ".05", "0", "N"}}),
           true, [](const DamDataSet& ds, const DataInput&) {
             EXPECT_EQ(ds.NS, 50);
             EXPECT_EQ(ds.NCS, 8);
             EXPECT_FLOAT_EQ(ds.CMS, 0.05f);
           }));

  // A reach length of 0 for section 2 does not stop the questions at once. The whole section is
  // answered, then asked anew from the reach length, and the second set of answers replaces the
  // first: flood depth 9 for 6, elevation 1000 for 985.
  cases.push_back(Case("reach_length_zero", 0, "", false, 0,
                       Join({kNewDamAnswers,
                             {"N", "2", "2", "0", "0", "N"},
                             NewSectionAnswers(1),
                             {"0", "6", "985", "120", "0", ".05", "995", "300", "50", ".045"},
                             NewSectionAnswers(2)}),
                       false, [](const DamDataSet& ds, const DataInput&) {
                         EXPECT_FLOAT_EQ(ds.D(2), 3.0f);
                         EXPECT_FLOAT_EQ(ds.FLD(2), 9.0f);
                         EXPECT_FLOAT_EQ(ds.HS(1, 2), 1000.0f);
                       }));

  cases.push_back(
      Case("whole_variable_mode", 0, "", false, 0,
           Join({kNewDamAnswers,
                 {"N", "2", "3", "0", "0", "N"},
                 {"8", "1000", "80", "0", "0", "1010", "150", "20", "0", "1020", "300", "40", "0"},
                 // summary YES; flood depth kept; whole-variable mode
                 {"Y", "N", "1", "BS", "10 20", "30", "Y", "bs", "Y", "BSS", "1,2,3", "N", "N"}}),
           true, [](const DamDataSet& ds, const DataInput& in) {
             // The three widths arrive on two typed lines, 10 and 20, then 30. The name in small
             // letters brings in no values, so these stand. For BSS, the commas separate three
             // values on one line.
             EXPECT_FLOAT_EQ(ds.BS(1, 1), 10.0f);
             EXPECT_FLOAT_EQ(ds.BS(2, 1), 20.0f);
             EXPECT_FLOAT_EQ(ds.BS(3, 1), 30.0f);
             EXPECT_FLOAT_EQ(ds.BSS(3, 1), 3.0f);
             EXPECT_FLOAT_EQ(ds.HS(3, 1), 1020.0f);
             EXPECT_EQ(in.IUPD, 1);
           }));

  // Three NOs to the options, then YES to being finished: the rest is read without further
  // questions. NCARDS 11 is the full file, and IBC stays 2 because the dialog ends there in its
  // first pass.
  cases.push_back(Case("modify_finished_at_once", 2, FileOf(two_sections), false, 0,
                       {"N", "N", "N", "Y"}, false, [](const DamDataSet& ds, const DataInput& in) {
                         EXPECT_EQ(in.NCARDS, 11);
                         EXPECT_EQ(in.IBC, 2);
                         EXPECT_EQ(ds.IPLT, 1);
                         EXPECT_EQ(ds.NS, 2);
                         EXPECT_FLOAT_EQ(ds.HS(2, 2), 1000.0f);
                       }));

  std::vector<std::string> letters = two_sections;
  // Spoils the second number of card C3.
  letters[2].replace(20, 10, "       ABC");
  cases.push_back(Case("modify_letters_in_c3", 2, FileOf(letters), false, 0,
                       {"NEW NAME DAM", "NEW RIVER", "N", "Y", "Y"}, false,
                       [](const DamDataSet& ds, const DataInput& in) {
                         // One bad title card has all titles and options asked anew, as for a new
                         // data set, so the names read correctly from C1 and C2 are replaced as
                         // well.
                         EXPECT_EQ(ds.dam_name, Pad("NEW NAME DAM", 40));
                         EXPECT_EQ(ds.river_name, Pad("NEW RIVER", 40));
                         EXPECT_EQ(ds.IPLT, 1);
                         // Of the 11 cards, the unreadable C3 is not counted.
                         EXPECT_EQ(in.NCARDS, 10);
                         EXPECT_FLOAT_EQ(ds.HDE, 1050.5f);
                       }));

  // The end of the file is met when C4 is wanted, and the dialog starts over as a new data set.
  // With three cards counted, titles, town and dam type are left out, and the next answer, 1050,
  // is already the elevation.
  cases.push_back(Case("modify_file_ends_after_c3", 2, FileOf(two_sections, 3), false, 0,
                       {"N", "N", "N", "N", "1050", "1000", "2500", "0", "0", "0", "500", "N", "2"},
                       true, [](const DamDataSet& ds, const DataInput& in) {
                         EXPECT_EQ(ds.dam_name, Pad("SPRUCE HOLLOW DAM", 40));
                         EXPECT_EQ(ds.IDAM, 1);
                         EXPECT_FLOAT_EQ(ds.QO, 500.0f);
                         EXPECT_EQ(in.IBC, 0);
                         EXPECT_EQ(in.IUPD, 1);
                       }));

  // Here the file is read by the run and not by the dialog. The empty first line is used up during
  // that reading, before the dialog's first question, which is again the elevation.
  cases.push_back(Case("run_file_ends_after_c3", 1, FileOf(two_sections, 3), true, 0,
                       {"", "1050", "1000", "2500", "0", "0", "0", "500", "N"}, true,
                       [](const DamDataSet& ds, const DataInput& in) {
                         EXPECT_EQ(ds.poi_name, Pad("LOWER FALLS", 25));
                         EXPECT_EQ(in.NCARDS, 3);
                         EXPECT_EQ(in.IBC, 0);
                       }));

  // Eleven of 14 cards cover the sections 1 and 2 completely. Their summaries, like those of the
  // dam and the counts, are still shown and answered NO; section 3 is then asked from the start.
  cases.push_back(Case("run_file_ends_in_sections", 1, FileOf(SampleCards(3, 2), 11), true, 0,
                       Join({{"", "N", "N", "N", "N"}, NewSectionAnswers(3)}), false,
                       [](const DamDataSet& ds, const DataInput& in) {
                         EXPECT_EQ(in.NCARDS, 11);
                         // 1.5 comes from the file and 6.0 was typed, so a section that was read
                         // is not asked again.
                         EXPECT_FLOAT_EQ(ds.D(2), 1.5f);
                         EXPECT_FLOAT_EQ(ds.D(3), 6.0f);
                         EXPECT_FLOAT_EQ(ds.HS(2, 3), 1010.0f);
                       }));

  // Nine cards end just after the C6 card of section 2. Its distance of 1.5 was read but its
  // levels were not, so the section is asked whole and the typed 3.0 takes over.
  cases.push_back(
      Case("modify_file_ends_in_section_2", 2, FileOf(SampleCards(3, 2), 9), false, 0,
           Join({{"N", "N", "N", "N", "N", "N"}, NewSectionAnswers(2), NewSectionAnswers(3)}),
           false, [](const DamDataSet& ds, const DataInput& in) {
             EXPECT_EQ(in.IBC, 0);
             EXPECT_EQ(in.IUPD, 1);
             EXPECT_FLOAT_EQ(ds.FLD(1), 5.0f);
             EXPECT_FLOAT_EQ(ds.D(2), 3.0f);
             EXPECT_FLOAT_EQ(ds.D(3), 6.0f);
           }));

  // Section 3 is chosen first, then section 2, which lies before it. The dialog ends there without
  // wanting another answer, as the answers stop at that number.
  cases.push_back(Case("second_pass_targets_3_then_2", 2, FileOf(five_sections), false, 0,
                       Join({to_second_pass, {"N", "3", "N", "Y", "2"}}), false,
                       [](const DamDataSet& ds, const DataInput& in) {
                         EXPECT_EQ(in.IBC, 3);
                         EXPECT_EQ(in.NCARDS, 20);
                         EXPECT_FLOAT_EQ(ds.D(5), 6.0f);
                       }));

  // The same start, but 5 lies after 3, so that section is shown and two more answers are needed.
  cases.push_back(Case("second_pass_targets_3_then_5", 2, FileOf(five_sections), false, 0,
                       Join({to_second_pass, {"N", "3", "N", "Y", "5", "N", "N"}}), false,
                       [](const DamDataSet&, const DataInput& in) { EXPECT_EQ(in.IBC, 3); }));

  const std::vector<std::string> four_levels = SampleCards(2, 4);
  // Answers 0 where whole_variable_mode answers 1, which leads to picking levels by number. Level
  // 3 gets a new elevation and n value, then level 4 a new width.
  cases.push_back(
      Case("single_level_3_then_4", 2, FileOf(four_levels), false, 0,
           Join({to_second_pass, {"N", "1",   "Y", "N", "0", "N", "3",   "Y", "1025", "N", "N", "N",
                                  "Y", ".03", "Y", "4", "N", "Y", "900", "Y", "N",    "N", "N"}}),
           false, [](const DamDataSet& ds, const DataInput& in) {
             EXPECT_FLOAT_EQ(ds.HS(3, 1), 1025.0f);
             EXPECT_FLOAT_EQ(ds.CM(3, 1), 0.03f);
             EXPECT_FLOAT_EQ(ds.BS(4, 1), 900.0f);
             // Level 3 keeps the 150 of its card, so the new width went to level 4 alone.
             EXPECT_FLOAT_EQ(ds.BS(3, 1), 150.0f);
             EXPECT_EQ(in.IUPD, 1);
           }));

  // Picks a level before the one just done. No value is checked here; the comparison with the
  // golden transcript carries the test.
  cases.push_back(
      Case("single_level_3_then_2", 2, FileOf(four_levels), false, 0,
           Join({to_second_pass,
                 {"N", "1", "Y", "N", "0", "N", "3", "N", "N", "N", "N", "Y", "2", "N", "N"}}),
           false, [](const DamDataSet&, const DataInput&) {}));

  cases.push_back(Case(
      "catalog_dam", 4, "", false, 1,
      {"N", "N", "N", "Y", "X", "17", "1050", "1000", "N", "2", "2", "0", "N"}, true,
      [](const DamDataSet& ds, const DataInput&) {
        // The catalog is in use and no record number is held, so the number is asked for. The
        // letter X is refused and 17 is taken at the second try.
        EXPECT_EQ(ds.IREC, 17);
        EXPECT_FLOAT_EQ(ds.BME, 1000.0f);
        // The group stops after the two elevations, so the volume set beforehand has to come
        // through untouched.
        EXPECT_FLOAT_EQ(ds.VOL, 12000.0f);
        EXPECT_EQ(ds.NCS, 2);
        EXPECT_FLOAT_EQ(ds.DISTTN, 0.0f);
      },
      [](DamDataSet& ds) {
        // Stands in for the values a catalog record has supplied before the dialog begins.
        ds.dam_name = Pad("CATALOG DAM", 40);
        ds.river_name = Pad("CATALOG RIVER", 40);
        ds.poi_name = Pad("CATALOG TOWN", 25);
        ds.VOL = 12000.0f;
        ds.BW = 200.0f;
        ds.TFM = 60.0f;
      }));

  std::vector<std::string> bad_c4 = two_sections;
  // Columns 30 to 39 of C4 hold the volume, the third number on the card.
  bad_c4[3].replace(30, 10, "     2X00.");
  cases.push_back(Case("modify_read_error_c4", 2, FileOf(bad_c4), false, 0,
                       {"N", "N", "N", "N", "N", "Y"}, false,
                       [](const DamDataSet& ds, const DataInput& in) {
                         // The elevations stand ahead of the bad field and are kept from the card.
                         EXPECT_FLOAT_EQ(ds.BME, 1000.0f);
                         // Three title cards, C5, and three cards for each of two sections. C4
                         // could not be read and is not counted.
                         EXPECT_EQ(in.NCARDS, 3 + 1 + 2 * 3);
                       }));

  // NS raised from 2 to 3 in the second pass: section 3 has no reach length
  // and is asked as a new section.
  cases.push_back(Case("second_pass_new_section", 2, FileOf(two_sections), false, 0,
                       Join({{"N", "N", "N", "N", "N", "N", "Y", "Y", "3", "Y", "N", "Y", "N", "N"},
                             NewSectionAnswers(3)}),
                       false, [](const DamDataSet& ds, const DataInput& in) {
                         EXPECT_EQ(ds.NS, 3);
                         EXPECT_EQ(in.IBC, 0);
                         EXPECT_FLOAT_EQ(ds.D(3), 6.0f);
                       }));

  // A data set to modify that does not exist was created empty: everything is asked.
  cases.push_back(Case("modify_empty_file", 2, "", false, 0, Join({kNewDamAnswers, {"N"}}), true,
                       [](const DamDataSet& ds, const DataInput& in) {
                         // The end is met at the first card with none counted, so resuming leaves
                         // nothing out: titles, options and the whole dam group are asked.
                         EXPECT_EQ(in.IBC, 0);
                         EXPECT_EQ(in.IMOD, 0);
                         EXPECT_EQ(ds.dam_name, Pad("CLEAR CREEK DAM", 40));
                       }));

  // Letters in the elevation of level 2 of section 1 and in the reach length
  // of section 2: the level keeps what was read, section 2 is asked.
  std::vector<std::string> bad_sections = two_sections;
  bad_sections[7].replace(10, 10, "    10X0.0");
  bad_sections[8].replace(10, 10, "     ABC. ");
  cases.push_back(Case("modify_read_errors_in_sections", 2, FileOf(bad_sections), false, 0,
                       {"N", "N", "N", "N", "N", "N", "Y", "2", "N", "N", "N", "Y", "N", "N"},
                       false, [](const DamDataSet& ds, const DataInput& in) {
                         EXPECT_EQ(in.IBC, 3);
                         // Two of the 11 cards could not be read.
                         EXPECT_EQ(in.NCARDS, 9);
                         EXPECT_FLOAT_EQ(ds.D(2), 2.0f);
                         // The flood depth stands after the bad reach length on the same card and
                         // was not taken in, while the level cards that follow were read as usual.
                         EXPECT_FLOAT_EQ(ds.FLD(2), 0.0f);
                         EXPECT_FLOAT_EQ(ds.HS(2, 1), 0.0f);
                         EXPECT_FLOAT_EQ(ds.HS(2, 2), 1000.0f);
                       }));

  // Letters in CMS on card C5: the count summary is shown before the sections are read.
  std::vector<std::string> bad_c5 = two_sections;
  // Columns 30 to 39 come after the two counts, so NS and NCS are still read and the sections can
  // be taken from the file.
  bad_c5[4].replace(30, 10, "      X.05");
  cases.push_back(Case("modify_read_error_c5", 2, FileOf(bad_c5), false, 0,
                       {"N", "N", "N", "N", "N", "N", "N", "N", "Y", "N", "N"}, false,
                       [](const DamDataSet& ds, const DataInput& in) {
                         EXPECT_EQ(in.IBC, 3);
                         EXPECT_EQ(ds.NS, 2);
                         EXPECT_EQ(in.NCARDS, 4 + 2 * 3);
                       }));

  // New data set, the change menus of the dam group: both reservoir values
  // changed to 0 sends the dialog back to the change question of the volume.
  cases.push_back(Case("dam_change_menu_area_zero_again", 0, "", false, 0,
                       Join({kNewDamAnswers,
                             {"Y", "N", "N", "N", "N", "Y", "0", "N", "Y", "0", "N", "Y", "100",
                              "N", "N", "N", "N", "N"}}),
                       true, [](const DamDataSet& ds, const DataInput&) {
                         // Once the dialog is back at the volume, a NO leaves it at 0, and the
                         // area is then changed to 100. One value other than 0 is enough to go on.
                         EXPECT_FLOAT_EQ(ds.VOL, 0.0f);
                         EXPECT_FLOAT_EQ(ds.SA, 100.0f);
                         EXPECT_FLOAT_EQ(ds.QO, 500.0f);
                       }));

  // Modify a data set with debug output on; second pass through the change
  // menus of the counts, of every level of section 1 and of the reach length
  // of section 2 (finished at once, so its levels are not offered).
  std::vector<std::string> debug_on = two_sections;
  // Sets JNK in the file. The first option question then offers to suppress the debug output, and
  // the NO leaves it on.
  debug_on[2].replace(20, 10, "         1");
  cases.push_back(Case("second_pass_change_menus", 2, FileOf(debug_on), false, 0,
                       {"N", "N", "N",   "N",   "N",   "N",                   // to the second pass
                        "Y", "N", "N",   "Y",   ".06", "N", "Y", "5.5", "N",  // counts
                        "Y", "Y", "N",   "0",   "Y",   "Y", "Y", "997", "N",
                        "N", "N", "Y",   ".04", "N",   "N",  // section 1
                        "Y", "Y", "2.5", "Y",   "N"},        // section 2
                       false, [](const DamDataSet& ds, const DataInput& in) {
                         EXPECT_EQ(ds.JNK, 1);
                         EXPECT_EQ(ds.NS, 2);
                         EXPECT_FLOAT_EQ(ds.CMS, 0.06f);
                         EXPECT_FLOAT_EQ(ds.DISTTN, 5.5f);
                         EXPECT_FLOAT_EQ(ds.HS(1, 1), 997.0f);
                         EXPECT_FLOAT_EQ(ds.BS(1, 1), 50.0f);
                         EXPECT_FLOAT_EQ(ds.CM(1, 1), 0.04f);
                         // Level 2 of section 1 was offered but not changed, so it still has 1000
                         // - 2 + 4 = 1002 from its card.
                         EXPECT_FLOAT_EQ(ds.HS(2, 1), 1002.0f);
                         EXPECT_FLOAT_EQ(ds.D(2), 2.5f);
                         EXPECT_FLOAT_EQ(ds.FLD(2), 6.0f);
                         EXPECT_EQ(in.IBC, 3);
                         EXPECT_EQ(in.IUPD, 1);
                       }));

  // Modify, finished after the dam summary, and the file ends after section
  // 1: the rest is read with its echo, then the dialog starts again from the
  // titles, leaving out all that was read.
  cases.push_back(Case("modify_finished_then_file_ends", 2, FileOf(SampleCards(3, 2), 8), false, 0,
                       Join({{"N", "N", "N", "N", "N", "Y", "", "N", "N", "N"},
                             NewSectionAnswers(2),
                             NewSectionAnswers(3)}),
                       false, [](const DamDataSet& ds, const DataInput& in) {
                         // Five cards and the three of section 1. The count survives the restart,
                         // which is how the dialog knows what to leave out.
                         EXPECT_EQ(in.NCARDS, 8);
                         EXPECT_EQ(in.IBC, 0);
                         EXPECT_EQ(in.IUPD, 1);
                         EXPECT_FLOAT_EQ(ds.FLD(1), 5.0f);
                         EXPECT_FLOAT_EQ(ds.D(2), 3.0f);
                         EXPECT_FLOAT_EQ(ds.D(3), 6.0f);
                       }));
  return cases;
}

// Found by GoogleTest through the argument type; without it a failing case would be shown as raw
// bytes instead of its name.
void PrintTo(const DialogCase& c, std::ostream* os) {
  *os << c.name;
}

class DialogTranscript : public testing::DataSetTest,
                         public ::testing::WithParamInterface<DialogCase> {};

// Runs one case and compares the whole console text with its golden file, then checks the values.
// The checks also run for cases whose input gave out, so the data set has to hold what was entered
// up to that point.
TEST_P(DialogTranscript, ConsoleAndValues) {
  const DialogCase& c = GetParam();
  // Comes first because it replaces the session: a catalog setting or an opened file from before
  // would be lost.
  StartSession(Lines(c.answers));
  session().catalog.ICAT = c.ICAT;
  DamDataSet ds;
  if (c.before) c.before(ds);
  DataInput in;
  in.ids.Reset();
  in.IBC = c.IBC;
  // Only a modification starts in change mode, and only a run starts with IUPD at 0, where nothing
  // has been changed yet.
  in.IMOD = c.IBC == 2 ? 1 : 0;
  in.IUPD = c.IBC == 1 ? 0 : 1;
  if (c.IBC == 2 || c.run_first) {
    WriteFile("DAM.DAT", c.file);
    ASSERT_TRUE(session().files.ch5.Open("DAM.DAT"));
  }
  // Running out of typed lines ends the program through an exception, which Stops turns into a
  // flag. An ASSERT in here returns from the lambda and not from the test, so the comparisons
  // below are still made.
  bool stopped = Stops([&] {
    if (c.run_first) {
      ASSERT_EQ(ReadDataSet(session(), ds, in, Card::kC1), ReadResult::kEndOfFile);
      // Turns the run into a data set to be completed. NCARDS is left as the reading set it, since
      // the dialog needs it to know which questions to leave out.
      in.IBC = 0;
      in.IMOD = 0;
      in.IUPD = 1;
      in.resuming = true;
    }
    DataSetDialog(session(), ds, in);
  });
  EXPECT_EQ(stopped, c.stops);
  testing::ExpectMatchesGolden(console_output(), "dataset/testdata/dialog_" + c.name + ".txt");
  c.check(ds, in);
  // The dialog only reads the data set file; nothing is written to it.
  if (c.IBC == 2 || c.run_first) {
    EXPECT_EQ(ReadFile("DAM.DAT"), c.file);
  }
}

INSTANTIATE_TEST_SUITE_P(Dialog, DialogTranscript, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<DialogCase>& p) {
                           // The case name also picks the golden file. It has to be unique and
                           // made of letters, digits and underscores, as GoogleTest requires of
                           // test names.
                           return p.param.name;
                         });

// A data set built in the dialog and saved reads back to the values typed.
using DialogSave = testing::DataSetTest;

// Closes the circle of typing, saving and reading. The second DamDataSet starts out fresh, so a
// value that was not written cannot match by being left over from the dialog.
TEST_F(DialogSave, DataSetTypedAndSavedReadsBack) {
  StartSession(Lines(Join({kNewDamAnswers,
                           {"N", "2", "2", ".06", "3.5", "N"},
                           NewSectionAnswers(1),
                           NewSectionAnswers(2)})));
  DamDataSet typed;
  DataInput in;
  in.ids.Reset();
  in.IUPD = 1;
  DataSetDialog(session(), typed, in);
  ASSERT_TRUE(session().files.ch7.Open("NEW.DAT"));
  WriteDataSet(session(), typed, in);
  // The file has to be closed before it is opened again for reading below.
  session().files.ch7.Close();

  ASSERT_TRUE(session().files.ch5.Open("NEW.DAT"));
  DamDataSet read;
  DataInput again;
  again.IBC = 1;
  ASSERT_EQ(ReadDataSet(session(), read, again, Card::kC1), ReadResult::kComplete);
  EXPECT_EQ(read.dam_name, typed.dam_name);
  EXPECT_EQ(read.river_name, typed.river_name);
  EXPECT_EQ(read.poi_name, typed.poi_name);
  EXPECT_EQ(read.JNK, typed.JNK);
  EXPECT_EQ(read.IPLT, typed.IPLT);
  EXPECT_EQ(read.IDAM, typed.IDAM);
  // Pointers to members let one loop compare the nine single numbers. A new float in the data set
  // has to be added to this list to be covered.
  for (float DamDataSet::*field :
       {&DamDataSet::HDE, &DamDataSet::BME, &DamDataSet::VOL, &DamDataSet::SA, &DamDataSet::BW,
        &DamDataSet::TFM, &DamDataSet::QO, &DamDataSet::CMS, &DamDataSet::DISTTN}) {
    EXPECT_FLOAT_EQ(read.*field, typed.*field);
  }
  EXPECT_EQ(read.NS, 2);
  EXPECT_EQ(read.NCS, 2);
  for (int I = 1; I <= 2; ++I) {
    EXPECT_FLOAT_EQ(read.D(I), typed.D(I)) << I;
    EXPECT_FLOAT_EQ(read.FLD(I), typed.FLD(I)) << I;
    for (int J = 1; J <= 2; ++J) {
      EXPECT_FLOAT_EQ(read.HS(J, I), typed.HS(J, I));
      EXPECT_FLOAT_EQ(read.BS(J, I), typed.BS(J, I));
      EXPECT_FLOAT_EQ(read.BSS(J, I), typed.BSS(J, I));
      EXPECT_FLOAT_EQ(read.CM(J, I), typed.CM(J, I));
    }
  }
  // Checked against the typed numbers themselves, as the comparisons above would also pass if the
  // dialog had stored a wrong value and the file had kept it.
  EXPECT_FLOAT_EQ(read.CMS, 0.06f);
  EXPECT_FLOAT_EQ(read.D(2), 3.0f);
}

}  // namespace
}  // namespace flumex
