// Window display through SDL2: one streaming texture per mode, drawn with
// nearest-pixel scaling into a 4:3 area of the window.
#include "plots/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "plots/sdl_library.h"

namespace flumex {
namespace {

// Shows palette frames in an SDL2 window and turns its key events into PC key codes. Create makes
// a hidden window and renderer, Open adds a texture of the mode's size and shows the window, and
// Show converts a frame into that texture for Render to scale. ReadCode waits for events, redraws
// when the window needs it and queues codes in pending_. Close and the destructor both end in
// Release, after which Open fails because the window is gone. OpenPlotDisplay falls back to
// PngDisplay when Create fails.
constexpr std::int32_t kPreferredHeight = 960;  // window pixels, before fitting the desktop
// Longest single wait in ReadCode before it checks again whether the window is still open.
constexpr std::uint32_t kWaitSliceMs = 200;

// Without this test, pressing Shift alone would reach the end of Translate and count as a key of
// its own.
bool IsModifier(SDL_Keycode k) {
  switch (k) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR:
    case SDLK_SCROLLLOCK:
    case SDLK_MODE:
      return true;
    default:
      return false;
  }
}

// The codes of one key as a PC keyboard gives them.
void Translate(SDL_Keycode k, std::deque<std::int32_t>& out) {
  // These keys give two codes, the prefix and then the scan code. ReadCode returns one per call,
  // so the reader has to call twice.
  auto extended = [&](std::int32_t scan) {
    out.push_back(kKeyExtended);
    out.push_back(scan);
  };
  switch (k) {
    case SDLK_ESCAPE:
      out.push_back(kKeyEscape);
      return;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      out.push_back(kKeyEnter);
      return;
    case SDLK_UP:
      return extended(kScanUp);
    case SDLK_DOWN:
      return extended(kScanDown);
    case SDLK_LEFT:
      return extended(kScanLeft);
    case SDLK_RIGHT:
      return extended(kScanRight);
    case SDLK_PAGEUP:
      return extended(kScanPageUp);
    case SDLK_PAGEDOWN:
      return extended(kScanPageDown);
    case SDLK_HOME:
      return extended(kScanHome);
    case SDLK_END:
      return extended(kScanEnd);
    case SDLK_INSERT:
      return extended(kScanInsert);
    case SDLK_DELETE:
      return extended(kScanDelete);
    default:
      break;
  }
  // SDL numbers F1 to F10 consecutively, so they map to 59 to 68; F11 and F12 fall through to
  // kScanOther.
  if (k >= SDLK_F1 && k <= SDLK_F10) return extended(59 + static_cast<std::int32_t>(k - SDLK_F1));
  // SDL key codes in this range are the ASCII codes of the unshifted keys, so Shift with A still
  // gives 'a'.
  if (k > 0 && k < 128) {
    out.push_back(static_cast<std::int32_t>(k));
    return;
  }
  extended(kScanOther);
}

}  // namespace

