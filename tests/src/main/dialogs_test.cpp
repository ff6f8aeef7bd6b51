// The shared dialogs on the memory terminal: the question's geometry and answers, the error
// box, the message window, do_nothing and the data-entry frame.
#include "main/dialogs.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "kit/form.h"
#include "kit/input.h"
#include "kit/keys.h"
#include "main/orv_fixture.h"
#include "main/title.h"

namespace {

namespace keys = kit::keys;
using orvtest::shows;

class DialogsTest : public orvtest::OrvTest {
 protected:
  // The screen as it was while the first key of the script was awaited.
  void capture() {
    term.action([this] {
      seen = term.screen();
      cursor = {term.cursor_row(), term.cursor_col()};
    });
  }
  std::string seen_row(int row, int scol, int ecol) const { return seen.row_text(row, scol, ecol); }
  kit::Screen seen;
  std::pair<int, int> cursor;
};

TEST_F(DialogsTest, AskGeometryAndAnswers) {
  const char* q = "\n Is this information correct";  // 29 characters
  struct Case {
    std::vector<kit::Key> keys;
    char answer;
  } cases[] = {
      {{keys::Enter}, 'N'},
      {{kit::key_for_char('y')}, 'Y'},
      {{kit::key_for_char('N')}, 'N'},
      {{keys::Esc}, 0},
      {{kit::key_for_char('x'), keys::F2, kit::key_for_char('Y')}, 'Y'},  // others ignored
  };
  for (const Case& c : cases) {
    kit::Screen before = session.screen();
    capture();
    for (kit::Key k : c.keys) term.key(k);
    EXPECT_EQ(orv::ask(q), c.answer);
    // Window at rows 2-6, columns 23-56, single line, 0x3F.
    EXPECT_EQ(seen.get(2, 23).ch, 0xDA);
    EXPECT_EQ(seen.get(6, 56).ch, 0xD9);
    EXPECT_EQ(seen.get(2, 23).attr, 0x3F);
    EXPECT_EQ(seen.get(2, 57).ch, ' ');  // nothing of the window right of column 56
    EXPECT_EQ(seen_row(4, 24, 55), " Is this information correct? N ");
    // The default N is highlighted and the cursor stands on it.
    EXPECT_EQ(seen.get(4, 54).attr, 0x3E);
    EXPECT_EQ(seen.get(4, 53).attr, 0x3F);
    EXPECT_EQ(cursor, std::make_pair(4, 54));
    // Closed again: the screen is as before.
    EXPECT_TRUE(session.screen().cells() == before.cells());
  }
}

TEST_F(DialogsTest, AskIgnoresTypeAhead) {
  term.type_ahead(kit::key_for_char('y'));
  term.key(keys::Enter);
  EXPECT_EQ(orv::ask("\n Delete it"), 'N');
}

TEST_F(DialogsTest, ErrorBoxShowsTextAndPrompt) {
  capture();
  term.key(keys::Enter);
  errno = 2;  // left over from an earlier call: not the box's business
  orv::error_msg("\n Sorry - Function not implemented yet!");
  EXPECT_EQ(seen.get(6, 22).ch, 0xDA);
  EXPECT_EQ(seen.get(12, 77).ch, 0xD9);
  EXPECT_EQ(seen.get(8, 30).attr, 0x4F);
  EXPECT_EQ(seen_row(6, 23, 31), "[ Error ]");
  EXPECT_EQ(seen_row(8, 23, 60), " Sorry - Function not implemented yet!");
  EXPECT_EQ(seen_row(9, 23, 47), " Any key to continue ... ");
  EXPECT_EQ(term.bells(), 1);
  EXPECT_EQ(seen.get(7, 79).attr, 0x07);  // the shadow
}

TEST_F(DialogsTest, ErrorBoxOfAFailedSystemCallGivesTheReasonInWords) {
  capture();
  term.key(keys::Enter);
  orv::sys_error_msg(ENOENT, "\n Cannot open %s", "C:\\GT\\X.BBS");
  EXPECT_EQ(seen_row(8, 23, 46), " Cannot open C:\\GT\\X.BBS");
  EXPECT_EQ(seen_row(9, 23, 49), " No such file or directory ");
  EXPECT_EQ(seen_row(10, 23, 47), " Any key to continue ... ");
}

TEST_F(DialogsTest, ErrorBoxGrowsToHoldItsWholeText) {
  capture();
  term.key(keys::Enter);
  orv::error_msg("\n one\n two\n three\n four\n five\n six\n seven");
  // Nine lines with the blank first one and the prompt: rows 7-15 inside rows 6-16.
  EXPECT_EQ(seen.get(6, 22).ch, 0xDA);
  EXPECT_EQ(seen.get(16, 77).ch, 0xD9);
  EXPECT_EQ(seen_row(8, 23, 27), " one ");
  EXPECT_EQ(seen_row(14, 23, 29), " seven ");
  EXPECT_EQ(seen_row(15, 23, 46), " Any key to continue ...");

  // Up to the row above the last: 22 lines inside rows 0-23, moved up to fit.
  std::string most;
  for (int i = 1; i <= 20; ++i) most += "\n line " + std::to_string(i);
  capture();
  term.key(keys::Enter);
  orv::error_msg("%s", most.c_str());
  EXPECT_EQ(seen.get(0, 22).ch, 0xDA);
  EXPECT_EQ(seen.get(23, 77).ch, 0xD9);
  EXPECT_EQ(seen_row(22, 23, 46), " Any key to continue ...");
  EXPECT_EQ(seen.row_text(24, 0, 79), std::string(80, ' '));
}

TEST_F(DialogsTest, ErrorBoxLongerThanTheScreenScrollsFromItsFirstLine) {
  std::string text;
  for (int i = 1; i <= 60; ++i) text += "\n line " + std::to_string(i);
  // 62 lines (blank first line, 60, prompt) in the 22 rows of a box of the whole screen but
  // its last row, on which the program draws nothing (a terminal of 24 rows is enough).
  struct Case {
    std::vector<kit::Key> moves;
    std::string first_row, last_row;
  } cases[] = {
      {{}, "", " line 21"},
      {{keys::Down, keys::Down}, " line 2", " line 23"},
      {{keys::PgDn}, " line 21", " line 42"},  // a page less one line
      {{keys::End}, " line 40", " Any key to continue ..."},
      {{keys::End, keys::Down, keys::Up}, " line 39", " line 60"},
      {{keys::End, keys::Home, keys::Up}, "", " line 21"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.moves.size()) + " moves to " + c.last_row);
    for (kit::Key k : c.moves) term.key(k);
    capture();
    term.key(keys::Enter);
    orv::error_msg("%s", text.c_str());
    EXPECT_EQ(seen.get(0, 22).ch, 0xDA);
    EXPECT_EQ(seen.get(23, 77).ch, 0xD9);
    EXPECT_EQ(seen.row_text(1, 23, 76).substr(0, c.first_row.size() + 1), c.first_row + " ");
    EXPECT_EQ(seen.row_text(22, 23, 76).substr(0, c.last_row.size() + 1), c.last_row + " ");
    EXPECT_NE(seen.row_text(23, 23, 76).find(" of 62 "), std::string::npos);
    EXPECT_EQ(seen.row_text(24, 0, 79), std::string(80, ' '));
    EXPECT_TRUE(term.script_done());
    EXPECT_FALSE(term.contains("line 1"));  // closed by Enter
  }
}

