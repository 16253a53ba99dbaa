// Every record layout of the program parses: the layouts named as constants
// in the sources of every folder, and those written inline in a call. A
// mistyped layout fails here instead of in front of an operator.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/record_format.h"

namespace flumex {
namespace {

struct FoundLayout {
  std::string where;  // file and name
  std::string text;
};

// The text of adjacent C++ string literals, escapes undone.
std::string LiteralText(const std::string& literals) {
  std::string text;
  bool inside = false;
  for (std::size_t k = 0; k < literals.size(); ++k) {
    const char c = literals[k];
    if (!inside) {
      if (c == '"') inside = true;
      continue;
    }
    if (c == '"') {
      inside = false;
    } else if (c == '\\' && k + 1 < literals.size()) {
      const char e = literals[++k];
      text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
    } else {
      text += c;
    }
  }
  return text;
}

// A text meant as a layout starts as one: a quoted literal, a slash, a
// backslash, a group, a count (1X, 2F10.2, 27X) or a data descriptor (A, A5,
// I4, F10.2). Free texts and names start otherwise.
bool StartsAsLayout(const std::string& text) {
  static const std::regex start(R"(^(['/\\(0-9]|[AIF]([0-9]|,|$)))");
  return std::regex_search(text, start);
}

std::vector<FoundLayout> ProgramLayouts() {
  static const std::regex constant(
      R"re(constexpr\s+std::string_view\s+(\w+)\s*=\s*((?:"(?:[^"\\]|\\.)*"\s*)+);)re");
  static const std::regex inline_call(
      R"re(\b(?:Write|Line|Get)\(\s*((?:"(?:[^"\\]|\\.)*"\s*)+)[,)])re");
  std::vector<FoundLayout> found;
  const std::filesystem::path root(FLUMEX_SOURCE_DIR);
  for (auto it = std::filesystem::recursive_directory_iterator(root);
       it != std::filesystem::recursive_directory_iterator(); ++it) {
    const std::filesystem::path& path = it->path();
    const std::string name = path.filename().string();
    if (it->is_directory() && (name == "build" || name.front() == '.')) {
      it.disable_recursion_pending();
      continue;
    }
    const std::string extension = path.extension().string();
    if (extension != ".cpp" && extension != ".h") continue;
    // Tests and fuzz targets write bad layouts on purpose.
    if (name.ends_with("_test.cpp") || name.ends_with("_bench.cpp") ||
        path.parent_path().filename() == "fuzz") {
      continue;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream source;
    source << in.rdbuf();
    const std::string code = source.str();
    const std::string file = std::filesystem::relative(path, root).string();
    for (std::sregex_iterator m(code.begin(), code.end(), constant), end; m != end; ++m) {
      std::string text = LiteralText((*m)[2].str());
      if (StartsAsLayout(text)) found.push_back({file + ": " + (*m)[1].str(), text});
    }
    for (std::sregex_iterator m(code.begin(), code.end(), inline_call), end; m != end; ++m) {
      std::string text = LiteralText((*m)[1].str());
      if (StartsAsLayout(text)) found.push_back({file + ": inline", text});
    }
  }
  return found;
}

TEST(RecordLayouts, EveryLayoutOfTheProgramParses) {
  const std::vector<FoundLayout> layouts = ProgramLayouts();
  // The report header, the data set cards and the catalog records are among
  // them (the scan finds the layouts at all).
  auto has = [&](const std::string& piece) {
    for (const FoundLayout& l : layouts) {
      if (l.text.find(piece) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(has("'NAME OF DAM: '"));
  EXPECT_TRUE(has("ANALYSIS IS COMPLETE"));
  EXPECT_TRUE(has("HIT ENTER TO CONTINUE"));
  for (const FoundLayout& layout : layouts) {
    EXPECT_NO_THROW(RecordFormat parsed(layout.text)) << layout.where << "\n" << layout.text;
  }
}

TEST(RecordLayouts, TheScanTellsLayoutsFromTexts) {
  struct Case {
    const char* text;
    bool layout;
  } cases[] = {
      {"'NAME'", true},          {"/,' X'", true},  {"5X,A5", true},
      {"F10.2,F10.0", true},     {"A", true},       {"I4", true},
      {"2(27X,23('*')/)", true}, {"\\", true},      {"POINT OF INTEREST", false},
      {" HIT RETURN", false},    {"FLUMEX", false}, {"IDAM", false},
      {".json", false},
  };
  for (const Case& c : cases) EXPECT_EQ(StartsAsLayout(c.text), c.layout) << c.text;
}

}  // namespace
}  // namespace flumex
