// Console utilities: clear screen, pause, stop, close files.
#include "core/program.h"

#include <ostream>

namespace flumex {

// Console and shutdown steps shared by the program. Screen clearing and the pause do nothing on a
// quiet console. CloseAllFiles reports failed outputs and returns, leaving the decision to its
// caller, while CompleteReportFile turns a failed report into an exit through StopProgram.
// StopProgram finishes and flushes the console before it throws, so its closing text is out before
// the stack unwinds.
void ClearScreen(Console& console) {
  if (console.quiet()) return;
  console.WriteFree("\x1b[2J");
  console.WriteFree("\x1b[1;1H");
}

void PauseForEnter(Console& console) {
  if (console.quiet()) return;
  // The first of the 29 blanks is taken as carriage control on the console.
  console.Write("/,'                             HIT ENTER TO CONTINUE'");
  std::string discard;
  console.ReadLine(discard);
}

namespace {

constexpr std::string_view kReportNotWritten =
    "' *** THE REPORT FILE ',A,' COULD NOT BE WRITTEN (',A,').'";
constexpr std::string_view kDataSetNotWritten =
    "' *** THE DATA SET FILE ',A,' COULD NOT BE WRITTEN (',A,').'";

void SayNotWritten(Console& console, std::string_view layout, const OutputFile& file) {
  // Held in a named string because the values passed below are views into it.
  const std::string cause = UpperCase(file.cause());
  console.Write(layout, {std::string_view(file.path()), std::string_view(cause)});
}

}  // namespace

void StopProgram(Console& console, int status) {
  console.FinishLine();
  console.NoteStop();
  if (console.input_ended()) console.Raw("Console input ended.\r\n");
  console.Raw("Stop - Program terminated.\r\n");
  console.out().flush();
  throw ProgramExit{status};
}

bool CloseAllFiles(Session& session) {
  FileChannels& files = session.files;
  files.ch5.Close();
  // Each result is kept rather than returned at once, so a failed report still lets the later
  // channels close.
  bool report = files.ch6.Close();
  if (!report) SayNotWritten(session.console, kReportNotWritten, files.ch6);
  bool data_set = files.ch7.Close();
  if (!data_set) SayNotWritten(session.console, kDataSetNotWritten, files.ch7);
  files.ch8.Close();
  return report && data_set;
}

void CompleteReportFile(Session& session) {
  if (session.files.ch6.Close()) return;
  SayNotWritten(session.console, kReportNotWritten, session.files.ch6);
  StopProgram(session.console, 1);
}

std::string UpperCase(std::string text) {
  for (char& c : text) {
    // Only a to z change; digits, punctuation and bytes outside ASCII pass through.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace flumex
