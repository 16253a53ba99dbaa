// The plot viewer driven by scripted and console keys without a window: the
// screen cycle, the screens shown, paged tables, and the three start-up
// failures with their messages and exit status.
#include "plots/plot_viewer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/program.h"
#include "core/scratch_test_support.h"
#include "plots/plot_session.h"
#include "plots/plot_test_fixture.h"

namespace flumex {
namespace {

namespace fs = std::filesystem;

// Drives PlotViewer and WritePlotScreens from scripted key codes or console text and checks which
// screens were shown, by name and in order. ViewerRun supplies a console on string streams and a
// display in memory, so those tests need no window or terminal; others write real PNG files into
// temporary folders. Codes left unread in the script show exactly where the viewer stopped
// reading. Start failures are checked twice, as an ended program in the viewer and as a returned
// message in the batch writer.
constexpr std::int32_t kEsc = kKeyEscape;

// Joins the keys into one stream of codes, since an extended key is two codes and a plain key one:
// Page Down then ESC makes three codes.
std::vector<std::int32_t> Keys(std::initializer_list<std::vector<std::int32_t>> keys) {
  std::vector<std::int32_t> codes;
  for (const auto& k : keys) codes.insert(codes.end(), k.begin(), k.end());
  return codes;
}
const std::vector<std::int32_t> kPgDn = ScriptedKeys::Extended(kScanPageDown);
const std::vector<std::int32_t> kPgUp = ScriptedKeys::Extended(kScanPageUp);
const std::vector<std::int32_t> kUp = ScriptedKeys::Extended(kScanUp);
const std::vector<std::int32_t> kDown = ScriptedKeys::Extended(kScanDown);
// F1 is extended but neither Up nor Page Up, so it must move forward like a letter.
const std::vector<std::int32_t> kF1 = ScriptedKeys::Extended(59);

// The order of the members matters: the console holds on to the streams, and env refers to the
// console and the display, so each must be built after what it uses.
struct ViewerRun {
  std::istringstream in;
  std::ostringstream out;
  Console console{in, out, false};
  MemoryDisplay display;
  PlotEnvironment env{console, display};

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& s : display.shown) names.push_back(s.name);
    return names;
  }
};

