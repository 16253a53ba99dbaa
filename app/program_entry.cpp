// Steps 1 to 10 of a program run.
#include "app/program_entry.h"

#include "core/program.h"

namespace flumex {
namespace {

constexpr std::string_view kBanner =
    "12X,'T H E   K E S T R A'//,20X,'V O R L A N   D A M - B R E A K'//,17X,"
    "'F L O O D   F O R E C A S T I N G   M O D E L'///2(27X,23('*')/),27X,'**',19X,'**'/"
    "27X,'**  ( F L U M E X )',2X,'**'/27X,'**',19X,'**'/2(27X,23('*')/)///20X,41('=')/"
    "20X,'  NOTE:   CAPS LOCK MUST BE TURNED ON!!'/20X,41('=')/";

constexpr std::string_view kOfficeQuestion =
    "/,' IS THIS A KESTRA OFFICE (E.G., DX, TRV, MOLK)? ',\\";

}  // namespace

int RunProgram(Console& console, CatalogServices& services) {
  Session session(console);
  try {
    session.catalog.ICAT = 0;
    session.catalog.IREC = 0;
    session.catalog.IFOUND = 0;
    CloseAllFiles(session);
    ClearScreen(console);
    console.Write(kBanner);
    PauseForEnter(console);
    ClearScreen(console);
    console.Write(kOfficeQuestion);
    char office = ReadAnswerChar(console);
    if (office == 'Y' || office == 'y') services.SelectCatalogDam(0, session, 0);
    CloseAllFiles(session);
    StopProgram(console);
  } catch (const ProgramExit& exit) {
    CloseAllFiles(session);
    console.out().flush();
    return exit.status;
  }
}

}  // namespace flumex
