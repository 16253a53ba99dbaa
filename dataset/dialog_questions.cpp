// YES/NO and numeric questions of the data set dialog.
#include "dataset/dialog_questions.h"

#include "core/program.h"

namespace flumex::dialog {

bool AskYes(Console& console, std::string_view layout, const Values& values) {
  console.Write(layout, values);
  return ReadYes(console);
}

bool ReadYes(Console& console) {
  // Whatever is not 'Y' counts as NO; the question is not repeated for an unclear answer.
  return ReadAnswerChar(console) == 'Y';
}

void AskNumbers(Console& console, const std::function<void()>& question,
                std::span<const NumberTarget> targets) {
  for (;;) {
    question();
    ReadStatus status = ReadFreeForm(console, targets);
    if (status == ReadStatus::kDone) return;
    // A read error passes both tests and loops back to the question; end of input must stop here,
    // since asking again could never get an answer.
    if (status == ReadStatus::kEndOfFile) StopProgram(console, 1);
  }
}

void AskNumber(Console& console, const std::function<void()>& question, NumberTarget target) {
  // The span passed on only refers to this array, which outlives the call.
  const NumberTarget targets[] = {target};
  AskNumbers(console, question, targets);
}

void AskNumber(Console& console, std::string_view layout, NumberTarget target) {
  AskNumber(
      console, [&] { console.Write(layout); }, target);
}

}  // namespace flumex::dialog
