// Test and benchmark helper: a data set, its section tables and a report whose
// console and report file are captured in memory, with a few valley shapes.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "hydraulics/section_tables.h"

namespace flumex::testing {

class TestValley {
 public:
  TestValley() : console(in, console_out, false), report(console, file) { ds.CMS = 0.5f; }
  ~TestValley() {
    file.Close();
    if (!file_path_.empty()) std::filesystem::remove(file_path_);
  }
  TestValley(const TestValley&) = delete;
  TestValley& operator=(const TestValley&) = delete;

  // Section I at river mile D with its levels (elevation ft-msl, active width,
  // inactive width, Manning n), bottom level first.
  void SetSection(int I, float D, std::initializer_list<float> elevation,
                  std::initializer_list<float> active, std::initializer_list<float> inactive,
                  std::initializer_list<float> n) {
    ds.D(I) = D;
    Fill(ds.HS, I, elevation);
    Fill(ds.BS, I, active);
    Fill(ds.BSS, I, inactive);
    Fill(ds.CM, I, n);
    if (I > ds.NS) ds.NS = I;
    ds.NCS = static_cast<std::int32_t>(elevation.size());
  }

  // Five sections of eight levels falling 10 ft per mile below a 100 ft dam
  // (breach bottom at the invert of section 1, water at 1100 ft-msl).
  void OrdinaryValley() {
    const float miles[] = {0.0f, 1.0f, 2.0f, 5.0f, 10.0f};
    for (int I = 1; I <= 5; ++I) {
      const float b = 1000.0f - 10.0f * miles[I - 1];
      SetSection(I, miles[I - 1], {b, b + 5, b + 10, b + 20, b + 40, b + 60, b + 100, b + 150},
                 {100, 300, 500, 800, 1200, 1600, 2000, 2500}, {0, 0, 50, 100, 200, 300, 400, 500},
                 {0.04f, 0.04f, 0.045f, 0.05f, 0.06f, 0.06f, 0.07f, 0.07f});
    }
    DamAt(1100.0f, 1000.0f);
  }

  // The same shape on a valley that falls only 0.5 ft per mile through a
  // narrow gorge: the tailwater at the dam rises high.
  void FlatNarrowValley() {
    const float miles[] = {0.0f, 1.0f, 2.0f, 5.0f, 10.0f};
    for (int I = 1; I <= 5; ++I) {
      const float b = 1000.0f - 0.5f * miles[I - 1];
      SetSection(I, miles[I - 1], {b, b + 5, b + 10, b + 20, b + 40, b + 60, b + 100, b + 150},
                 {20, 40, 60, 80, 100, 120, 150, 200}, {0, 0, 0, 0, 0, 0, 0, 0},
                 {0.06f, 0.06f, 0.06f, 0.07f, 0.07f, 0.08f, 0.08f, 0.08f});
    }
    DamAt(1100.0f, 1000.0f);
  }

  void DamAt(float HDE, float BME) {
    ds.HDE = HDE;
    ds.BME = BME;
    ds.HD = HDE - BME;
    depth.HDE = HDE;
  }

  // Report to a file as well as (or instead of) the console.
  void UseFile(OutputDestination destination) {
    file_path_ = (std::filesystem::temp_directory_path() /
                  ("flumex-hyd-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + "-" +
                   std::to_string(::getpid()) + ".out"))
                     .string();
    file.Open(file_path_);
    report.destination = destination;
  }

  // The report file as written so far (the file is completed to read it).
  std::string FileText() {
    file.Close();
    std::ifstream in_file(file_path_, std::ios::binary);
    std::stringstream s;
    s << in_file.rdbuf();
    return s.str();
  }
  std::string ConsoleText() const { return console_out.str(); }

  std::istringstream in;
  std::ostringstream console_out;
  Console console;
  OutputFile file;
  Report report;
  DamDataSet ds;
  SectionTables t;
  SharedSlopes slopes;
  DepthRecord depth;
  Hydraulics h{ds, t, slopes, depth, report, console};

 private:
  static void Fill(LevelTable& table, int I, std::initializer_list<float> values) {
    int J = 1;
    for (float v : values) table(J++, I) = v;
  }
  std::string file_path_;
};

}  // namespace flumex::testing
