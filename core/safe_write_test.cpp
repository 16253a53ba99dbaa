// Whole output files: old files replaced only by complete new ones, links
// followed, special files written in place, and every failure reported.
#include "core/safe_write.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

#include "core/scratch_test_support.h"

namespace flumex {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(WriteWholeFile, NewAndOldRegularFilesGetTheWholeContents) {
  ScratchFolder dir;
  std::string error;
  ASSERT_TRUE(WriteWholeFile(dir / "new.json", "{}\n", &error)) << error;
  EXPECT_EQ(ReadWholeFile(dir / "new.json"), "{}\n");

  MakeFile(dir / "old.csv", "OLD CONTENTS THAT ARE LONGER\n");
  fs::permissions(dir / "old.csv",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(WriteWholeFile(dir / "old.csv", "a,b\n", &error)) << error;
  EXPECT_EQ(ReadWholeFile(dir / "old.csv"), "a,b\n");
  EXPECT_EQ(fs::status(dir / "old.csv").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  ASSERT_TRUE(WriteWholeFile(dir / "empty.txt", "", &error)) << error;
  EXPECT_TRUE(fs::is_regular_file(dir / "empty.txt"));
  EXPECT_THAT(dir.Names(), ElementsAre("empty.txt", "new.json", "old.csv"));
}

TEST(WriteWholeFile, SymbolicLinksAreFollowedAndStayLinks) {
  ScratchFolder dir;
  fs::create_directories(dir.path() / "data");
  MakeFile(dir / "data/report.txt", "OLD");
  fs::create_symlink("data/report.txt", dir.path() / "link.txt");
  fs::create_symlink("link.txt", dir.path() / "link_to_link.txt");
  fs::create_symlink("data/later.txt", dir.path() / "dangling.txt");
  std::string error;

  ASSERT_TRUE(WriteWholeFile(dir / "link_to_link.txt", "NEW", &error)) << error;
  EXPECT_EQ(ReadWholeFile(dir / "data/report.txt"), "NEW");
  ASSERT_TRUE(WriteWholeFile(dir / "dangling.txt", "CREATED", &error)) << error;
  EXPECT_EQ(ReadWholeFile(dir / "data/later.txt"), "CREATED");

  for (const char* link : {"link.txt", "link_to_link.txt", "dangling.txt"}) {
    EXPECT_TRUE(fs::is_symlink(dir.path() / link)) << link;
  }
  EXPECT_THAT(dir.Names(), ElementsAre("dangling.txt", "data", "link.txt", "link_to_link.txt"));
  // The temporaries went beside the targets, and are gone.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "data"), fs::directory_iterator()),
            2);
}

TEST(WriteWholeFile, FifoIsWrittenInPlaceForItsReader) {
  ScratchFolder dir;
  std::string fifo = dir / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] { received = ReadWholeFile(fifo); });
  std::string error;
  bool written = WriteWholeFile(fifo, "PEAK FLOW 12000\n", &error);
  reader.join();
  EXPECT_TRUE(written) << error;
  EXPECT_EQ(received, "PEAK FLOW 12000\n");
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_THAT(dir.Names(), ElementsAre("pipe"));
}

