// The screens in a real window on a virtual X display: the viewer opens the
// window, keys are sent to it, and screenshots taken from the X server show
// the screens. Skipped where Xvfb is not installed.
#include "plots/sdl_window.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <thread>

#include "plots/plot_test_fixture.h"
#include "plots/plot_viewer.h"

// The window system's headers last: they define macros such as None and Bool.
// clang-format off
#include <SDL.h>
#include <SDL_syswm.h>
#ifdef FLUMEX_HAVE_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif
// clang-format on

namespace flumex {
namespace {

namespace fs = std::filesystem;

#ifdef FLUMEX_HAVE_X11

std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const fs::path p = fs::path(dir) / name;
    if (access(p.c_str(), X_OK) == 0) return p.string();
  }
  return "";
}

// An Xvfb server of our own on a free display; ended with the test.
class VirtualDisplay {
 public:
  explicit VirtualDisplay(const std::string& program) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execl(program.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1400x1100x24",
            "-nolisten", "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (poll(&p, 1, 10000) > 0) {
      char c = 0;
      if (read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    close(fds[0]);
    if (!number.empty()) name_ = ":" + number;
  }
  ~VirtualDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

// The screens the window reports on view, for the key-sending thread.
class ShownScreens {
 public:
  void Add(std::string_view name) {
    std::lock_guard<std::mutex> lock(m_);
    names_.emplace_back(name);
    cv_.notify_all();
  }
  bool WaitFor(std::size_t count) {
    std::unique_lock<std::mutex> lock(m_);
    return cv_.wait_for(lock, std::chrono::seconds(20), [&] { return names_.size() >= count; });
  }
  std::vector<std::string> names() {
    std::lock_guard<std::mutex> lock(m_);
    return names_;
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::vector<std::string> names_;
};

struct Screenshot {
  std::int32_t width = 0, height = 0;
  std::vector<Rgb6> pixels;
};

// The window's area of the X screen, read back from the server.
bool TakeScreenshot(const std::string& display_name, Window window, Screenshot& shot) {
  ::Display* x = XOpenDisplay(display_name.c_str());
  if (x == nullptr) return false;
  XWindowAttributes attributes;
  int rx = 0, ry = 0;
  Window child = 0;
  bool ok = XGetWindowAttributes(x, window, &attributes) != 0 &&
            XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &rx, &ry, &child) != 0;
  XImage* image =
      ok ? XGetImage(x, DefaultRootWindow(x), rx, ry, static_cast<unsigned>(attributes.width),
                     static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap)
         : nullptr;
  if (image != nullptr) {
    shot.width = attributes.width;
    shot.height = attributes.height;
    shot.pixels.resize(static_cast<std::size_t>(shot.width * shot.height));
    for (int y = 0; y < shot.height; ++y) {
      for (int px = 0; px < shot.width; ++px) {
        const unsigned long v = XGetPixel(image, px, y);
        shot.pixels[static_cast<std::size_t>(y * shot.width + px)] = {
            static_cast<std::uint8_t>(((v >> 16) & 0xFF) >> 2),
            static_cast<std::uint8_t>(((v >> 8) & 0xFF) >> 2),
            static_cast<std::uint8_t>((v & 0xFF) >> 2)};
      }
    }
    XDestroyImage(image);
  }
  XCloseDisplay(x);
  return image != nullptr;
}

// Share of the picture's pixels that the window shows in their colours,
// taken at the centre of each pixel's scaled-up block.
double Agreement(const Screenshot& shot, const Frame& frame) {
  std::int64_t same = 0, total = 0;
  for (std::int32_t y = 0; y < frame.height; y += 3) {
    for (std::int32_t x = 0; x < frame.width; x += 3) {
      const std::int32_t wx = (2 * x + 1) * shot.width / (2 * frame.width);
      const std::int32_t wy = (2 * y + 1) * shot.height / (2 * frame.height);
      const Rgb6 want = frame.palette[frame.pixels[static_cast<std::size_t>(y * frame.width + x)]];
      const Rgb6 got = shot.pixels[static_cast<std::size_t>(wy * shot.width + wx)];
      same += want.r == got.r && want.g == got.g && want.b == got.b;
      ++total;
    }
  }
  return total == 0 ? 0.0 : static_cast<double>(same) / static_cast<double>(total);
}

// The screenshot kept beside the build, in the palette of the screen.
void KeepScreenshot(const Screenshot& shot, const Frame& frame, const std::string& name) {
  Frame f;
  f.width = shot.width;
  f.height = shot.height;
  f.palette = frame.palette;
  for (const Rgb6& c : shot.pixels) {
    std::uint8_t index = 0;
    for (std::size_t i = 0; i < frame.palette.size(); ++i) {
      if (frame.palette[i].r == c.r && frame.palette[i].g == c.g && frame.palette[i].b == c.b) {
        index = static_cast<std::uint8_t>(i);
      }
    }
    f.pixels.push_back(index);
  }
  std::string error;
  WritePng((fs::current_path() / name).string(), f, error);
}

void PushKey(SDL_Keycode key, std::uint32_t window_id, std::uint16_t mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = window_id;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
}

class EnvironmentVariable {
 public:
  EnvironmentVariable(const char* name, const std::string& value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~EnvironmentVariable() {
    if (had_) {
      setenv(name_, old_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  EnvironmentVariable(const EnvironmentVariable&) = delete;
  EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

// The whole window scenario; returns what went wrong, empty when all is well.
std::string RunWindowScenario(const std::string& xvfb) {
  std::ostringstream failures;
  XInitThreads();
  VirtualDisplay server(xvfb);
  if (server.name().empty()) return "Xvfb did not start";
  EnvironmentVariable display_variable("DISPLAY", server.name());

  std::string why;
  std::unique_ptr<SdlWindowDisplay> window = SdlWindowDisplay::Create(why);
  if (window == nullptr) return "no window: " + why;
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  SDL_Window* sdl_window = SDL_GetWindowFromID(window->window_id());
  if (sdl_window == nullptr || SDL_GetWindowWMInfo(sdl_window, &wm) != SDL_TRUE) {
    return "the window has no X window";
  }
  const Window x_window = wm.info.x11.window;
  const std::uint32_t id = window->window_id();

  ShownScreens shown;
  window->SetShownHook([&](std::string_view name) { shown.Add(name); });
  Frame golden[2];
  std::string error;
  const std::string golden_dir = std::string(FLUMEX_SOURCE_DIR) + "/plots/testdata/ega/";
  if (!ReadPng(golden_dir + "flumex-screen0-poi.png", golden[0], error) ||
      !ReadPng(golden_dir + "flumex-screen1-water-surface.png", golden[1], error)) {
    return error;
  }

  double agreement[2] = {0, 0};
  std::int32_t shot_w = 0, shot_h = 0;
  std::thread operator_thread([&] {
    // Page Down, then Ctrl-D, which ends the plots as ESC does.
    const SDL_Keycode keys[2] = {SDLK_PAGEDOWN, SDLK_d};
    const std::uint16_t mods[2] = {KMOD_NONE, KMOD_LCTRL};
    for (std::size_t screen = 0; screen < 2; ++screen) {
      if (!shown.WaitFor(screen + 1)) break;
      // The server may take a moment to put the picture up.
      Screenshot shot;
      for (int attempt = 0; attempt < 50 && agreement[screen] < 0.99; ++attempt) {
        if (TakeScreenshot(server.name(), x_window, shot)) {
          agreement[screen] = Agreement(shot, golden[screen]);
        }
        if (agreement[screen] < 0.99) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      if (!shot.pixels.empty()) {
        KeepScreenshot(shot, golden[screen],
                       "window-screenshot-" + std::to_string(screen) + ".png");
        shot_w = shot.width;
        shot_h = shot.height;
      }
      PushKey(keys[screen], id, mods[screen]);
    }
    PushKey(SDLK_ESCAPE, id);  // whatever happened, the viewer ends
  });

  std::istringstream in;
  std::ostringstream out;
  Console console(in, out, false);
  PlotEnvironment env(console, *window);
  PlotViewer(testing::EarthDamValley(), env);
  operator_thread.join();
  // The window went with the viewer, so nothing is left for an event to
  // reach once the program goes on.
  if (SDL_GetWindowFromID(id) != nullptr) failures << "the window outlived the viewer\n";

  const std::vector<std::string> want = {"screen0-poi", "screen1-water-surface"};
  if (shown.names() != want) failures << "the window showed other screens than 0 and 1\n";
  for (int screen = 0; screen < 2; ++screen) {
    if (agreement[screen] < 0.99) {
      failures << "screenshot " << screen << ": only " << agreement[screen] * 100
               << "% of the samples show the screen's colours\n";
    }
  }
  // Scaled up with the 4:3 shape of the original monitor.
  if (shot_w <= 640 || shot_w * 3 != shot_h * 4) {
    failures << "window " << shot_w << " x " << shot_h << " is not a 4:3 enlargement\n";
  }
  if (!out.str().empty()) failures << "text written to the console: " << out.str() << "\n";
  return failures.str();
}

// Run in a child process: the window libraries keep memory to the end of
// the process, which is then no concern of the other tests.
TEST(SdlWindow, ViewerShowsTheScreensInAWindowAndReadsItsKeys) {
  const std::string xvfb = FindProgram("Xvfb");
  if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no window test";
  EXPECT_EXIT(
      {
        const std::string failures = RunWindowScenario(xvfb);
        std::fputs(failures.c_str(), stderr);
        std::fflush(stderr);
        _exit(failures.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

#else

TEST(SdlWindow, ViewerShowsTheScreensInAWindowAndReadsItsKeys) {
  GTEST_SKIP() << "built without the X11 client library: no window test";
}

#endif

TEST(SdlWindow, NoDesktopMeansNoWindow) {
  EnvironmentVariable display_variable("DISPLAY", "");
  unsetenv("WAYLAND_DISPLAY");
  std::string why;
  EXPECT_EQ(SdlWindowDisplay::Create(why), nullptr);
  EXPECT_EQ(why, "no desktop (DISPLAY is not set)");
  const fs::path dir = testing::TempDir("nodesktop");
  std::unique_ptr<Display> d = OpenPlotDisplay(dir.string());
  EXPECT_NE(dynamic_cast<PngDisplay*>(d.get()), nullptr);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace flumex