TEST_F(DialogsTest, ErrorBoxThatScrollsWaitsForAKey) {
  std::string text;
  for (int i = 1; i <= 30; ++i) text += "\n line " + std::to_string(i) + "\x07";
  capture();
  term.keys({keys::Down, keys::Down});
  term.key(keys::Esc, 60 * 1000);  // a minute later
  orv::error_msg("%s", text.c_str());
  EXPECT_TRUE(shows(seen, " line 1 "));
  EXPECT_TRUE(term.script_done());
  EXPECT_EQ(term.bells(), 1);  // once, however often the lines are drawn
}

TEST_F(DialogsTest, ErrorBoxTextIsNotCutAtItsFormatBuffer) {
  const std::string cause(300, 'x');
  capture();
  term.key(keys::Enter);
  orv::error_msg("\n %s and after", cause.c_str());
  EXPECT_TRUE(shows(seen, "x and after"));
}

TEST_F(DialogsTest, NoticeAndMessageWindowsGrowToHoldTheirText) {
  const char* text = "\n first\n second\n third\n fourth\n fifth";
  // The notice (usually rows 9-13) and the message window (rows 2-6) hold six lines.
  capture();
  term.key(keys::Enter);
  orv::file_notice(text);
  EXPECT_EQ(seen.get(9, 10).ch, 0xDA);
  EXPECT_EQ(seen.get(16, 70).ch, 0xD9);
  EXPECT_EQ(seen_row(11, 11, 17), " first ");
  EXPECT_EQ(seen_row(15, 11, 17), " fifth ");
  kit::Window w = orv::orvMessage("%s", text);
  EXPECT_EQ(term.ch(9, 60), 0xD9);
  EXPECT_EQ(term.row_text(4, 11, 17), " first ");
  EXPECT_EQ(term.row_text(8, 11, 17), " fifth ");
  w.close();

  // A notice of 22 lines moves up to end on the row above the last, never drawn on.
  std::string many;
  for (int i = 1; i <= 21; ++i) many += "\n line " + std::to_string(i);
  capture();
  term.key(keys::Enter);
  orv::file_notice(many);
  EXPECT_EQ(seen.get(23, 70).ch, 0xD9);
  EXPECT_EQ(seen_row(22, 11, 19), " line 21 ");
  EXPECT_EQ(seen.row_text(24, 0, 79), std::string(80, ' '));
}

