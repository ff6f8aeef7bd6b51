// The F1 help viewer on the memory terminal: window and texts, pages and the page hint,
// links and the selection bar, the messages, damaged files, and the screen put back.
// Screen rows and columns from 0; the help window is rows 3-21, columns 8-71.
#include "kit/help.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/clock.h"
#include "kit/input.h"
#include "kit/session.h"
#include "kit/window.h"
#include "term/memory.h"

namespace {

namespace fs = std::filesystem;
using kit::keys::Down;
using kit::keys::Enter;
using kit::keys::Esc;
using kit::keys::PgDn;
using kit::keys::PgUp;
using kit::keys::Up;

struct Topic {
  uint16_t number;
  std::string name;
  std::string text;  // lines in CR LF, markers included
};

void put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i) & 0xFF);
}

// A help file in the layout the viewer reads: "*I", records, end record, texts.
std::string help_bytes(const std::vector<Topic>& topics) {
  std::string index, texts;
  const size_t start = 4 + 36 * (topics.size() + 1);
  for (const auto& t : topics) {
    index += static_cast<char>(t.number & 0xFF);
    index += static_cast<char>(t.number >> 8);
    std::string name = t.name;
    name.resize(30, '\0');
    index += name;
    put32(index, static_cast<uint32_t>(start + texts.size()));
    texts += t.text;
  }
  index.append(32, '\0');
  put32(index, 0xFFFFFFFFu);
  return "*I\r\n" + index + texts;
}

const std::string kLine(1, static_cast<char>(0xC4));
std::string lines(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += kLine;
  return s;
}

class HelpViewer : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("orvh" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    file_ = (dir_ / "ORVANE.HLP").string();
    kit::HelpConfig c;
    c.file = file_;
    c.open_hook = [](kit::Window& w) { w.shadow(); };
    kit::help_install(c);
  }
  void TearDown() override { fs::remove_all(dir_); }

  void write(const std::string& bytes) { std::ofstream(file_, std::ios::binary) << bytes; }
  // The text of a window row (window-relative row, from the left inside the border).
  std::string text(int row) const { return term.row_text(4 + row, 9, 70); }
  std::string hint() const { return term.row_text(21, 60, 68); }
  // Screen as presented at this point of the script, checked by `check`.
  void at(std::function<void()> check) { term.action(std::move(check)); }

  kit::FakeClock clock;
  term::MemoryTerminal term{&clock};
  kit::Session session{term, clock};
  fs::path dir_;
  std::string file_;
};

std::string pad(std::string s) {
  s.resize(62, ' ');
  return s;
}

const std::vector<Topic> kBoard = {
    {1, "Main Menu",
     "Welcome to the board.\r\nSee ^scan users^ or ^Nowhere^ or a ^^ caret.\r\n*P\r\n"
     "Second page.\r\n*p\r\nThird page.\r\n*E\r\n"},
    {75, "Scan Users", "Scanning users.\r\nBack to ^MAIN MENU^.\r\n*E\r\n"},
    {7, "Single", "Only one page.\r\n*E\r\n"},
};

TEST_F(HelpViewer, DrawsTheWindowWithItsTextsAndAttributes) {
  write(help_bytes(kBoard));
  session.screen().fill(0, 0, 24, 79, ' ', 0x17);
  at([&] {
    EXPECT_EQ(term.ch(3, 8), 0xDA);
    EXPECT_EQ(term.ch(21, 71), 0xD9);
    EXPECT_EQ(term.attr(3, 8), 0x4E);
    auto title = term.find("[ Help ]");
    ASSERT_TRUE(title.has_value());
    EXPECT_EQ(title->first, 3);
    EXPECT_EQ(title->second, 8 + (64 - 8) / 2);
    EXPECT_EQ(term.attr(3, title->second), 0x4E);
    EXPECT_EQ(text(0), pad("Only one page."));
    EXPECT_EQ(term.attr(4, 9), 0x4F);
    EXPECT_EQ(term.attr(20, 70), 0x4F);
    EXPECT_EQ(hint(), lines(9));
    EXPECT_EQ(term.attr(21, 60), 0x4E);
    EXPECT_EQ(term.attr(22, 72), 0x07);  // shadow from the open hook
    EXPECT_FALSE(term.cursor_visible());
  });
  term.keys({PgDn, PgUp});
  at([&] { EXPECT_EQ(text(0), pad("Only one page.")); });
  term.key(Esc);
  kit::help_show(7);
}