TEST(WriteWholeFile, DeviceIsWrittenInPlace) {
  ScratchFolder dir;
  std::string null_device = dir / "null";
  if (mknod(null_device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
    GTEST_SKIP() << "cannot make a device node here (needs root)";
  }
  std::string error;
  ASSERT_TRUE(WriteWholeFile(null_device, "REPORT\n", &error)) << error;
  EXPECT_TRUE(fs::is_character_file(null_device));
  fs::create_symlink("null", dir.path() / "link");
  ASSERT_TRUE(WriteWholeFile(dir / "link", "REPORT\n", &error)) << error;
  EXPECT_TRUE(fs::is_character_file(null_device));
  EXPECT_THAT(dir.Names(), ElementsAre("link", "null"));
}

TEST(WriteWholeFile, FailuresNameThePathAndTheCause) {
  ScratchFolder dir;
  fs::create_symlink("loop", dir.path() / "loop");
  MakeFile(dir / "plain", "x");
  struct Case {
    std::string path;
    std::string cause;
  };
  const Case cases[] = {
      {"/dev/full", "No space left on device"},
      {dir.path().string(), "Is a directory"},
      {dir / "no_such_folder/out.txt", "No such file or directory"},
      {dir / "plain/out.txt", "Not a directory"},
      {dir / "loop", "Too many levels of symbolic links"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(WriteWholeFile(c.path, "contents", &error)) << c.path;
    EXPECT_THAT(error, HasSubstr(c.path)) << c.path;
    EXPECT_THAT(error, HasSubstr(c.cause)) << c.path;
  }
  EXPECT_FALSE(WriteWholeFile("", "contents", nullptr));
  // A NUL would end the name early and reach another file.
  std::string error;
  EXPECT_FALSE(WriteWholeFile(dir / "plain" + std::string("\0x", 2), "contents", &error));
  EXPECT_THAT(error, HasSubstr("Invalid argument"));
  EXPECT_EQ(ReadWholeFile(dir / "plain"), "x");
  EXPECT_THAT(dir.Names(), ElementsAre("loop", "plain"));
}

TEST(WriteWholeFile, FullDiskKeepsTheOldFileAndLeavesNoTemporary) {
  ScratchFolder dir;
  SmallTmpfs disk(dir.path(), 64);
  if (!disk.mounted()) GTEST_SKIP() << disk.reason();
  MakeFile(dir / "report.txt", "OLD REPORT\n");
  std::string error;
  EXPECT_FALSE(WriteWholeFile(dir / "report.txt", std::string(200 * 1024, 'x'), &error));
  EXPECT_THAT(error, HasSubstr(dir / "report.txt"));
  EXPECT_THAT(error, HasSubstr("No space left on device"));
  EXPECT_EQ(ReadWholeFile(dir / "report.txt"), "OLD REPORT\n");
  EXPECT_FALSE(WriteWholeFile(dir / "new.txt", std::string(200 * 1024, 'x'), &error));
  EXPECT_THAT(dir.Names(), ElementsAre("report.txt"));
}

// The same without the privilege to mount: a file size limit makes the
// writes of a child process fail (EFBIG) past a few kilobytes.
TEST(WriteWholeFile, FileSizeLimitKeepsTheOldFileAndLeavesNoTemporary) {
  ScratchFolder dir;
  MakeFile(dir / "report.txt", "OLD REPORT\n");
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {};
    limit.rlim_cur = limit.rlim_max = 4096;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
    std::string error;
    bool written = WriteWholeFile(dir / "report.txt", std::string(64 * 1024, 'x'), &error);
    _exit(!written && error.find("File too large") != std::string::npos ? 0 : 4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(ReadWholeFile(dir / "report.txt"), "OLD REPORT\n");
  EXPECT_THAT(dir.Names(), ElementsAre("report.txt"));
}

TEST(SafeFileWriter, TwoWritersOfOneFileNeverShareATemporary) {
  ScratchFolder dir;
  SafeFileWriter first;
  SafeFileWriter second;
  std::string error;
  ASSERT_TRUE(first.Open(dir / "dam.dat", &error)) << error;
  ASSERT_TRUE(second.Open(dir / "dam.dat", &error)) << error;
  EXPECT_NE(first.temp_path(), second.temp_path());
  ASSERT_TRUE(first.Write("FIRST", &error));
  ASSERT_TRUE(second.Write("SECOND", &error));
  ASSERT_TRUE(first.Commit(&error)) << error;
  EXPECT_EQ(ReadWholeFile(dir / "dam.dat"), "FIRST");
  ASSERT_TRUE(second.Commit(&error)) << error;
  EXPECT_EQ(ReadWholeFile(dir / "dam.dat"), "SECOND");
  EXPECT_THAT(dir.Names(), ElementsAre("dam.dat"));
}

TEST(SafeFileWriter, AbandonedOrDestroyedWritersLeaveTheOldFile) {
  ScratchFolder dir;
  MakeFile(dir / "dam.dat", "OLD");
  std::string error;
  {
    SafeFileWriter writer;
    ASSERT_TRUE(writer.Open(dir / "dam.dat", &error));
    ASSERT_TRUE(writer.Write("NEW", &error));
    EXPECT_TRUE(fs::exists(writer.temp_path()));
    writer.Abandon();
    EXPECT_FALSE(writer.Commit(&error));
  }
  {
    SafeFileWriter writer;
    ASSERT_TRUE(writer.Open(dir / "dam.dat", &error));
    ASSERT_TRUE(writer.Write("NEW", &error));
  }
  EXPECT_EQ(ReadWholeFile(dir / "dam.dat"), "OLD");
  EXPECT_THAT(dir.Names(), ElementsAre("dam.dat"));
}

// A rename that fails (a folder took the file's place while it was being
// written) is a failure, in both ways of durability: no success reported,
// the temporary removed, the folder untouched.
TEST(SafeFileWriter, AFailedRenameIsAFailure) {
  for (const Durability durability : {Durability::kSynced, Durability::kRenamed}) {
    ScratchFolder dir;
    std::string error;
    SafeFileWriter writer;
    ASSERT_TRUE(writer.Open(dir / "dam.out", &error, durability));
    ASSERT_TRUE(writer.Write("NEW", &error));
    fs::create_directory(dir / "dam.out");
    MakeFile(dir / "dam.out/inside", "KEPT");
    EXPECT_FALSE(writer.Commit(&error));
    EXPECT_THAT(error, HasSubstr("cannot put " + (dir / "dam.out") + " in place"));
    EXPECT_NE(writer.error_number(), 0);
    EXPECT_THAT(dir.Names(), ElementsAre("dam.out"));
    EXPECT_EQ(ReadWholeFile(dir / "dam.out/inside"), "KEPT");
  }
}

// A run interrupted while an output is half written ends as the signal says
// and leaves only the old file.
TEST(SafeFileWriter, InterruptionRemovesTheTemporary) {
  for (int signal_number : {SIGINT, SIGTERM}) {
    ScratchFolder dir;
    MakeFile(dir / "report.txt", "OLD");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SafeFileWriter writer;
      std::string error;
      if (!writer.Open(dir / "report.txt", &error) || !writer.Write("HALF", &error)) _exit(3);
      raise(signal_number);
      _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended with " << status;
    EXPECT_EQ(WTERMSIG(status), signal_number);
    EXPECT_EQ(ReadWholeFile(dir / "report.txt"), "OLD");
    EXPECT_THAT(dir.Names(), ElementsAre("report.txt"));
  }
}

volatile sig_atomic_t g_quit_requested = 0;  // set by the stand-in window library handler
void RequestQuit(int) {
  g_quit_requested = 1;
}

// Someone else's SIGINT handler (the window library's) is replaced only while
// a temporary file exists, still called when the signal comes, and restored
// afterwards.
TEST(SafeFileWriter, InterruptHandlersStandOnlyWhileATemporaryExists) {
  ScratchFolder dir;
  struct sigaction quit {};
  quit.sa_handler = RequestQuit;
  sigemptyset(&quit.sa_mask);
  struct sigaction before {};
  ASSERT_EQ(sigaction(SIGINT, &quit, &before), 0);
  auto current = [] {
    struct sigaction now {};
    sigaction(SIGINT, nullptr, &now);
    return now.sa_handler;
  };
  {
    SafeFileWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Open(dir / "report.txt", &error)) << error;
    EXPECT_NE(current(), &RequestQuit);
    g_quit_requested = 0;
    raise(SIGINT);
    EXPECT_EQ(g_quit_requested, 1);
    EXPECT_FALSE(fs::exists(writer.temp_path()));
  }
  EXPECT_EQ(current(), &RequestQuit);
  sigaction(SIGINT, &before, nullptr);
}

TEST(IsSameFile, NamesOfOneFile) {
  ScratchFolder dir;
  MakeFile(dir / "dam.dat", "C1");
  MakeFile(dir / "other.dat", "C1");
  fs::create_symlink("dam.dat", dir.path() / "link.dat");
  fs::create_hard_link(dir.path() / "dam.dat", dir.path() / "hard.dat");
  const struct {
    std::string a, b;
    bool same;
  } cases[] = {
      {dir / "dam.dat", dir / "dam.dat", true},
      {dir / "dam.dat", dir.path().string() + "/./sub/../dam.dat", true},
      {dir / "dam.dat", dir / "link.dat", true},
      {dir / "dam.dat", dir / "hard.dat", true},
      {dir / "dam.dat", dir / "other.dat", false},
      {dir / "new.out", dir.path().string() + "/./new.out", true},
      {dir / "new.out", dir / "dam.dat", false},
      // Relative names of files that do not exist yet, in the working folder
      // and in a folder not made yet.
      {"flumex-not-made.out", "./flumex-not-made.out", true},
      {"flumex-not-made/r.out", "flumex-not-made/./r.out", true},
      {"flumex-not-made.out", "flumex-not-made.csv", false},
      {"", "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSameFile(c.a, c.b), c.same) << c.a << " " << c.b;
}

}  // namespace
}  // namespace flumex
