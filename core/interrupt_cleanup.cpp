// Removal of temporary output files on SIGINT and SIGTERM.
//
// A signal handler can reach only what lives in static storage, so this file
// holds the one piece of global mutable state of the program: a table of
// paths, each guarded by an atomic state that the handler reads, the
// dispositions the handler replaced, and the count of live slots that decides
// when the handler is in place. The table starts with one block of slots in
// static storage and grows by blocks linked from it, each made whole before
// it is linked in and never freed, so that as many writers as a batch runs
// at once are all covered. The handler allocates and locks nothing; it only
// calls unlink, sigaction and raise, all async-signal-safe.
//
// The handler stands in for the default action only: a signal that was
// ignored when the first temporary was recorded (a background job of a
// shell) stays ignored, and a handler that someone else set up (the window
// library turns SIGINT into a quit event) stays theirs, the program going on
// and its writers putting their files in place or removing them as usual.
#include "core/interrupt_cleanup.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>

namespace flumex {
namespace {

constexpr int kBlockSlots = 32;   // slots added at a time
constexpr int kFree = 0;          // slot unused
constexpr int kFilling = 1;       // path being copied in, not yet to be removed
constexpr int kRemoveOnStop = 2;  // temporary file to remove on interruption

struct Slot {
  std::atomic<int> state{kFree};
  char path[PATH_MAX];
};

struct Block {
  Slot slots[kBlockSlots];
  std::atomic<Block*> next{nullptr};
};

// The handler's table (see the head comment), whether the program is ending
// by a signal, and the dispositions the handler replaced.
Block g_first_block;
std::atomic<bool> g_ending{false};
struct sigaction g_previous_int;
struct sigaction g_previous_term;
bool g_replaced_int = false;   // under g_install_lock
bool g_replaced_term = false;  // under g_install_lock

static_assert(std::atomic<int>::is_always_lock_free, "the handler needs lock-free slot states");
static_assert(std::atomic<bool>::is_always_lock_free, "the handler needs a lock-free end mark");
static_assert(std::atomic<Block*>::is_always_lock_free, "the handler needs lock-free links");

// Temporaries being made at this moment (see CreateTemporaryFile).
std::atomic<int> g_creating{0};
constexpr long kMostWaits = 1L << 30;  // a second or so: an open that hangs is not waited for

void RemoveTemporaryFiles(int signal_number) {
  // Marked first: a writer that has not begun to make its temporary sees the
  // mark and makes none; one that has is waited for, so that the sweep below
  // finds its file made and recorded.
  g_ending.store(true);
  for (long wait = 0; g_creating.load() != 0 && wait < kMostWaits; ++wait) {
  }
  for (Block* block = &g_first_block; block != nullptr; block = block->next.load()) {
    for (Slot& slot : block->slots) {
      if (slot.state.load() == kRemoveOnStop) unlink(slot.path);
    }
  }
  // End the program as the default action would have.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal_number, &fallback, nullptr);
  raise(signal_number);
}

// The handlers are in place only while a temporary file exists, so that at
// other times SIGINT and SIGTERM act as whoever else set them up wants.
// Registrations may come from several threads; the handler itself never
// takes this lock.
std::mutex g_install_lock;
int g_live = 0;  // slots in use, under g_install_lock

bool IsOurs(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == RemoveTemporaryFiles;
}

// Puts the handler in place of a default disposition; any other is kept.
bool ReplaceDefault(int signal_number, struct sigaction* previous) {
  if (sigaction(signal_number, nullptr, previous) != 0) return false;
  if ((previous->sa_flags & SA_SIGINFO) != 0 || previous->sa_handler != SIG_DFL) return false;
  struct sigaction action {};
  action.sa_handler = RemoveTemporaryFiles;
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGINT);
  sigaddset(&action.sa_mask, SIGTERM);
  return sigaction(signal_number, &action, nullptr) == 0;
}

// Gives back the disposition, unless someone set up another since.
void GiveBack(int signal_number, const struct sigaction& previous) {
  struct sigaction now {};
  if (sigaction(signal_number, nullptr, &now) == 0 && IsOurs(now)) {
    sigaction(signal_number, &previous, nullptr);
  }
}

void InstallHandlers() {
  g_replaced_int = ReplaceDefault(SIGINT, &g_previous_int);
  g_replaced_term = ReplaceDefault(SIGTERM, &g_previous_term);
}

void RestoreHandlers() {
  if (g_replaced_int) GiveBack(SIGINT, g_previous_int);
  if (g_replaced_term) GiveBack(SIGTERM, g_previous_term);
  g_replaced_int = g_replaced_term = false;
}

// A free slot, taken (kFilling), adding a block when all are taken; under
// g_install_lock. Null when no memory is left for a block.
Slot* TakeSlot(int* index) {
  Block* block = &g_first_block;
  for (int base = 0;; base += kBlockSlots) {
    for (int i = 0; i < kBlockSlots; ++i) {
      int expected = kFree;
      if (block->slots[i].state.compare_exchange_strong(expected, kFilling)) {
        *index = base + i;
        return &block->slots[i];
      }
    }
    Block* next = block->next.load();
    if (next == nullptr) {
      // Never freed: the handler may be walking the table at any time.
      next = new (std::nothrow) Block;
      if (next == nullptr) return nullptr;
      block->next.store(next);
    }
    block = next;
  }
}

Slot* SlotAt(int index) {
  Block* block = &g_first_block;
  for (; index >= kBlockSlots && block != nullptr; index -= kBlockSlots) {
    block = block->next.load();
  }
  return block == nullptr ? nullptr : &block->slots[index];
}

// Records a temporary file for removal on interruption and returns its slot,
// or -1 when the path is too long or no memory is left for a slot.
int RegisterTemporaryFile(const std::string& path) {
  if (path.size() >= PATH_MAX || path.find('\0') != std::string::npos) return -1;
  std::lock_guard<std::mutex> lock(g_install_lock);
  int index = -1;
  Slot* slot = TakeSlot(&index);
  if (slot == nullptr) return -1;
  std::memcpy(slot->path, path.c_str(), path.size() + 1);
  slot->state.store(kRemoveOnStop);
  if (++g_live == 1) InstallHandlers();
  return index;
}

}  // namespace

int CreateTemporaryFile(const std::string& path, int* slot) {
  // Recorded before it is made, and made with the signals held back in this
  // thread: a signal handled in another thread meanwhile waits for the open
  // to end and then removes the file (see RemoveTemporaryFiles).
  *slot = RegisterTemporaryFile(path);
  sigset_t held, before;
  sigemptyset(&held);
  sigaddset(&held, SIGINT);
  sigaddset(&held, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &held, &before);
  g_creating.fetch_add(1);
  int fd = -1;
  int error_number = EINTR;
  if (!g_ending.load()) {
    fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    error_number = errno;
  }
  g_creating.fetch_sub(1);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (fd < 0) {
    ForgetTemporaryFile(*slot);
    *slot = -1;
    errno = error_number;
  }
  return fd;
}

void ForgetTemporaryFile(int slot) {
  if (slot < 0) return;
  std::lock_guard<std::mutex> lock(g_install_lock);
  Slot* s = SlotAt(slot);
  if (s == nullptr || s->state.load() == kFree) return;
  s->state.store(kFree);
  if (--g_live == 0) RestoreHandlers();
}

}  // namespace flumex
