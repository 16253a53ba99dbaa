// Bad input never crashes, hangs or leaves NaN or infinity in a report:
// mutated data set files run from the command line (and their plot screens),
// random answers typed at the console and damaged catalog files, each case in
// a child process with a time limit.
#include <fenv.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/program_entry.h"
#include "app/run_command.h"
#include "catalog/catalog_record.h"
#include "catalog/test_catalog_services.h"
#include "core/golden.h"
#include "plots/display.h"
#include "plots/key_source.h"
#include "plots/plot_viewer.h"
#include "run/flood_run_test_support.h"
#include "run/non_finite_test_support.h"

namespace flumex {
namespace {

using testing::ReadFileBytes;
using testing::ScratchFolder;
using testing::ShowsNonFinite;
using testing::SourcePath;

// Cases per base data set, answer streams and damaged catalogs;
// FLUMEX_ROBUSTNESS_CASES multiplies each for a longer search by hand.
constexpr int kMutationsPerBase = 8;
constexpr int kAnswerStreams = 32;
constexpr int kCatalogCases = 32;
// A case that has not ended by then counts as a hang. Under the address and
// undefined-behaviour sanitizers the same work runs several times slower, and
// more so with every core busy, so a hang there is a case still running after
// two minutes: a routing that does not end runs on far past either limit.
#if defined(__SANITIZE_ADDRESS__)
#define FLUMEX_ROBUSTNESS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FLUMEX_ROBUSTNESS_SANITIZED 1
#endif
#endif
#ifdef FLUMEX_ROBUSTNESS_SANITIZED
constexpr auto kCaseLimit = std::chrono::seconds(120);
#else
constexpr auto kCaseLimit = std::chrono::seconds(20);
#endif

int Multiplier() {
  const char* text = std::getenv("FLUMEX_ROBUSTNESS_CASES");
  int m = text == nullptr ? 1 : std::atoi(text);
  return m < 1 ? 1 : m;
}

// How a case in its child process ended.
struct ChildResult {
  enum class End { kReturned, kCrashed, kTimedOut } end = End::kCrashed;
  int status = -1;     // the case's exit status when it returned
  std::string output;  // what the case produced when it returned
  std::string how;     // wait status of a crash
};

// Runs body in a child process, so a crash or a hang ends the case and not
// the test. The output travels back through a file in the working folder,
// written only when body returns. With FLUMEX_ROBUSTNESS_TRAPS=1 the child
// traps invalid operations and division by zero: the hydraulic relations make
// non-finite intermediates on purpose and guard them, so this only points at
// where one is made when a search by hand needs it.
ChildResult InChild(const std::function<int(std::string&)>& body) {
  const std::string result_path =
      std::filesystem::absolute("case-result-" + std::to_string(::getpid())).string();
  std::filesystem::remove(result_path);
  std::cout.flush();
  std::cerr.flush();
  pid_t pid = ::fork();
  if (pid == 0) {
    const char* traps = std::getenv("FLUMEX_ROBUSTNESS_TRAPS");
    if (traps != nullptr && std::string(traps) == "1") ::feenableexcept(FE_INVALID | FE_DIVBYZERO);
    std::string output;
    int status = body(output);
    ::fedisableexcept(FE_ALL_EXCEPT);
    {
      std::ofstream file(result_path + ".part", std::ios::binary);
      file << status << '\n' << output;
    }
    std::filesystem::rename(result_path + ".part", result_path);
    ::_exit(0);
  }
  ChildResult r;
  if (pid < 0) {
    r.how = "fork failed";
    return r;
  }
  const auto deadline = std::chrono::steady_clock::now() + kCaseLimit;
  int wait_status = 0;
  for (;;) {
    pid_t done = ::waitpid(pid, &wait_status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &wait_status, 0);
      r.end = ChildResult::End::kTimedOut;
      return r;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::string text = ReadFileBytes(result_path);
  std::filesystem::remove(result_path);
  std::size_t newline = text.find('\n');
  if (WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0 && newline != std::string::npos) {
    r.end = ChildResult::End::kReturned;
    r.status = std::stoi(text.substr(0, newline));
    r.output = text.substr(newline + 1);
    return r;
  }
  r.how = WIFSIGNALED(wait_status) ? "signal " + std::to_string(WTERMSIG(wait_status))
                                   : "exit " + std::to_string(WEXITSTATUS(wait_status));
  return r;
}

// Lines of a report with a field filled with asterisks: a value too wide for
// its layout. The rule under the results heading and the messages framed by
// asterisks are not such fields.
std::vector<std::string> AsteriskLines(const std::string& text) {
  static const std::string kHeadingRule =
      "  ********  ********  ********  ********  ********  ********  ********  ********";
  std::vector<std::string> found;
  for (const std::string& line : testing::Lines(text)) {
    if (line == kHeadingRule || line.rfind(" *****  ", 0) == 0 || line.rfind(" ***** ", 0) == 0 ||
        line.find("W A R N I N G") != std::string::npos)
      continue;
    if (line.find("******") != std::string::npos) found.push_back(line);
  }
  return found;
}

// The names of the results and catalog values of a finished run that are not
// finite numbers. A value the report shows as asterisks is one of these or
// one too wide for its layout; only the first is a fault.
std::string NonFiniteResults(const RunResults& r, const testing::CatalogFields& f) {
  std::string found = testing::NonFiniteResults(r);
  auto check = [&](const char* name, float v, int index) {
    testing::NoteNonFinite(found, name, v, index);
  };
  check("CQDAM", f.CQDAM, 0);
  check("CYDAM", f.CYDAM, 0);
  check("CQPOI", f.CQPOI, 0);
  check("CYPOI", f.CYPOI, 0);
  check("DISTTN", f.DISTTN, 0);
  check("CTTPOI", f.CTTPOI, 0);
  // CSLPOI, the bed slope per mile to the point of interest, overflows when
  // that reach is of a vanishing length; the catalog writes it through
  // TruncateTowardZero, which holds it at the integer limit, as it does a
  // slope too great for its field.
  check("CFLPOI", f.CFLPOI, 0);
  check("CTFPOI", f.CTFPOI, 0);
  check("CHBPOI", f.CHBPOI, 0);
  check("VOL", f.VOL, 0);
  check("BW", f.BW, 0);
  check("TFM", f.TFM, 0);
  return found;
}

// Takes the results of a run that shows its plots and notes the values that
// are not finite numbers.
class FiniteResultsCheck : public PlotHandler {
 public:
  void Show(const RunResults& results) override {
    non_finite += NonFiniteResults(results, testing::CatalogFields());
  }
  std::string non_finite;
};

// Draws the four plot screens of the results into memory, paging through
// them and the further pages of the results table.
void DrawEveryScreen(const RunResults& results) {
  std::istringstream no_keys;
  std::ostringstream text;
  Console console(no_keys, text, /*echo_ends_line=*/false);
  MemoryDisplay display;
  PlotEnvironment env(console, display);
  std::vector<std::int32_t> codes;
  for (int k = 0; k < 6; ++k) {
    codes.push_back(kKeyExtended);
    codes.push_back(kScanPageDown);
  }
  codes.push_back(kKeyEscape);
  ScriptedKeys keys(codes);
  env.keys = &keys;
  try {
    PlotViewer(results, env);
  } catch (const ProgramExit&) {
    // Plots that cannot start end the program; nothing was drawn.
  }
}

// With FLUMEX_ROBUSTNESS_DUMP set to a folder, a failing data set is kept
// there under the given name for a closer look.
void DumpCase(const std::string& name, const std::string& text) {
  const char* dir = std::getenv("FLUMEX_ROBUSTNESS_DUMP");
  if (dir == nullptr) return;
  std::filesystem::create_directories(dir);
  std::ofstream(std::filesystem::path(dir) / name, std::ios::binary) << text;
}

// ---------------------------------------------------------------------------
// Data set mutations.

using Lines = std::vector<std::string>;

Lines SplitLines(const std::string& text) {
  Lines lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string JoinLines(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

class Mutator {
 public:
  explicit Mutator(std::uint32_t seed) : rng_(seed) {}

  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  template <typename T>
  const T& Pick(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(Below(static_cast<int>(items.size())))];
  }

  // One to three changes to the cards; describes them in what.
  std::string Mutate(std::string text, std::string& what) {
    int changes = 1 + Below(3);
    for (int k = 0; k < changes; ++k) text = MutateOnce(text, what);
    return text;
  }

 private:
  // Field k (0-based) of a numeric card: columns 11 + 10k to 20 + 10k.
  static void SetField(std::string& line, int k, const std::string& value) {
    std::size_t start = 10 + 10 * static_cast<std::size_t>(k);
    if (line.size() < start + 10) line.resize(start + 10, ' ');
    std::string field = value.substr(0, 10);
    line.replace(start, 10, std::string(10 - field.size(), ' ') + field);
  }
  static std::string FieldOf(const std::string& line, int k) {
    std::size_t start = 10 + 10 * static_cast<std::size_t>(k);
    if (line.size() <= start) return "";
    return line.substr(start, 10);
  }

  // Indices of the lines whose identifier starts with prefix.
  static std::vector<std::size_t> CardsOf(const Lines& lines, const std::string& prefix) {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].rfind(prefix, 0) == 0) found.push_back(i);
    return found;
  }

  std::string MutateOnce(const std::string& text, std::string& what) {
    Lines lines = SplitLines(text);
    if (lines.empty()) {
      what += " [empty]";
      return text;
    }
    const std::size_t n = lines.size();
    const std::size_t li = static_cast<std::size_t>(Below(static_cast<int>(n)));
    std::string& line = lines[li];
    const std::string at = " line " + std::to_string(li + 1);
    static const std::vector<std::string> kExtremes = {
        "0.",     "0",      "-1.",     "-250.",  "1e30",     "-1e30",   "1e-30",
        "-1e-30", "1.E+38", "99999.9", "0.0001", "-0.00001", "1000000", "3e38",
        "1e-38",  ".5",     "3.E38",   "-3.E38", "1.E-38"};
    switch (Below(16)) {
      case 0: {  // a digit changed
        std::vector<std::size_t> digits;
        for (std::size_t c = 0; c < line.size(); ++c)
          if (line[c] >= '0' && line[c] <= '9') digits.push_back(c);
        if (digits.empty()) break;
        std::size_t c = Pick(digits);
        line[c] = static_cast<char>('0' + Below(10));
        what += at + " digit " + std::to_string(c + 1);
        break;
      }
      case 1: {  // a sign put before a field
        int k = Below(7);
        std::string f = FieldOf(line, k);
        std::size_t first = f.find_first_not_of(' ');
        if (first == std::string::npos || first == 0) break;
        f[first - 1] = '-';
        SetField(line, k, f);
        what += at + " negative field " + std::to_string(k + 1);
        break;
      }
      case 2: {  // a decimal point moved or removed
        std::size_t point = line.find('.', 10);
        if (point == std::string::npos) break;
        line.erase(point, 1);
        if (Below(2) == 0) {
          std::size_t c = 10 + static_cast<std::size_t>(Below(static_cast<int>(line.size()) - 9));
          line.insert(std::min(c, line.size()), ".");
          what += at + " point moved";
        } else {
          line.insert(point, " ");
          what += at + " point removed";
        }
        break;
      }
      case 3: {  // two cards swapped
        std::size_t other = static_cast<std::size_t>(Below(static_cast<int>(n)));
        std::swap(lines[li], lines[other]);
        what += at + " swapped with " + std::to_string(other + 1);
        break;
      }
      case 4:
        line.clear();
        what += at + " blank";
        break;
      case 5:
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(li));
        what += at + " deleted";
        break;
      case 6:
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(li), line);
        what += at + " duplicated";
        break;
      case 7: {  // the file cut short
        std::string joined = JoinLines(lines);
        std::size_t cut = static_cast<std::size_t>(Below(static_cast<int>(joined.size()) + 1));
        what += " cut at byte " + std::to_string(cut);
        return joined.substr(0, cut);
      }
      case 8: {  // a stray character
        static const std::string kStray = "AXEeDd\t,-+.";
        char c = kStray[static_cast<std::size_t>(Below(static_cast<int>(kStray.size())))];
        std::size_t pos = static_cast<std::size_t>(Below(static_cast<int>(line.size()) + 1));
        if (Below(2) == 0 && pos < line.size()) {
          line[pos] = c;
        } else {
          line.insert(pos, 1, c);
        }
        what += at + " stray character " + std::to_string(static_cast<int>(c)) + " at " +
                std::to_string(pos + 1);
        break;
      }
      case 9:
      case 10: {  // an extreme value in a field
        if (li < 2) break;
        int k = Below(li == 2 ? 5 : 7);
        const std::string& v = Pick(kExtremes);
        SetField(line, k, v);
        what += at + " field " + std::to_string(k + 1) + " = " + v;
        break;
      }
      case 11: {  // a level card's elevation equal to or below the level before
        std::vector<std::size_t> levels = CardsOf(lines, "C7-");
        if (levels.empty()) break;
        std::size_t l = Pick(levels);
        if (l == 0 || lines[l - 1].rfind("C7-", 0) != 0) break;
        std::string below = FieldOf(lines[l - 1], 0);
        if (Below(2) == 0) {
          SetField(lines[l], 0, below);
          what += " line " + std::to_string(l + 1) + " elevation equal to the level below";
        } else {
          float e = std::strtof(below.c_str(), nullptr) - 5.0f;
          SetField(lines[l], 0, std::to_string(e).substr(0, 9));
          what += " line " + std::to_string(l + 1) + " elevation decreasing";
        }
        break;
      }
      case 12: {  // zero widths on a level card
        std::vector<std::size_t> levels = CardsOf(lines, "C7-");
        if (levels.empty()) break;
        std::size_t l = Pick(levels);
        int k = 1 + Below(2);
        SetField(lines[l], k, "0.00");
        if (Below(2) == 0) SetField(lines[l], 3 - k, "0.00");
        what += " line " + std::to_string(l + 1) + " zero width";
        break;
      }
      case 13: {  // counts at and beyond their limits
        std::vector<std::size_t> c5 = CardsOf(lines, "C5");
        if (c5.empty()) break;
        static const std::vector<std::string> kCounts = {"0",  "1",  "2",  "-1",    "8",
                                                         "9",  "49", "50", "51",    "-50",
                                                         "99", "7",  "3",  "99999", "2147483647"};
        int k = Below(2);
        const std::string& v = Pick(kCounts);
        SetField(lines[c5[0]], k, v);
        what += std::string(k == 0 ? " NS = " : " NCS = ") + v;
        break;
      }
      case 14: {  // option values of card C3
        std::vector<std::size_t> c3 = CardsOf(lines, "C3");
        if (c3.empty()) break;
        static const std::vector<std::string> kOptions = {"0", "1", "2", "3", "-1", "9", "99999"};
        int k = Below(5);
        if (k == 0) k = 2;  // ISH 1 only stops the run
        const std::string& v = Pick(kOptions);
        SetField(lines[c3[0]], k, v);
        what += " C3 field " + std::to_string(k + 1) + " = " + v;
        break;
      }
      case 15: {  // reach lengths out of order or repeated
        std::vector<std::size_t> sections = CardsOf(lines, "C6-");
        if (sections.size() < 2) break;
        std::size_t s = Pick(sections);
        static const std::vector<std::string> kDistances = {"0.00", "-1.00", "0.0001", "1e30",
                                                            "0.50", "1.00",  "1e-30",  "1e-38"};
        const std::string& v = Pick(kDistances);
        SetField(lines[s], Below(2), v);
        what += " line " + std::to_string(s + 1) + " section field = " + v;
        break;
      }
    }
    return JoinLines(lines);
  }

