// Reading the data set cards with their echo, reading them one at a time for
// the modify dialog, and writing a data set back to a file.
#include "dataset/data_set_cards.h"

#include <span>
#include <string>
#include <string_view>

#include "core/printable.h"
#include "core/record_sink.h"

namespace flumex {
namespace {

// Reading layouts. C1 is read with the C2 layout, identifier and dam name only.
constexpr std::string_view kReadNames = "A5,5X,A40,5X,A25";
constexpr std::string_view kReadC3 = "A5,5X,5I10";
constexpr std::string_view kReadC4 = "A5,5X,7F10.2";
constexpr std::string_view kReadC5 = "A5,5X,2I10,2F10.2";
constexpr std::string_view kReadSectionOrLevel = "A5,5X,4F10.2";

// Writing layouts; ReadCard reads C4, section and level cards with them too,
// so a field without a decimal point gets the writer's decimals.
constexpr std::string_view kWriteNames = "A5,5X,A40,5X,A25";
constexpr std::string_view kWriteC3 = "A5,5X,5I10";
constexpr std::string_view kWriteC4 = "A5,5X,2F10.2,F10.0,4F10.2";
constexpr std::string_view kWriteC5 = "A5,5X,2I10,2F10.2";
constexpr std::string_view kWriteSection = "'C6-',I2,5X,2F10.2";
constexpr std::string_view kWriteSectionKept = "A5,5X,2F10.2";
constexpr std::string_view kWriteLevel = "A5,5X,3F10.2,F10.3";

// Echo of the cards read.
constexpr std::string_view kEchoNames = "5X,A5,3X,A40,2X,A25";
constexpr std::string_view kEchoC3 =
    "20X,'IBC',5X,'ISH',7X,'JNK',5X,'IDAM',4X,'IPLT',4X,'IREC'/5X,A5,12X,I1,7X,I1,9X,I1,3(7X,I1)";
constexpr std::string_view kEchoC4 =
    "20X,'HDE',5X,'BME',7X,'VOL',6X,'SA',6X,'BW',5X,'TFM',6X,'QO'/5X,A5,5X,2F8.1,F10.0,3F8.1,F8.0";
constexpr std::string_view kEchoC5 =
    "5X,A5,5X,'NS=',I3,5X,'NCS=',I2,5X,'CMS=',F3.2,5X,'DISTTN=',F5.2";
constexpr std::string_view kEchoSectionHeading = "15X,'X-S NO. ',I3";
constexpr std::string_view kEchoSection = "5X,A5,5X,'D=',F8.2,5X,'FLD=',F8.2";
constexpr std::string_view kEchoLevel =
    "5X,A5,5X,'HS=',F8.2,5X,'BS=',F8.0,4X,'BSS=',F8.0,5X,'CM=',F5.3";

// Console messages of the reader.
constexpr std::string_view kEndOfFileCount = "' NCARDS=',I5,5X,'NCARD=',I5";
constexpr std::string_view kEndOfFileNotice =
    "/,' *****  END OF FILE REACHED IN DATA SET.'/'*****   THE REST OF THE CARDS WILL BE READ "
    "IN INTERACTIVELY.'/";
constexpr std::string_view kReadErrorNotice =
    "3X,'*** ERROR READING CARD ',A5,'.  PROGRAM TERMINATED.'";
constexpr std::string_view kShortVersionNotice =
    "/,' *****  THE SHORT VERSION OF THIS PROGRAM IS NO LONGER AVAILABLE.'/15X,'PROGRAM "
    "TERMINATED.'";

// Counts on card C5 that the data set cannot hold. The first A is the count's
// name, the second its value, the third what follows the sentence.
constexpr std::string_view kTooManySections =
    "' *** CARD C5: ',A,' = ',A,' IS MORE THAN THE 50 CROSS SECTIONS ALLOWED.  ',A";
constexpr std::string_view kTooFewSections =
    "' *** CARD C5: ',A,' = ',A,' IS LESS THAN THE 1 CROSS SECTION REQUIRED.  ',A";
constexpr std::string_view kTooManyLevels =
    "' *** CARD C5: ',A,' = ',A,' IS MORE THAN THE 8 CHANNEL WIDTHS ALLOWED.  ',A";
constexpr std::string_view kTooFewLevels =
    "' *** CARD C5: ',A,' = ',A,' IS LESS THAN THE 1 CHANNEL WIDTH REQUIRED.  ',A";

constexpr int kIdentifierLength = 5;

bool ValidSection(int I) {
  return I >= 1 && I <= kMaxSections;
}
bool ValidLevel(int J) {
  return J >= 1 && J <= kMaxLevels;
}

// Which layouts a card is read with: the reading column (ReadDataSet) or the
// writing column (ReadCard).
enum class Layouts { kReading, kWriting };

// Reads the fields of one card into the data set; C5's counts go to NS and
// NCS for the caller to check. id receives the card's identifier.
ReadStatus ReadFields(LineSource& source, DamDataSet& ds, Card kind, int I, int J, Layouts layouts,
                      std::string& id, std::int32_t& NS, std::int32_t& NCS,
                      ReadFailure* failure = nullptr) {
  id.assign(kIdentifierLength, ' ');
  TextTarget id_target{&id, kIdentifierLength};
  const bool writing = layouts == Layouts::kWriting;
  switch (kind) {
    case Card::kC1:
      return ReadRecords(source, kReadNames, {id_target, TextTarget{&ds.dam_name, 40}}, failure);
    case Card::kC2:
      return ReadRecords(source, kReadNames,
                         {id_target, TextTarget{&ds.river_name, 40}, TextTarget{&ds.poi_name, 25}},
                         failure);
    case Card::kC3:
      return ReadRecords(source, kReadC3,
                         {id_target, &ds.ISH, &ds.JNK, &ds.IDAM, &ds.IPLT, &ds.IREC}, failure);
    case Card::kC4:
      return ReadRecords(source, writing ? kWriteC4 : kReadC4,
                         {id_target, &ds.HDE, &ds.BME, &ds.VOL, &ds.SA, &ds.BW, &ds.TFM, &ds.QO},
                         failure);
    case Card::kC5:
      return ReadRecords(source, kReadC5, {id_target, &NS, &NCS, &ds.CMS, &ds.DISTTN}, failure);
    case Card::kSection:
      return ReadRecords(source, writing ? kWriteSectionKept : kReadSectionOrLevel,
                         {id_target, &ds.D(I), &ds.FLD(I)}, failure);
    case Card::kLevel:
      return ReadRecords(source, writing ? kWriteLevel : kReadSectionOrLevel,
                         {id_target, &ds.HS(J, I), &ds.BS(J, I), &ds.BSS(J, I), &ds.CM(J, I)},
                         failure);
  }
  return ReadStatus::kReadError;
}

// The counts of card C5 measured against the arrays: the message of the
// first limit broken (empty layout when both counts fit).
struct CountCheck {
  std::string_view layout;
  std::string_view name;
  std::int32_t value = 0;
};

CountCheck CheckCounts(std::int32_t NS, std::int32_t NCS) {
  if (NS > kMaxSections) return {kTooManySections, "NS", NS};
  if (NS < 1) return {kTooFewSections, "NS", NS};
  if (NCS > kMaxLevels) return {kTooManyLevels, "NCS", NCS};
  if (NCS < 1) return {kTooFewLevels, "NCS", NCS};
  return {};
}

std::int32_t Limited(std::int32_t value, std::int32_t high) {
  if (value < 1) return 1;
  if (value > high) return high;
  return value;
}

void WriteCountRefusal(Console& console, const CountCheck& check, std::string_view ending) {
  std::string value = std::to_string(check.value);
  console.Write(check.layout, {check.name, std::string_view(value), ending});
}

// End of file met by ReadDataSet: the count of cards read, the notice and a
// pause; the dialog asks for the rest. A quiet console asks nothing, so it says
// nothing here and its caller gives the reason it stops.
ReadResult EndOfFile(Session& session, const DataInput& input) {
  if (session.console.quiet()) return ReadResult::kEndOfFile;
  std::int32_t NCARD = input.NCARDS == 0 ? -1 : -input.NCARDS;
  session.console.Write(kEndOfFileCount, {input.NCARDS, NCARD});
  session.console.Write(kEndOfFileNotice);
  PauseForEnter(session.console);
  return ReadResult::kEndOfFile;
}

// The card a read expects, as a person names it: "card C4", "card C6 of
// section 3", "card C7 of section 3, level 2".
std::string CardName(Card kind, int I, int J) {
  switch (kind) {
    case Card::kC1:
      return "card C1";
    case Card::kC2:
      return "card C2";
    case Card::kC3:
      return "card C3";
    case Card::kC4:
      return "card C4";
    case Card::kC5:
      return "card C5";
    case Card::kSection:
      return "card C6 of section " + std::to_string(I);
    case Card::kLevel:
      return "card C7 of section " + std::to_string(I) + ", level " + std::to_string(J);
  }
  return "card";
}

// The names of a card's numeric fields, in the order they are read.
std::span<const std::string_view> FieldNames(Card kind) {
  static constexpr std::string_view kC3[] = {"ISH", "JNK", "IDAM", "IPLT", "IREC"};
  static constexpr std::string_view kC4[] = {"HDE", "BME", "VOL", "SA", "BW", "TFM", "QO"};
  static constexpr std::string_view kC5[] = {"NS", "NCS", "CMS", "DISTTN"};
  static constexpr std::string_view kSection[] = {"D", "FLD"};
  static constexpr std::string_view kLevel[] = {"HS", "BS", "BSS", "CM"};
  switch (kind) {
    case Card::kC3:
      return kC3;
    case Card::kC4:
      return kC4;
    case Card::kC5:
      return kC5;
    case Card::kSection:
      return kSection;
    case Card::kLevel:
      return kLevel;
    case Card::kC1:
    case Card::kC2:
      break;
  }
  return {};
}

// "dam.dat:4: " where the source has a name, else "line 4: ".
std::string Where(const LineSource& source, std::size_t line) {
  const std::string number = std::to_string(line);
  if (source.name().empty()) return "line " + number + ": ";
  return EscapeUnprintable(source.name()) + ":" + number + ": ";
}

// The card's identifier when columns 1-5 do not hold the one expected: a
// file that is not a data set says so at once.
std::string IdentifierNote(const std::string& id, Card kind, int I, int J) {
  const std::string expected = StandardIdentifier(kind, I, J);
  if (id.compare(0, 2, expected, 0, 2) == 0) return {};
  return " (columns 1-5 hold '" + EscapeUnprintable(id) + "', not " + expected.substr(0, 2) + ")";
}

// One line after the classic notice for a run without questions: the file,
// line, card, field, columns, the text found and what was expected, e.g.
// "dam.dat:4: card C4, field BME (columns 21-30): found '10O0', expected a number".
std::string CardFaultLine(const LineSource& source, Card kind, int I, int J, const std::string& id,
                          const ReadFailure& failure) {
  const std::span<const std::string_view> names = FieldNames(kind);
  // The identifier is the first target; the numeric fields follow it.
  const std::size_t field = failure.field == 0 ? 0 : failure.field - 1;
  const std::string field_name =
      field < names.size() ? std::string(names[field]) : std::to_string(field + 1);
  return Where(source, source.line_number()) + CardName(kind, I, J) +
         IdentifierNote(id, kind, I, J) + ", field " + field_name + " (columns " +
         std::to_string(failure.first_column) + "-" + std::to_string(failure.last_column) +
         "): found '" + EscapeUnprintable(failure.text) + "', expected " +
         (failure.whole_number ? "a whole number" : "a number") + "\n";
}

// The data set ended where a card was expected.
std::string EndFaultLine(const LineSource& source, Card kind, int I, int J) {
  const std::size_t lines = source.line_number();
  return Where(source, lines + 1) + "the data set ends after " + std::to_string(lines) +
         (lines == 1 ? " line" : " lines") + " where " + CardName(kind, I, J) +
         " was expected (a data set is cards C1 to C5, then C6 and C7 cards for each section)\n";
}

[[noreturn]] void CardReadError(Session& session, const std::string& id, const std::string& where) {
  session.console.Write(kReadErrorNotice, {std::string_view(id)});
  if (session.console.quiet()) {
    session.console.FinishLine();
    session.console.Raw(where);
  }
  StopProgram(session.console, 1);
}

}  // namespace

std::string StandardIdentifier(Card kind, int I, int J) {
  switch (kind) {
    case Card::kC1:
      return "C1   ";
    case Card::kC2:
      return "C2   ";
    case Card::kC3:
      return "C3   ";
    case Card::kC4:
      return "C4   ";
    case Card::kC5:
      return "C5   ";
    case Card::kSection:
      return "C6-" + FormatInteger(I, 2, -1);
    case Card::kLevel:
      return "C7-" + FormatInteger(J, 1, -1) + " ";
  }
  return std::string(kIdentifierLength, ' ');
}

ReadResult ReadDataSet(Session& session, DamDataSet& ds, DataInput& input, Card first) {
  LineSource& source = session.files.data_set();
  RecordSink& echo = session.report.ResultsChannel();
  const bool full_echo = session.report.FileIsDestination();
  std::string id;
  std::int32_t NS = ds.NS;
  std::int32_t NCS = ds.NCS;

  // Reads one card; end of file and read errors leave the reading at once.
  auto read = [&](Card kind, int I, int J) -> bool {
    ReadFailure failure;
    ReadStatus status =
        ReadFields(source, ds, kind, I, J, Layouts::kReading, id, NS, NCS, &failure);
    if (status == ReadStatus::kReadError) {
      CardReadError(session, id, CardFaultLine(source, kind, I, J, id, failure));
    }
    // A file that could not be read further (a read error, a line beyond
    // any card's length) is a read error, not a data set ending early.
    if (status == ReadStatus::kEndOfFile) {
      if (const std::string fault = source.ReadFault(); !fault.empty()) {
        CardReadError(session, StandardIdentifier(kind, I, J),
                      Where(source, source.line_number() + 1) +
                          "the data set cannot be read: " + EscapeUnprintable(fault) + "\n");
      }
    }
    // A run without questions says where the cards ran out; its caller gives
    // the classic count of the cards read.
    if (status == ReadStatus::kEndOfFile && session.console.quiet()) {
      session.console.FinishLine();
      session.console.Raw(EndFaultLine(source, kind, I, J));
    }
    return status == ReadStatus::kDone;
  };

  if (first == Card::kC1) {
    input.NCARDS = 0;
    if (!read(Card::kC1, 0, 0)) return EndOfFile(session, input);
    echo.Write(kEchoNames, {std::string_view(id), std::string_view(ds.dam_name)});
    ++input.NCARDS;
    if (!read(Card::kC2, 0, 0)) return EndOfFile(session, input);
    echo.Write(kEchoNames, {std::string_view(id), std::string_view(ds.river_name),
                            std::string_view(ds.poi_name)});
    ++input.NCARDS;
    if (!read(Card::kC3, 0, 0)) return EndOfFile(session, input);
    echo.Write(kEchoC3,
               {std::string_view(id), input.IBC, ds.ISH, ds.JNK, ds.IDAM, ds.IPLT, ds.IREC});
    if (ds.ISH == 1) {
      session.console.Write(kShortVersionNotice);
      StopProgram(session.console, 1);
    }
    ++input.NCARDS;
  }
  if (first == Card::kC1 || first == Card::kC4) {
    if (!read(Card::kC4, 0, 0)) return EndOfFile(session, input);
    echo.Write(kEchoC4,
               {std::string_view(id), ds.HDE, ds.BME, ds.VOL, ds.SA, ds.BW, ds.TFM, ds.QO});
    ++input.NCARDS;
  }

  if (!read(Card::kC5, 0, 0)) return EndOfFile(session, input);
  if (CountCheck check = CheckCounts(NS, NCS); !check.layout.empty()) {
    WriteCountRefusal(session.console, check, "PROGRAM TERMINATED.");
    StopProgram(session.console, 1);
  }
  ds.NS = NS;
  ds.NCS = NCS;
  echo.Write(kEchoC5, {std::string_view(id), ds.NS, ds.NCS, ds.CMS, ds.DISTTN});
  ++input.NCARDS;

  for (int I = 1; I <= ds.NS; ++I) {
    if (full_echo) echo.Write(kEchoSectionHeading, {I});
    if (!read(Card::kSection, I, 0)) return EndOfFile(session, input);
    if (full_echo) echo.Write(kEchoSection, {std::string_view(id), ds.D(I), ds.FLD(I)});
    ++input.NCARDS;
    for (int J = 1; J <= ds.NCS; ++J) {
      if (!read(Card::kLevel, I, J)) return EndOfFile(session, input);
      if (full_echo) {
        echo.Write(kEchoLevel,
                   {std::string_view(id), ds.HS(J, I), ds.BS(J, I), ds.BSS(J, I), ds.CM(J, I)});
      }
      ++input.NCARDS;
    }
  }
  return ReadResult::kComplete;
}

ReadStatus ReadCard(Session& session, DamDataSet& ds, DataInput& input, Card kind, int I, int J) {
  if ((kind == Card::kSection || kind == Card::kLevel) && !ValidSection(I)) {
    return ReadStatus::kReadError;
  }
  if (kind == Card::kLevel && !ValidLevel(J)) return ReadStatus::kReadError;

  std::string id;
  std::int32_t NS = ds.NS;
  std::int32_t NCS = ds.NCS;
  ReadStatus status =
      ReadFields(session.files.data_set(), ds, kind, I, J, Layouts::kWriting, id, NS, NCS);
  if (status == ReadStatus::kEndOfFile) return status;

  switch (kind) {
    case Card::kC1:
    case Card::kC2:
    case Card::kC3:
    case Card::kC4:
    case Card::kC5:
      input.ids.card[static_cast<std::size_t>(kind)] = id;
      break;
    case Card::kSection:
      input.ids.section[static_cast<std::size_t>(I - 1)] = id;
      break;
    case Card::kLevel:
      input.ids.level[static_cast<std::size_t>(J - 1)] = id;
      break;
  }

  if (kind == Card::kC5) {
    // The counts never leave the arrays: a count the data set cannot hold is
    // named on the console, limited, and reported to the dialog as a read
    // error so that the operator sees and corrects it in the count summary.
    // A card whose fields could not all be read is reported by the dialog's
    // own message; only counts actually read are named.
    CountCheck check = CheckCounts(NS, NCS);
    ds.NS = Limited(NS, kMaxSections);
    ds.NCS = Limited(NCS, kMaxLevels);
    if (status == ReadStatus::kDone && !check.layout.empty()) {
      std::string ending = "TAKEN AS " + std::to_string(check.name == "NS" ? ds.NS : ds.NCS) + ".";
      WriteCountRefusal(session.console, check, ending);
      return ReadStatus::kReadError;
    }
  }
  return status;
}

void WriteDataSet(Session& session, const DamDataSet& ds, const DataInput& input) {
  WriteDataSetCards(session.files.ch7, ds, input);
}

void WriteDataSetCards(RecordSink& out, const DamDataSet& ds, const DataInput& input) {
  auto kept = [](const std::string& id, const std::string& standard) -> std::string_view {
    return id.empty() ? std::string_view(standard) : std::string_view(id);
  };
  const std::string c1 = StandardIdentifier(Card::kC1), c2 = StandardIdentifier(Card::kC2),
                    c3 = StandardIdentifier(Card::kC3), c4 = StandardIdentifier(Card::kC4),
                    c5 = StandardIdentifier(Card::kC5);
  out.Write(kWriteNames, {kept(input.ids.card[0], c1), std::string_view(ds.dam_name)});
  out.Write(kWriteNames, {kept(input.ids.card[1], c2), std::string_view(ds.river_name),
                          std::string_view(ds.poi_name)});
  out.Write(kWriteC3, {kept(input.ids.card[2], c3), ds.ISH, ds.JNK, ds.IDAM, ds.IPLT, ds.IREC});
  out.Write(kWriteC4,
            {kept(input.ids.card[3], c4), ds.HDE, ds.BME, ds.VOL, ds.SA, ds.BW, ds.TFM, ds.QO});
  out.Write(kWriteC5, {kept(input.ids.card[4], c5), ds.NS, ds.NCS, ds.CMS, ds.DISTTN});

  // Counts outside the arrays cannot come from the reader; the loops are
  // bounded anyway so that nothing beyond them is written.
  const int NS = ds.NS > kMaxSections ? kMaxSections : ds.NS;
  const int NCS = ds.NCS > kMaxLevels ? kMaxLevels : ds.NCS;
  for (int I = 1; I <= NS; ++I) {
    const std::string& section_id = input.ids.section[static_cast<std::size_t>(I - 1)];
    if (section_id.empty() || section_id == StandardIdentifier(Card::kSection, I)) {
      out.Write(kWriteSection, {I, ds.D(I), ds.FLD(I)});
    } else {
      out.Write(kWriteSectionKept, {std::string_view(section_id), ds.D(I), ds.FLD(I)});
    }
    for (int J = 1; J <= NCS; ++J) {
      const std::string standard = StandardIdentifier(Card::kLevel, 0, J);
      out.Write(kWriteLevel, {kept(input.ids.level[static_cast<std::size_t>(J - 1)], standard),
                              ds.HS(J, I), ds.BS(J, I), ds.BSS(J, I), ds.CM(J, I)});
    }
  }
}

}  // namespace flumex