TEST_F(HelpViewer, PagesWithPgUpAndPgDnAndTheirHint) {
  write(help_bytes(kBoard));
  struct Step {
    kit::Key key;
    std::string first_line, hint;
  };
  const std::vector<Step> steps = {
      {0, "Welcome to the board.", lines(5) + "PgDn"},
      {PgUp, "Welcome to the board.", lines(5) + "PgDn"},
      {PgDn, "Second page.", "PgUp/PgDn"},
      {PgDn, "Third page.", lines(5) + "PgUp"},
      {PgDn, "Third page.", lines(5) + "PgUp"},
      {kit::key_for_char('x'), "Third page.", lines(5) + "PgUp"},
      {PgUp, "Second page.", "PgUp/PgDn"},
      {PgUp, "Welcome to the board.", lines(5) + "PgDn"},
  };
  for (const auto& s : steps) {
    if (s.key) term.key(s.key);
    at([&, s] {
      EXPECT_EQ(text(0), pad(s.first_line)) << s.first_line;
      EXPECT_EQ(text(1).substr(0, 1), s.first_line == "Welcome to the board." ? "S" : " ");
      EXPECT_EQ(hint(), s.hint) << s.first_line;
    });
  }
  term.key(Esc);
  kit::help_show(1);
  EXPECT_TRUE(term.script_done());
}

TEST_F(HelpViewer, LinksCarryABarAndAreFollowedByNameInAnyCase) {
  write(help_bytes(kBoard));
  // Row 1: "See scan users or Nowhere or a ^ caret."; links at columns 4 and 18.
  at([&] {
    EXPECT_EQ(text(1), pad("See scan users or Nowhere or a ^ caret."));
    EXPECT_EQ(term.attr_hex(5, 9 + 3, 9 + 14),
              "4F74747474747474747474"
              "4F");
  });
  term.key(Down);
  at([&] {
    EXPECT_EQ(term.attr_hex(5, 9 + 4, 9 + 4), "4F");
    EXPECT_EQ(term.attr_hex(5, 9 + 18, 9 + 24), "74747474747474");
    EXPECT_EQ(term.attr_hex(5, 9 + 31, 9 + 31), "4F");  // the caret is no link
  });
  term.key(Down);  // two links: back to the first
  at([&] { EXPECT_EQ(term.attr_hex(5, 9 + 4, 9 + 4), "74"); });
  term.key(Up);
  at([&] { EXPECT_EQ(term.attr_hex(5, 9 + 18, 9 + 18), "74"); });
  term.key(Up);
  term.key(Enter);  // "scan users" is the category "Scan Users"
  at([&] {
    EXPECT_EQ(text(0), pad("Scanning users."));
    EXPECT_EQ(hint(), lines(9));
    EXPECT_EQ(term.attr_hex(5, 9 + 8, 9 + 16), "747474747474747474");  // MAIN MENU
  });
  term.key(Enter);  // and back by the name in capitals, on its first page
  at([&] {
    EXPECT_EQ(text(0), pad("Welcome to the board."));
    EXPECT_EQ(hint(), lines(5) + "PgDn");
  });
  term.key(Esc);
  kit::help_show(1);
  EXPECT_TRUE(term.script_done());
}

TEST_F(HelpViewer, APageOffersAtMostTwentyLinks) {
  std::string eleven, ten;
  for (int i = 0; i < 11; ++i) eleven += "^A^ ";
  for (int i = 0; i < 10; ++i) ten += "^A^ ";
  write(help_bytes({{4, "A", eleven + "\r\n" + ten + "\r\n*E\r\n"}}));
  term.key(Up);  // from the first link back to the last one offered: the 20th
  at([&] {
    EXPECT_EQ(term.attr(4, 9), 0x4F);
    EXPECT_EQ(term.attr(5, 9 + 16), 0x74);
    EXPECT_EQ(term.attr(5, 9 + 18), 0x4F);  // the 21st is plain text
  });
  term.key(Esc);
  kit::help_show(4);
  EXPECT_TRUE(term.script_done());
}

TEST_F(HelpViewer, AMissingLinkTargetIsReportedAndThePageShownAgain) {
  write(help_bytes(kBoard));
  term.keys({Down, Enter});
  at([&] {
    EXPECT_EQ(text(0), pad("Help category not found:  Nowhere"));
    EXPECT_EQ(text(1), pad("Press a key to continue."));
  });
  term.key(kit::key_for_char('q'));
  at([&] {
    EXPECT_EQ(text(0), pad("Welcome to the board."));
    EXPECT_EQ(term.attr_hex(5, 9 + 18, 9 + 18), "74");  // still on the same link
  });
  term.key(Esc);
  kit::help_show(1);
  EXPECT_TRUE(term.script_done());
}