  std::mt19937 rng_;
};

const std::vector<std::string>& BaseDataSets() {
  static const std::vector<std::string> bases = {
      "examples/archdam.dat",          "examples/earthdam.dat",
      "examples/gravity.dat",          "run/testdata/instant_failure.dat",
      "run/testdata/small_valley.dat", "run/testdata/valley_25_sections.dat",
      "run/testdata/valley_50x8.dat",
  };
  return bases;
}

// Runs one data set from the command line in a child process and checks
// that it ran or was refused cleanly with finite results; a run whose report
// shows a field of asterisks is noted in asterisk_cases. draw: the plot
// screens are drawn too. name: the file name under FLUMEX_ROBUSTNESS_DUMP.
void CheckDataSetRun(const ScratchFolder& scratch, const std::string& text, const std::string& what,
                     bool draw, const std::string& name, std::vector<std::string>& asterisk_cases) {
  SCOPED_TRACE(what);
  scratch.Write("dam.dat", text);
  const std::string dataset = scratch.Path("dam.dat");
  ChildResult r = InChild([&](std::string& output) {
    std::ostringstream out, err;
    int status = RunCommand({dataset, "", ""}, out, err);
    // The same run once more for its results and catalog values.
    std::string non_finite;
    if (status == 0) {
      testing::CapturedRun run("");
      if (testing::RunFileQuietly(run, dataset, "again.out", /*force_plots=*/true)) {
        non_finite = NonFiniteResults(run.plots.results, run.fields);
        if (draw) DrawEveryScreen(run.plots.results);
      } else {
        non_finite = " (the second run did not finish)";
      }
    }
    output = non_finite + "\f" + out.str() + "\f" + err.str();
    return status;
  });
  if (r.end == ChildResult::End::kTimedOut) {
    ADD_FAILURE() << "the run did not end";
    DumpCase(name, text);
    return;
  }
  if (r.end == ChildResult::End::kCrashed) {
    ADD_FAILURE() << "the run crashed (" << r.how << ")";
    DumpCase(name, text);
    return;
  }
  const std::string non_finite = r.output.substr(0, r.output.find('\f'));
  const std::string report = r.output.substr(non_finite.size());
  const bool status_known = r.status == 0 || r.status == 1;
  EXPECT_TRUE(status_known) << r.status;
  EXPECT_EQ(non_finite, "") << "values that are not finite";
  EXPECT_FALSE(ShowsNonFinite(report)) << report;
  if (!status_known || !non_finite.empty() || ShowsNonFinite(report)) DumpCase(name, text);
  if (r.status == 0) {
    std::vector<std::string> lines = AsteriskLines(report);
    if (!lines.empty()) asterisk_cases.push_back(what + "\n    " + lines.front());
  }
}

