// Files on the channels: CR LF records and whole replacement of old files.
#include "core/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/scratch_test_support.h"

namespace flumex {
namespace {

// Drives OutputFile, InputFile and the functions that word their faults against real files, FIFOs
// and devices, and compares the results exactly. Each fixture test works in a scratch folder of
// its own, made before it and removed after it. Output tests go through Open, the writes and Close
// in that order, since Close is what puts a regular file in place. Input tests check the lines
// handed out and the reason for a refusal or a stop. This helper reads in binary, so that CR LF
// shows in the comparison.
std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("flumex_files_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
            std::to_string(::getpid()));
    // The test name and process id keep tests run side by side out of each other's folder. A
    // leftover under a reused id is cleared first, because some tests count the entries.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

// The slash ends the first record, so one Write gives two: 1X and 'A' make a blank and A, then 0B
// follows. The first column stays in the file as carriage control.
TEST_F(FilesTest, RecordsAreWrittenUnchangedWithCrLf) {
  OutputFile out;
  ASSERT_TRUE(out.Open((dir_ / "r.out").string()));
  out.Write("1X,'A'/'0B'");
  out.Close();
  EXPECT_EQ(Slurp(dir_ / "r.out"), " A\r\n0B\r\n");
}

TEST_F(FilesTest, OldFileStaysWholeUntilTheNewOneIsClosed) {
  auto path = dir_ / "dam.dat";
  { std::ofstream(path) << "OLD CONTENTS\n"; }
  {
    OutputFile out;
    ASSERT_TRUE(out.Open(path.string()));
    out.WriteFree("NEW");
    EXPECT_EQ(Slurp(path), "OLD CONTENTS\n");  // an interruption here keeps the old file
    out.Close();
  }
  EXPECT_EQ(Slurp(path), " NEW\r\n");
  // A single entry means that no temporary file is left beside the target after Close.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(FilesTest, OpeningWithoutWritingNeverEmptiesOrCreatesAFile) {
  auto old_report = dir_ / "old.out";
  { std::ofstream(old_report) << "OLD REPORT\n"; }
  OutputFile out;
  ASSERT_TRUE(out.Open(old_report.string()));
  EXPECT_TRUE(out.Close());
  EXPECT_EQ(Slurp(old_report), "OLD REPORT\n");
  // The same OutputFile is opened again after Close, now on a name that does not exist yet.
  ASSERT_TRUE(out.Open((dir_ / "new.out").string()));
  EXPECT_TRUE(out.Close());
  EXPECT_FALSE(std::filesystem::exists(dir_ / "new.out"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_),
                          std::filesystem::directory_iterator()),
            1);
}

// A FIFO chosen as the report is opened only when the report is written: its
// reader sees no writer come and go for a report that never came.
TEST_F(FilesTest, SpecialFilesAreOpenedOnlyWhenWrittenTo) {
  const std::string fifo = (dir_ / "pipe").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Without O_NONBLOCK this open would wait for a writer, and the test would never get as far as
  // making one.
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  char buffer[64];
  OutputFile out;
  ASSERT_TRUE(out.Open(fifo)) << out.error();
  errno = 0;
  // A read of 0 is end of file, which a FIFO gives when it has no writer. With one connected but
  // silent, this nonblocking read would return -1 with EAGAIN.
  EXPECT_EQ(read(reader, buffer, sizeof buffer), 0) << "a writer is there";
  EXPECT_TRUE(out.Close());
  ASSERT_TRUE(out.Open(fifo));
  out.PutRecord(" REPORT", false);
  EXPECT_TRUE(out.Close()) << out.error();
  // The blank, the six letters and CR LF make 9 bytes, which stay in the pipe for the reader after
  // the writer has closed.
  EXPECT_EQ(read(reader, buffer, sizeof buffer), 9);
  EXPECT_EQ(std::string(buffer, 9), " REPORT\r\n");
  close(reader);
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

// A report larger than the room left: the failure comes at Close, names the
// file and the cause, and the old report is kept.
TEST_F(FilesTest, FailedWritesAreReportedAtClose) {
  const std::string path = (dir_ / "report.out").string();
  const std::string line(70, 'X');
  // Returns what Close returned. A failed Close must still leave the file closed, with its path
  // and cause in error() and the cause alone in cause().
  auto fill = [&](const std::string& target, int records) {
    OutputFile out;
    EXPECT_TRUE(out.Open(target)) << out.error();
    for (int i = 0; i < records; ++i) out.PutRecord(line, false);
    const bool closed = out.Close();
    EXPECT_FALSE(out.is_open());
    if (!closed) {
      EXPECT_EQ(out.error(), "cannot write " + target + ": No space left on device");
      EXPECT_EQ(out.cause(), "No space left on device");
    }
    return closed;
  };
  // Writes to /dev/full fail with ENOSPC. A record is 70 characters and CR LF, so this tries 72
  // bytes and then 288000: a short report and a long one must both fail at Close.
  EXPECT_FALSE(fill("/dev/full", 1));
  EXPECT_FALSE(fill("/dev/full", 4000));

  SmallTmpfs disk(dir_, 64);
  if (!disk.mounted()) GTEST_SKIP() << disk.reason();
  { std::ofstream(path) << "OLD REPORT\n"; }
  EXPECT_FALSE(fill(path, 4000));
  EXPECT_EQ(Slurp(path), "OLD REPORT\n");
  // What fits is written whole.
  EXPECT_TRUE(fill(path, 40));
  EXPECT_EQ(Slurp(path).size(), 40u * 72u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(FilesTest, UnwritableNamesAreRefused) {
  OutputFile out;
  EXPECT_FALSE(out.Open((dir_ / "no_such_dir" / "x.out").string()));
  EXPECT_FALSE(out.Open(dir_.string()));
  EXPECT_FALSE(out.Open(""));
}

TEST_F(FilesTest, InputLinesLoseTheirLineEnds) {
  { std::ofstream(dir_ / "in.dat", std::ios::binary) << "C1   X\r\nC2\n"; }
  InputFile in;
  ASSERT_TRUE(in.Open((dir_ / "in.dat").string()));
  std::string line;
  ASSERT_TRUE(in.ReadLine(line));
  EXPECT_EQ(line, "C1   X");
  ASSERT_TRUE(in.ReadLine(line));
  EXPECT_EQ(line, "C2");
  EXPECT_FALSE(in.ReadLine(line));
  EXPECT_FALSE(in.Open((dir_ / "missing.dat").string()));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "missing.dat"));  // reading never makes a file
}

TEST_F(FilesTest, ADataSetThatCannotBeOpenedIsToldWhy) {
  const std::string folder = (dir_ / "dams").string();
  const std::string fifo = (dir_ / "pipe.dat").string();
  std::filesystem::create_directory(folder);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::string path, cause;
  } cases[] = {
      {(dir_ / "none.dat").string(), "No such file or directory"},
      {(dir_ / "none" / "dam.dat").string(), "No such file or directory"},
      {folder, "a folder, not a file"},
      {fifo, "not a regular file: a device, FIFO or socket is not read"},
      {"/dev/null", "not a regular file: a device, FIFO or socket is not read"},
  };
  for (const auto& c : cases) {
    InputFile in;
    EXPECT_FALSE(in.Open(c.path)) << c.path;
    // The fault is worked out from the path alone, not from the InputFile that failed to open.
    EXPECT_EQ(DataSetOpenFault(c.path), c.path + ": cannot open the data set (" + c.cause + ")");
  }
  if (geteuid() != 0) {  // the superuser reads a file whatever its mode
    const std::string locked = (dir_ / "locked.dat").string();
    MakeFile(locked, "C1");
    chmod(locked.c_str(), 0);
    EXPECT_EQ(DataSetOpenFault(locked), locked + ": cannot open the data set (Permission denied)");
  }
}

TEST(FileNameFromField, TrimsBlanks) {
  EXPECT_EQ(FileNameFromField("dam.dat       "), "dam.dat");
  EXPECT_EQ(FileNameFromField("              "), "");
}

// Lines of a regular file as they are, whatever their ends, and a stop with
// the line named at one longer than any input can need.
TEST_F(FilesTest, InputLinesAreCappedAndTheirFaultNamed) {
  const std::string long_line(kMaxInputLineBytes + 1, '9');
  // The cap counts a line without its end: 65536 bytes and a newline pass, 65537 fail whether or
  // not a newline follows. Nothing is handed out after a fault, so C3 is missing. A last line
  // without a newline, such as C4, still counts.
  const struct {
    std::string text;
    std::vector<std::string> lines;
    std::string fault;
  } cases[] = {
      {"C1\r\nC2\n\nC4", {"C1", "C2", "", "C4"}, ""},
      {"C1\n", {"C1"}, ""},
      {"", {}, ""},
      {std::string(kMaxInputLineBytes, 'x') + "\n", {std::string(kMaxInputLineBytes, 'x')}, ""},
      {"C1\n" + long_line + "\nC3\n", {"C1"}, "line 2 is longer than 65536 bytes"},
      {"C1\n" + long_line, {"C1"}, "line 2 is longer than 65536 bytes"},
  };
  for (const auto& c : cases) {
    const std::string path = (dir_ / "in.dat").string();
    MakeFile(path, c.text);
    InputFile in;
    ASSERT_TRUE(in.Open(path));
    std::vector<std::string> lines;
    std::string line;
    while (in.ReadLine(line)) lines.push_back(line);
    EXPECT_EQ(lines, c.lines) << c.text.substr(0, 20);
    // ReadLine returns false both at the end and at a fault; ReadFault tells them apart.
    EXPECT_EQ(in.ReadFault(), c.fault);
  }
}

// Only a regular file is opened: a device could be endless and a FIFO with
// no writer would wait for ever.
TEST_F(FilesTest, InputIsARegularFileOnly) {
  const std::string fifo = (dir_ / "pipe").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {std::string("/dev/zero"), fifo, dir_.string()}) {
    InputFile in;
    // The FIFO has no writer, so an open that waited for one would hang the test here.
    EXPECT_FALSE(in.Open(path)) << path;
    EXPECT_FALSE(in.is_open());
  }
  EXPECT_EQ(OpenFault("/dev/zero", "the members file"),
            "/dev/zero: cannot open the members file (not a regular file: a device, FIFO or "
            "socket is not read)");
}

}  // namespace
}  // namespace flumex
