// Where the plot screens are shown: a window, PNG files, or memory (tests).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "plots/display_modes.h"
#include "plots/graphics.h"
#include "plots/key_source.h"

namespace flumex {

class Display {
 public:
  virtual ~Display() = default;
  // The graphics mode is set; false when the display cannot show it.
  virtual bool Open(const VideoMode& mode, AdapterProfile profile) {
    (void)mode;
    (void)profile;
    return true;
  }
  // The picture the operator now sees; screen_name says which screen it is
  // ("screen0-poi", ...).
  virtual void Show(const Frame& frame, std::string_view screen_name) = 0;
  // Back to the text mode.
  virtual void Close() {}
  // Keys read from the display itself (a window); null: keys come from the
  // console.
  virtual KeySource* Keys() { return nullptr; }
  // The folder the screens are written into as files; empty for a display
  // the operator sees.
  virtual std::string WrittenTo() const { return {}; }
};

// Each screen shown becomes DIR/flumex-<screen name>.png.
class PngDisplay : public Display {
 public:
  explicit PngDisplay(std::string dir) : dir_(std::move(dir)) {}
  void Show(const Frame& frame, std::string_view screen_name) override;
  const std::vector<std::string>& files_written() const { return files_; }
  // Every screen file that could not be written, with its cause, once each.
  const std::vector<std::string>& errors() const { return errors_; }
  std::string WrittenTo() const override;

 private:
  std::string dir_;
  std::vector<std::string> files_;
  std::vector<std::string> errors_;
};

// Keeps every screen shown, in order.
class MemoryDisplay : public Display {
 public:
  struct Shown {
    std::string name;
    Frame frame;
  };
  bool Open(const VideoMode& mode, AdapterProfile profile) override;
  void Show(const Frame& frame, std::string_view screen_name) override {
    shown.push_back({std::string(screen_name), frame});
  }
  void Close() override { ++closes; }

  std::vector<Shown> shown;
  std::int32_t opens = 0;
  std::int32_t closes = 0;
  bool refuse_open = false;  // stands for a display that cannot show the mode
};

// The display for an interactive run: a window when there is a graphical
// desktop (DISPLAY set and a window can be opened), else PNG files in dir.
std::unique_ptr<Display> OpenPlotDisplay(const std::string& png_dir);

// The frame as the bytes of an 8-bit indexed-colour PNG file; false, with
// the reason, when the frame is empty or the encoder fails.
bool EncodePng(const Frame& frame, std::string& bytes, std::string* error);
// Writes an indexed-colour PNG of the frame, put in place whole as
// WriteWholeFile does; false with a message naming the path on failure.
bool WritePng(const std::string& path, const Frame& frame, std::string& error);
// Reads a PNG written by WritePng back into indices and palette.
bool ReadPng(const std::string& path, Frame& frame, std::string& error);

}  // namespace flumex