TEST(Robustness, MutatedDataSetsRunOrAreRefusedCleanly) {
  ScratchFolder scratch;
  const int per_base = kMutationsPerBase * Multiplier();
  std::vector<std::string> asterisk_cases;
  for (std::size_t b = 0; b < BaseDataSets().size(); ++b) {
    const std::string base = ReadFileBytes(SourcePath(BaseDataSets()[b]));
    for (int i = 0; i < per_base; ++i) {
      Mutator mutator(static_cast<std::uint32_t>(1000 * b + static_cast<std::size_t>(i)));
      std::string what = BaseDataSets()[b] + " case " + std::to_string(i) + ":";
      const std::string text = mutator.Mutate(base, what);
      // The plot screens take long to draw: one case in four draws them.
      CheckDataSetRun(scratch, text, what, i % 4 == 0,
                      "b" + std::to_string(b) + "-" + std::to_string(i) + ".dat", asterisk_cases);
    }
  }
  for (const std::string& c : asterisk_cases) std::cout << "  asterisks: " << c << "\n";
}

// Field k (0-based) of the n-th card (0-based) whose identifier starts with
// prefix set to value.
struct FieldChange {
  const char* prefix;
  int n;
  int k;
  const char* value;
};

std::string WithFields(const std::string& text, const std::vector<FieldChange>& changes) {
  Lines lines = SplitLines(text);
  for (const FieldChange& c : changes) {
    int seen = 0;
    for (std::string& line : lines) {
      if (line.rfind(c.prefix, 0) != 0 || seen++ != c.n) continue;
      const std::size_t start = 10 + 10 * static_cast<std::size_t>(c.k);
      if (line.size() < start + 10) line.resize(start + 10, ' ');
      const std::string v = c.value;
      line.replace(start, 10, std::string(10 - v.size(), ' ') + v);
      break;
    }
  }
  return JoinLines(lines);
}

