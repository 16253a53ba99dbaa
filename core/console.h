// The operator's console: records written with carriage control, answers read
// a line at a time, and the end of console input turned into a clean stop.
#pragma once

#include <ostream>
#include <string>

#include "core/record_format.h"
#include "core/record_sink.h"

namespace flumex {

class Console : public RecordSink, public LineSource {
 public:
  // echo_ends_line: the typed answer is echoed with its line end (a terminal),
  // so after a read the cursor is at the start of a fresh line. With redirected
  // input nothing is echoed and the next record begins with a line end.
  Console(std::istream& in, std::ostream& out, bool echo_ends_line);

  // Quiet: nobody watches the console and nobody answers, so the screen is
  // never cleared, pauses do not wait and a data set that ends early is not
  // completed by questions.
  void set_quiet(bool quiet) { quiet_ = quiet; }
  bool quiet() const { return quiet_; }

  // First character of the record is carriage control: blank a new line, "0"
  // an empty line first, "1" a new page, "+" overprint the current line.
  void PutRecord(std::string_view record, bool keep_open) override;
  bool ReadLine(std::string& line) override;

  // Ends the current line if one is open (before text written outside the
  // record conventions, such as the stop line).
  void FinishLine();
  // Bytes written as they are.
  void Raw(std::string_view bytes);
  std::ostream& out() { return out_; }
  std::istream& in() { return in_; }

  // The console's input has ended (a question or a pause met its end, or the
  // plot viewer read Ctrl-D): the stop line is preceded by a line saying so.
  void NoteInputEnded() { input_ended_ = true; }
  bool input_ended() const { return input_ended_; }

  // The program is stopping: what the console shows from here on is the
  // stop line. stop_position() is where it begins on the output stream (-1
  // while the program runs, or for a stream without positions).
  void NoteStop() { stop_position_ = static_cast<long long>(out_.tellp()); }
  long long stop_position() const { return stop_position_; }
  // Whether an answer was ever read: a quiet console is never asked one.
  bool asked() const { return asked_; }

 private:
  std::istream& in_;
  std::ostream& out_;
  bool echo_ends_line_;
  bool line_open_ = false;
  bool prompt_open_ = false;  // the open line is a prompt awaiting its answer
  bool quiet_ = false;
  bool input_ended_ = false;
  bool asked_ = false;
  long long stop_position_ = -1;
};

// Reads one answer line; at the end of console input the program stops
// (StopProgram), so a question is never repeated without end.
std::string ReadAnswerLine(Console& console);
// First character of the answer with layout A1 ("" read as a blank).
char ReadAnswerChar(Console& console);
// A text answer with layout Aw into a field of the given length.
std::string ReadAnswerText(Console& console, int width, int length);
// A free-form numeric answer: kDone, or kReadError when the typed line cannot
// be read (the caller asks again). At the end of input the program stops.
ReadStatus ReadAnswerNumbers(Console& console, std::initializer_list<NumberTarget> targets);

}  // namespace flumex
