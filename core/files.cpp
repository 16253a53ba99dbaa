// Text files on the numbered channels.
#include "core/files.h"

#include <cstdio>
#include <filesystem>

namespace flumex {

bool InputFile::Open(const std::string& path) {
  Close();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  in_.open(path, std::ios::binary);
  path_ = path;
  return in_.is_open();
}

bool InputFile::OpenOrCreate(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    std::ofstream create(path, std::ios::binary);
    if (!create) return false;
  }
  return Open(path);
}

bool InputFile::ReadLine(std::string& line) {
  if (!in_.is_open() || !std::getline(in_, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

void InputFile::Close() {
  if (in_.is_open()) in_.close();
  in_.clear();
}

OutputFile::~OutputFile() {
  Close();
}

bool OutputFile::Open(const std::string& path) {
  Close();
  std::error_code ec;
  if (path.empty() || std::filesystem::is_directory(path, ec)) return false;
  temp_path_ = path + ".flumex-tmp";
  out_.open(temp_path_, std::ios::binary | std::ios::trunc);
  if (!out_.is_open()) {
    out_.clear();
    return false;
  }
  path_ = path;
  return true;
}

void OutputFile::PutRecord(std::string_view record, bool keep_open) {
  if (!out_.is_open()) return;
  out_ << record;
  if (!keep_open) out_ << "\r\n";
}

void OutputFile::Close() {
  if (!out_.is_open()) return;
  out_.close();
  bool written = !out_.fail();
  out_.clear();
  std::error_code ec;
  if (written) {
    std::filesystem::rename(temp_path_, path_, ec);
  }
  if (!written || ec) std::filesystem::remove(temp_path_, ec);
}

std::string FileNameFromField(std::string_view field) {
  std::size_t first = field.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  std::size_t last = field.find_last_not_of(' ');
  return std::string(field.substr(first, last - first + 1));
}

void FileChannels::CloseAll() {
  ch5.Close();
  ch6.Close();
  ch7.Close();
  ch8.Close();
}

}  // namespace flumex
