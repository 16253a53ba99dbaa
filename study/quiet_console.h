// A console nobody watches and nobody answers, its screen kept as text: what
// the study floor reads and computes on, so that no front end builds one.
#pragma once

#include <sstream>
#include <string>

#include "core/console.h"

namespace flumex {

struct QuietConsole {
  QuietConsole() : console(no_answers, screen, /*echo_ends_line=*/false) {
    console.set_quiet(true);
  }
  QuietConsole(const QuietConsole&) = delete;
  QuietConsole& operator=(const QuietConsole&) = delete;

  // Ends the open line; all the screen holds, and the part of it before the
  // stop line (all of it when the program did not stop).
  void Finish(std::string& text, std::string& messages) {
    console.FinishLine();
    text = screen.str();
    const long long stop = console.stop_position();
    messages = stop >= 0 && static_cast<std::size_t>(stop) <= text.size()
                   ? text.substr(0, static_cast<std::size_t>(stop))
                   : text;
  }

  std::istringstream no_answers;
  std::ostringstream screen;
  Console console;
};

}  // namespace flumex
