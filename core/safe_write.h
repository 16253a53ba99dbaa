// Putting a whole output file in place so that nothing is lost or clobbered:
// an old file stays whole until the new contents are safely on disk, and a
// special file (device, FIFO) is written, never replaced.
#pragma once

#include <string>
#include <string_view>

namespace flumex {

// Writes contents to path. A regular file or a new path gets a temporary file
// beside it (a unique name, removed again on any failure), flushed to disk,
// renamed over the target and the folder flushed after the rename; a symbolic
// link is followed to its target; any other special file is opened and
// written in place (a FIFO only when someone reads it: it is not waited for).
// A link in a sticky folder that everyone may write to is followed only when
// it is the user's or the folder owner's. Returns false, with a message naming the path and the
// cause in *error (when error is not null), if any step fails.
bool WriteWholeFile(const std::string& path, std::string_view contents, std::string* error);

// How a finished file is made durable. kSynced: the file is flushed to disk
// before the rename and its folder after it (each file on its own). kRenamed:
// the file is renamed into place at once, whole but not yet flushed; the
// caller makes many such files durable together with SyncFileSystem, before
// it counts on them (a batch of dams: one flush for all their outputs).
enum class Durability { kSynced, kRenamed };

bool WriteWholeFile(const std::string& path, std::string_view contents, std::string* error,
                    Durability durability);

// Flushes everything written to the file system that holds path (a folder or
// a file) to disk: files, their data and the folders' entries (syncfs).
// False, with a message naming the path and the cause, when it fails.
bool SyncFileSystem(const std::string& path, std::string* error);

// True when the two paths name one file: the same file once links are
// followed when both exist, otherwise the same place once made absolute.
bool IsSameFile(const std::string& a, const std::string& b);

// True when path, links followed, is an existing file that is neither
// regular nor a folder (a device, FIFO or socket): one written in place.
bool IsSpecialFile(const std::string& path);

// Removes the temporary files that writers killed outright (SIGKILL, a power
// cut) left in the folder and in its folders one level down: files named as
// the writers name them (NAME.flumex-, twelve hex digits, .tmp). Returns how
// many were removed. Only for a folder no other run is writing to.
int RemoveLeftTemporaries(const std::string& folder);

// The same, written piece by piece: Open, any number of Write, then Commit.
// Until Commit the old file is untouched; the temporary file is removed by
// Abandon, by the destructor and when the program is interrupted.
class SafeFileWriter {
 public:
  SafeFileWriter() = default;
  SafeFileWriter(const SafeFileWriter&) = delete;
  SafeFileWriter& operator=(const SafeFileWriter&) = delete;
  ~SafeFileWriter() { Abandon(); }

  // A cause as the system words it ("No space left on device").
  static std::string Cause(int error_number);

  bool Open(const std::string& path, std::string* error,
            Durability durability = Durability::kSynced);
  bool Write(std::string_view data, std::string* error);
  // Flushes and closes the file and, for a temporary, renames it into place.
  bool Commit(std::string* error);
  // Closes the file and removes the temporary; an old file stays as it was.
  void Abandon();

  bool is_open() const { return fd_ >= 0; }
  // The path as given to Open.
  const std::string& path() const { return path_; }
  // The temporary file, empty when the target is written in place.
  const std::string& temp_path() const { return temp_path_; }
  // The errno of the last failure, 0 when none.
  int error_number() const { return error_number_; }

 private:
  int fd_ = -1;
  std::string path_;       // as given
  std::string target_;     // symbolic links followed
  std::string temp_path_;  // beside target_, or empty when written in place
  int cleanup_slot_ = -1;
  int error_number_ = 0;
  Durability durability_ = Durability::kSynced;

  void Fail(std::string* error, const std::string& what, int error_number);
};

}  // namespace flumex
