// Start-up, screen drawing and page flipping of the plot screens.
#include "plots/plot_session.h"

#include "plots/poi_screen.h"
#include "plots/profile_charts.h"
#include "plots/results_table.h"

namespace flumex {
namespace {

// Takes the plot screens from graphics start-up to the return to text mode. Start must come first:
// it sets the canvas size, fonts and page count that drawing relies on. DrawScreen then composes
// on the drawing page, FlipPages brings that page into view, and Present passes the visible frame
// to the display. The two page numbers always differ, and a mode with a single page skips
// flipping.
constexpr std::string_view kFontPattern = "*.FON";
constexpr std::int32_t kPaletteMode = 16;

}  // namespace

// The mask keeps the index within the four names. Pages count from 0, so screen 3 with page 1
// gives "screen3-table-page2", and page 0 gets no suffix.
std::string ScreenName(std::int32_t screen, std::int32_t table_page) {
  static constexpr const char* kNames[] = {"screen0-poi", "screen1-water-surface",
                                           "screen2-peak-discharge", "screen3-table"};
  std::string name = kNames[screen & 3];
  if (table_page > 0) name += "-page" + std::to_string(table_page + 1);
  return name;
}

PlotSession::PlotSession(const RunResults& results, Graphics& g, Display& display)
    : r_(results), g_(g), display_(display), canvas_(g), charts_(g) {}

PlotSession::~PlotSession() {
  if (display_open_) display_.Close();
}

void PlotSession::Start() {
  // The flip at the end of Start swaps these, so with two pages drawing begins on page 1 while
  // page 0 is in view.
  drawing_page_ = 0;
  shown_page_ = 1;
  DisplayInfo info = g_.QueryDisplay();
  ModeChoice choice{};
  if (!ChooseMode(info.adapter, info.monochrome_monitor, choice)) {
    throw PlotStartFailure{1, 15, "     Cannot run under current graphics adapter"};
  }
  if (g_.SelectMode(choice.mode.number) == 0 || !display_.Open(choice.mode, g_.profile())) {
    g_.SelectMode(-1);
    throw PlotStartFailure{2, 23, "     Cannot run under current graphics mode setting"};
  }
  // Set only once Open has succeeded, so that End and the destructor never close a display that
  // was not opened.
  display_open_ = true;
  if (g_.LoadFontFiles(kFontPattern) < 0) {
    g_.SelectMode(-1);
    display_.Close();
    display_open_ = false;
    throw PlotStartFailure{3, 23, "Cannot register fonts -- bye!"};
  }
  info = g_.QueryDisplay();
  canvas_.W = info.width;
  canvas_.H = info.height;
  canvas_.monochrome = choice.monochrome;
  canvas_.title_font = choice.title_font;
  canvas_.label_font = choice.label_font;
  canvas_.table_font = "t'modern'h12w6b";
  pages_ = info.pages;
  if (choice.mode.number == kPaletteMode) g_.LoadPalette(kPlotPalette);

  g_.UseBackground(0);
  g_.ClearArea(ClearWhat::kScreen);
  // The water-surface marker: a downward triangle 5 pixels wide, 3 high.
  g_.UseColor(15);
  g_.MovePen(0, 0);
  g_.DrawLineTo(4, 0);
  g_.DrawLineTo(2, 2);
  g_.DrawLineTo(0, 0);
  canvas_.marker.pixels.resize(static_cast<std::size_t>(g_.BlockSize(0, 0, 4, 4)));
  g_.SaveBlock(0, 0, 4, 4, canvas_.marker);
  // Wipes the triangle, which was drawn on screen only to be saved as a block.
  g_.ClearArea(ClearWhat::kScreen);
  FlipPages();
}

void PlotSession::FlipPages() {
  if (pages_ <= 1) return;
  drawing_page_ = 1 - drawing_page_;
  shown_page_ = 1 - shown_page_;
  g_.DrawOnPage(drawing_page_);
  g_.ShowPage(shown_page_);
}

// Call after FlipPages: with two pages, a screen just drawn is not yet the shown frame.
void PlotSession::Present(std::string_view screen_name) {
  display_.Show(g_.ShownFrame(), screen_name);
}

void PlotSession::End() {
  g_.DropFonts();
  g_.SelectMode(-1);
  if (display_open_) display_.Close();
  display_open_ = false;
}

// River name in the title font, centred, its top at y = 20.
void PlotSession::Title() {
  g_.ClipTo(0, 0, canvas_.W - 1, canvas_.H - 1);
  g_.ClearArea(ClearWhat::kViewport);
  g_.LoadFontFiles(kFontPattern);
  g_.UseColor(15);
  g_.ChooseFont(canvas_.title_font);
  const std::int32_t w = g_.MeasureText(r_.river_name);
  // A 200 pixel name on a 640 pixel screen starts at x = 220.
  g_.MovePen((canvas_.W - w) / 2, 20);
  g_.DrawLabel(r_.river_name);
}

// Ends 10 pixels from the right edge, in the label font.
void PlotSession::ExitHint() {
  g_.ChooseFont(canvas_.label_font);
  const std::int32_t w = g_.MeasureText(kExitHint);
  ShowMessageBox(canvas_, canvas_.W - w - 10, canvas_.H / 35, kExitHint);
}

// False only when page_break stops the table; a chart that fails still returns true, with an error
// box drawn.
bool PlotSession::DrawScreen(std::int32_t screen,
                             const std::function<bool(std::int32_t)>& page_break) {
  table_page_ = 0;
  switch (screen) {
    case 0:
      Title();
      g_.ChooseFont(canvas_.label_font);
      ExitHint();
      DrawValleyProfile(canvas_, r_);
      DrawCrossSection(canvas_, r_);
      return true;
    case 1:
    case 2: {
      g_.ClipTo(0, 0, canvas_.W - 1, canvas_.H - 1);
      g_.ClearArea(ClearWhat::kViewport);
      // The chart is drawn with the session's fonts dropped; they are registered again before the
      // message box and exit hint need them.
      g_.DropFonts();
      const bool drawn =
          screen == 1 ? DrawWaterSurfaceChart(charts_, r_) : DrawPeakDischargeChart(charts_, r_);
      g_.LoadFontFiles(kFontPattern);
      if (!drawn) {
        ShowMessageBox(canvas_, 300, 50,
                       screen == 1 ? kWaterSurfaceChartError : kPeakDischargeChartError);
      }
      ExitHint();
      return true;
    }
    default: {
      const std::int32_t pages = ResultsTablePages(r_, canvas_.W, canvas_.H);
      for (std::int32_t page = 0; page < pages; ++page) {
        // Set before page_break runs, so the callback can read table_page().
        table_page_ = page;
        Title();
        g_.ChooseFont(canvas_.table_font);
        DrawResultsTable(canvas_, r_, page);
        // With 3 pages, pages 0 and 1 are flipped into view here, their hint already drawn; page 2
        // is left for the caller to flip.
        if (page + 1 < pages) {
          ExitHint();
          FlipPages();
          if (!page_break(page)) return false;
        }
      }
      ExitHint();
      return true;
    }
  }
}

}  // namespace flumex
