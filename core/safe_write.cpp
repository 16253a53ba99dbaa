// Whole output files put in place safely (see safe_write.h).
#include "core/safe_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string_view>
#include <system_error>

#include "core/interrupt_cleanup.h"
#include "core/printable.h"

namespace flumex {
namespace {

// Replaces an output file by writing a temporary in the target's folder and renaming it over the
// target. Open follows links with FollowLinks, then either opens a special file in place or
// creates the temporary; Write adds bytes, and Commit flushes, closes, renames and flushes the
// folder. An empty temp_path_ tells Commit and Abandon that there is nothing to rename or remove.
// Failures are recorded by Fail, and once the file is closed further Write or Commit calls fail
// with EBADF until the next Open.
constexpr int kMaxLinkHops = 40;           // as the kernel allows before ELOOP
constexpr std::size_t kMaxTempBase = 200;  // keeps a temporary name within NAME_MAX
constexpr int kTempTries = 100;            // unique names tried before giving up

// A bare name gives ".", "/r.txt" gives "/" and "out/r.txt" gives "out", so the result can always
// be opened as a folder.
std::string FolderOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What a path names once symbolic links are followed.
struct Target {
  std::string path;
  bool exists = false;
  struct stat info {};
  std::string refused_link;  // a link not followed (see MayFollow)
};

// The rule the kernel keeps for the links it follows (fs.protected_symlinks):
// in a sticky folder that everyone may write to (/tmp), a link is followed
// only when its owner is the folder's owner or the user who follows it, so
// that a link another user planted there cannot aim an output at a file of
// ours. FLUMEX follows links itself and so keeps the rule itself.
bool MayFollow(const std::string& link, const struct stat& link_info) {
  struct stat folder {};
  if (stat(FolderOf(link).c_str(), &folder) != 0) return true;  // the open then fails itself
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return !shared || link_info.st_uid == folder.st_uid || link_info.st_uid == geteuid();
}

bool FollowLinks(const std::string& path, Target* target, int* error_number) {
  std::string current = path;
  for (int hop = 0;; ++hop) {
    struct stat info {};
    if (lstat(current.c_str(), &info) != 0) {
      if (errno != ENOENT) {
        *error_number = errno;
        return false;
      }
      target->path = current;
      target->exists = false;
      return true;
    }
    if (!S_ISLNK(info.st_mode)) {
      target->path = current;
      target->exists = true;
      target->info = info;
      return true;
    }
    if (hop == kMaxLinkHops) {
      *error_number = ELOOP;
      return false;
    }
    if (!MayFollow(current, info)) {
      target->refused_link = current;
      *error_number = EACCES;
      return false;
    }
    std::string link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
    for (;;) {
      ssize_t n = readlink(current.c_str(), link.data(), link.size());
      if (n < 0) {
        *error_number = errno;
        return false;
      }
      if (static_cast<std::size_t>(n) < link.size()) {
        link.resize(static_cast<std::size_t>(n));
        break;
      }
      link.resize(link.size() * 2);
    }
    if (link.empty()) {
      *error_number = ENOENT;
      return false;
    }
    current = link[0] == '/' || current.find('/') == std::string::npos
                  ? link
                  : current.substr(0, current.find_last_of('/') + 1) + link;
  }
}

// A path in a message, its bytes a terminal cannot show escaped.
std::string Shown(const std::string& path) {
  return EscapeUnprintable(path);
}

constexpr std::string_view kTempMark = ".flumex-";
constexpr std::string_view kTempEnd = ".tmp";
constexpr std::size_t kTempDigits = 12;

std::string TempName(const std::string& target, std::mt19937_64& random) {
  std::string name = NameOf(target).substr(0, kMaxTempBase);
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, "%s%012llx%s", kTempMark.data(),
                static_cast<unsigned long long>(random() & 0xffffffffffffULL), kTempEnd.data());
  std::string folder = FolderOf(target);
  return (folder == "/" ? "/" : folder + "/") + name + suffix;
}

// Durability of the rename: the folder entry itself is flushed. A file system
// that cannot flush a folder (EINVAL) keeps its entries by other means.
int FlushFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int result = 0;
  if (fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) result = errno;
  // The first error is the one kept; a close error counts only when the flush succeeded.
  if (close(fd) != 0 && result == 0) result = errno;
  return result;
}

