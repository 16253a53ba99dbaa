// One showing of the plot screens: graphics start-up, the four screens, the
// page flip and the return to text mode, shared by the interactive viewer
// and the batch writer of screen files.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "plots/chart.h"
#include "plots/display.h"
#include "plots/graphics.h"
#include "plots/plot_canvas.h"
#include "run/run_results.h"

namespace flumex {

// The plots could not start; the text tells the operator why.
struct PlotStartFailure {
  std::int32_t failure;  // 1 adapter, 2 mode, 3 fonts
  std::int32_t row;      // text screen row of the message
  std::string text;
};

inline constexpr std::string_view kExitHint = "Press PGUP, PGDN, or ESC to exit";

// Screen names, used for the files of the screens shown.
std::string ScreenName(std::int32_t screen, std::int32_t table_page);

class PlotSession {
 public:
  PlotSession(const RunResults& results, Graphics& g, Display& display);
  PlotSession(const PlotSession&) = delete;
  PlotSession& operator=(const PlotSession&) = delete;
  ~PlotSession();

  // Graphics mode, fonts, palette and the marker; throws PlotStartFailure.
  void Start();
  // Draws screen 0..3 on the drawing page. A results table longer than a
  // page calls page_break(page) after drawing each page but the last (the
  // page is then on view); it returns false to leave the table there.
  bool DrawScreen(std::int32_t screen, const std::function<bool(std::int32_t)>& page_break);
  // Shows the page just drawn and turns drawing to the other page.
  void FlipPages();
  // Hands the picture now on view to the display.
  void Present(std::string_view screen_name);
  // Fonts dropped, text mode again.
  void End();

  // The page of the results table drawn last (0 for the other screens).
  std::int32_t table_page() const { return table_page_; }
  PlotCanvas& canvas() { return canvas_; }
  std::int32_t pages() const { return pages_; }

 private:
  void Title();
  void ExitHint();

  const RunResults& r_;
  Graphics& g_;
  Display& display_;
  PlotCanvas canvas_;
  ChartLibrary charts_;
  std::int32_t pages_ = 1;
  std::int32_t drawing_page_ = 0;
  std::int32_t shown_page_ = 1;
  bool display_open_ = false;
  std::int32_t table_page_ = 0;
};

}  // namespace flumex
