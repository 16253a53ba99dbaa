// Fuzz target of the command line: the bytes split at NUL bytes into the
// words after "flumex", run as the program runs them. Every word naming a
// file is kept in the working folder (a '/' becomes '_'), which is emptied
// after each run (a scratch folder of its own). The status must be one the manual lists, and what
// the program says must be text a terminal shows.
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_targets.h"

namespace flumex::fuzz {
namespace {

constexpr std::size_t kMostWords = 24;

// Standard output and error caught in memory for the run.
class CaughtStreams {
 public:
  CaughtStreams() : out_(std::cout.rdbuf(text_.rdbuf())), err_(std::cerr.rdbuf(text_.rdbuf())) {}
  ~CaughtStreams() {
    std::cout.rdbuf(out_);
    std::cerr.rdbuf(err_);
    std::cout.clear();
    std::cerr.clear();
  }
  CaughtStreams(const CaughtStreams&) = delete;
  CaughtStreams& operator=(const CaughtStreams&) = delete;
  std::string text() const { return text_.str(); }

 private:
  std::ostringstream text_;
  std::streambuf* out_;
  std::streambuf* err_;
};

// Only a scratch folder of FLUMEX's own (the fuzzer's, a test's) is emptied.
void EmptyWorkingFolder() {
  std::error_code ignored;
  const std::filesystem::path here = std::filesystem::current_path(ignored);
  if (here.filename().string().rfind("flumex", 0) != 0) return;
  for (const auto& entry : std::filesystem::directory_iterator(".", ignored)) {
    std::filesystem::remove_all(entry.path(), ignored);
  }
}

}  // namespace

std::string FuzzCommandLine(Bytes bytes) {
  std::vector<std::string> words{"flumex"};
  std::string word;
  for (std::size_t k = 0; k <= bytes.size(); ++k) {
    if (k == bytes.size() || bytes[k] == 0) {
      words.push_back(word);
      word.clear();
      if (words.size() > kMostWords) break;
      continue;
    }
    word.push_back(bytes[k] == '/' ? '_' : static_cast<char>(bytes[k]));
  }
  // No words at all is the console program, which the console target fuzzes.
  if (words.size() < 2) return {};
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  int status = 0;
  std::string said;
  {
    CaughtStreams caught;
    status = FlumexMain(static_cast<int>(words.size()), argv.data());
    said = caught.text();
  }
  EmptyWorkingFolder();
  if (status < 0 || status > 4) return "exit status " + std::to_string(status) + " is not listed";
  // The program's own words for a fault of its own, unless a word given
  // held them (a file named so is echoed).
  bool echoed = false;
  for (const std::string& w : words)
    echoed = echoed || w.find("internal error") != std::string::npos;
  if (!echoed && said.find("flumex: internal error: ") != std::string::npos) {
    return "an internal error: " + said;
  }
  if (std::string byte = NonPrintableByte(said); !byte.empty()) {
    return "the program echoes the byte " + byte;
  }
  return {};
}

}  // namespace flumex::fuzz
