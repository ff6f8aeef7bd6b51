// do_view: the pager gets the file as UTF-8 text, "-- EOF --" waits on row 23 without the
// clock, and a missing file only gets its notice. A colour screen keeps its colour
// sequences, and less is told to pass them.
#include "child/view.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "child/pager.h"
#include "child/shell.h"
#include "dos/spawn.h"
#include "kit/keys.h"
#include "main/orv_fixture.h"

namespace {

// The pager here is a script that copies its standard input to paged. A test reads that file back
// to see what the pager was given, and takes its absence to mean that no pager ran.
class ViewTest : public orvtest::OrvTest {
 protected:
  void SetUp() override {
    OrvTest::SetUp();
    paged = scratch.path() / "paged.txt";
    orvtest::write_script(drive_c / "BIN" / "page", "cat > '" + paged.string() + "'\n");
    // The script lies on disk as "page" in lower case, so the name must be found without regard to
    // case.
    setenv("PAGER", "C:\\BIN\\PAGE", 1);
    session.idle_hook = [this] { ++idle_calls; };
  }
  void TearDown() override {
    // The environment belongs to the whole process, so a PAGER left set would reach the tests that
    // run next.
    unsetenv("PAGER");
    OrvTest::TearDown();
  }
  std::filesystem::path paged;
  int idle_calls = 0;
};

TEST_F(ViewTest, PagerGetsUtf8AndEofWaitsOnRow23) {
  // In code page 437 the bytes B0, C4, 82 and E1 are a light shade, a horizontal line, é and ß.
  // The 1A ends the text, so the line behind it must not reach the pager. The literal is split
  // there because the "a" and "f" of "after" are hex digits and would be read as part of the
  // escape.
  orvtest::write_file(drive_c / "GT" / "BULL1.BBS",
                      "\xB0\xC4 caf\x82 \xE1\r\nline 2\r\n\x1A"
                      "after the end\r\n");
  kit::Screen before = session.screen();
  std::string row23;
  uint8_t attr = 0;
  // Starts at -1 so that the check for 0 also fails when the action below never runs.
  int idle_while_waiting = -1;
  term.action([&] {
        // Columns 0 to 9 are ten cells, one more than "-- EOF --" needs, so the expected text ends
        // in a blank.
        row23 = term.row_text(23, 0, 9);
        attr = term.attr(23, 0);
        idle_while_waiting = idle_calls;
      })
      .key(kit::keys::Space, 3000);  // three seconds of waiting: no clock meanwhile
  orv::do_view("C:\\GT\\BULL1.BBS");
  EXPECT_EQ(orvtest::read_file(paged), "\u2591\u2500 caf\u00e9 \u00df\nline 2\n");
  EXPECT_EQ(row23, "-- EOF -- ");
  EXPECT_EQ(attr, 0x0F);
  EXPECT_EQ(idle_while_waiting, 0);
  EXPECT_EQ(idle_calls, 0);
  ASSERT_TRUE(session.idle_hook);  // put back afterwards
  EXPECT_TRUE(session.screen().cells() == before.cells());
}

TEST_F(ViewTest, OnARealTerminalEofWaitsUnderTheLastPage) {
  orvtest::write_file(drive_c / "GT" / "BULL1.BBS", "one\r\n");
  int waits = 0;
  bool handed_over = false;
  // Takes the place of the key wait and returns at once, which is why no key is queued in this
  // test.
  orv::set_handed_over_key_wait([&] {
    ++waits;
    handed_over = term.suspended();
  });
  kit::Screen before = session.screen();
  // The prompt is expected as raw escape sequences on standard output, not as cells of the memory
  // terminal.
  testing::internal::CaptureStdout();
  orv::do_view("C:\\GT\\BULL1.BBS");
  std::string out = testing::internal::GetCapturedStdout();
  // The callback holds references to locals of this test, so it must be gone before they are.
  orv::set_handed_over_key_wait(nullptr);
  EXPECT_EQ(orvtest::read_file(paged), "one\n");
  EXPECT_EQ(waits, 1);
  EXPECT_TRUE(handed_over);  // the pager's last page is still on the terminal
  // Escape sequences count rows and columns from 1: 24;1 is row 23, column 0. Bold white on black
  // is the same look as the attribute 0F in the test above.
  EXPECT_EQ(out, "\x1b[24;1H\x1b[0;1;37;40m-- EOF --\x1b[0m");
  EXPECT_FALSE(term.suspended());
  EXPECT_TRUE(session.screen().cells() == before.cells());
}

TEST_F(ViewTest, PagerWithoutAWordIsMoreAlongPath) {
  orvtest::write_script(drive_c / "BIN" / "more", "cat > '" + paged.string() + "'\n");
  orvtest::write_file(drive_c / "GT" / "BULL1.BBS", "one\r\n");
  const char* old_path = std::getenv("PATH");
  std::string saved_path = old_path ? old_path : "";
  setenv("PATH", ((drive_c / "BIN").string() + ":" + saved_path).c_str(), 1);  // first
  for (const char* value : {"", "   "}) {
    // Without this the second round could pass on the text left by the first.
    std::filesystem::remove(paged);
    setenv("PAGER", value, 1);
    term.key(kit::keys::Enter);  // at "-- EOF --"
    orv::do_view("C:\\GT\\BULL1.BBS");
    EXPECT_EQ(orvtest::read_file(paged), "one\n") << "[" << value << "]";
  }
  setenv("PATH", saved_path.c_str(), 1);
}

TEST_F(ViewTest, MissingFileShowsOnlyTheNotice) {
  kit::Screen before = session.screen();
  orv::do_view(std::nullopt);
  EXPECT_TRUE(session.screen().cells() == before.cells());

  // The two rows are joined with "|", so finding "| does not exist ..." also proves that the
  // second part starts at column 11 of row 12.
  std::string text;
  term.action([&] { text = term.row_text(11, 11, 69) + "|" + term.row_text(12, 11, 69); })
      .key(kit::keys::Enter);
  orv::do_view("C:\\GT\\NONE.BBS");
  EXPECT_NE(text.find(" File <C:\\GT\\NONE.BBS>"), std::string::npos) << text;
  EXPECT_NE(text.find("| does not exist ..."), std::string::npos) << text;
  EXPECT_FALSE(std::filesystem::exists(paged));
  EXPECT_TRUE(session.screen().cells() == before.cells());
}

TEST_F(ViewTest, UnreadableFileIsReportedAndNotPaged) {
  // A socket exists under the name but cannot be opened as a file, not even by root.
  std::filesystem::path f = drive_c / "GT" / "LOCKED.BBS";
  std::filesystem::create_directories(f.parent_path());
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // The path must fit with its closing zero, since strcpy does not check the size of sun_path.
  ASSERT_LT(f.string().size(), sizeof addr.sun_path);
  std::strcpy(addr.sun_path, f.c_str());
  // Binding creates the socket's name in the file system, and this needs the parent directory made
  // above.
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  std::string box;
  term.action([&] {
        for (int r = 7; r <= 11; ++r) box += term.row_text(r, 23, 76) + "\n";
      })
      .key(kit::keys::Enter);
  orv::do_view("C:\\GT\\LOCKED.BBS");
  ::close(fd);
  EXPECT_NE(box.find("cannot be read"), std::string::npos) << box;
  EXPECT_FALSE(std::filesystem::exists(paged));
}

TEST_F(ViewTest, MissingFileNoticeGoesAwayAfterFiveSeconds) {
  // No key is queued, so only the passing of time can end the notice. The upper bound is twice the
  // lower one, which catches a notice that waits two periods.
  int64_t start = clock.now_ms();
  orv::do_view("C:\\GT\\NONE.BBS");
  EXPECT_GE(clock.now_ms() - start, kit::ticks_to_ms(91));
  EXPECT_LT(clock.now_ms() - start, kit::ticks_to_ms(182));
}

TEST_F(ViewTest, ColourScreenKeepsItsColourSequences) {
  // A pager named less that records its arguments and what it was given.
  const std::filesystem::path args = scratch.path() / "args.txt";
  // With no arguments echo still writes a line end, hence the "\n" expected for plain text.
  orvtest::write_script(drive_c / "BIN" / "less",
                        "echo \"$@\" > '" + args.string() + "'\ncat > '" + paged.string() + "'\n");
  orvtest::write_file(drive_c / "GT" / "GTBYE.CBS",
                      "\x1b[0m\x1b[2J\r\n\x1b[1;33;40mBye \xCD\x1b[5;10H!\r\n");
  struct Case {
    const char* pager;
    orv::ViewAs as;
    std::string args, paged;
  } cases[] = {
      {"C:\\BIN\\LESS", orv::ViewAs::Colour, "-R\n", "\x1b[0m\n\x1b[1;33;40mBye \u2550!\n"},
      {"C:\\BIN\\LESS -R", orv::ViewAs::Colour, "-R\n", "\x1b[0m\n\x1b[1;33;40mBye \u2550!\n"},
      // Plain text goes as it is, and less gets no option.
      {"C:\\BIN\\LESS", orv::ViewAs::Plain, "\n",
       "\x1b[0m\x1b[2J\n\x1b[1;33;40mBye \u2550\x1b[5;10H!\n"},
  };
  for (const auto& c : cases) {
    setenv("PAGER", c.pager, 1);
    term.key(kit::keys::Enter);  // at "-- EOF --"
    orv::do_view("C:\\GT\\GTBYE.CBS", c.as);
    EXPECT_EQ(orvtest::read_file(args), c.args) << c.pager;
    EXPECT_EQ(orvtest::read_file(paged), c.paged) << c.pager;
  }
}

TEST(Pager, CommandAndColourLines) {
  // The option goes straight after the program word, before the user's own: "/usr/bin/less -S"
  // becomes less, -R, -S. A -r already given counts as enough, so nothing is added. A nullopt
  // pager means that PAGER is unset.
  struct Command {
    std::optional<std::string> pager;
    orv::ViewAs as;
    std::vector<std::string> words;
  } commands[] = {
      {"more", orv::ViewAs::Colour, {"more"}},
      {"less", orv::ViewAs::Colour, {"less", "-R"}},
      {"/usr/bin/less -S", orv::ViewAs::Colour, {"/usr/bin/less", "-R", "-S"}},
      {"less -r", orv::ViewAs::Colour, {"less", "-r"}},
      {"less", orv::ViewAs::Plain, {"less"}},
      {std::nullopt, orv::ViewAs::Plain, {"more"}},
  };
  for (const auto& c : commands) {
    if (c.pager)
      setenv("PAGER", c.pager->c_str(), 1);
    else
      unsetenv("PAGER");
    EXPECT_EQ(orv::pager_command(c.as), c.words) << c.pager.value_or("(unset)");
  }
  unsetenv("PAGER");
  // With PAGER unset a colour view prefers less, but only where it is installed, so the expected
  // words depend on the machine running the test.
  const std::vector<std::string> unset_colour = dos::find_program("less")
                                                    ? std::vector<std::string>{"less", "-R"}
                                                    : std::vector<std::string>{"more"};
  EXPECT_EQ(orv::pager_command(orv::ViewAs::Colour), unset_colour);

  // Only sequences ending in "m" survive. The bytes stay in code page 437, as the last line shows,
  // so turning them into UTF-8 is not this function's work.
  struct Line {
    std::string in, out;
  } lines[] = {
      {"\x1b[1;33;40mText\x1b[0m", "\x1b[1;33;40mText\x1b[0m"},
      {"\x1b[2J\x1b[HTop", "Top"},           // clear and home dropped
      {"a\x1b[10;5Hb\x1b[Kc", "abc"},        // cursor move and line clear dropped
      {"lone \x1b escape", "lone  escape"},  // an ESC without "[" goes
      {"cut \x1b[1;3", "cut "},              // a sequence cut off at the end goes
      {"plain \xCD\xC4", "plain \xCD\xC4"},
  };
  for (const auto& l : lines) EXPECT_EQ(orv::colour_line_for_pager(l.in), l.out) << l.in;
}

}  // namespace
