// Removal of temporary output files on SIGINT and SIGTERM.
//
// A signal handler can reach only what lives in static storage, so this file
// holds the one piece of global mutable state of the program: a fixed table of
// paths, each guarded by an atomic state that the handler reads, the
// dispositions the handler replaced, and the count of live slots that decides
// when the handler is in place. The handler allocates and locks nothing; it
// only calls unlink, sigaction and raise, all async-signal-safe.
#include "core/interrupt_cleanup.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <mutex>

namespace flumex {
namespace {

constexpr int kSlots = 16;        // outputs open at one time, with room to spare
constexpr int kFree = 0;          // slot unused
constexpr int kFilling = 1;       // path being copied in, not yet to be removed
constexpr int kRemoveOnStop = 2;  // temporary file to remove on interruption

struct Slot {
  std::atomic<int> state{kFree};
  char path[PATH_MAX];
};

// The handler's table and the dispositions it replaced (see the head comment).
Slot g_slots[kSlots];
struct sigaction g_previous_int;
struct sigaction g_previous_term;

static_assert(std::atomic<int>::is_always_lock_free, "the handler needs lock-free slot states");

void RemoveTemporaryFiles(int signal_number, siginfo_t* info, void* context) {
  for (Slot& slot : g_slots) {
    if (slot.state.load() == kRemoveOnStop) unlink(slot.path);
  }
  const struct sigaction& previous = signal_number == SIGINT ? g_previous_int : g_previous_term;
  if ((previous.sa_flags & SA_SIGINFO) != 0) {
    previous.sa_sigaction(signal_number, info, context);
    return;
  }
  if (previous.sa_handler == SIG_IGN) return;
  if (previous.sa_handler != SIG_DFL) {
    previous.sa_handler(signal_number);
    return;
  }
  // Default action: end the program as the signal would have.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal_number, &fallback, nullptr);
  raise(signal_number);
}

// The handlers are in place only while a temporary file exists, so that at
// other times SIGINT and SIGTERM act as whoever else set them up wants (the
// window library turns SIGINT into a quit event). Registrations may come from
// several threads; the handler itself never takes this lock.
std::mutex g_install_lock;
int g_live = 0;  // slots in use, under g_install_lock

void InstallHandlers() {
  struct sigaction action {};
  action.sa_sigaction = RemoveTemporaryFiles;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGINT);
  sigaddset(&action.sa_mask, SIGTERM);
  sigaction(SIGINT, &action, &g_previous_int);
  sigaction(SIGTERM, &action, &g_previous_term);
}

void RestoreHandlers() {
  sigaction(SIGINT, &g_previous_int, nullptr);
  sigaction(SIGTERM, &g_previous_term, nullptr);
}

}  // namespace

int RegisterTemporaryFile(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  std::lock_guard<std::mutex> lock(g_install_lock);
  for (int i = 0; i < kSlots; ++i) {
    int expected = kFree;
    if (!g_slots[i].state.compare_exchange_strong(expected, kFilling)) continue;
    std::memcpy(g_slots[i].path, path.c_str(), path.size() + 1);
    g_slots[i].state.store(kRemoveOnStop);
    if (++g_live == 1) InstallHandlers();
    return i;
  }
  return -1;
}

void ForgetTemporaryFile(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  std::lock_guard<std::mutex> lock(g_install_lock);
  g_slots[slot].state.store(kFree);
  if (--g_live == 0) RestoreHandlers();
}

}  // namespace flumex
