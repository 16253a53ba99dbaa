// Fuzz target of the flood run: a bundled data set with numbers of its cards
// replaced by floats from the fuzzer's bytes, so the run meets the ends of the
// float range that a text mutation rarely reaches.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "fuzz/file_run.h"
#include "fuzz/fuzz_targets.h"

namespace flumex::fuzz {
namespace {

constexpr const char* kBases[] = {"examples/earthdam.dat", "examples/archdam.dat",
                                  "examples/gravity.dat", "run/testdata/instant_failure.dat",
                                  "run/testdata/small_valley.dat"};
constexpr std::size_t kEditBytes = 6;  // line, field, and the four bytes of a float
constexpr std::size_t kFieldWidth = 10;
constexpr std::size_t kFirstField = 10;  // columns 11 to 80 hold seven fields
constexpr std::size_t kFieldsPerCard = 7;

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(std::string(FLUMEX_SOURCE_DIR) + "/" + path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

const std::vector<std::string>& Base(std::size_t k) {
  static const auto* const bases = [] {
    auto* all = new std::vector<std::vector<std::string>>;
    for (const char* path : kBases) all->push_back(ReadLines(path));
    return all;
  }();
  return (*bases)[k % bases->size()];
}

// Writes the value into field k of the card, in ten columns: -4.500E+37.
void PutField(std::string& card, std::size_t k, float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%10.3E", static_cast<double>(value));
  const std::size_t at = kFirstField + k * kFieldWidth;
  if (card.size() < at + kFieldWidth) card.resize(at + kFieldWidth, ' ');
  card.replace(at, kFieldWidth, text, kFieldWidth);
}

}  // namespace

std::string FuzzFloodRun(Bytes bytes) {
  if (bytes.empty()) return {};
  std::vector<std::string> lines = Base(bytes[0]);
  if (lines.empty()) return "no bundled data set";
  // Cards C4 and below hold the reals; C1 to C3 keep their texts and switches.
  for (std::size_t at = 1; at + kEditBytes <= bytes.size(); at += kEditBytes) {
    const std::size_t line = 3 + bytes[at] % (lines.size() - 3);
    const std::size_t field = bytes[at + 1] % kFieldsPerCard;
    float value;
    std::memcpy(&value, &bytes[at + 2], sizeof value);
    if (!std::isfinite(value)) continue;  // a card cannot hold one
    PutField(lines[line], field, value);
  }
  {
    std::ofstream file("fuzz-flood-run.dat", std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines) file << line << "\r\n";
    if (!file.flush()) return {};
  }

  return RunAndCheck("fuzz-flood-run.dat");
}

}  // namespace flumex::fuzz