// The ESC that ends a run shows nothing more, so a run shows one screen more than it has moves. In
// the third case Page Up goes from 0 round to 3, the two Up arrows go to 2 and 1, and four names
// are expected.
TEST(PlotViewer, KeysMoveRoundTheFourScreens) {
  const struct {
    const char* what;
    std::vector<std::int32_t> keys;
    std::vector<std::string> shown;
  } cases[] = {
      {"ESC at once", Keys({{kEsc}}), {"screen0-poi"}},
      {"forward with Page Down, Enter, a letter, Down arrow and F1",
       Keys({kPgDn, {kKeyEnter}, {'x'}, kDown, kF1, {kEsc}}),
       {"screen0-poi", "screen1-water-surface", "screen2-peak-discharge", "screen3-table",
        "screen0-poi", "screen1-water-surface"}},
      {"back with Page Up and Up arrow, round from 0 to 3",
       Keys({kPgUp, kUp, kUp, {kEsc}}),
       {"screen0-poi", "screen3-table", "screen2-peak-discharge", "screen1-water-surface"}},
      {"forward, back, ESC",
       Keys({kPgDn, kPgUp, {kEsc}}),
       {"screen0-poi", "screen1-water-surface", "screen0-poi"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ViewerRun run;
    ScriptedKeys keys(c.keys);
    run.env.keys = &keys;
    PlotViewer(testing::EarthDamValley(), run.env);
    EXPECT_EQ(run.Names(), c.shown);
    // None left means that the viewer read every key, and no more than the script held.
    EXPECT_EQ(keys.codes_left(), 0u);
    // The display is opened once for the whole run, not once for each screen.
    EXPECT_EQ(run.display.opens, 1);
    EXPECT_EQ(run.display.closes, 1);
    EXPECT_EQ(run.out.str(), "");  // nothing on the text screen
  }
}

// Starts at 0: Page Up wraps back to 3, the letter wraps forward to 0, Page Down gives 1, and ESC
// resets the 1 to 0.
TEST(PlotViewer, ReadScreenKeyReturnsTheKeyCode) {
  ScriptedKeys keys(Keys({kPgUp, {'a'}, kPgDn, {kEsc}}));
  std::int32_t screen = 0;
  EXPECT_EQ(ReadScreenKey(keys, screen), kScanPageUp * 256);
  EXPECT_EQ(screen, 3);
  EXPECT_EQ(ReadScreenKey(keys, screen), 'a');
  EXPECT_EQ(screen, 0);
  EXPECT_EQ(ReadScreenKey(keys, screen), kScanPageDown * 256);
  EXPECT_EQ(screen, 1);
  EXPECT_EQ(ReadScreenKey(keys, screen), kEsc);
  EXPECT_EQ(screen, 0);
}

// Headless as in a run without a desktop: every screen shown is written as a
// PNG file, the same pictures as the batch writer's.
TEST(PlotViewer, HeadlessScreensAreWrittenAsPngFiles) {
  const fs::path dir = testing::TempDir("headless");
  std::istringstream in;
  std::ostringstream out;
  Console console(in, out, false);
  PngDisplay display(dir.string());
  PlotEnvironment env(console, display);
  ScriptedKeys keys(Keys({kPgDn, kPgUp, {kEsc}}));
  env.keys = &keys;
  PlotViewer(testing::EarthDamValley(), env);
  // Three showings but only two different files: screen 0 is shown again after Page Up, and its
  // path is listed a second time.
  ASSERT_EQ(display.files_written().size(), 3u);
  EXPECT_EQ(fs::path(display.files_written()[0]).filename(), "flumex-screen0-poi.png");
  EXPECT_EQ(fs::path(display.files_written()[1]).filename(), "flumex-screen1-water-surface.png");
  EXPECT_FALSE(fs::exists(dir / "flumex-screen2-peak-discharge.png"));
  for (const char* name : {"flumex-screen0-poi.png", "flumex-screen1-water-surface.png"}) {
    Frame shown, golden;
    std::string error;
    ASSERT_TRUE(ReadPng((dir / name).string(), shown, error)) << error;
    ASSERT_TRUE(
        ReadPng(std::string(FLUMEX_SOURCE_DIR) + "/plots/testdata/ega/" + name, golden, error))
        << error;
    // Only the palette indexes of the pixels are compared, not the colours of the palette.
    EXPECT_EQ(shown.pixels, golden.pixels) << name;
  }
  fs::remove_all(dir);
}

// Without a desktop the screens shown go to PNG files in the folder given.
TEST(PlotViewer, ShowPlotScreensWithoutADesktopWritesFiles) {
  const char* old = std::getenv("DISPLAY");
  // Copied at once, because the pointer from getenv may no longer be good after the environment is
  // changed.
  const std::string saved = old != nullptr ? old : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  const fs::path dir = testing::TempDir("show");
  // One Page Down and then the end of input, which acts as ESC: screens 0 and 1 are written and
  // screen 2 is never reached.
  std::istringstream in("\x1b[6~");
  std::ostringstream out;
  Console console(in, out, false);
  ShowPlotScreens(testing::EarthDamValley(), console, dir.string());
  EXPECT_TRUE(fs::exists(dir / "flumex-screen0-poi.png"));
  EXPECT_TRUE(fs::exists(dir / "flumex-screen1-water-surface.png"));
  EXPECT_FALSE(fs::exists(dir / "flumex-screen2-peak-discharge.png"));
  if (old != nullptr) setenv("DISPLAY", saved.c_str(), 1);
  fs::remove_all(dir);
}

// Keys typed on the console: ANSI sequences for the arrows and pages; the
// end of input counts as ESC, so the viewer never waits for a key that
// cannot come.
TEST(PlotViewer, ConsoleKeysUntilTheEndOfInput) {
  ViewerRun run;
  // Two Page Downs lead to 2, Page Up back to 1, x to 2 and the newline to 3; the end of input
  // then ends the plots.
  run.in.str("\x1b[6~\x1b[6~\x1b[5~x\n");
  PlotViewer(testing::EarthDamValley(), run.env);
  EXPECT_EQ(run.Names(), (std::vector<std::string>{
                             "screen0-poi", "screen1-water-surface", "screen2-peak-discharge",
                             "screen1-water-surface", "screen2-peak-discharge", "screen3-table"}));
}

// An unknown sequence is swallowed whole and becomes one extended key, so its characters do not
// count as further keys. An ESC followed by a plain character gives both codes. Carriage return
// and line feed each count as Enter, so a\r\n gives 13 twice. The 27 that closes several rows is
// the end of input.
TEST(ConsoleKeys, SequencesBecomeExtendedKeys) {
  const struct {
    const char* input;
    std::vector<std::int32_t> codes;
  } cases[] = {
      {"\x1b", {27, 27}},
      {"\x1b[5~\x1b[6~", {0, kScanPageUp, 0, kScanPageDown, 27}},
      {"\x1b[A\x1b[B\x1bOA", {0, kScanUp, 0, kScanDown, 0, kScanUp}},
      {"a\r\n", {'a', 13, 13, 27}},
      {"\x1b[99~\x1b[Z", {0, kScanOther, 0, kScanOther}},
      {"\x1bx", {27, 'x'}},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.input);
    ConsoleKeys keys(in);
    for (std::int32_t want : c.codes) EXPECT_EQ(keys.ReadCode(), want) << c.input;
  }
  // The length is given because the text holds zero bytes, which would otherwise cut it short. The
  // last zero has no scan code after it and is read as an unknown extended key.
  std::istringstream pc(std::string("\0I\0", 3));  // a PC extended key as it stands
  ConsoleKeys keys(pc);
  EXPECT_EQ(keys.ReadCode(), 0);
  EXPECT_EQ(keys.ReadCode(), kScanPageUp);
  EXPECT_EQ(keys.ReadCode(), 0);
  EXPECT_EQ(keys.ReadCode(), kScanOther);
  EXPECT_EQ(keys.ReadCode(), 27);
  EXPECT_EQ(ConsoleKeys::TerminalFor(pc), -1);
}

TEST(PlotViewer, LongTablesPageAtMore) {
  RunResults r = testing::EarthDamValley();
  // Starts at 13 because each new section is worked out from the one before: D(13) = 16 + 1.5 =
  // 17.5, HBOT(13) = 1046 - 10 = 1036 and ELMX(13) = 1050.
  for (int i = 13; i <= 30; ++i) {
    r.D(i) = r.D(i - 1) + 1.5f;
    r.HBOT(i) = r.HBOT(i - 1) - 10;
    r.ELMX(i) = r.HBOT(i) + 14;
    r.QMX(i) = r.QMX(i - 1) * 0.97f;
  }
  // Raised along with the filled sections, so that the table has 30 rows to page through.
  r.NS = 30;
  {
    ViewerRun run;  // colour EGA, 350 lines: 15 rows a page, two pages
    // Up wraps from 0 to the table, the letter is taken at the page break and brings page 2, and
    // only then does Page Down move from 3 round to 0.
    ScriptedKeys keys(Keys({kUp, {'a'}, kPgDn, {kEsc}}));
    run.env.keys = &keys;
    PlotViewer(r, run.env);
    EXPECT_EQ(run.Names(), (std::vector<std::string>{"screen0-poi", "screen3-table",
                                                     "screen3-table-page2", "screen0-poi"}));
  }
  {
    ViewerRun run;  // ESC at "--MORE--" ends the plots at once
    ScriptedKeys keys(Keys({kUp, {kEsc}, kPgDn}));
    run.env.keys = &keys;
    PlotViewer(r, run.env);
    EXPECT_EQ(run.Names(), (std::vector<std::string>{"screen0-poi", "screen3-table"}));
    // The two codes of the Page Down stay unread, so ESC at a page break must not wait for a
    // second key.
    EXPECT_EQ(keys.codes_left(), 2u);
    EXPECT_EQ(run.display.closes, 1);
  }
  {
    ViewerRun run;  // VGA, one video page, 21 rows a page
    run.env.adapter = AdapterProfile::kVga;
    // 30 rows fill one page of 21 and leave 9 for the second, where the ESC is read as an ordinary
    // screen key.
    ScriptedKeys keys(Keys({kUp, {'a'}, {kEsc}}));
    run.env.keys = &keys;
    PlotViewer(r, run.env);
    EXPECT_EQ(run.Names(),
              (std::vector<std::string>{"screen0-poi", "screen3-table", "screen3-table-page2"}));
  }
}

TEST(PlotViewer, SinglePageModesDrawInView) {
  for (AdapterProfile p : {AdapterProfile::kCga, AdapterProfile::kVga}) {
    ViewerRun run;
    run.env.adapter = p;
    // Three moves from screen 0 reach screen 3, so four showings are expected with one video page
    // as well.
    ScriptedKeys keys(Keys({kPgDn, kPgDn, kPgDn, {kEsc}}));
    run.env.keys = &keys;
    PlotViewer(testing::EarthDamValley(), run.env);
    ASSERT_EQ(run.display.shown.size(), 4u) << ProfileName(p);
    Graphics g(p);
    // A second session on the same display, started only to ask how many video pages the mode has.
    PlotSession session(testing::EarthDamValley(), g, run.display);
    session.Start();
    EXPECT_EQ(session.pages(), 1);
  }
}

// The expected opens tell how far each start got: a wrong adapter or a refused mode stops it
// before the display is opened (0), while a display that refuses or missing fonts are met after
// the attempt (1). Each failure takes two codes, so three letters leave one, and a Page Down
// followed by c leaves the c.
TEST(PlotViewer, StartFailuresEndTheProgramWithStatusOne) {
  const fs::path no_fonts = testing::TempDir("nofonts");
  const struct {
    const char* what;
    AdapterProfile adapter;
    bool mode_can_be_set;
    bool display_refuses;
    bool fonts_missing;
    std::vector<std::int32_t> keys;
    std::size_t keys_left;
    const char* text;
    std::int32_t opens;
  } cases[] = {
      {"adapter not in the table", AdapterProfile::kOther, true, false, false,
       Keys({{'a'}, {'b'}, {'c'}}), 1, "\x1b[15;1H     Cannot run under current graphics adapter",
       0},
      {"mode refused", AdapterProfile::kEgaColour, false, false, false, Keys({kPgDn, {'c'}}), 1,
       "\x1b[23;1H     Cannot run under current graphics mode setting", 0},
      {"display cannot show the mode", AdapterProfile::kEgaColour, true, true, false,
       Keys({{'a'}, {'b'}}), 0, "\x1b[23;1H     Cannot run under current graphics mode setting", 1},
      {"no font", AdapterProfile::kVga, true, false, true, Keys({{'a'}, {'b'}}), 0,
       "\x1b[23;1HCannot register fonts -- bye!", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ViewerRun run;
    run.env.adapter = c.adapter;
    run.env.mode_can_be_set = c.mode_can_be_set;
    run.display.refuse_open = c.display_refuses;
    // Both font places name the same empty folder, so no font can be found in either.
    if (c.fonts_missing) run.env.fonts = {no_fonts.string(), no_fonts.string()};
    ScriptedKeys keys(c.keys);
    run.env.keys = &keys;
    try {
      PlotViewer(testing::EarthDamValley(), run.env);
      // Coming back normally is a failure too; without this line a viewer that did not throw would
      // pass unnoticed at this point.
      ADD_FAILURE() << "the viewer returned";
    } catch (const ProgramExit& e) {
      EXPECT_EQ(e.status, 1);
    }
    EXPECT_EQ(run.out.str(), c.text);
    EXPECT_EQ(keys.codes_left(), c.keys_left);
    EXPECT_TRUE(run.display.shown.empty());
    EXPECT_EQ(run.display.opens, c.opens);
  }
  // The messages wait for keys from the console, and its end stops the wait.
  ViewerRun run;
  run.env.adapter = AdapterProfile::kOther;
  // No keys are scripted and the input is empty, so this also proves that the wait for two codes
  // cannot hang.
  EXPECT_THROW(PlotViewer(testing::EarthDamValley(), run.env), ProgramExit);
  fs::remove_all(no_fonts);
}

TEST(WritePlotScreens, FailuresAreReportedNotEnded) {
  const fs::path dir = testing::TempDir("batch-fail");
  std::string error;
  EXPECT_FALSE(
      WritePlotScreens(testing::EarthDamValley(), dir.string(), AdapterProfile::kOther, &error));
  // The viewer's text for this failure starts with five blanks; here they are gone.
  EXPECT_EQ(error, "Cannot run under current graphics adapter");
  // The start succeeds this time and the failure comes from writing into a folder that does not
  // exist.
  EXPECT_FALSE(WritePlotScreens(testing::EarthDamValley(), (dir / "missing").string(),
                                AdapterProfile::kEgaColour, &error));
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
  EXPECT_FALSE(WritePlotScreens(testing::EarthDamValley(), dir.string(), AdapterProfile::kVga,
                                &error, {dir.string(), dir.string()}));
  EXPECT_EQ(error, "Cannot register fonts -- bye!");
  fs::remove_all(dir);
}

// Screens that cannot be written: each file is named with its cause, and
// nothing is left behind, not even an empty file on a full disk.
TEST(WritePlotScreens, EveryFailingScreenIsNamedAndNoFileIsLeft) {
  ScratchFolder scratch;
  std::string error;
  ASSERT_TRUE(WritePlotScreens(testing::EarthDamValley(), scratch.path().string(),
                               AdapterProfile::kEgaColour, &error))
      << error;
  // The names are taken from a run that works, so the checks below follow the writer's own list of
  // files.
  const std::vector<std::string> screens = scratch.Names();
  ASSERT_GE(screens.size(), 4u);

  ScratchFolder blocked;
  // A folder that already has the file's name blocks the writing even for a privileged user, which
  // file permissions would not.
  for (const std::string& name : screens) fs::create_directory(blocked.path() / name);
  EXPECT_FALSE(WritePlotScreens(testing::EarthDamValley(), blocked.path().string(),
                                AdapterProfile::kEgaColour, &error));
  for (const std::string& name : screens) {
    EXPECT_NE(error.find((blocked.path() / name).string() + ": Is a directory"), std::string::npos)
        << name << " in " << error;
  }
  // The same names as before: no temporary file was left beside the blocking folders.
  EXPECT_EQ(blocked.Names(), screens);

  ScratchFolder full;
  // Declared after the folder it is mounted on, so it is destroyed first.
  SmallTmpfs disk(full.path(), 16);
  // Where the small disk cannot be mounted, only the full-disk part is skipped; the checks above
  // have already run.
  if (!disk.mounted()) GTEST_SKIP() << disk.reason();
  {
    std::ofstream filler(full / "FILLER", std::ios::binary);
    const std::string block(1024, 'x');
    // Writes blocks of 1 KiB until one fails, 64 at most. The enclosing braces close the file, and
    // so flush it, before the screens are written.
    for (int i = 0; i < 64 && filler.write(block.data(), 1024); ++i) {
    }
  }
  EXPECT_FALSE(WritePlotScreens(testing::EarthDamValley(), full.path().string(),
                                AdapterProfile::kEgaColour, &error));
  for (const std::string& name : screens) {
    EXPECT_NE(error.find((full.path() / name).string() + ": No space left on device"),
              std::string::npos)
        << name << " in " << error;
  }
  // Only the filler remains, so neither an empty screen file nor a partial one was left.
  EXPECT_EQ(full.Names(), std::vector<std::string>{"FILLER"});
}

}  // namespace
}  // namespace flumex