TEST_F(DialogsTest, DoneLineStaysUntilAKeyWhichGoesOnToTheMenu) {
  const int64_t start = clock.now_ms();
  capture();
  term.key(keys::F2, 1000);  // a second later
  orv::say_done("C:\\GT\\ROUTING.BBS written");
  const std::string line = " C:\\GT\\ROUTING.BBS written ";
  const int left = (80 - static_cast<int>(line.size())) / 2;
  EXPECT_EQ(seen_row(21, left, left + static_cast<int>(line.size()) - 1), line);
  EXPECT_EQ(seen.get(20, left - 1).ch, 0xDA);
  EXPECT_EQ(seen.get(21, left + 2).attr, 0x3F);
  EXPECT_LT(clock.now_ms() - start, kit::ticks_to_ms(73));  // gone with the key
  EXPECT_FALSE(term.contains("ROUTING.BBS written"));
  EXPECT_EQ(kit::get_key(), keys::F2);  // not taken by the line
  // Without a key it goes after about four seconds.
  const int64_t again = clock.now_ms();
  orv::say_done("nothing changed");
  EXPECT_GE(clock.now_ms() - again, kit::ticks_to_ms(73));
  EXPECT_FALSE(term.contains("nothing changed"));
}

TEST(WrapWords, BoxTextsBreakBetweenWords) {
  struct Case {
    std::string text;
    int width;
    std::string wrapped;
  };
  const Case cases[] = {
      {"\n short", 20, "\n short"},
      {"\n cannot write C:\\GT\\X: Is a directory", 20,
       "\n cannot write\n C:\\GT\\X: Is a\n directory"},
      {" exactly ten", 12, " exactly ten"},
      {" abcdefghijklmnop", 8, " abcdefg\n hijklmn\n op"},  // a word longer than the line
      {" bell\x07 at the end of it", 12, " bell\x07 at the\n end of it"},
      {"\n one\n two words here", 9, "\n one\n two\n words\n here"},
  };
  for (const Case& c : cases) EXPECT_EQ(orv::wrap_words(c.text, c.width), c.wrapped) << c.text;
}

TEST_F(DialogsTest, ErrorBoxGoesAwayAfterTenSecondsWithoutKey) {
  int64_t start = clock.now_ms();
  orv::error_msg("\n Timed");
  EXPECT_GE(clock.now_ms() - start, kit::ticks_to_ms(182));
  EXPECT_FALSE(term.contains("Timed"));
}