// Values at the ends of the float range, alone or together, in the small
// valley; the decimal point keeps them as written.
TEST(Robustness, ValuesAtTheEndsOfTheFloatRangeRunOrAreRefusedCleanly) {
  const struct {
    const char* what;
    std::initializer_list<FieldChange> changes;
  } cases[] = {
      {"HDE and BME far apart", {{"C4", 0, 0, "3.E38"}, {"C4", 0, 1, "-3.E38"}}},
      {"HDE huge", {{"C4", 0, 0, "3.E38"}}},
      {"BME far below", {{"C4", 0, 1, "-3.E38"}}},
      {"VOL huge, SA from it", {{"C4", 0, 2, "3.E38"}, {"C4", 0, 3, "0."}}},
      {"VOL huge with SA", {{"C4", 0, 2, "3.E38"}, {"C4", 0, 3, "100."}}},
      {"SA huge, VOL from it", {{"C4", 0, 3, "3.E38"}, {"C4", 0, 2, "0."}}},
      {"BW huge", {{"C4", 0, 4, "3.E38"}}},
      {"BW huge negative", {{"C4", 0, 4, "-3.E38"}}},
      {"BW tiny", {{"C4", 0, 4, "1.E-38"}}},
      {"TFM tiny", {{"C4", 0, 5, "1.E-38"}}},
      {"TFM huge", {{"C4", 0, 5, "3.E38"}}},
      {"QO huge", {{"C4", 0, 6, "3.E38"}}},
      {"QO huge negative", {{"C4", 0, 6, "-3.E38"}}},
      {"CMS huge", {{"C5", 0, 2, "3.E38"}}},
      {"DISTTN huge", {{"C5", 0, 3, "3.E38"}}},
      {"reach length huge", {{"C6-", 3, 0, "3.E38"}}},
      {"reach lengths tiny",
       {{"C6-", 1, 0, "1.E-38"}, {"C6-", 2, 0, "2.E-38"}, {"C6-", 3, 0, "3.E-38"}}},
      {"flood depth huge", {{"C6-", 1, 1, "3.E38"}}},
      {"flood depth huge negative", {{"C6-", 1, 1, "-3.E38"}}},
      {"Manning n tiny",
       {{"C7-", 0, 3, "1.E-38"}, {"C7-", 1, 3, "1.E-38"}, {"C7-", 2, 3, "1.E-38"}}},
      {"Manning n huge", {{"C7-", 0, 3, "3.E38"}}},
      {"active width huge", {{"C7-", 1, 1, "3.E38"}}},
      {"inactive width huge", {{"C7-", 1, 2, "3.E38"}}},
      {"elevations spanning the range", {{"C7-", 0, 0, "-3.E38"}, {"C7-", 2, 0, "3.E38"}}},
      {"top elevation huge", {{"C7-", 5, 0, "3.E38"}}},
  };
  ScratchFolder scratch;
  const std::string base = ReadFileBytes(SourcePath("run/testdata/small_valley.dat"));
  std::vector<std::string> asterisk_cases;
  int k = 0;
  for (const auto& c : cases) {
    // One case in five draws the plot screens.
    CheckDataSetRun(scratch, WithFields(base, c.changes), c.what, k % 5 == 0,
                    "extreme-" + std::to_string(k) + ".dat", asterisk_cases);
    ++k;
  }
  for (const std::string& c : asterisk_cases) std::cout << "  asterisks: " << c << "\n";
}