std::unique_ptr<SdlWindowDisplay> SdlWindowDisplay::Create(std::string& why) {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // Either variable is enough to go on, and an empty one counts as unset.
  if ((display == nullptr || *display == '\0') && (wayland == nullptr || *wayland == '\0')) {
    why = "no desktop (DISPLAY is not set)";
    return nullptr;
  }
  const SdlLibrary* sdl = LoadSdlLibrary(why);
  if (sdl == nullptr) return nullptr;
  if (sdl->Init(SDL_INIT_VIDEO) != 0) {
    why = std::string("no window system: ") + sdl->GetError();
    sdl->Quit();
    return nullptr;
  }
  std::unique_ptr<SdlWindowDisplay> d(new SdlWindowDisplay());
  // The library pointer and started_ are set before the window is made, so the destructor can
  // release a half-built object if a later step fails.
  d->sdl_ = sdl;
  d->started_ = true;
  d->window_ = sdl->CreateWindow("FLUMEX plots", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 640, 480, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (d->window_ != nullptr)
    d->renderer_ = sdl->CreateRenderer(d->window_, -1, SDL_RENDERER_SOFTWARE);
  if (d->window_ == nullptr || d->renderer_ == nullptr) {
    why = std::string("no window: ") + sdl->GetError();
    return nullptr;  // the destructor releases what was made
  }
  return d;
}

SdlWindowDisplay::~SdlWindowDisplay() {
  Release();
}

void SdlWindowDisplay::DrainEvents() {
  // FlushEvents discards only what is already queued, so events waiting at the window system are
  // pumped in first.
  sdl_->PumpEvents();
  sdl_->FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void SdlWindowDisplay::Release() {
  // Makes a second call do nothing: the destructor after Close must not call Quit again.
  if (!started_) return;
  // Released in reverse order of creation, since the texture belongs to the renderer and the
  // renderer to the window.
  if (texture_ != nullptr) sdl_->DestroyTexture(texture_);
  if (renderer_ != nullptr) sdl_->DestroyRenderer(renderer_);
  texture_ = nullptr;
  renderer_ = nullptr;
  if (window_ != nullptr) {
    sdl_->DestroyWindow(window_);
    window_ = nullptr;
    // The window system's answers to the destruction, read now, while the
    // connection is still there.
    DrainEvents();
  }
  sdl_->Quit();
  started_ = false;
}

std::uint32_t SdlWindowDisplay::window_id() const {
  // SDL gives no window the ID 0, so it stands for no window.
  return window_ != nullptr ? sdl_->GetWindowID(window_) : 0;
}

// The original monitors were 4:3 whatever the mode's pixel count, so the
// picture is stretched to 4:3, as large as fits the desktop.
bool SdlWindowDisplay::Open(const VideoMode& mode, AdapterProfile profile) {
  (void)profile;
  if (window_ == nullptr || renderer_ == nullptr) return false;
  if (texture_ != nullptr) sdl_->DestroyTexture(texture_);
  // SDL reads this hint when a texture is created, so it has to come before CreateTexture; "0"
  // selects nearest-pixel scaling.
  sdl_->SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  texture_ = sdl_->CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                 mode.width, mode.height);
  if (texture_ == nullptr) return false;
  frame_w_ = mode.width;
  frame_h_ = mode.height;
  std::int32_t h = kPreferredHeight;
  SDL_DisplayMode desktop;
  if (sdl_->GetDesktopDisplayMode(0, &desktop) == 0 && desktop.h > 0) {
    // Both limits keep the window within nine tenths of the desktop. On 1366 x 768 the height
    // limit is 691 and the width limit 1229 * 3 / 4 = 921, so the window becomes 921 x 691.
    h = std::min(h, desktop.h * 9 / 10);
    h = std::min(h, desktop.w * 9 / 10 * 3 / 4);
  }
  // Applied after the desktop limits, so the window is at least as high as the mode even on a
  // small desktop.
  h = std::max(h, mode.height);
  window_h_ = h;
  window_w_ = h * 4 / 3;
  sdl_->SetWindowSize(window_, window_w_, window_h_);
  sdl_->SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  sdl_->ShowWindow(window_);
  sdl_->RaiseWindow(window_);
  sdl_->SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  sdl_->RenderClear(renderer_);
  sdl_->RenderPresent(renderer_);
  open_ = true;
  closed_by_user_ = false;
  return true;
}

void SdlWindowDisplay::Show(const Frame& frame, std::string_view screen_name) {
  // The copy below writes frame.width pixels into each texture row, so a frame of another size
  // would not fit the texture.
  if (!open_ || texture_ == nullptr || frame.width != frame_w_ || frame.height != frame_h_) return;
  void* pixels = nullptr;
  int pitch = 0;
  if (sdl_->LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
    auto* rows = static_cast<std::uint8_t*>(pixels);
    for (std::int32_t y = 0; y < frame.height; ++y) {
      // The pitch is in bytes and may be more than 3 * width, so each row is located by it.
      std::uint8_t* out = rows + static_cast<std::ptrdiff_t>(y) * pitch;
      for (std::int32_t x = 0; x < frame.width; ++x) {
        const std::uint8_t index = frame.pixels[static_cast<std::size_t>(y * frame.width + x)];
        const Rgb6 c = index < frame.palette.size() ? frame.palette[index] : Rgb6{0, 0, 0};
        // Widens 6 bits to 8 by repeating the top two bits at the bottom, so 63 becomes 255 and 32
        // becomes 130; a shift alone would stop at 252.
        out[3 * x] = static_cast<std::uint8_t>((c.r << 2) | (c.r >> 4));
        out[3 * x + 1] = static_cast<std::uint8_t>((c.g << 2) | (c.g >> 4));
        out[3 * x + 2] = static_cast<std::uint8_t>((c.b << 2) | (c.b >> 4));
      }
    }
    sdl_->UnlockTexture(texture_);
  }
  Render();
  sdl_->PumpEvents();
  // Called after the picture is presented, so the hook can expect the screen to be on its way to
  // the window.
  if (shown_hook_) shown_hook_(screen_name);
}

void SdlWindowDisplay::Render() {
  if (!open_) return;
  int ow = 0, oh = 0;
  sdl_->GetRendererOutputSize(renderer_, &ow, &oh);
  SDL_Rect dest{0, 0, ow, oh};
  // Compares ow / oh with 4 / 3 in whole numbers. An output of 1600 x 900 is too wide, so the
  // picture is 1200 wide with 200 black pixels on each side; a narrower one gets its bars above
  // and below.
  if (ow * 3 > oh * 4) {
    dest.w = oh * 4 / 3;
    dest.x = (ow - dest.w) / 2;
  } else {
    dest.h = ow * 3 / 4;
    dest.y = (oh - dest.h) / 2;
  }
  sdl_->SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  sdl_->RenderClear(renderer_);
  sdl_->RenderCopy(renderer_, texture_, nullptr, &dest);
  sdl_->RenderPresent(renderer_);
}

// The window goes as the viewer ends, not when the program does. The keys
// still queued (the release of ESC, keys typed after it) and the window
// system's events of the window are drained first, so none of them is
// handled, or answered to the window system, once the window is destroyed.
void SdlWindowDisplay::Close() {
  open_ = false;
  // A second Close ends here, since Release has set window_ to null.
  if (window_ == nullptr) return;
  sdl_->HideWindow(window_);
  DrainEvents();
  pending_.clear();
  Release();
}

std::int32_t SdlWindowDisplay::ReadCode() {
  while (pending_.empty()) {
    // Tested only when pending_ is empty, so queued codes, such as the second half of an extended
    // key, are delivered before the closing ESC.
    if (!open_ || closed_by_user_) return kKeyEscape;
    SDL_Event e;
    if (sdl_->WaitEventTimeout(&e, static_cast<int>(kWaitSliceMs)) == 0) continue;
    switch (e.type) {
      case SDL_QUIT:
        closed_by_user_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed_by_user_ = true;
        // The texture still holds the last frame, so the picture can be redrawn without a new
        // Show.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
            e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          Render();
        }
        break;
      case SDL_KEYDOWN:
        // Ctrl-D ends the plots in the window as on the console.
        if (e.key.keysym.sym == SDLK_d && (e.key.keysym.mod & KMOD_CTRL) != 0) {
          pending_.push_back(kKeyEscape);
        } else if (!IsModifier(e.key.keysym.sym)) {
          Translate(e.key.keysym.sym, pending_);
        }
        break;
      default:
        break;
    }
  }
  const std::int32_t c = pending_.front();
  pending_.pop_front();
  return c;
}

std::unique_ptr<Display> OpenPlotDisplay(const std::string& png_dir) {
  std::string why;
  if (auto window = SdlWindowDisplay::Create(why)) return window;
  return std::make_unique<PngDisplay>(png_dir);
}

}  // namespace flumex
