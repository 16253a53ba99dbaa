// The plot screens in a desktop window, scaled up for today's screens with
// the shape of the original monitor, and the keys typed into the window.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "plots/display.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace flumex {

struct SdlLibrary;

class SdlWindowDisplay : public Display, public KeySource {
 public:
  // Null (with the reason) when no window can be opened on this desktop.
  static std::unique_ptr<SdlWindowDisplay> Create(std::string& why);
  ~SdlWindowDisplay() override;
  SdlWindowDisplay(const SdlWindowDisplay&) = delete;
  SdlWindowDisplay& operator=(const SdlWindowDisplay&) = delete;

  bool Open(const VideoMode& mode, AdapterProfile profile) override;
  void Show(const Frame& frame, std::string_view screen_name) override;
  void Close() override;
  KeySource* Keys() override { return this; }

  // Waits for a key in the window; ESC once the window is closed.
  std::int32_t ReadCode() override;

  // Called after each screen is on view (tests watch the window with it).
  void SetShownHook(std::function<void(std::string_view)> hook) { shown_hook_ = std::move(hook); }
  std::uint32_t window_id() const;
  std::int32_t window_width() const { return window_w_; }
  std::int32_t window_height() const { return window_h_; }

 private:
  SdlWindowDisplay() = default;
  void Render();
  // Takes every pending event of the window system off the queue.
  void DrainEvents();
  // Destroys the texture, the renderer and the window, then ends the window
  // library; nothing of the window is left to receive an event.
  void Release();

  const SdlLibrary* sdl_ = nullptr;  // set before anything else is made
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::int32_t frame_w_ = 0, frame_h_ = 0;
  std::int32_t window_w_ = 0, window_h_ = 0;
  bool open_ = false;
  bool closed_by_user_ = false;
  bool started_ = false;  // the window library is initialised
  std::deque<std::int32_t> pending_;
  std::function<void(std::string_view)> shown_hook_;
};

}  // namespace flumex