bool IsTempName(std::string_view name) {
  const std::size_t tail = kTempMark.size() + kTempDigits + kTempEnd.size();
  if (name.size() <= tail || !name.ends_with(kTempEnd)) return false;
  const std::string_view mark = name.substr(name.size() - tail, kTempMark.size());
  const std::string_view digits = name.substr(name.size() - tail + kTempMark.size(), kTempDigits);
  return mark == kTempMark && digits.find_first_not_of("0123456789abcdef") == std::string::npos;
}

}  // namespace

int RemoveLeftTemporaries(const std::string& folder) {
  int removed = 0;
  std::error_code ec;
  for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (it.depth() >= 1) it.disable_recursion_pending();
    std::error_code kind;
    if (it->is_regular_file(kind) && !it->is_symlink(kind) &&
        IsTempName(it->path().filename().string()) && std::filesystem::remove(it->path(), kind)) {
      ++removed;
    }
  }
  return removed;
}

std::string SafeFileWriter::Cause(int error_number) {
  return std::error_code(error_number, std::generic_category()).message();
}

void SafeFileWriter::Fail(std::string* error, const std::string& what, int error_number) {
  // Kept even when error is null, so the caller can still ask error_number().
  error_number_ = error_number;
  if (error != nullptr) *error = what + ": " + Cause(error_number);
}

bool SafeFileWriter::Open(const std::string& path, std::string* error, Durability durability) {
  Abandon();
  path_ = path;
  error_number_ = 0;
  durability_ = durability;
  if (path.empty()) {
    Fail(error, "cannot write a file without a name", ENOENT);
    return false;
  }
  if (path.find('\0') != std::string::npos) {
    // The system would take the name as ending at the NUL: another file.
    Fail(error, "cannot write " + path.substr(0, path.find('\0')) + "\\0...", EINVAL);
    return false;
  }
  Target target;
  int error_number = 0;
  if (!FollowLinks(path, &target, &error_number)) {
    if (!target.refused_link.empty()) {
      error_number_ = error_number;
      if (error != nullptr) {
        *error = "cannot write " + Shown(path) + ": " + Shown(target.refused_link) +
                 " is a link of another user in a shared sticky folder, not followed";
      }
      return false;
    }
    Fail(error, "cannot write " + Shown(path), error_number);
    return false;
  }
  target_ = target.path;
  if (target.exists && S_ISDIR(target.info.st_mode)) {
    Fail(error, "cannot write " + Shown(path), EISDIR);
    return false;
  }
  if (target.exists && !S_ISREG(target.info.st_mode)) {
    // A device, FIFO or socket: written where it is, never replaced. A FIFO
    // is opened without waiting: with nobody reading it the open would wait
    // for ever.
    const bool fifo = S_ISFIFO(target.info.st_mode);
    fd_ = open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | (fifo ? O_NONBLOCK : 0));
    if (fd_ < 0) {
      if (fifo && errno == ENXIO) {
        error_number_ = ENXIO;
        if (error != nullptr) *error = "cannot write " + Shown(path) + ": a FIFO that nobody reads";
        return false;
      }
      Fail(error, "cannot write " + Shown(path), errno);
      return false;
    }
    // Its writes wait for the reader as usual.
    if (fifo && fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) & ~O_NONBLOCK) != 0) {
      Fail(error, "cannot write " + Shown(path), errno);
      Abandon();
      return false;
    }
    return true;
  }
  // The name need only be unlikely to be taken (O_EXCL refuses one that is):
  // the clock, the process and the writer seed it, without the cost of the
  // system's random device for every file of a batch.
  const auto ticks =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  std::mt19937_64 random(ticks ^ (static_cast<std::uint64_t>(getpid()) << 40) ^
                         static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(this)));
  for (int attempt = 0; attempt < kTempTries; ++attempt) {
    std::string temp = TempName(target_, random);
    int slot = -1;
    fd_ = CreateTemporaryFile(temp, &slot);
    if (fd_ >= 0) {
      temp_path_ = temp;
      cleanup_slot_ = slot;
      break;
    }
    if (errno != EEXIST) {
      Fail(error, "cannot write " + Shown(path), errno);
      return false;
    }
  }
  if (fd_ < 0) {
    Fail(error, "cannot write " + Shown(path), EEXIST);
    return false;
  }
  if (target.exists) {
    // The replacement keeps the permissions and, where allowed, the owner of
    // the old file; a file system without them keeps its own.
    (void)fchmod(fd_, target.info.st_mode & 07777);
    if (target.info.st_uid != geteuid() || target.info.st_gid != getegid()) {
      (void)fchown(fd_, target.info.st_uid, target.info.st_gid);
    }
  }
  return true;
}

