// The kit sampler on the real curses backend in tmux against the same keys on the memory
// backend: the real terminal must show the same characters in the same attributes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "dos/cp437.h"
#include "dos/path.h"
#include "kit/clock.h"
#include "kit/keys.h"
#include "kit/session.h"
#include "term/memory.h"
#include "term/sampler_app.h"
#include "tmux/session.h"

namespace {

namespace keys = kit::keys;

// The clock field of the status line shows the real time: left out of the comparison.
bool is_clock(int row, int col) { return row == 23 && col >= 71 && col <= 78; }

// The screens the memory backend holds after the first keys, and after the S key.
struct Expected {
  kit::Screen after_keys, after_child;
};

Expected run_on_memory(bool mono) {
  kit::FakeClock clock;
  term::MemoryTerminal t(&clock);
  kit::Session s(t, clock);
  s.set_monochrome(mono);
  Expected want;
  t.text("aN").keys({keys::F2, keys::Up, 0x0082, keys::AltX, kit::key_for_char('n')});
  t.text("z").action([&] { want.after_keys = t.screen(); });
  t.text("s").action([&] { want.after_child = t.screen(); });
  try {
    term::run_sampler(s, [] {});
  } catch (const term::ScriptEnd&) {
  }
  return want;
}

// Cells that differ, reported (the first few) as failures when `what` is given.
int differences(const char* what, const e2e::Captured& got, const kit::Screen& want);

// Captures until the marker shows and the screen matches (the terminal may still be taking
// the last output), or the harness's deadline passed; the caller then checks the last capture.
e2e::Captured settled(e2e::TmuxSession& tmux, const char* marker, const kit::Screen& want) {
  tmux.wait_for(marker);
  e2e::Captured cap;
  e2e::eventually([&] { return differences(nullptr, cap = tmux.capture(), want) == 0; });
  return cap;
}

int differences(const char* what, const e2e::Captured& got, const kit::Screen& want) {
  int diffs = 0;
  for (int r = 0; r < kit::kRows; ++r) {
    for (int col = 0; col < kit::kCols; ++col) {
      if (is_clock(r, col)) continue;
      const kit::Cell cell = want.get(r, col);
      const bool text_ok = static_cast<uint8_t>(got.text[r][col]) == cell.ch;
      // A blank shows only its background: terminals may erase with the background alone.
      const uint8_t mask = cell.ch == ' ' ? 0x70 : 0xFF;
      const bool attr_ok = (got.attr[r][col] & mask) == (cell.attr & mask);
      if ((!text_ok || !attr_ok) && diffs++ < 5 && what != nullptr) {
        ADD_FAILURE() << what << ": cell " << r << "," << col << std::hex << " real "
                      << int(static_cast<uint8_t>(got.text[r][col])) << "/" << int(got.attr[r][col])
                      << " memory " << int(cell.ch) << "/" << int(cell.attr)
                      << "\n real:   " << got.row_trimmed(r) << "\n memory: " << want.row_text(r);
      }
    }
  }
  return diffs;
}

TEST(SamplerEndToEnd, CursesBackendShowsWhatTheMemoryBackendHolds) {
  E2E_REQUIRE_TMUX();
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool mono;
    const char* term = nullptr;  // TERM for the program, if not tmux's own
  } cases[] = {
      {"colour", {}, false},
      {"monochrome", {"-m"}, true},
      {"eight colours and bold", {}, false, "screen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Expected want = run_on_memory(c.mono);
    std::vector<std::string> argv;
    if (c.term != nullptr) argv = {"env", std::string("TERM=") + c.term};
    argv.push_back(KIT_SAMPLER_PATH);
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    e2e::TmuxSession tmux(argv);
    ASSERT_TRUE(tmux.started());
    tmux.wait_for("Press keys");
    tmux.send_keys({"a", "N", "F2", "Up"});
    tmux.type("\xc3\xa9");  // e acute, 0x82 in code page 437
    tmux.wait_for("Key 0082");
    tmux.send_keys({"M-x"});
    EXPECT_TRUE(tmux.wait_for("Quit the sampler, are you sure? Y")) << tmux.dump();
    tmux.send_keys({"n", "z"});
    EXPECT_EQ(
        differences("after the keys", settled(tmux, "Key 2C7A", want.after_keys), want.after_keys),
        0);

    // Too small: a message; large enough again: the same screen, redrawn.
    tmux.resize(60, 20);
    EXPECT_TRUE(tmux.wait_for("at least 80x24")) << tmux.dump();
    tmux.resize(80, 25);
    EXPECT_EQ(
        differences("after a resize", settled(tmux, "Key 2C7A", want.after_keys), want.after_keys),
        0);

    // A child program gets a cleared screen; afterwards the kit's screen is back exactly.
    tmux.send_keys({"s"});
    tmux.wait_for("stands for a child program");
    const e2e::Captured child = tmux.capture();
    EXPECT_TRUE(child.contains("stands for a child program"));
    EXPECT_FALSE(child.contains("Kit sampler"));
    EXPECT_EQ(child.attr[0][0], 0x07);
    tmux.send_keys({"Enter"});
    EXPECT_EQ(differences("after the child", settled(tmux, "Key 1F73", want.after_child),
                          want.after_child),
              0);

    // Alt-X and yes end the program.
    tmux.send_keys({"M-x"});
    tmux.wait_for("Quit the sampler");
    tmux.send_keys({"y"});
    e2e::eventually([&] { return !tmux.alive(); });
    EXPECT_FALSE(tmux.alive());
  }
}

// ---- The menu, the form and the file picker of the sampler, driven by real keys ----

// A piece of the screen: `text` at row/col (col -1: wherever it first stands in the row) in
// `attr` (-1: text only). A blank shows only its background, as in differences().
struct Cells {
  int row, col;
  const char* text;
  int attr = -1;
};

// One round of keys (tmux names) and what the screen must then show.
struct Step {
  std::vector<std::string> keys;
  const char* shows;           // waited for
  const char* gone = nullptr;  // must have left the screen
  std::vector<Cells> cells{};
};

// Whether the cells stand on the captured screen; with `report`, mismatches are failures.
bool cells_match(const e2e::Captured& cap, const Cells& c, bool report) {
  const std::string text = c.text;
  int col = c.col;
  if (col < 0) {
    const size_t at = cap.text[c.row].find(text);
    if (at == std::string::npos) {
      if (report)
        ADD_FAILURE() << "row " << c.row << " lacks \"" << text << "\": " << cap.row_trimmed(c.row);
      return false;
    }
    col = static_cast<int>(at);
  }
  bool ok = cap.text[c.row].compare(static_cast<size_t>(col), text.size(), text) == 0;
  for (size_t i = 0; ok && c.attr >= 0 && i < text.size(); ++i) {
    const uint8_t mask = text[i] == ' ' ? 0x70 : 0xFF;
    ok = (cap.attr[c.row][static_cast<size_t>(col) + i] & mask) == (c.attr & mask);
  }
  if (!ok && report) {
    ADD_FAILURE() << "\"" << text << "\" at " << c.row << "," << col << std::hex << " attr "
                  << c.attr << " real attr " << int(cap.attr[c.row][static_cast<size_t>(col)])
                  << "\n real: " << cap.row_trimmed(c.row);
  }
  return ok;
}

bool step_done(const e2e::Captured& cap, const Step& st, bool report) {
  bool ok = cap.contains(st.shows);
  if (!ok && report) ADD_FAILURE() << "the screen lacks \"" << st.shows << "\"";
  if (st.gone != nullptr && cap.contains(st.gone)) {
    if (report) ADD_FAILURE() << "\"" << st.gone << "\" is still on the screen";
    ok = false;
  }
  for (const Cells& c : st.cells) ok = cells_match(cap, c, report) && ok;
  return ok;
}

// Captures until the step's screen is there or the harness's deadline passed, then checks it.
e2e::Captured reach(e2e::TmuxSession& tmux, const Step& st) {
  tmux.wait_for(st.shows);
  e2e::Captured cap;
  e2e::eventually([&] { return step_done(cap = tmux.capture(), st, false); });
  step_done(cap, st, true);
  return cap;
}

kit::Key kit_key(const std::string& name) {
  static const std::map<std::string, kit::Key> named = {
      {"Left", keys::Left},        {"Right", keys::Right}, {"Up", keys::Up},
      {"Down", keys::Down},        {"Home", keys::Home},   {"End", keys::End},
      {"Enter", keys::Enter},      {"Escape", keys::Esc},  {"Tab", keys::Tab},
      {"BSpace", keys::Backspace},
  };
  const auto it = named.find(name);
  if (it != named.end()) return it->second;
  return kit::key_for_char(static_cast<uint8_t>(name.at(0)));
}

// The screen the memory backend holds after all the steps' keys, with the same picker mask.
kit::Screen memory_screen_after(const std::vector<Step>& steps, const std::string& mask) {
  kit::FakeClock clock;
  term::MemoryTerminal t(&clock);
  kit::Session s(t, clock);
  kit::Screen after;
  for (const Step& st : steps)
    for (const std::string& k : st.keys) t.keys({kit_key(k)});
  t.action([&] { after = t.screen(); });
  try {
    term::run_sampler(s, mask, [] {});
  } catch (const term::ScriptEnd&) {
  }
  return after;
}

// A drive C over a temporary directory: ALPHA.TXT, BETA.TXT and SUB\GAMMA.TXT.
struct DriveC {
  std::filesystem::path root;
  DriveC() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "sampler-XXXXXX").string();
    root = ::mkdtemp(tmpl.data());
    std::filesystem::create_directory(root / "SUB");
    for (const char* f : {"ALPHA.TXT", "BETA.TXT", "SUB/GAMMA.TXT"})
      std::ofstream(root / f) << "x\n";
    dos::init_drives("C=" + root.string(), "/");
  }
  ~DriveC() { std::filesystem::remove_all(root); }
};