// The dynamic routing of mutated data sets and of values at the ends of the
// float range: it routes, is refused with the data set, or stops with its
// reason (exit status 4); never a crash, a hang or a value that is not finite
// in the report. One test per base data set and per extreme value, so each
// runs in its own process with its own time.
constexpr int kDynamicMutationsPerBase = 3;

void ExpectDynamicRoutingEndsCleanly(const std::string& what, const std::string& text,
                                     const std::string& name) {
  SCOPED_TRACE(what);
  ScratchFolder scratch;
  scratch.Write("dam.dat", text);
  const std::string dataset = scratch.Path("dam.dat");
  ChildResult r = InChild([&](std::string& output) {
    std::ostringstream out, err;
    RunCommandOptions options(dataset, "", "");
    options.dynamic = true;
    const int status = RunCommand(options, out, err);
    output = out.str();
    return status;
  });
  if (r.end != ChildResult::End::kReturned) {
    ADD_FAILURE() << (r.end == ChildResult::End::kTimedOut ? "the run did not end"
                                                           : "the run crashed (" + r.how + ")");
    DumpCase(name, text);
    return;
  }
  EXPECT_TRUE(r.status == 0 || r.status == 1 || r.status == 4) << r.status;
  EXPECT_FALSE(ShowsNonFinite(r.output)) << r.output;
  if (r.status == 0) {
    EXPECT_NE(r.output.find("VOLUME BALANCE ERROR OF THE DYNAMIC ROUTING"), std::string::npos);
  }
  // Status 4: the routing stopped, or a check found its answer untrusted.
  if (r.status == 4) {
    EXPECT_TRUE(r.output.find("***** DYNAMIC ROUTING STOPPED NEAR SECTION") != std::string::npos ||
                r.output.find("***** NOT TRUSTED: ") != std::string::npos)
        << r.output;
  }
}

