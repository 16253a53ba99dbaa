// Steps 1 to 10 of a program run.
#include "app/program_entry.h"

#include <ostream>

#include "catalog/catalog_record.h"
#include "catalog/source_record.h"
#include "catalog/store_dam.h"
#include "core/program.h"
#include "run/flood_run.h"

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

int RunProgram(Console& console, CatalogServices& services, PlotHandler& plots) {
  Session session(console);
  // The dam's catalog record for the whole program run: the flood run takes
  // the names and dam values from it and writes its results into it.
  CatalogRecord record;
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
    if (session.catalog.IFOUND != 0) ReadChosenDam(session, record);
    FloodRun(record, session, plots);
    if (session.catalog.ICAT != 0) StoreDamInCatalog(session, record, services);
    CloseAllFiles(session);
    StopProgram(console);
  } catch (const ProgramExit& exit) {
    const bool closed = CloseAllFiles(session);
    console.out().flush();
    return closed ? exit.status : 1;
  }
}

int RunProgram(Console& console, CatalogServices& services) {
  NoPlots none;
  return RunProgram(console, services, none);
}

}  // namespace flumex