// The sampler's looks: bar menu text, selection letter and selection bar; the form's field
// being edited and its other fields; the picker's entries and the entry under its bar.
constexpr int kMenuText = 0x70, kMenuLetter = 0x74, kMenuBar = 0x1F;
constexpr int kFieldEdit = 0x1E, kField = 0x70;
constexpr int kPickEntry = 0x7F, kPickBar = 0x1F;

TEST(SamplerEndToEnd, MenuFormAndFilePickerFollowRealKeys) {
  E2E_REQUIRE_TMUX();
  const DriveC drive;
  const std::string mask = "C:\\*.*";
  // The background under the menu bar, back once the menu has gone.
  const Cells bar_row_restored{0, 1, "\xB1\xB1\xB1\xB1\xB1\xB1", 0x17};
  struct Case {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"menu: letters open and choose",
       {{{"m"},
         " File ",
         nullptr,
         {{0, 1, " File ", kMenuBar},
          {0, 8, " ", kMenuText},
          {0, 9, "E", kMenuLetter},
          {0, 10, "dit ", kMenuText},
          {0, 16, "V", kMenuLetter}}},
        {{"e"}, " Paste", nullptr, {{2, 10, " Copy   ", kMenuBar}, {3, 11, "P", kMenuLetter}}},
        {{"p"}, "Menu: Paste", " Copy", {bar_row_restored}}}},
      {"menu: arrows move and wrap, Enter opens and chooses",
       {{{"m"}, " File "},
        {{"Right"}, " Edit ", nullptr, {{0, 8, " Edit ", kMenuBar}, {0, 2, "F", kMenuLetter}}},
        {{"Right", "Right"},
         " File ",
         nullptr,
         {{0, 1, " File ", kMenuBar}, {0, 9, "E", kMenuLetter}}},
        {{"Left", "Enter"},
         " Zoom",
         nullptr,
         {{2, 17, " Zoom   ", kMenuBar}, {0, 15, " View ", kMenuBar}}},
        {{"Up"}, " Count", nullptr, {{4, 17, " Count  ", kMenuBar}, {2, 18, "Z", kMenuLetter}}},
        {{"Home"}, " Zoom", nullptr, {{2, 17, " Zoom   ", kMenuBar}, {4, 18, "C", kMenuLetter}}},
        {{"End", "Up"},
         " Grid",
         nullptr,
         {{3, 17, " Grid   ", kMenuBar}, {4, 18, "C", kMenuLetter}}},
        {{"Enter"}, "Menu: Grid", " Zoom", {bar_row_restored}}}},
      {"menu: a command runs with the pull-down open, which then reopens on it",
       {{{"m", "v"}, " Zoom"},
        {{"c"},
         "Menu: counted 1",
         nullptr,
         {{4, 17, " Count  ", kMenuBar}, {2, 19, "oom", kMenuText}}},
        {{"Enter"}, "Menu: counted 2", nullptr, {{4, 17, " Count  ", kMenuBar}}},
        {{"Escape"}, " View ", " Zoom", {{0, 15, " View ", kMenuBar}}},
        {{"Down"}, " Zoom", nullptr, {{4, 17, " Count  ", kMenuBar}, {2, 18, "Z", kMenuLetter}}},
        {{"Up", "Enter"}, "Menu: Grid", " Zoom", {bar_row_restored}}}},
      {"menu: Esc closes the pull-down, then leaves the bar",
       {{{"m"}, " File "},
        {{"Down"}, " Open", nullptr, {{2, 3, " Open   ", kMenuBar}, {3, 4, "S", kMenuLetter}}},
        {{"Escape"}, " File ", " Open", {{0, 1, " File ", kMenuBar}}},
        {{"Escape"}, "Menu: Esc", " File ", {bar_row_restored}}}},
      {"form: refused character, U conversion, Tab, Enter accepts",
       {{{"f"}, "[ Form ]"},
        {{"a", "b", "1", "c"},
         "ABC",
         nullptr,
         {{8, 31, "ABC     ", kFieldEdit}, {9, 31, "  ", kField}}},
        {{"Tab", "f", "0", "z", "9", "a"},
         "F0-9A",
         nullptr,
         {{8, 31, "ABC     ", kField}, {9, 31, "F0", kFieldEdit}, {9, 34, "9A", kFieldEdit}}},
        {{"Tab", "7"}, "Count:  7", nullptr, {{10, 31, "7  ", kFieldEdit}}},
        {{"Enter"}, "Form: [ABC     ] [F09A] [  7]", "[ Form ]"}}},
      {"form: Esc leaves it, nothing accepted",
       {{{"f"}, "[ Form ]"},
        {{"x", "y"}, "XY", nullptr, {{8, 31, "XY", kFieldEdit}}},
        {{"Escape"}, "Form: Esc", "[ Form ]"}}},
      {"picker: move, enter a directory, choose a file",
       {{{"p"}, "C:\\*.*", nullptr, {{5, -1, "SUB\\", kPickBar}, {5, -1, "ALPHA.TXT", kPickEntry}}},
        {{"Right"},
         "ALPHA.TXT",
         nullptr,
         {{5, -1, "ALPHA.TXT", kPickBar}, {5, -1, "SUB\\", kPickEntry}}},
        {{"Left", "Enter"},
         "C:\\SUB\\*.*",
         nullptr,
         {{5, -1, "..\\", kPickBar}, {5, -1, "GAMMA.TXT", kPickEntry}}},
        {{"Right", "Enter"}, "File: C:\\SUB\\GAMMA.TXT", "[Esc]=Quit"}}},
      {"picker: a letter jumps, Backspace goes up",
       {{{"p"}, "C:\\*.*"},
        {{"Enter"}, "C:\\SUB\\*.*"},
        {{"BSpace"}, "C:\\*.*", "C:\\SUB", {{5, -1, "SUB\\", kPickBar}}},
        {{"b"}, "BETA.TXT", nullptr, {{5, -1, "BETA.TXT", kPickBar}}},
        {{"Enter"}, "File: C:\\BETA.TXT", "[Esc]=Quit"}}},
      {"picker: Esc leaves it", {{{"p"}, "C:\\*.*"}, {{"Escape"}, "File: Esc", "[Esc]=Quit"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::TmuxSession tmux(
        {"env", "ORVDRIVES=C=" + drive.root.string(), KIT_SAMPLER_PATH, "-p", mask});
    ASSERT_TRUE(tmux.started());
    tmux.wait_for("Press keys");
    e2e::Captured cap;
    for (const Step& st : c.steps) {
      tmux.send_keys(st.keys);
      cap = reach(tmux, st);
    }
    // Afterwards the whole screen is what the memory backend shows for the same keys.
    EXPECT_EQ(differences("at the end", cap, memory_screen_after(c.steps, mask)), 0);
  }
}

// The rows of a pane as code points, one to a cell: for measuring how wide a row was drawn.
std::vector<std::u32string> code_points(const std::vector<std::string>& rows) {
  std::vector<std::u32string> out;
  for (const std::string& row : rows) out.push_back(e2e::code_points(row));
  return out;
}

// On a terminal larger than 80x25 the screen stands in the middle, as a DOS emulator's
// window shows it, and the cells around it stay blank; also after the terminal grows further.
TEST(SamplerEndToEnd, LargerTerminalDrawsInTheMiddle) {
  E2E_REQUIRE_TMUX();
  struct Case {
    const char* name;
    int cols, rows;
    std::vector<Step> steps;  // keys sent before the check
  } cases[] = {
      {"started at 100x30", 100, 30, {}},
      {"grown to 111x36, then a menu", 111, 36, {{{"m"}, " File "}}},
  };
  e2e::TmuxSession tmux({KIT_SAMPLER_PATH}, {}, "", {100, 30});
  ASSERT_TRUE(tmux.started()) << tmux.error();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tmux.resize(c.cols, c.rows);
    for (const Step& st : c.steps) tmux.send_keys(st.keys);
    const kit::Screen want = memory_screen_after(c.steps, "*.*");
    const int top = (c.rows - kit::kRows) / 2, left = (c.cols - kit::kCols) / 2;
    // The terminal's character at a Screen cell moved by the screen's place.
    std::vector<std::u32string> lines;
    auto shown = [&](int r, int col) {
      const std::u32string& line = lines[static_cast<size_t>(top + r)];
      const size_t at = static_cast<size_t>(left + col);
      return at < line.size() ? line[at] : U' ';
    };
    auto mismatches = [&] {
      int n = 0;
      for (int r = 0; r < kit::kRows; ++r)
        for (int col = 0; col < kit::kCols; ++col)
          if (!is_clock(r, col) && shown(r, col) != dos::cp437_glyph(want.get(r, col).ch)) ++n;
      return n;
    };
    // Until the program has drawn the awaited screen at this size (or the deadline passed).
    e2e::eventually([&] {
      lines = code_points(tmux.screen());
      return static_cast<int>(lines.size()) >= c.rows && mismatches() == 0;
    });
    ASSERT_GE(static_cast<int>(lines.size()), c.rows);
    EXPECT_EQ(mismatches(), 0) << "the screen is not at row " << top << ", column " << left;
    for (int r = 0; r < c.rows; ++r) {
      const std::u32string& line = lines[static_cast<size_t>(r)];
      const bool inside = r >= top && r < top + kit::kRows;
      EXPECT_LE(line.size(), inside ? static_cast<size_t>(left + kit::kCols) : 0u)
          << "row " << r << " has text beside or around the screen";
      if (inside) {
        EXPECT_EQ(line.substr(0, static_cast<size_t>(left)).find_first_not_of(U' '),
                  std::u32string::npos)
            << "row " << r << " has text left of the screen";
      }
    }
    const std::string text = tmux.text();
    EXPECT_NE(text.find(c.steps.empty() ? "Press keys" : c.steps.back().shows), std::string::npos);
  }
}

}  // namespace