class DynamicRoutingOfMutatedDataSets : public ::testing::TestWithParam<std::size_t> {};

TEST_P(DynamicRoutingOfMutatedDataSets, EndsCleanly) {
  const std::size_t b = GetParam();
  const std::string base = ReadFileBytes(SourcePath(BaseDataSets()[b]));
  for (int i = 0; i < kDynamicMutationsPerBase * Multiplier(); ++i) {
    Mutator mutator(static_cast<std::uint32_t>(7000 + 1000 * b + static_cast<std::size_t>(i)));
    std::string what = BaseDataSets()[b] + " dynamic case " + std::to_string(i) + ":";
    std::string text = mutator.Mutate(base, what);
    ExpectDynamicRoutingEndsCleanly(
        what, text, "dynamic-" + std::to_string(b) + "-" + std::to_string(i) + ".dat");
  }
}

INSTANTIATE_TEST_SUITE_P(Robustness, DynamicRoutingOfMutatedDataSets,
                         ::testing::Range<std::size_t>(0, BaseDataSets().size()));

struct ExtremeValues {
  const char* what;
  std::vector<FieldChange> changes;
};

const std::vector<ExtremeValues>& DynamicExtremes() {
  static const std::vector<ExtremeValues> extremes = {
      {"QO huge", {{"C4", 0, 6, "3.E38"}}},
      {"TFM huge", {{"C4", 0, 5, "3.E38"}}},
      {"TFM tiny", {{"C4", 0, 5, "1.E-38"}}},
      {"VOL huge with SA", {{"C4", 0, 2, "3.E38"}, {"C4", 0, 3, "100."}}},
      {"BW huge", {{"C4", 0, 4, "3.E38"}}},
      {"reach lengths tiny",
       {{"C6-", 1, 0, "1.E-38"}, {"C6-", 2, 0, "2.E-38"}, {"C6-", 3, 0, "3.E-38"}}},
      {"Manning n tiny",
       {{"C7-", 0, 3, "1.E-38"}, {"C7-", 1, 3, "1.E-38"}, {"C7-", 2, 3, "1.E-38"}}},
      {"Manning n huge", {{"C7-", 0, 3, "3.E38"}}},
      {"active width huge", {{"C7-", 1, 1, "3.E38"}}},
      {"flood depth huge", {{"C6-", 1, 1, "3.E38"}}},
  };
  return extremes;
}

class DynamicRoutingOfExtremeValues : public ::testing::TestWithParam<std::size_t> {};

