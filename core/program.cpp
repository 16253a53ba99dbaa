// Console utilities: clear screen, pause, stop, close files.
#include "core/program.h"

#include <ostream>

namespace flumex {

void ClearScreen(Console& console) {
  if (console.batch()) return;
  console.WriteFree("\x1b[2J");
  console.WriteFree("\x1b[1;1H");
}

void PauseForEnter(Console& console) {
  if (console.batch()) return;
  // The first of the 29 blanks is taken as carriage control on the console.
  console.Write("/,'                             HIT ENTER TO CONTINUE'");
  std::string discard;
  console.ReadLine(discard);
}

void StopProgram(Console& console) {
  console.FinishLine();
  console.Raw("Stop - Program terminated.\r\n");
  console.out().flush();
  throw ProgramExit{0};
}

void CloseAllFiles(Session& session) {
  session.files.CloseAll();
}

}  // namespace flumex