TEST_F(HelpViewer, MessagesForNoCategoryAndDamagedFiles) {
  const std::string good = help_bytes(kBoard);
  std::string beyond = help_bytes({{5, "Far", ""}});
  beyond[4 + 32] = '\x7F';  // offset far beyond the end: an empty text
  beyond[4 + 35] = '\x7F';
  struct Case {
    const char* what;
    std::optional<std::string> file;  // none: no file at all
    int category;
    std::string line0, line1;
  };
  const std::vector<Case> cases = {
      {"no category", good, 0, "No help category defined.", "Press a key to continue."},
      {"unknown number", good, 99, "Help category not found:  99", "Press a key to continue."},
      {"no file", std::nullopt, 1, "Help file not found:  " + file_, "Press a key to continue."},
      {"no marker", good.substr(4), 75, "Help category not found:  75", "Press a key to continue."},
      {"truncated record", good.substr(0, 4 + 36 + 20), 75, "Help category not found:  75",
       "Press a key to continue."},
      {"empty file", std::string(), 1, "Help category not found:  1", "Press a key to continue."},
      {"text cut short", good.substr(0, good.find("Second page.") + 6), 1, "Welcome to the board.",
       "See scan users or Nowhere or a ^ caret."},
      {"offset beyond the end", beyond, 5, "", ""},
  };
  for (const auto& c : cases) {
    fs::remove(file_);
    if (c.file) write(*c.file);
    at([&, c] {
      EXPECT_EQ(text(0).substr(0, c.line0.size() + 1), c.line0 + " ") << c.what;
      EXPECT_EQ(text(1).substr(0, c.line1.size() + 1), c.line1 + " ") << c.what;
    });
    term.key(Esc);
    kit::help_show(c.category);
    EXPECT_TRUE(term.script_done()) << c.what;
  }
  // The page cut short ends at the end of the file: its second page is the rest.
  write(good.substr(0, good.find("Second page.") + 6));
  term.key(PgDn);
  at([&] {
    EXPECT_EQ(text(0), pad("Second"));
    EXPECT_EQ(hint(), lines(5) + "PgUp");
  });
  term.key(Esc);
  kit::help_show(1);
}

TEST_F(HelpViewer, LongLinesAreReadAsSeveralLines) {
  std::string hundred;
  for (int i = 0; i < 100; ++i) hundred += static_cast<char>('a' + i % 26);
  write(help_bytes({{3, "Long", hundred + "\r\nnext\r\n*E\r\n"}}));
  at([&] {
    // 79 characters wrap in the 62-column window; the other 21 are a line of their own.
    EXPECT_EQ(text(0), hundred.substr(0, 62));
    EXPECT_EQ(text(1), pad(hundred.substr(62, 17)));
    EXPECT_EQ(text(2), pad(hundred.substr(79)));
    EXPECT_EQ(text(3), pad("next"));
  });
  term.key(Esc);
  kit::help_show(3);
}

TEST_F(HelpViewer, F1ShowsTheCategoryInForceAndPutsEverythingBack) {
  write(help_bytes(kBoard));
  kit::Window below = kit::Window::open({0, 0, 24, 79, kit::Border::None, 0x07, 0x17});
  below.puts("The menu below, with its text cursor.");
  session.set_cursor(12, 34);
  session.show_cursor(true);
  session.push_category(1);
  session.screen_category = 7;
  session.item_category = 75;
  kit::mouse_show(true);
  session.refresh();
  const kit::Screen::Cells before = session.screen().save();

  struct Case {
    int item, screen;
    std::string first_line;
  };
  const std::vector<Case> cases = {
      {75, 7, "Scanning users."},
      {0, 7, "Only one page."},
      {0, 0, "Welcome to the board."},
  };
  for (const auto& c : cases) {
    session.item_category = c.item;
    session.screen_category = c.screen;
    term.key(kit::keys::F1);
    at([&, c] { EXPECT_EQ(text(0), pad(c.first_line)); });
    term.key(kit::keys::F1);  // F1 in the viewer does nothing
    at([&, c] { EXPECT_EQ(text(0), pad(c.first_line)); });
    if (c.first_line == "Welcome to the board.") {
      term.key(PgDn);
      term.key(Enter);  // no links on page 2: Enter is ignored
    }
    term.keys({Esc, kit::key_for_char('z')});
    EXPECT_EQ(kit::get_key(), kit::keys::None) << c.first_line;
    EXPECT_EQ(kit::get_key(), kit::key_for_char('z')) << c.first_line;
    EXPECT_EQ(session.screen().cells(), before) << c.first_line;
    EXPECT_EQ(term.screen().cells(), before) << c.first_line;
    EXPECT_TRUE(session.cursor_visible());
    EXPECT_EQ(session.cursor_row(), 12);
    EXPECT_EQ(session.cursor_col(), 34);
    EXPECT_TRUE(kit::mouse_visible());
    EXPECT_EQ(session.item_category, c.item);
    EXPECT_EQ(session.screen_category, c.screen);
    EXPECT_EQ(session.category_stack, std::vector<int>{1});
  }
}

}  // namespace
