// Test helper: the headless browser (Debian's chromium) run on a local file,
// for the tests that check how the flood report document renders.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/golden.h"

namespace flumex::testing {

// The path of the first of the programs found on the PATH, or empty.
inline std::string FindProgram(std::initializer_list<const char*> names) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  for (std::size_t begin = 0; begin <= dirs.size();) {
    std::size_t end = dirs.find(':', begin);
    if (end == std::string::npos) end = dirs.size();
    for (const char* name : names) {
      const std::filesystem::path candidate =
          std::filesystem::path(dirs.substr(begin, end - begin)) / name;
      if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    begin = end + 1;
  }
  return {};
}

// The browser's path, or empty when none is installed.
inline std::string FindBrowser() {
  return FindProgram({"chromium", "chromium-browser"});
}

inline std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

struct BrowserRun {
  int status = -1;
  std::string out;  // standard output: the DOM for --dump-dom
  std::string err;
};

// Runs the browser headless, with a fresh profile in work_dir, on the file
// with the extra options (--dump-dom, --screenshot=..., --print-to-pdf=...).
inline BrowserRun RunBrowser(const std::string& browser, const std::filesystem::path& work_dir,
                             const std::vector<std::string>& options,
                             const std::filesystem::path& file) {
  std::string command = "timeout 60 " + ShellQuoted(browser) +
                        " --headless --disable-gpu --no-first-run --disable-background-networking"
                        " --disable-component-update --disable-sync --hide-scrollbars" +
                        " --user-data-dir=" + ShellQuoted((work_dir / "profile").string());
  // The browser's sandbox refuses to start for the superuser.
  if (::geteuid() == 0) command += " --no-sandbox";
  for (const std::string& option : options) command += " " + ShellQuoted(option);
  command += " " + ShellQuoted("file://" + std::filesystem::absolute(file).string());
  command += " >" + ShellQuoted((work_dir / "browser.out").string()) + " 2>" +
             ShellQuoted((work_dir / "browser.err").string());
  BrowserRun run;
  const int status = std::system(command.c_str());
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadFileBytes(work_dir / "browser.out");
  run.err = ReadFileBytes(work_dir / "browser.err");
  std::filesystem::remove_all(work_dir / "profile");
  return run;
}

}  // namespace flumex::testing