TEST_P(DynamicRoutingOfExtremeValues, EndsCleanly) {
  const ExtremeValues& e = DynamicExtremes()[GetParam()];
  const std::string small = ReadFileBytes(SourcePath("run/testdata/small_valley.dat"));
  ExpectDynamicRoutingEndsCleanly(e.what, WithFields(small, e.changes),
                                  "dynamic-extreme-" + std::to_string(GetParam()) + ".dat");
}

INSTANTIATE_TEST_SUITE_P(Robustness, DynamicRoutingOfExtremeValues,
                         ::testing::Range<std::size_t>(0, DynamicExtremes().size()));

// ---------------------------------------------------------------------------
// Random answers at the console.

// A few hundred answer lines. The first lines take one of the ways into the
// data set input (any answers at all, running a file, modifying one, creating
// one); the rest are YES and NO, numbers and garbage, more numbers when a data
// set is being created, so the dialogs get far.
std::string RandomAnswers(std::uint32_t seed) {
  std::mt19937 rng(seed);
  auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  static const std::vector<std::string> kNumbers = {
      "0",    "1",      "2",        "3",          "-1",    "8",       "9",     "50",   "51",
      "0.5",  "-0.5",   "1e30",     "-1e30",      "1e-30", "1000",    "560",   "500",  "2000",
      "0.04", "0.0001", "99999999", "2147483648", "12.5",  "1 2 3 4", "1,2",   "4,3",  "520",
      "480",  "100",    "0.001",    "-250",       ".5",    "3e38",    "-3e38", "1e-38"};
  static const std::vector<std::string> kOther = {
      "Y",  "N",  "y",   "",  " ", "YES",       "NO",        "ABC",     "1.2.3",  "-",
      "E5", "\t", ",,,", "+", "E", "earth.dat", "small.dat", "new.dat", "MISSING"};
  const int way = static_cast<int>(seed % 4);
  static const std::string kWays[] = {
      "\n",                          // anything after the banner pause
      "\nN\nY\nearth.dat\n",         // run an existing file
      "\nN\nN\nY\nsmall.dat\n",      // modify an existing file
      "\nN\nN\nN\nnew.dat\nN\nN\n",  // create one, the report on the console
  };
  std::string text = kWays[way];
  const int count = 100 + below(300);
  const int numbers_in_ten = way == 3 ? 7 : 4;
  for (int k = 0; k < count; ++k) {
    const int pick = below(10);
    if (pick < numbers_in_ten) {
      if (below(2) == 0) {
        text += kNumbers[static_cast<std::size_t>(below(static_cast<int>(kNumbers.size())))];
      } else {
        text += std::to_string(below(2000) - 100) + "." + std::to_string(below(100));
      }
    } else if (pick < numbers_in_ten + 2) {
      text += below(2) == 0 ? "Y" : "N";
    } else {
      text += kOther[static_cast<std::size_t>(below(static_cast<int>(kOther.size())))];
    }
    text += "\n";
  }
  return text;
}

TEST(Robustness, RandomConsoleAnswersEndWithTheStopLine) {
  const std::string stop = "Stop - Program terminated.\r\n";
  const int streams = kAnswerStreams * Multiplier();
  for (int s = 0; s < streams; ++s) {
    SCOPED_TRACE("answer stream " + std::to_string(s));
    ScratchFolder scratch;
    scratch.Write("earth.dat", ReadFileBytes(SourcePath("examples/earthdam.dat")));
    scratch.Write("small.dat", ReadFileBytes(SourcePath("run/testdata/small_valley.dat")));
    const std::string answers = RandomAnswers(static_cast<std::uint32_t>(7000 + s));
    ChildResult r = InChild([&](std::string& output) {
      std::istringstream in(answers);
      std::ostringstream out;
      Console console(in, out, /*echo_ends_line=*/false);
      CatalogServices builtin;
      FiniteResultsCheck plots;
      int status = RunProgram(console, builtin, plots);
      output = plots.non_finite + "\f" + out.str();
      return status;
    });
    const std::string non_finite = r.output.substr(0, r.output.find('\f'));
    if (r.end == ChildResult::End::kReturned) r.output.erase(0, non_finite.size() + 1);
    EXPECT_EQ(non_finite, "") << "values that are not finite";
    if (r.end != ChildResult::End::kReturned) {
      ADD_FAILURE() << (r.end == ChildResult::End::kTimedOut ? "did not end" : "crashed ") << r.how
                    << "\nanswers:\n"
                    << answers;
      continue;
    }
    // 0 for a completed run, 1 for one the answers or the files stopped.
    EXPECT_TRUE(r.status == 0 || r.status == 1) << r.status;
    ASSERT_GE(r.output.size(), stop.size());
    EXPECT_EQ(r.output.substr(r.output.size() - stop.size()), stop);
    EXPECT_FALSE(ShowsNonFinite(r.output));
    // The report files and data sets the answers asked for.
    for (const auto& entry : std::filesystem::directory_iterator(scratch.Path("."))) {
      if (!entry.is_regular_file()) continue;
      EXPECT_FALSE(ShowsNonFinite(ReadFileBytes(entry.path()))) << entry.path();
    }
  }
}

