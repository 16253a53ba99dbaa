// The console: carriage control on output, answers read a line at a time.
#include "core/console.h"

#include <istream>
#include <ostream>

#include "core/printable.h"
#include "core/program.h"

namespace flumex {

Console::Console(std::istream& in, std::ostream& out, bool echo_ends_line)
    : in_(in), out_(out), echo_ends_line_(echo_ends_line) {}

void Console::PutRecord(std::string_view record, bool keep_open) {
  char control = record.empty() ? ' ' : record.front();
  std::string_view text = record.empty() ? record : record.substr(1);
  switch (control) {
    case '+':
      out_ << '\r';
      break;
    case '0':
      if (line_open_) out_ << '\n';
      out_ << '\n';
      break;
    case '1':
      if (line_open_) out_ << '\n';
      out_ << '\f';
      break;
    default:
      if (line_open_) out_ << '\n';
      break;
  }
  // Names and cards from a file may hold any byte; the program's own screen
  // control records (ESC [ ...) pass as they are.
  if (!IsPrintableText(text) && !text.starts_with("\x1b[")) {
    out_ << EscapeUnprintable(text);
  } else {
    out_ << text;
  }
  // The line is ended when the next record begins; only a prompt (keep_open)
  // keeps the cursor after its text for the answer.
  line_open_ = true;
  prompt_open_ = keep_open;
}

bool Console::ReadLine(std::string& line) {
  // A question written as a whole record takes its answer on the next line.
  if (line_open_ && !prompt_open_) FinishLine();
  asked_ = true;
  out_.flush();
  if (!std::getline(in_, line)) {
    input_ended_ = true;
    return false;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (echo_ends_line_) line_open_ = false;
  return true;
}

void Console::FinishLine() {
  if (line_open_) out_ << '\n';
  line_open_ = false;
}

void Console::Raw(std::string_view bytes) {
  out_ << bytes;
}

std::string ReadAnswerLine(Console& console) {
  std::string line;
  // The answers ran out before the run was done: it did not complete.
  if (!console.ReadLine(line)) StopProgram(console, 1);
  return line;
}

char ReadAnswerChar(Console& console) {
  std::string line = ReadAnswerLine(console);
  return line.empty() ? ' ' : line.front();
}

std::string ReadAnswerText(Console& console, int width, int length) {
  std::string text(static_cast<std::size_t>(length), ' ');
  std::string layout = "A" + std::to_string(width);
  if (ReadRecords(console, layout, {TextTarget{&text, length}}) == ReadStatus::kEndOfFile) {
    StopProgram(console, 1);
  }
  return text;
}

ReadStatus ReadAnswerNumbers(Console& console, std::initializer_list<NumberTarget> targets) {
  ReadStatus status = ReadFreeForm(console, targets);
  if (status == ReadStatus::kEndOfFile) StopProgram(console, 1);
  return status;
}

}  // namespace flumex
