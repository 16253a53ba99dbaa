// Whole output files: old files replaced only by complete new ones, links
// followed, special files written in place, and every failure reported.
#include "core/safe_write.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/fifo_reader_test_support.h"
#include "core/scratch_test_support.h"

namespace flumex {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

// Exercises WriteWholeFile, SafeFileWriter and IsSameFile on real files in scratch folders. After
// a write, the tests compare the contents and often the list of names in the folder, where a
// leftover temporary would show as an extra entry. A file size limit and deadly signals are tried
// in a forked child, whose exit status the parent examines. Tests that need a mount or a device
// node are skipped where these cannot be made.
TEST(WriteWholeFile, NewAndOldRegularFilesGetTheWholeContents) {
  ScratchFolder dir;
  std::string error;
  ASSERT_TRUE(WriteWholeFile(dir / "new.json", "{}\n", &error)) << error;
  EXPECT_EQ(ReadWholeFile(dir / "new.json"), "{}\n");

  // The old contents are longer than the new, so a leftover tail would show.
  MakeFile(dir / "old.csv", "OLD CONTENTS THAT ARE LONGER\n");
  // Mode 0640 is unlike what a new file gets under the common umask 022 (0644), so keeping it
  // shows that the old file's permissions were copied.
  fs::permissions(dir / "old.csv",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(WriteWholeFile(dir / "old.csv", "a,b\n", &error)) << error;
  EXPECT_EQ(ReadWholeFile(dir / "old.csv"), "a,b\n");
  EXPECT_EQ(fs::status(dir / "old.csv").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  // With no data the write loop never runs, yet the file must still be created and put in place.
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
  // The target does not exist yet; writing through this link must create it in data, not replace
  // the link.
  fs::create_symlink("data/later.txt", dir.path() / "dangling.txt");
  std::string error;

  ASSERT_TRUE(WriteWholeFile(dir / "link_to_link.txt", "NEW", &error)) << error;
  EXPECT_EQ(ReadWholeFile(dir / "data/report.txt"), "NEW");
  ASSERT_TRUE(WriteWholeFile(dir / "dangling.txt", "CREATED", &error)) << error;
  EXPECT_EQ(ReadWholeFile(dir / "data/later.txt"), "CREATED");

  // A rename onto the given path instead of the followed one would have turned the link into a
  // regular file.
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
  std::string error;
  // Nobody reads it: said at once, instead of waiting for ever.
  EXPECT_FALSE(WriteWholeFile(fifo, "PEAK FLOW 12000\n", &error));
  EXPECT_EQ(error, "cannot write " + fifo + ": a FIFO that nobody reads");
  FifoReader reader(fifo);
  EXPECT_TRUE(WriteWholeFile(fifo, "PEAK FLOW 12000\n", &error)) << error;
  EXPECT_EQ(reader.Received(), "PEAK FLOW 12000\n");
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_THAT(dir.Names(), ElementsAre("pipe"));
}

TEST(WriteWholeFile, DeviceIsWrittenInPlace) {
  ScratchFolder dir;
  std::string null_device = dir / "null";
  // The node stands in the scratch folder, so a replacement by mistake would hit this one and not
  // the system's.
  if (mknod(null_device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
    GTEST_SKIP() << "cannot make a device node here (needs root)";
  }
  std::string error;
  ASSERT_TRUE(WriteWholeFile(null_device, "REPORT\n", &error)) << error;
  EXPECT_TRUE(fs::is_character_file(null_device));
  // The second write reaches the device through a link, which must lead to the same in-place
  // writing.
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
  // The causes arise at different steps: /dev/full opens and then fails in Write, the folder is
  // refused by Open, the missing folder shows when the temporary is created, and the last two come
  // out of FollowLinks.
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
  // A null error pointer is allowed; the result alone tells of the failure.
  EXPECT_FALSE(WriteWholeFile("", "contents", nullptr));
  // A NUL would end the name early and reach another file.
  std::string error;
  // The explicit length 2 keeps the NUL and the x after it, which a plain literal would lose.
  EXPECT_FALSE(WriteWholeFile(dir / "plain" + std::string("\0x", 2), "contents", &error));
  EXPECT_THAT(error, HasSubstr("Invalid argument"));
  EXPECT_EQ(ReadWholeFile(dir / "plain"), "x");
  EXPECT_THAT(dir.Names(), ElementsAre("loop", "plain"));
}

TEST(WriteWholeFile, FullDiskKeepsTheOldFileAndLeavesNoTemporary) {
  ScratchFolder dir;
  SmallTmpfs disk(dir.path(), 64);
  // Mounting needs privileges, so the test is skipped without them.
  if (!disk.mounted()) GTEST_SKIP() << disk.reason();
  MakeFile(dir / "report.txt", "OLD REPORT\n");
  std::string error;
  EXPECT_FALSE(WriteWholeFile(dir / "report.txt", std::string(200 * 1024, 'x'), &error));
  EXPECT_THAT(error, HasSubstr(dir / "report.txt"));
  EXPECT_THAT(error, HasSubstr("No space left on device"));
  EXPECT_EQ(ReadWholeFile(dir / "report.txt"), "OLD REPORT\n");
  // A new path must leave nothing behind either, neither a partial file nor a temporary.
  EXPECT_FALSE(WriteWholeFile(dir / "new.txt", std::string(200 * 1024, 'x'), &error));
  EXPECT_THAT(dir.Names(), ElementsAre("report.txt"));
}

// The same without the privilege to mount: a file size limit makes the
// writes of a child process fail (EFBIG) past a few kilobytes.
TEST(WriteWholeFile, FileSizeLimitKeepsTheOldFileAndLeavesNoTemporary) {
  ScratchFolder dir;
  MakeFile(dir / "report.txt", "OLD REPORT\n");
  // The limit is set in a child because a lowered hard limit cannot be raised again without
  // privilege and would bind the tests that follow.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // By default SIGXFSZ would kill the child; once ignored, the write returns EFBIG instead.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {};
    // Of the 64 KiB the first write takes at most 4096 bytes, and the retry for the rest then
    // fails, so an error after a partial write is tried as well.
    limit.rlim_cur = limit.rlim_max = 4096;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
    std::string error;
    bool written = WriteWholeFile(dir / "report.txt", std::string(64 * 1024, 'x'), &error);
    // Exit code 0 means the expected failure, 3 that the limit could not be set and 4 a wrong
    // result. _exit runs no destructors, so the child leaves the scratch folder to the parent.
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
  // Both are open on one target at once, so a shared name would mix their contents.
  EXPECT_NE(first.temp_path(), second.temp_path());
  ASSERT_TRUE(first.Write("FIRST", &error));
  ASSERT_TRUE(second.Write("SECOND", &error));
  ASSERT_TRUE(first.Commit(&error)) << error;
  EXPECT_EQ(ReadWholeFile(dir / "dam.dat"), "FIRST");
  // The second writer's temporary is untouched by the first commit, so the last to commit wins
  // with its whole contents.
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
    // Abandon closed the file, so Commit has nothing to put in place and must say so.
    EXPECT_FALSE(writer.Commit(&error));
  }
  {
    // Here neither Commit nor Abandon is called; the destructor alone must clean up.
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

volatile sig_atomic_t g_caller_handled = 0;  // set by the stand-in handler of a caller
void CallerHandler(int) {
  g_caller_handled = 1;
}

// A signal while an output is half written, under each disposition the
// program may find: by default the program ends as the signal says and only
// the old file is left; an ignored signal (a shell's background job) and a
// handler of the caller's (the window library's quit event) leave the
// writer to finish, and the new file is put in place.
TEST(SafeFileWriter, SignalDuringTheWriteUnderEachDisposition) {
  enum class Disposition { kDefault, kIgnored, kCallersHandler };
  const struct {
    Disposition disposition;
    const char* name;
  } dispositions[] = {{Disposition::kDefault, "default"},
                      {Disposition::kIgnored, "ignored"},
                      {Disposition::kCallersHandler, "caller's handler"}};
  for (const auto& d : dispositions) {
    for (int signal_number : {SIGINT, SIGTERM}) {
      SCOPED_TRACE(std::string(d.name) + ", signal " + std::to_string(signal_number));
      ScratchFolder dir;
      MakeFile(dir / "report.txt", "OLD");
      pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        struct sigaction action {};
        sigemptyset(&action.sa_mask);
        action.sa_handler = d.disposition == Disposition::kDefault   ? SIG_DFL
                            : d.disposition == Disposition::kIgnored ? SIG_IGN
                                                                     : CallerHandler;
        sigaction(signal_number, &action, nullptr);
        SafeFileWriter writer;
        std::string error;
        if (!writer.Open(dir / "report.txt", &error) || !writer.Write("HALF", &error)) _exit(3);
        raise(signal_number);
        if (!writer.Write(" AND THE REST", &error) || !writer.Commit(&error)) _exit(4);
        const bool handled = d.disposition != Disposition::kCallersHandler || g_caller_handled;
        _exit(handled ? 0 : 5);
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      if (d.disposition == Disposition::kDefault) {
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended with " << status;
        EXPECT_EQ(WTERMSIG(status), signal_number);
        EXPECT_EQ(ReadWholeFile(dir / "report.txt"), "OLD");
      } else {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child ended with " << status;
        EXPECT_EQ(ReadWholeFile(dir / "report.txt"), "HALF AND THE REST");
      }
      EXPECT_THAT(dir.Names(), ElementsAre("report.txt"));
    }
  }
}

// The handlers stand only while a temporary file exists, and whatever
// disposition was there before is there again afterwards.
TEST(SafeFileWriter, DispositionsAreGivenBackWhenTheLastTemporaryGoes) {
  ScratchFolder dir;
  struct sigaction before {};
  ASSERT_EQ(sigaction(SIGTERM, nullptr, &before), 0);
  for (auto disposition : {SIG_DFL, SIG_IGN, CallerHandler}) {
    signal(SIGTERM, disposition);
    {
      SafeFileWriter first, second;
      std::string error;
      ASSERT_TRUE(first.Open(dir / "a.txt", &error)) << error;
      ASSERT_TRUE(second.Open(dir / "b.txt", &error)) << error;
      ASSERT_TRUE(first.Commit(&error)) << error;
    }
    struct sigaction now {};
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, disposition);
  }
  sigaction(SIGTERM, &before, nullptr);
}

// N writers in threads of one process, each holding a half-written file and
// another writer putting files in place over and over, when SIGTERM comes:
// no temporary is left, whatever the number of writers.
TEST(SafeFileWriter, ManyWritersInterruptedLeaveNoTemporary) {
  for (int writers : {1, 8, 32}) {
    SCOPED_TRACE(std::to_string(writers) + " writers");
    ScratchFolder dir;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      std::atomic<int> holding{0};
      std::vector<std::thread> threads;
      for (int w = 0; w < writers; ++w) {
        threads.emplace_back([&, w] {
          SafeFileWriter held;
          std::string error;
          const std::string name = dir / ("dam" + std::to_string(w));
          if (!held.Open(name + ".report", &error) || !held.Write("HALF", &error)) _exit(3);
          holding.fetch_add(1);
          for (;;) WriteWholeFile(name + ".json", std::string(512, 'j'), nullptr);
        });
      }
      while (holding.load() < writers) std::this_thread::yield();
      if (write(ready[1], "r", 1) != 1) _exit(4);
      for (std::thread& t : threads) t.join();
      _exit(5);
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    usleep(20'000);  // the writers keep on meanwhile
    kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    for (const std::string& name : dir.Names()) {
      EXPECT_THAT(name, Not(HasSubstr(".flumex-"))) << "a temporary was left";
      EXPECT_THAT(name, EndsWith(".json"));
    }
  }
}

// A user of the system made for the test and removed after it; made() is
// false without the privilege (or the tools) to make one.
class TestUser {
 public:
  TestUser() : name_("flumextest" + std::to_string(getpid() % 100000)) {
    if (geteuid() != 0) return;
    const std::string quiet = " >/dev/null 2>&1";
    std::system(("userdel " + name_ + quiet).c_str());
    if (std::system(
            ("useradd --no-create-home --shell /usr/sbin/nologin " + name_ + quiet).c_str()) != 0) {
      return;
    }
    if (const struct passwd* entry = getpwnam(name_.c_str()); entry != nullptr) {
      uid_ = entry->pw_uid;
      made_ = true;
    }
  }
  ~TestUser() {
    if (made_) std::system(("userdel " + name_ + " >/dev/null 2>&1").c_str());
  }
  TestUser(const TestUser&) = delete;
  TestUser& operator=(const TestUser&) = delete;

  bool made() const { return made_; }
  uid_t uid() const { return uid_; }

 private:
  std::string name_;
  uid_t uid_ = 0;
  bool made_ = false;
};

// A link in a sticky folder everyone may write to (as /tmp is) is followed
// only when it is the user's own or the folder owner's: a link planted there
// by another user cannot aim a report at a file of ours, as the kernel keeps
// for the links it follows.
TEST(WriteWholeFile, LinkOfAnotherUserInASharedStickyFolderIsNotFollowed) {
  TestUser other;
  if (!other.made()) GTEST_SKIP() << "making a test user needs root and useradd";
  ScratchFolder dir;
  MakeFile(dir / "secret", "ROOT ONLY");
  fs::permissions(dir / "secret", fs::perms::owner_read | fs::perms::owner_write);
  const struct {
    const char* folder_mode;
    bool folder_of_other;
    bool link_of_other;
    bool followed;
  } cases[] = {
      {"sticky, everyone writes", false, true, false},
      {"sticky, everyone writes", false, false, true},
      {"sticky, everyone writes", true, true, true},
      {"everyone writes, not sticky", false, true, true},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.folder_mode) + (c.folder_of_other ? ", folder of another" : "") +
                 (c.link_of_other ? ", link of another" : ", own link"));
    const std::string shared = dir / ("shared" + std::to_string(++n));
    fs::create_directory(shared);
    ASSERT_EQ(chmod(shared.c_str(), c.folder_mode[0] == 's' ? 01777 : 0777), 0);
    if (c.folder_of_other) {
      ASSERT_EQ(chown(shared.c_str(), other.uid(), 0), 0);
    }
    const std::string link = shared + "/report.txt";
    fs::create_symlink(dir / "secret", link);
    if (c.link_of_other) {
      ASSERT_EQ(lchown(link.c_str(), other.uid(), 0), 0);
    }
    MakeFile(dir / "secret", "ROOT ONLY");
    std::string error;
    EXPECT_EQ(WriteWholeFile(link, "REPORT", &error), c.followed) << error;
    EXPECT_EQ(ReadWholeFile(dir / "secret"), c.followed ? "REPORT" : "ROOT ONLY");
    EXPECT_TRUE(fs::is_symlink(link));
    if (!c.followed) {
      EXPECT_THAT(error, HasSubstr(link + " is a link of another user in a shared sticky folder"));
    }
  }
}

TEST(IsSameFile, NamesOfOneFile) {
  ScratchFolder dir;
  // Both files hold the same bytes, so a comparison by contents would wrongly match them.
  MakeFile(dir / "dam.dat", "C1");
  MakeFile(dir / "other.dat", "C1");
  fs::create_symlink("dam.dat", dir.path() / "link.dat");
  fs::create_hard_link(dir.path() / "dam.dat", dir.path() / "hard.dat");
  // The folder sub does not exist, so its row cannot be settled by device and inode and goes
  // through the comparison of absolute paths, as do the rows with files not yet made. Two empty
  // names do not count as one file.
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
