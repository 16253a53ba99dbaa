// The data set file: its fixed-column cards read with echo (ReadDataSet), one
// card at a time for the modify dialog (ReadCard), and written back
// (WriteDataSet).
#pragma once

#include <string>

#include "core/program.h"
#include "core/record_format.h"
#include "dataset/dam_data_set.h"
#include "dataset/data_input.h"

namespace flumex {

enum class ReadResult { kComplete, kEndOfFile };

// Reads channel 5 from card `first` (kC1, kC4 or kC5) to the last level card,
// echoing to the results channel and counting input.NCARDS (reset to 0 when
// starting at C1). End of file: the console message, a pause, kEndOfFile.
// A card that cannot be read, the short-version option (ISH = 1) and counts
// on card C5 outside 1..50 sections or 1..8 levels end the program after
// their console message.
ReadResult ReadDataSet(Session& session, DamDataSet& ds, DataInput& input, Card first);

// Reads one card of the given kind from channel 5 (I: the section of a
// section or level card, J: the level of a level card) and keeps its
// identifier for saving. No echo, no count, no ISH check. Card C5 with NS
// outside 1..50 or NCS outside 1..8: a console line names the card, the value
// and the limit, the count is limited to the nearest allowed value and
// kReadError is returned. After any C5 read, NS and NCS are inside the arrays.
ReadStatus ReadCard(Session& session, DamDataSet& ds, DataInput& input, Card kind, int I = 0,
                    int J = 0);

// Writes the whole data set to channel 7 (opened by OfferSave) with the
// writing layouts and the kept identifiers.
void WriteDataSet(Session& session, const DamDataSet& ds, const DataInput& input);
// The same cards to any record sink (a file, or a text held in memory).
void WriteDataSetCards(RecordSink& out, const DamDataSet& ds, const DataInput& input);

// The standard identifier of a card: "C1   ".."C5   ", "C6-" with I in two
// columns for a section card, "C7-J " for level card J.
std::string StandardIdentifier(Card kind, int I = 0, int J = 0);

}  // namespace flumex
