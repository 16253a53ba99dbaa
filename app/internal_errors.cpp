// Internal errors reported instead of thrown out of the program.
#include "app/internal_errors.h"

#include <exception>
#include <ostream>

#include "app/command_help.h"

namespace flumex {

int ReportingInternalErrors(const std::function<int()>& body, std::ostream& err) {
  try {
    return body();
  } catch (const std::exception& e) {
    err << "flumex: internal error: " << e.what() << "\n";
    err.flush();
    return kExitFailure;
  }
}

}  // namespace flumex
