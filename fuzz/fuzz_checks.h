// What the fuzz targets look for in the program's output: numbers that are
// not numbers, bytes that are not text, messages of the wrong kind.
#pragma once

#include <string>
#include <string_view>

#include "run/non_finite_test_support.h"
#include "run/run_results.h"

namespace flumex::fuzz {

// "nan", "inf" or "infinity" as a word, in any case; and the names of the
// results that are not finite numbers ("" when all are).
using testing::NonFiniteResults;
using testing::ShowsNonFinite;

// The text holds "nan" or "inf" in any case, anywhere: an input that may name
// a dam or a file so, which the program echoes as it is.
bool MentionsNonFinite(std::string_view text);

// The first byte of the text that a terminal would not show as a character
// (a control byte other than CR, LF, form feed and the ESC of a screen
// clear, DEL, a byte of no UTF-8 character) with the text around it; empty
// when there is none.
std::string NonPrintableByte(std::string_view text);

// Bytes as text; the fuzz targets read their inputs through files and
// streams.
std::string AsText(const unsigned char* data, std::size_t size);

}  // namespace flumex::fuzz
