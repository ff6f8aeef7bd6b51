// The curses backend's output, read back from an in-memory file: only changed cells are
// sent, code page 437 goes out as UTF-8 (or in an 8-bit locale's own bytes), and a suspension
// hands over a cleared screen and redraws everything afterwards; the keys of the terminal
// descriptions a sysop meets decode as PC keys.
#include "term/curses.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/keys.h"
#include "term/input_decoder.h"
#include "tmux/process.h"

// ncurses defines macros (OK, ERR) that may clash with other headers: included last.
#include <ncursesw/curses.h>

namespace {

struct CursesOutput : ::testing::Test {
  int fd = -1;
  FILE* out = nullptr;
  int in = -1;
  off_t read_from = 0;
  std::unique_ptr<term::CursesTerminal> t;

  void SetUp() override {
    setenv("LINES", "25", 1);
    setenv("COLUMNS", "80", 1);
    fd = ::memfd_create("curses-test", 0);
    out = ::fdopen(fd, "w");
    in = ::open("/dev/null", O_RDONLY);
    restart("xterm-256color", in);
    sent();
  }
  // A new backend on the same output, for another terminal type or input.
  void restart(const char* type, int input) {
    t.reset();
    term::CursesOptions o;
    o.out = out;
    o.in_fd = input;
    o.term = type;
    o.mouse = false;
    o.signals = false;
    t = std::make_unique<term::CursesTerminal>(o);
  }
  void TearDown() override {
    t.reset();
    std::fclose(out);
    ::close(in);
  }
  // What was written since the last call.
  std::string sent() {
    std::fflush(out);
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    std::string text(static_cast<size_t>(end - read_from), '\0');
    ssize_t got = ::pread(fd, text.data(), text.size(), read_from);
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    read_from = end;
    return text;
  }
};

kit::Screen sample() {
  kit::Screen s;
  s.fill(0, 0, 23, 79, 0xB1, 0x17);
  const std::string words = "UNCHANGED";
  for (size_t i = 0; i < words.size(); ++i) s.put(5, 10 + static_cast<int>(i), words[i], 0x1F);
  s.put(20, 40, 0xC9, 0x1B);
  return s;
}

TEST_F(CursesOutput, OnlyChangedCellsAreSent) {
  kit::Screen s = sample();
  t->present(s);
  const std::string first = sent();
  EXPECT_NE(first.find("UNCHANGED"), std::string::npos);
  EXPECT_NE(first.find("\xe2\x96\x92"), std::string::npos);  // 0xB1 as U+2592
  EXPECT_NE(first.find("\xe2\x95\x94"), std::string::npos);  // 0xC9 as U+2554
  t->present(s);
  EXPECT_EQ(sent(), "");
  s.put(12, 60, 0x82, 0x4E);  // e acute
  t->present(s);
  const std::string change = sent();
  EXPECT_NE(change.find("\xc3\xa9"), std::string::npos);
  EXPECT_EQ(change.find("UNCHANGED"), std::string::npos);
  EXPECT_EQ(change.find("\xe2\x95\x94"), std::string::npos);
}

TEST_F(CursesOutput, SuspendClearsAndResumeRedrawsEverything) {
  const kit::Screen s = sample();
  t->present(s);
  sent();
  t->suspend();
  const std::string handed = sent();
  EXPECT_NE(handed.find("\x1b[0m"), std::string::npos);  // light grey on black
  EXPECT_NE(handed.find("\x1b[2J"), std::string::npos);  // the screen cleared
  EXPECT_EQ(handed.find("UNCHANGED"), std::string::npos);
  t->present(s);  // while suspended nothing is drawn
  EXPECT_EQ(sent().find("UNCHANGED"), std::string::npos);
  t->resume();
  const std::string back = sent();
  EXPECT_NE(back.find("UNCHANGED"), std::string::npos);
  EXPECT_NE(back.find("\xe2\x95\x94"), std::string::npos);
}

// A vt100's clear carries a padding delay ("\E[H\E[J$<50>"): the screen handed to a child
// and the one given back at the end are cleared without it showing as text.
TEST_F(CursesOutput, PaddingOfTheTerminalsCodesIsNotWrittenAsText) {
  t.reset();
  sent();
  restart("vt100", in);
  t->present(sample());
  sent();
  t->suspend();
  const std::string handed = sent();
  EXPECT_NE(handed.find("\x1b[H\x1b[J"), std::string::npos);
  EXPECT_EQ(handed.find("$<"), std::string::npos);
  t->resume();
  sent();
  t.reset();  // given back at the end
  const std::string given_back = sent();
  EXPECT_NE(given_back.find("\x1b[H\x1b[J"), std::string::npos);
  EXPECT_EQ(given_back.find("$<"), std::string::npos);
}

// In monochrome mode a colour terminal shows the kit's monochrome attributes in its own
// underline, reverse and bold, without colours.
TEST_F(CursesOutput, MonochromeUsesTheTerminalsOwnAttributes) {
  kit::Screen s;
  s.put(3, 3, 'u', 0x01);  // blue on black: underline
  s.put(3, 5, 'r', 0x70);  // reverse
  s.put(3, 7, 'b', 0x0F);  // bright
  t->set_monochrome(true);
  t->present(s);
  const std::string mono = sent();
  for (const char* want : {";4m", ";7m", ";1m"})
    EXPECT_NE(mono.find(want), std::string::npos) << want;
  for (const char* colour : {"\x1b[34m", "\x1b[30m", "\x1b[47m"})
    EXPECT_EQ(mono.find(colour), std::string::npos);
  t->set_monochrome(false);
  t->present(s);
  const std::string colours = sent();  // every cell again, in colours
  for (const char* colour : {"\x1b[34m", "\x1b[30m", "\x1b[47m"})
    EXPECT_NE(colours.find(colour), std::string::npos);
}

// A wait on a terminal whose input has gone ends like a time-out instead of spinning.
TEST_F(CursesOutput, WaitsOnAGoneInputEnd) {
  struct Case {
    const char* name;
    bool close_reading_end;  // else the writing end: the input is at its end
  } cases[] = {{"input at its end", false}, {"input descriptor closed", true}};
  for (const Case& c : cases) {
    int p[2];
    ASSERT_EQ(::pipe(p), 0);
    restart("xterm-256color", p[0]);
    ::close(c.close_reading_end ? p[0] : p[1]);
    EXPECT_FALSE(t->poll(0).has_value()) << c.name;
    EXPECT_FALSE(t->poll(5).has_value()) << c.name;
    t.reset();
    ::close(c.close_reading_end ? p[1] : p[0]);
  }
}

// A sysop whose locale (and so terminal) is Latin-1 gets Latin-1 bytes: letters the set
// holds as they are, the line drawing and shades through the terminal's alternate
// character set, "?" for the rest; never UTF-8, whose bytes such a terminal reads as C1
// controls. What the sysop types in Latin-1 becomes code page 437.
TEST_F(CursesOutput, AnEightBitLocaleGetsItsOwnBytes) {
  char dir[] = "/tmp/orv-locale-XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  const std::string locale = std::string(dir) + "/en_US.ISO-8859-1";
  const e2e::ProcessResult made =
      e2e::run_program({"localedef", "-i", "en_US", "-f", "ISO-8859-1", locale});
  if (made.status != 0) {
    std::filesystem::remove_all(dir);
    GTEST_SKIP() << "localedef cannot make a Latin-1 locale here (package locales)";
  }
  ::setenv("LOCPATH", dir, 1);
  ::setenv("LC_ALL", "en_US.ISO-8859-1", 1);
  std::setlocale(LC_ALL, "C");
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  t.reset();
  sent();
  restart("xterm", p[0]);
  kit::Screen s;
  s.put(2, 2, 0xC9, 0x1B);  // double corner
  s.put(2, 3, 0xCD, 0x1B);  // double line
  s.put(2, 4, 0xB1, 0x1B);  // shade
  s.put(4, 2, 0x82, 0x1F);  // e acute
  s.put(4, 3, 0xE1, 0x1F);  // sharp s
  s.put(4, 4, 0x03, 0x1F);  // heart: neither in Latin-1 nor in the alternate set
  t->present(s);
  const std::string drawn = sent();
  EXPECT_EQ(drawn.find(static_cast<char>(0xE2)), std::string::npos) << "UTF-8 line drawing";
  EXPECT_NE(drawn.find("\x1b(0"), std::string::npos) << "alternate character set";
  EXPECT_NE(drawn.find("lqa"), std::string::npos) << "corner, line, shade";
  EXPECT_NE(drawn.find("\xe9\xdf?"), std::string::npos) << "e acute, sharp s, heart";
  ASSERT_EQ(::write(p[1], "\xe9\xfc", 2), 2);
  std::vector<kit::Key> typed;
  while (auto ev = t->poll(50)) typed.push_back(ev->key);
  EXPECT_EQ(typed, (std::vector<kit::Key>{0x0082, 0x0081}));  // e acute, u umlaut
  t.reset();
  ::close(p[0]);
  ::close(p[1]);
  ::unsetenv("LC_ALL");
  ::unsetenv("LOCPATH");
  std::setlocale(LC_ALL, "C");
  std::filesystem::remove_all(dir);
}

// The keys each terminal type's description names, as the terminal sends them, decode to
// the PC keys (a vt100's kf5-kf10 are its keypad in application mode, read as the keypad's
// keys; a capability the terminal lacks is passed over).
TEST(TerminalDescriptions, TheirKeysDecodeAsPcKeys) {
  namespace keys = kit::keys;
  struct Cap {
    const char* name;
    kit::Key key;
  };
  const Cap caps[] = {
      {"kf1", keys::F1},        {"kf2", keys::F2},       {"kf3", keys::F3},
      {"kf4", keys::F4},        {"kf5", keys::F5},       {"kf6", keys::F6},
      {"kf7", keys::F7},        {"kf8", keys::F8},       {"kf9", keys::F9},
      {"kf10", keys::F10},      {"kf11", 0x8500},        {"kf12", 0x8600},
      {"khome", keys::Home},    {"kend", keys::End},     {"kpp", keys::PgUp},
      {"knp", keys::PgDn},      {"kich1", keys::Insert}, {"kdch1", keys::Delete},
      {"kcbt", keys::ShiftTab}, {"kcuu1", keys::Up},     {"kcud1", keys::Down},
      {"kcub1", keys::Left},    {"kcuf1", keys::Right},  {"kbs", keys::Backspace},
      {"kent", keys::Enter},
  };
  FILE* null_out = std::fopen("/dev/null", "w");
  FILE* null_in = std::fopen("/dev/null", "r");
  for (const char* type : {"xterm-256color", "xterm", "screen-256color", "tmux-256color", "linux",
                           "vt100", "vt220", "rxvt"}) {
    SCREEN* screen = newterm(type, null_out, null_in);
    ASSERT_NE(screen, nullptr) << type;
    set_term(screen);
    for (const Cap& cap : caps) {
      if (std::string_view(type) == "vt100" && cap.key >= keys::F5 && cap.key <= keys::F10)
        continue;
      const char* seq = tigetstr(cap.name);
      if (seq == nullptr || seq == reinterpret_cast<char*>(-1)) continue;
      term::InputDecoder d;
      d.feed(seq);
      std::vector<kit::Key> got;
      while (auto ev = d.next(true)) got.push_back(ev->key);
      EXPECT_EQ(got, std::vector<kit::Key>{cap.key}) << type << " " << cap.name;
    }
    endwin();
    delscreen(screen);
  }
  std::fclose(null_out);
  std::fclose(null_in);
}

}  // namespace
