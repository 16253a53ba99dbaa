// Output paths of one command that name the same file, however spelled.
#include "study/output_paths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "run/flood_run_test_support.h"

namespace flumex {
namespace {

using testing::ScratchFolder;

TEST(OutputPaths, TwoOutputsNamingOneFileAreFound) {
  ScratchFolder scratch;  // the working folder while the test runs
  scratch.Write("old.json", "{}");
  std::filesystem::create_symlink("old.json", "link.json");
  std::filesystem::create_directory("charts");
  struct Case {
    std::string first, second;
    bool shared;
  };
  const Case cases[] = {
      {"r.txt", "r.txt", true},              // a file that does not exist yet
      {"r.txt", "./r.txt", true},            // another spelling
      {"old.json", "link.json", true},       // a link to it
      {"charts", "charts/../charts", true},  // a folder
      {"r.txt", "s.txt", false},
      {"-", "-", false},                  // standard output has a rule of its own
      {"/dev/null", "/dev/null", false},  // a device is written in place, never replaced
      {"", "", false},                    // not asked for
      {"r.txt", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first + " / " + c.second);
    const std::string fault = SharedOutputFault({{"--report", &c.first}, {"--json", &c.second}});
    EXPECT_EQ(!fault.empty(), c.shared) << fault;
    if (c.shared) {
      EXPECT_EQ(fault, "--report " + c.first + " and --json " + c.second +
                           " name the same file; give each output a file of its own");
    }
  }
  // The pair is found wherever it stands in the list.
  const std::string a = "a.csv", b = "b.html", c = "./a.csv", none;
  EXPECT_NE(SharedOutputFault({{"--csv", &a}, {"--report", &none}, {"--html", &b}, {"--json", &c}})
                .find("--csv a.csv and --json ./a.csv"),
            std::string::npos);
}

TEST(OutputPaths, TheDocumentIsNeverWrittenToAFileNamedDash) {
  EXPECT_NE(HtmlOnStandardOutputFault("-"), "");
  EXPECT_EQ(HtmlOnStandardOutputFault("report.html"), "");
  EXPECT_EQ(HtmlOnStandardOutputFault(""), "");
}

}  // namespace
}  // namespace flumex
