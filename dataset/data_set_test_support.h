// Test support for the data set input: a program session on string streams,
// working in a temporary directory so that short file names can be typed.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/golden.h"
#include "core/program.h"

namespace flumex::testing {

class DataSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("flumex_dsf_") + info->test_suite_name() + "_" + info->name();
    for (char& c : name) {
      if (c == '/') c = '_';  // parameterised test names
    }
    // The process id too: the same test may run at once in another build tree.
    dir_ = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    old_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    StartSession("");
  }
  void TearDown() override {
    session_.reset();
    console_.reset();
    std::filesystem::current_path(old_dir_);
    std::filesystem::remove_all(dir_);
  }

  // A fresh session whose console reads the given typed lines.
  void StartSession(const std::string& typed) {
    session_.reset();
    console_.reset();
    in_.str(typed);
    in_.clear();
    out_.str("");
    out_.clear();
    console_ = std::make_unique<Console>(in_, out_, /*echo_ends_line=*/false);
    session_ = std::make_unique<Session>(*console_);
  }

  Session& session() { return *session_; }
  std::string console_output() const { return out_.str(); }

  static void WriteFile(const std::string& name, const std::string& contents) {
    std::ofstream(name, std::ios::binary) << contents;
  }
  static std::string ReadFile(const std::string& name) { return ReadFileBytes(name); }
  static bool Exists(const std::string& name) { return std::filesystem::exists(name); }
  static std::string TestData(const std::string& name) {
    return ReadFileBytes(std::filesystem::path(FLUMEX_SOURCE_DIR) / "dataset" / "testdata" / name);
  }

  // Runs fn and tells whether it ended the program through StopProgram.
  template <typename Fn>
  static bool Stops(Fn&& fn) {
    try {
      fn();
    } catch (const ProgramExit&) {
      return true;
    }
    return false;
  }

 private:
  std::filesystem::path dir_;
  std::filesystem::path old_dir_;
  std::istringstream in_;
  std::ostringstream out_;
  std::unique_ptr<Console> console_;
  std::unique_ptr<Session> session_;
};

}  // namespace flumex::testing