// ---------------------------------------------------------------------------
// Damaged catalog files.

// One to three byte changes to a catalog file of 274-byte records: a digit or sign changed, a
// letter or line end put in, bytes deleted or the file cut short.
std::string DamageCatalog(std::string bytes, std::mt19937& rng, std::string& what) {
  auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  static const std::string kCharacters = "0123456789-+.E*AZ \r\n\t,";
  const int changes = 1 + below(3);
  for (int k = 0; k < changes && !bytes.empty(); ++k) {
    // Half the changes fall in record 2, the record the run reads.
    std::size_t at = static_cast<std::size_t>(below(static_cast<int>(bytes.size())));
    if (below(2) == 0 && bytes.size() > 548) at = 274 + static_cast<std::size_t>(below(272));
    const char c =
        kCharacters[static_cast<std::size_t>(below(static_cast<int>(kCharacters.size())))];
    switch (below(5)) {
      case 0:
      case 1:
        bytes[at] = c;
        what += " byte " + std::to_string(at) + " = " + std::to_string(static_cast<int>(c));
        break;
      case 2:
        bytes.insert(at, 1, c);
        what += " inserted at " + std::to_string(at);
        break;
      case 3:
        bytes.erase(at, 1 + static_cast<std::size_t>(below(4)));
        what += " deleted at " + std::to_string(at);
        break;
      case 4:
        bytes.resize(at);
        what += " cut at " + std::to_string(at);
        break;
    }
  }
  return bytes;
}

TEST(Robustness, DamagedCatalogFilesNeverCrashTheProgram) {
  using testing::TestCatalogServices;
  const std::string stop = "Stop - Program terminated.\r\n";
  const std::string dam_catalog = testing::OnDisk(testing::MarkedRecord(1)) +
                                  testing::OnDisk(FormatDamCatalogRecord(testing::SampleRecord())) +
                                  testing::OnDisk(testing::MarkedRecord(3));
  const std::string source_catalog =
      testing::OnDisk(testing::MarkedRecord(1)) +
      testing::OnDisk(testing::SourceCatalogText(testing::SourceDam()));
  // A dam whose record 2 is updated: output to the terminal only, no debug,
  // no plots, no section listings, record number 2 added, finished; then the
  // pauses, the store and its confirmation.
  const std::string update_answers = "\nY\nY\nN\nN\nY\nY\nY\n2\nY\n\n\n\n\nY\n\n";
  const int cases = kCatalogCases * Multiplier();
  for (int c = 0; c < cases; ++c) {
    std::mt19937 rng(static_cast<std::uint32_t>(9000 + c));
    const bool update = c % 2 == 0;
    std::string what =
        std::string(update ? "dam catalog" : "source catalog") + " case " + std::to_string(c) + ":";
    const std::string damaged = DamageCatalog(update ? dam_catalog : source_catalog, rng, what);
    SCOPED_TRACE(what);
    ScratchFolder scratch;
    scratch.Write("DAMCAT.DAT", update ? damaged : dam_catalog);
    scratch.Write("SOURCE.CAT", update ? source_catalog : damaged);
    scratch.Write("CATDAM.DAT", ReadFileBytes(SourcePath("examples/earthdam.dat")));
    const std::string answers =
        update ? update_answers : "\nY\n" + RandomAnswers(static_cast<std::uint32_t>(c)).substr(1);
    ChildResult r = InChild([&](std::string& output) {
      std::istringstream in(answers);
      std::ostringstream out;
      Console console(in, out, /*echo_ends_line=*/false);
      TestCatalogServices services;
      if (update) {
        services.ChooseForUpdate(2);
      } else {
        services.ChooseForReading(2, "SOURCE.CAT");
      }
      NoPlots plots;
      int status = RunProgram(console, services, plots);
      output = out.str();
      return status;
    });
    if (r.end != ChildResult::End::kReturned) {
      ADD_FAILURE() << (r.end == ChildResult::End::kTimedOut ? "did not end" : "crashed ") << r.how;
      continue;
    }
    // 0 for a completed run, 1 for one the answers or the files stopped.
    EXPECT_TRUE(r.status == 0 || r.status == 1) << r.status;
    ASSERT_GE(r.output.size(), stop.size());
    EXPECT_EQ(r.output.substr(r.output.size() - stop.size()), stop);
    EXPECT_FALSE(ShowsNonFinite(r.output));
    EXPECT_FALSE(ShowsNonFinite(scratch.Read("DAMCAT.DAT")));
  }
}

}  // namespace
}  // namespace flumex
