// The ways the data set dialog asks: a YES/NO question, and a numeric
// question written again until the typed answer can be read.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "core/console.h"
#include "core/record_format.h"

namespace flumex::dialog {

// Writes the question (a layout, usually ending with a backslash) and reads
// the answer: YES only when its first character is an upper-case "Y".
bool AskYes(Console& console, std::string_view layout, const Values& values = {});

// Reads an answer to a question already written: YES only for "Y".
bool ReadYes(Console& console);

// Writes the question and reads the numbers free-form; after a read error the
// question is written again (the values keep what was read before the error).
// The end of console input stops the program.
void AskNumbers(Console& console, const std::function<void()>& question,
                std::span<const NumberTarget> targets);
void AskNumber(Console& console, const std::function<void()>& question, NumberTarget target);
// The same with a question that is a single layout.
void AskNumber(Console& console, std::string_view layout, NumberTarget target);

}  // namespace flumex::dialog