bool SafeFileWriter::Write(std::string_view data, std::string* error) {
  if (fd_ < 0) {
    Fail(error, "cannot write " + Shown(path_), EBADF);
    return false;
  }
  while (!data.empty()) {
    ssize_t n = write(fd_, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Fail(error, "cannot write " + Shown(path_), n < 0 ? errno : ENOSPC);
      Abandon();
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool SafeFileWriter::Commit(std::string* error) {
  if (fd_ < 0) {
    Fail(error, "cannot write " + Shown(path_), EBADF);
    return false;
  }
  // A file renamed without its own flush is made durable by the caller's
  // later SyncFileSystem; a special file is flushed where it is, as always.
  const bool own_flush = durability_ == Durability::kSynced || temp_path_.empty();
  if (own_flush && fsync(fd_) != 0 &&
      (!temp_path_.empty() || (errno != EINVAL && errno != ENOTSUP))) {
    Fail(error, "cannot write " + Shown(path_), errno);
    Abandon();
    return false;
  }
  int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0) {
    Fail(error, "cannot write " + Shown(path_), errno);
    Abandon();
    return false;
  }
  if (temp_path_.empty()) return true;
  if (rename(temp_path_.c_str(), target_.c_str()) != 0) {
    Fail(error, "cannot put " + Shown(path_) + " in place", errno);
    Abandon();
    return false;
  }
  ForgetTemporaryFile(cleanup_slot_);
  cleanup_slot_ = -1;
  temp_path_.clear();
  if (durability_ == Durability::kRenamed) return true;
  if (int flush_error = FlushFolder(FolderOf(target_)); flush_error != 0) {
    Fail(error, "cannot flush the folder of " + Shown(path_), flush_error);
    return false;
  }
  return true;
}

// Each member is reset once released, so the destructor's call after Commit closes and removes
// nothing.
void SafeFileWriter::Abandon() {
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
  if (!temp_path_.empty()) {
    unlink(temp_path_.c_str());
    temp_path_.clear();
  }
  ForgetTemporaryFile(cleanup_slot_);
  cleanup_slot_ = -1;
}

bool WriteWholeFile(const std::string& path, std::string_view contents, std::string* error) {
  return WriteWholeFile(path, contents, error, Durability::kSynced);
}

bool WriteWholeFile(const std::string& path, std::string_view contents, std::string* error,
                    Durability durability) {
  SafeFileWriter writer;
  return writer.Open(path, error, durability) && writer.Write(contents, error) &&
         writer.Commit(error);
}

bool SyncFileSystem(const std::string& path, std::string* error) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (error != nullptr) *error = "cannot flush " + path + ": " + SafeFileWriter::Cause(errno);
    return false;
  }
  int result = syncfs(fd) == 0 ? 0 : errno;
  if (close(fd) != 0 && result == 0) result = errno;
  if (result != 0 && error != nullptr) {
    *error = "cannot flush " + path + " to disk: " + SafeFileWriter::Cause(result);
  }
  return result == 0;
}

bool IsSpecialFile(const std::string& path) {
  struct stat info {};
  if (path.empty() || stat(path.c_str(), &info) != 0) return false;
  return !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

bool IsSameFile(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  struct stat first {};
  struct stat second {};
  if (stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0) {
    // Device and inode together identify a file, so hard links match as well.
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  }
  // At least one path could not be examined, so the places they name are compared instead; an
  // error on either side counts as different.
  std::error_code ea;
  std::error_code eb;
  // A path none of whose parts exists yet is left as spelled by the
  // canonical form; made absolute first, "r.txt" and "./r.txt" meet.
  std::filesystem::path pa =
      std::filesystem::weakly_canonical(std::filesystem::absolute(a, ea), ea);
  std::filesystem::path pb =
      std::filesystem::weakly_canonical(std::filesystem::absolute(b, eb), eb);
  return !ea && !eb && pa == pb;
}

}  // namespace flumex