TEST_F(DialogsTest, KeyPressedOnceThePromptShowsIsTaken) {
  // Keys typed before "Any key to continue" shows are dropped, but not one pressed the moment
  // it shows: that one must end the wait at once, not after its ten seconds.
  struct Case {
    const char* name;
    std::function<void()> show;
  };
  const Case cases[] = {
      {"the error box", [] { orv::error_msg("\n Quick"); }},
      {"the title window", [] { orv::open_titl_wind(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool pressed = false;
    term.type_ahead(keys::Esc);  // typed before: dropped
    term.on_present = [&] {
      if (!pressed && term.contains("Any key to continue")) {
        pressed = true;
        term.type_ahead(keys::Enter);
      }
    };
    const int64_t start = clock.now_ms();
    c.show();
    term.on_present = nullptr;
    EXPECT_TRUE(pressed);
    EXPECT_LT(clock.now_ms() - start, kit::ticks_to_ms(182)) << "the key pressed was dropped";
    EXPECT_TRUE(term.script_done());
    EXPECT_FALSE(term.contains("Any key to continue"));
  }
}

TEST_F(DialogsTest, MessageWindowStaysUntilClosed) {
  {
    kit::Window w = orv::orvMessage("\n Working on %s", "AREA 1");
    orv::orvMessageC("\n line %d", 2);
    EXPECT_EQ(term.row_text(4, 11, 28), " Working on AREA 1");
    EXPECT_EQ(term.row_text(5, 11, 18), " line 2 ");
    EXPECT_EQ(term.ch(2, 10), 0xDA);
    EXPECT_EQ(term.ch(6, 60), 0xD9);
    EXPECT_EQ(term.attr(3, 12), 0x3F);
  }
  session.refresh();
  EXPECT_FALSE(term.contains("Working"));
}

TEST_F(DialogsTest, DoNothingSaysSo) {
  capture();
  term.key(keys::Esc);
  orv::do_nothing();
  EXPECT_EQ(seen_row(8, 23, 60), " Sorry - Function not implemented yet!");
}

TEST_F(DialogsTest, DataDialogFrame) {
  // Category 1 pushed, or set as the screen category as the title window does: the
  // dialog's 26 is in force inside it either way, and 1 again afterwards.
  for (bool as_screen_category : {false, true}) {
    if (as_screen_category)
      session.screen_category = 1;
    else
      session.push_category(1);
    session.show_cursor(true);
    {
      orv::DataDialog d(4, 8, 20, 49, "[ File Path Data ]");
      session.refresh();
      EXPECT_EQ(term.ch(4, 8), 0xC9);  // double line
      EXPECT_EQ(term.attr(4, 8), 0x1B);
      EXPECT_EQ(term.row_text(4, 9, 26), "[ File Path Data ]");
      EXPECT_EQ(term.row_text(20, 37, 48), " [Esc]=Quit ");
      EXPECT_EQ(session.category_in_force(), 26) << as_screen_category;
    }
    EXPECT_EQ(session.category_in_force(), 1) << as_screen_category;
    EXPECT_FALSE(session.cursor_visible());
    if (!as_screen_category) session.pop_category();
  }
}

TEST_F(DialogsTest, ConfirmationPatternShowsTheFormAgainOnNo) {
  std::string value = "old";
  std::string question;
  term.text("AB").key(keys::CtrlEnter);
  term.action([&] { question = term.row_text(4); }).key(kit::key_for_char('n'));
  term.text("C").key(keys::CtrlEnter).key(kit::key_for_char('y'));
  kit::FormResult r;
  {
    orv::DataDialog d(10, 8, 17, 50, "[ Test ]");
    kit::Form form(d.window(), orv::dialog_attr::Field, orv::dialog_attr::Edit);
    form.add({1, 20, &value, "*****", kit::Conversion::None, 0});
    r = form.read_confirmed(orv::info_correct);
  }
  EXPECT_EQ(r, kit::FormResult::Accepted);
  EXPECT_NE(question.find("Is this information correct? N"), std::string::npos) << question;
  EXPECT_EQ(value, "CB   ");  // the second read starts from the text typed in the first
}

}  // namespace
