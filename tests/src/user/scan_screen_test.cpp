// Users/Scan on the memory terminal: the scan window and its keys, the name search, the
// editor with its confirmation, the edit merged with a change the host made under the open
// editor, an edit while another ORV holds the board, the file errors, and Users/Sysop.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "dos/board_lock.h"
#include "kit/keys.h"
#include "main/orv_fixture.h"
#include "main/paths.h"
#include "records.h"
#include "user/user_menu.h"

// Runs the user scan, its search and its editor against a scripted memory terminal and checks both
// the screens and the bytes left in USER.CTL. The scan tests first queue keys and actions and then
// call orv::scan_users(), which plays the queue. An action therefore sees the screen as the keys
// before it left it, and it can also act as the host by rewriting the file at that moment. The
// users array models the file and reaches the disk through write_users(). The last test calls the
// sysop program directly and queues no keys.
extern char** environ;

namespace {

namespace keys = kit::keys;
namespace fs = std::filesystem;

using orvtest::ch;

// Screen positions of the scan window's interior: window row r is screen row 4 + r, window
// column c is screen column 11 + c.
constexpr int kTop = 4, kLeft = 11;

// Holds the seven-record user file and the helpers that read names off the screen. A change to
// users has no effect on the program until write_users() is called again, so tests that alter a
// record do both before scanning.
class UserScreen : public orvtest::OrvTest {
 protected:
  // The base set-up comes first because drive_c is used right after it. The records cover the
  // cases the scan must tell apart: 3 is deleted, 4 has an empty name, 5 is banned, and 6 is a
  // second "anna" in lower case.
  void SetUp() override {
    OrvTest::SetUp();
    orv::host_paths().GTPath = "C:\\GT";
    fs::create_directories(drive_c / "GT");
    users.resize(7);
    users[0].name = "Record Zero";
    users[1].name = "The Sysop";
    users[2].name = "Anna Kowalski";
    users[2].from = "Krakow";
    users[2].password = "SECRET";
    users[2].last_date = "12-01-98";
    // Six characters, one more than the editor's field for this number holds; the nine digits of
    // the caller number below are likewise one too many. Saving an edit must not cut either of
    // them.
    users[2].times_called = -10000;
    users[2].caller_no = 123456789;
    // A marker in byte 70, between the banned flag and the From field, so that a save which
    // disturbs it shows up.
    users[2].spare70 = 0x5A;
    users[3].name = "Carl de Vries";
    users[3].deleted = true;
    users[4].name = "";
    users[5].name = "Dora Ng";
    users[5].banned = true;
    users[6].name = "anna berg";
    write_users();
  }
  // Writes the whole file anew from users. The offsets below rely on user_record() giving 176
  // bytes per user; bytes 154 to 175 then get the values 0xC0 to 0xD5, which differ from each
  // other, so a shifted or cleared tail is noticed.
  void write_users() {
    std::string bytes;
    for (const auto& u : users) bytes += hosttree::user_record(u);
    // Bytes past the interpreted fields, which the program must never touch.
    for (size_t r = 0; r < users.size(); ++r)
      for (size_t i = 154; i < 176; ++i) bytes[r * 176 + i] = static_cast<char>(0xC0 + i - 154);
    orvtest::write_file(user_ctl(), bytes);
  }
  fs::path user_ctl() const { return drive_c / "GT" / "USER.CTL"; }
  // Record n starts at n * 176, so record 2 covers bytes 352 to 527.
  std::string record_bytes(int n) const {
    return orvtest::read_file(user_ctl()).substr(static_cast<size_t>(n) * 176, 176);
  }
  // The name shown in the scan window, trailing blanks cut.
  std::string shown_name() const {
    // Columns 16 to 45 are the 30 places of the name.
    std::string s = term.row_text(kTop, kLeft + 16, kLeft + 45);
    // On a row of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so an empty name
    // comes back as an empty string.
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  // Queues the reading instead of doing it now: the name is taken when the scan reaches this place
  // in the script, after the keys queued before it.
  void note_name() {
    term.action([this] { seen.push_back(shown_name()); });
  }
  void run_keys(std::initializer_list<kit::Key> ks) {
    for (kit::Key k : ks) {
      term.key(k);
      if (k != keys::Esc) note_name();
    }
  }

  std::vector<hosttree::User> users;
  // The names in the order they were shown. A test that scans more than once clears it before each
  // scan.
  std::vector<std::string> seen;
};

TEST_F(UserScreen, ScanWindowShowsTheRecordTest) {
  kit::Screen first, deleted;
  // The first capture is queued ahead of the keys, so it holds the record the scan opens on.
  // Capturing by reference works because the actions run inside scan_users(), while these locals
  // still exist.
  term.action([&] { first = term.screen(); });
  term.keys({keys::Down, keys::Down});
  term.action([&] { deleted = term.screen(); });
  term.key(keys::Esc);
  orv::scan_users();

  // Window rows 3-21, columns 10-60, double line in 0x1E, interior 0x1F.
  EXPECT_EQ(first.get(3, 10).ch, 0xC9);
  EXPECT_EQ(first.get(3, 10).attr, 0x1E);
  EXPECT_EQ(first.get(21, 60).ch, 0xBC);
  EXPECT_EQ(first.row_text(3, 11, 28), "[ Scan User Data ]");
  EXPECT_EQ(orvtest::attr_hex(first, 3, 11, 11), "1B");
  EXPECT_EQ(first.row_text(21, 12, 57), " [F2]=Edit [?]=Find [N]=Next Up Dn [Esc]=Quit ");
  // Labels in 0x1F, values in 0x1E.
  EXPECT_EQ(first.row_text(kTop, kLeft + 5, kLeft + 14), "User Name:");
  EXPECT_EQ(orvtest::attr_hex(first, kTop, kLeft + 5, kLeft + 5), "1F");
  EXPECT_EQ(first.row_text(kTop, kLeft + 16, kLeft + 24), "The Sysop");
  EXPECT_EQ(orvtest::attr_hex(first, kTop, kLeft + 16, kLeft + 16), "1E");
  // The zero is followed by five blanks: the number has six places before "files", room enough for
  // -32768.
  EXPECT_EQ(first.row_text(kTop + 15, kLeft + 2, kLeft + 40),
            "Total U/Load: 0        K in 0     files");
  // For a user who is not deleted the twelve places of the notice are blank but keep an attribute
  // of their own, 0x12. The deleted record shows 0x92 there, the same value with the top bit set.
  EXPECT_EQ(first.row_text(kTop + 2, kLeft + 30, kLeft + 41), std::string(12, ' '));
  EXPECT_EQ(orvtest::attr_hex(first, kTop + 2, kLeft + 30, kLeft + 30), "12");

  // Record 3: deleted.
  EXPECT_EQ(deleted.row_text(kTop + 2, kLeft + 30, kLeft + 41), "DELETED USER");
  // Two hex digits per cell, so twelve cells give 24 digits.
  EXPECT_EQ(orvtest::attr_hex(deleted, kTop + 2, kLeft + 30, kLeft + 41),
            "929292929292929292929292");
  // Looks at the live terminal after the scan has returned, not at a captured screen.
  EXPECT_FALSE(term.contains("[ Scan User Data ]")) << "the window closed";
}

// -32768 is the longest text a signed 16-bit number can have. In the upload and download rows it
// fills all six places, so "files" follows without a blank.
TEST_F(UserScreen, WideNumbersShowWholeWhereTheRowHasRoomTest) {
  users[1].times_called = -32768;
  users[1].total_calls = -32768;
  users[1].screen_length = -32768;
  users[1].upload_files = -32768;
  users[1].download_files = -10000;
  write_users();
  kit::Screen shown;
  term.action([&] { shown = term.screen(); });
  term.key(keys::Esc);
  orv::scan_users();
  struct Case {
    int row, col;
    const char* text;
  } cases[] = {
      {9, 16, "-32768"},
      {11, 16, "-32768"},
      {14, 16, "-32768"},
      {15, 25, "K in -32768files"},
      {16, 25, "K in -10000files"},
  };
  for (const Case& c : cases) {
    const std::string text(c.text);
    // The end column is inclusive, hence the - 1: the six characters of "-32768" from column 16
    // are read from columns 16 to 21.
    EXPECT_EQ(shown.row_text(kTop + c.row, kLeft + c.col,
                             kLeft + c.col + static_cast<int>(text.size()) - 1),
              text)
        << "row " << c.row;
  }
}

TEST_F(UserScreen, ShowsNumbersWholeAndNeverThePasswordTest) {
  kit::Screen anna;
  term.key(keys::Down);
  term.action([&] { anna = term.screen(); });
  term.key(keys::Esc);
  orv::scan_users();
  // Searches all rows, not just the password's own, so the text may not turn up in a message or a
  // title either.
  for (int r = 0; r < kit::kRows; ++r)
    EXPECT_EQ(anna.row_text(r).find("SECRET"), std::string::npos) << "row " << r;
  EXPECT_EQ(anna.row_text(kTop + 4, kLeft + 16, kLeft + 35), std::string(20, ' '));
  // Seven cells are read for a text of six; the blank at the end shows that the number stops
  // there.
  EXPECT_EQ(anna.row_text(kTop + 9, kLeft + 16, kLeft + 22), "-10000 ") << "room for it";
  EXPECT_EQ(anna.row_text(kTop + 3, kLeft + 5, kLeft + 34), "Caller No: 123456789 Banned: N")
      << "whole, one blank before the next label";
}

// A caller number is shown whole, up to the 11 characters of a 32-bit number, with
// "Banned:" and its value moved right to keep one blank before the label; going to a record
// with narrower values leaves nothing of the wider ones, and back shows the same row again.
TEST_F(UserScreen, CallerNumberWholeBeforeBannedAndNoCellsLeftOverTest) {
  // Up to eight digits "Banned:" stays in place: 7 is followed by eight blanks, 12345678 by one.
  // Nine digits push it right by one column and the eleven characters of the lowest number by
  // three. That number is written as a subtraction because 2147483648 does not fit an int.
  struct Case {
    int32_t caller_no;
    const char* row3;  // from "Caller No:" to the banned value
  } cases[] = {
      {7, "Caller No: 7        Banned: N"},
      {12345678, "Caller No: 12345678 Banned: N"},
      {123456789, "Caller No: 123456789 Banned: N"},
      {-2147483647 - 1, "Caller No: -2147483648 Banned: N"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row3);
    users[1].caller_no = c.caller_no;
    // Makes a second row of record 1 wide, so that moving to record 2 has to clear leftovers in
    // both rows.
    users[1].upload_files = -32768;
    users[2].caller_no = 5;
    write_users();
    // Four views of one scan: record 1, its narrow neighbour, record 1 again, and record 1 in the
    // editor.
    kit::Screen wide, narrow, back, editor;
    capture(wide);
    term.key(keys::Down);
    capture(narrow);
    term.key(keys::Up);
    capture(back);
    term.key(keys::F2);
    capture(editor);
    // The first Esc closes the editor, the second ends the scan.
    term.keys({keys::Esc, keys::Esc});
    orv::scan_users();
    const int len = static_cast<int>(std::string(c.row3).size());
    EXPECT_EQ(wide.row_text(kTop + 3, kLeft + 5, kLeft + 5 + len - 1), c.row3);
    // The rest of the row up to interior column 48 must be blank: 44 - len cells, which is 14 for
    // a row text of 30 characters.
    EXPECT_EQ(wide.row_text(kTop + 3, kLeft + 5 + len, kLeft + 48), std::string(44 - len, ' '));
    EXPECT_EQ(editor.row_text(kTop + 3, kLeft + 5, kLeft + 5 + len - 1), c.row3)
        << "the editor places the fields alike";
    // The full interior width of 49 columns: five blanks, 29 characters of text and 15 blanks. A
    // cell left over from the wider record would break the match.
    EXPECT_EQ(narrow.row_text(kTop + 3, kLeft, kLeft + 48),
              "     Caller No: 5        Banned: N" + std::string(15, ' '));
    EXPECT_EQ(narrow.row_text(kTop + 15, kLeft + 25, kLeft + 40), "K in 0     files");
    EXPECT_EQ(back.row_text(kTop + 3), wide.row_text(kTop + 3));
  }
}

TEST_F(UserScreen, KeysMoveAndWrapTest) {
  struct Case {
    const char* what;
    std::vector<kit::Key> keys;
    // Has one entry per key, because the loop below notes the name after each one, even when the
    // key should change nothing.
    std::vector<std::string> names;  // after each key
  };
  // All cases start on record 1, as each scan opens there. Going up from it leads to record 6 and
  // not to record 0. From record 3, N passes over the empty name of record 4 and stops at 5.
  const Case cases[] = {
      {"Up on record 1 shows maxUser, Down on maxUser shows 1",
       {keys::Up, keys::Down},
       {"anna berg", "The Sysop"}},
      {"PgUp and Left go back, PgDn and Right on",
       {keys::PgDn, keys::Right, keys::Left, keys::PgUp},
       {"Anna Kowalski", "Carl de Vries", "Anna Kowalski", "The Sysop"}},
      {"End and Home", {keys::End, keys::Home}, {"anna berg", "The Sysop"}},
      {"N before any ? finds the next name that is not empty",
       {keys::Down, keys::Down, ch('N')},
       {"Anna Kowalski", "Carl de Vries", "Dora Ng"}},
      {"n the same, wrapping to 1", {keys::End, ch('n')}, {"anna berg", "The Sysop"}},
      {"other keys change nothing",
       {ch('x'), keys::F5, keys::Enter},
       {"The Sysop", "The Sysop", "The Sysop"}},
      {"key codes are compared whole: N or ? with another scan code does nothing",
       {kit::Key{0x004E}, kit::Key{0x0C3F}, kit::Key{0x1C3F}},
       {"The Sysop", "The Sysop", "The Sysop"}},
  };
  for (const Case& c : cases) {
    // The cases share one fixture, so names from the previous scan would otherwise be compared
    // again.
    seen.clear();
    for (kit::Key k : c.keys) {
      term.key(k);
      note_name();
    }
    term.key(keys::Esc);
    orv::scan_users();
    EXPECT_EQ(seen, c.names) << c.what;
  }
}

TEST_F(UserScreen, FindsByNameTest) {
  struct Case {
    const char* what;
    // Called before the scan to queue the case's keys and actions; nothing is played until
    // scan_users() runs.
    std::function<void()> script;
    std::vector<std::string> names;
    bool not_found;
  };
  bool box = false;
  // Queues one complete search and the reading of the name it ends on. With not_found set it also
  // records the message and closes it with Space before the name is read.
  auto find = [this, &box](const std::string& text, bool not_found = false) {
    term.key(ch('?'));
    // These checks sit inside the action because the search window is gone by the time the scan
    // returns.
    term.action([this] {
      EXPECT_TRUE(term.contains("[ Find User ]"));
      EXPECT_EQ(term.attr(6, 20), 0x7E);
    });
    // Thirty Deletes empty a text of up to thirty characters, so what an earlier search left does
    // not join the new one.
    for (int i = 0; i < 30; ++i) term.key(keys::Delete);  // the previous text goes
    term.text(text);
    term.key(keys::Enter);
    if (not_found) {
      term.action([this, &box] { box = term.contains("User not found"); });
      term.key(keys::Space);
    }
    note_name();
  };
  // From record 1 "anna" finds 2, N goes on to 6, and the next N wraps back to 2. "sysop" occurs
  // in record 1 alone, which is the current one and so is not a match. After Esc the scan stays on
  // 2 although "dora" would have led to 5.
  const Case cases[] = {
      {"lower case finds capitals, then N searches on and wraps",
       [&] {
         find("  anna ");
         term.key(ch('N'));
         note_name();
         term.key(ch('N'));
         note_name();
       },
       {"Anna Kowalski", "anna berg", "Anna Kowalski"},
       false},
      {"a text only in the current record's name",
       [&] { find("sysop", true); },
       {"The Sysop"},
       true},
      {"Esc in the search window keeps the record",
       [&] {
         term.key(keys::Down);
         term.key(ch('?'));
         term.text("dora");
         term.key(keys::Esc);
         note_name();
       },
       {"Anna Kowalski"},
       false},
  };
  for (const Case& c : cases) {
    seen.clear();
    box = false;
    c.script();
    term.key(keys::Esc);
    orv::scan_users();
    EXPECT_EQ(seen, c.names) << c.what;
    // Also shows that the message did not appear in the cases where a name was found.
    EXPECT_EQ(box, c.not_found) << c.what;
  }
}

TEST_F(UserScreen, ABoardOfFiftyThousandCallersIsScannedToItsLastRecordTest) {
  users.resize(50001);
  users[50000].name = "Last Caller";
  write_users();
  term.key(ch('?'));
  term.text("last caller");
  term.key(keys::Enter);
  note_name();
  term.keys({keys::Home, keys::Up});  // Up from the first wraps to the last
  note_name();
  term.key(keys::Esc);
  orv::scan_users();
  EXPECT_EQ(seen, (std::vector<std::string>{"Last Caller", "Last Caller"}));
  EXPECT_FALSE(term.contains("User not found"));
}

TEST_F(UserScreen, EditorWritesOnlyTheRecordEditedTest) {
  // Taken before the edit so that bytes outside the edited fields can be compared one for one.
  const std::string before = orvtest::read_file(user_ctl());
  kit::Screen editor;
  term.keys({keys::Down, keys::F2});
  term.action([&] { editor = term.screen(); });
  // "Berlin" is as long as "Krakow". Typing replaces characters in place, so a shorter word would
  // leave the end of the old one.
  term.text("Berlin");                           // over "Krakow" in the first field
  term.keys({keys::Tab, keys::Tab, keys::Tab});  // phone, caller number, banned
  term.key(ch('y'));                             // banned, turned into Y
  term.key(keys::CtrlEnter);
  term.key(ch('y'));  // Is this information correct
  term.key(keys::Esc);
  orv::scan_users();

  EXPECT_EQ(editor.row_text(3, 11, 28), "[ Edit User Data ]");
  EXPECT_EQ(editor.row_text(21, 47, 58), " [Esc]=Quit ");
  EXPECT_EQ(editor.row_text(kTop + 4, kLeft + 16, kLeft + 35), std::string(20, ' '))
      << "password entry shows blanks";
  EXPECT_EQ(editor.get(kTop + 1, kLeft + 16).attr, 0x7F) << "the first field is edited";

  const std::string after = orvtest::read_file(user_ctl());
  ASSERT_EQ(after.size(), before.size());
  // Record 2 lies from 352 to 527; what comes before and after it must be the same bytes as
  // before.
  EXPECT_EQ(after.substr(0, 352), before.substr(0, 352));
  EXPECT_EQ(after.substr(528), before.substr(528));
  const std::string rec = after.substr(352, 176);
  const std::string old = before.substr(352, 176);
  using namespace std::string_literals;
  // The field takes 31 bytes: six letters, a NUL, 23 blanks of padding and a closing NUL. The s
  // suffix keeps the embedded NULs in the expected string.
  EXPECT_EQ(rec.substr(71, 31), "Berlin\0"s + std::string(23, ' ') + "\0"s);
  // The editor's Y is stored as the number 1, not as a letter.
  EXPECT_EQ(rec[68], 1) << "banned";
  EXPECT_EQ(rec.substr(0, 32), old.substr(0, 32)) << "deleted flag and name";
  EXPECT_EQ(rec[70], old[70]);
  EXPECT_EQ(rec.substr(154), old.substr(154));
  EXPECT_EQ(rec.substr(113, 7), "SECRET\0"s) << "password as the editor left it";
  // Rebuilding this from the five-place field would turn -10000 into -1000, so an unedited number
  // has to keep its old bytes.
  EXPECT_EQ(rec.substr(66, 2), old.substr(66, 2)) << "times called, wider than its field";
  // Eight places would cut 123456789 to 12345678.
  EXPECT_EQ(rec.substr(150, 4), old.substr(150, 4)) << "caller number, not edited";
}

// The password's places show blanks, so what the sysop types must not leave a tail of the
// hidden password behind it; a field only passed through keeps the password.
TEST_F(UserScreen, TypedPasswordReplacesTheHiddenOneWholeTest) {
  using namespace std::string_literals;
  struct Case {
    const char* what;
    std::function<void()> keys_at_password;
    // Includes the closing NUL, which is what proves there is no tail: with one, "ab" over SECRET
    // would be stored as ABCRET. It also shows that the password is stored in capitals.
    std::string stored;
  };
  const std::vector<Case> cases = {
      {"a shorter password typed", [&] { term.text("ab"); }, "AB\0"s},
      {"passed through with Tab", [&] { term.key(keys::Tab); }, "SECRET\0"s},
      {"a typed character taken back",
       [&] {
         term.keys({ch('x'), keys::Backspace});
       },
       "\0"s},
  };
  for (const Case& c : cases) {
    // The case before has saved a password, so the file is put back first.
    write_users();
    term.keys({keys::Down, keys::F2});
    term.keys({keys::Tab, keys::Tab, keys::Tab, keys::Tab});  // to the password
    c.keys_at_password();
    term.key(keys::CtrlEnter);
    term.key(ch('y'));  // Is this information correct
    term.key(keys::Esc);
    orv::scan_users();
    EXPECT_EQ(record_bytes(2).substr(113, c.stored.size()), c.stored) << c.what;
  }
}

TEST_F(UserScreen, EscAndNoLeaveTheFileAsItWasTest) {
  const std::string before = orvtest::read_file(user_ctl());
  // Typing "Oslo" over "Krakow" leaves its last two letters, giving "Osloow". Seeing that text
  // after the N shows that the editor came back with the typed text and not with the record's.
  bool typed_kept = false;
  // Esc in the editor; then an edit answered N, shown again with the typed text, then Esc.
  term.keys({keys::Down, keys::F2});
  term.text("Oslo");
  term.key(keys::Esc);
  term.key(keys::F2);
  term.text("Oslo");
  term.keys({keys::CtrlEnter, ch('n')});
  term.action([&] { typed_kept = term.row_text(kTop + 1, kLeft + 16, kLeft + 21) == "Osloow"; });
  // One Esc for the reopened editor and one for the scan window.
  term.keys({keys::Esc, keys::Esc});
  orv::scan_users();
  EXPECT_TRUE(typed_kept);
  EXPECT_EQ(orvtest::read_file(user_ctl()), before);
}

TEST_F(UserScreen, EditMergedWithTheHostsChangeTest) {
  struct Case {
    const char* what;
    std::function<void(hosttree::User&)> host;  // done while the editor is open
    std::vector<kit::Key> answers;              // to the conflict question
    std::string from, last_date, password;
    bool asked;
    std::string typed_password = {};  // typed into the password field after From; empty: left
    const char* field = "From";       // the field the question is about
  };
  using namespace std::string_literals;
  const Case cases[] = {
      {"the host's last call kept beside the sysop's edit",
       [](hosttree::User& u) { u.last_date = "12-24-98"; },
       {},
       "Berlin\0"s,
       "12-24-98",
       "SECRET\0"s,
       false},
      {"a new password set by the host is kept",
       [](hosttree::User& u) { u.password = "NEWPW"; },
       {},
       "Berlin\0"s,
       "12-01-98",
       "NEWPW\0"s,
       false},
      {"same field changed: the host's value kept on N",
       [](hosttree::User& u) { u.from = "Gdansk"; },
       {ch('n')},
       "Gdansk\0"s,
       "12-01-98",
       "SECRET\0"s,
       true},
      {"same field changed: the sysop's value kept on Y",
       [](hosttree::User& u) { u.from = "Gdansk"; },
       {ch('y')},
       "Berlin\0"s,
       "12-01-98",
       "SECRET\0"s,
       true},
      // The question about a password shows neither the sysop's nor the host's.
      {"password changed on both sides: asked without showing either",
       [](hosttree::User& u) { u.password = "HOSTPW"; },
       {ch('y')},
       "Berlin\0"s,
       "12-01-98",
       "MINEPW\0"s,
       true,
       "minepw",
       "Password"},
  };
  for (const Case& c : cases) {
    write_users();
    bool asked = false;
    term.keys({keys::Down, keys::F2});
    term.action([&] {
      hosttree::User u = users[2];
      c.host(u);
      std::string bytes = orvtest::read_file(user_ctl());
      bytes.replace(352, 154, hosttree::user_record(u).substr(0, 154));
      orvtest::write_file(user_ctl(), bytes);
    });
    term.text("Berlin");
    if (!c.typed_password.empty()) {
      // From, Phone No, Caller No and Banned lead to the password field.
      for (int field = 0; field < 4; ++field) term.key(keys::Enter);
      term.text(c.typed_password);
    }
    term.keys({keys::CtrlEnter, ch('y')});
    term.action([&] {
      asked = term.contains(std::string(c.field) + " was changed on another line");
      if (asked && c.typed_password.empty()) {
        EXPECT_TRUE(term.contains("Gdansk")) << c.what;
      }
      if (asked && !c.typed_password.empty()) {
        EXPECT_TRUE(term.contains("Yours: (not shown)")) << c.what;
        EXPECT_TRUE(term.contains("Now:   (not shown)")) << c.what;
        for (const char* secret : {"MINEPW", "HOSTPW", "SECRET"})
          EXPECT_FALSE(term.contains(secret)) << c.what << ": " << secret;
      }
    });
    for (kit::Key k : c.answers) term.key(k);
    term.key(keys::Esc);
    orv::scan_users();
    const std::string rec = record_bytes(2);
    EXPECT_EQ(asked, c.asked) << c.what;
    EXPECT_EQ(rec.substr(71, c.from.size()), c.from) << c.what;
    EXPECT_EQ(rec.substr(47, 8), c.last_date) << c.what;
    EXPECT_EQ(rec.substr(113, c.password.size()), c.password) << c.what;
  }
}

TEST_F(UserScreen, FileErrorsAreToldAndNothingIsScannedTest) {
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* message;
  };
  // The last file has 176 + 90 bytes: record 0 is whole and record 1 is not, so there is no user
  // to show. A file with record 0 alone counts as empty for the scan.
  const Case cases[] = {
      {"missing", [&] { fs::remove(user_ctl()); }, "cannot be opened"},
      {"empty", [&] { orvtest::write_file(user_ctl(), ""); }, "holds no user record"},
      {"record 0 and a partial record only",
       [&] { orvtest::write_file(user_ctl(), std::string(176 + 90, 'x')); },
       "holds no user record"},
  };
  for (const Case& c : cases) {
    c.make();
    bool told = false, scanned = false;
    term.action([&] {
      told = term.contains(c.message) && term.contains("[ Error ]");
      scanned = term.contains("[ Scan User Data ]");
    });
    term.key(keys::Space);
    orv::scan_users();
    EXPECT_TRUE(told) << c.what;
    EXPECT_FALSE(scanned) << c.what;
    // The Space that closes the message is the last key of the script; the scan must end by
    // itself, without an Esc.
    EXPECT_TRUE(term.script_done()) << c.what;
  }
}

// The record number still exists, but its name is no longer the one the editor opened, so the edit
// belongs to somebody else and must be refused.
TEST_F(UserScreen, RecordGivenToAnotherUserIsNotWrittenTest) {
  std::string host_record;
  term.keys({keys::Down, keys::F2});
  term.text("Oslo");
  term.action([&] {
    users[2].name = "Zoe New";  // the host reuses the record meanwhile
    write_users();
    // Read after the host's write, since that is the state the refused edit has to leave behind.
    host_record = record_bytes(2);
  });
  term.keys({keys::CtrlEnter, ch('y')});
  bool told = false;
  term.action([&] { told = term.contains("Record 2 now holds Zoe New"); });
  term.keys({keys::Space, keys::Esc});
  orv::scan_users();
  EXPECT_TRUE(told);
  EXPECT_EQ(record_bytes(2), host_record);
}

// Browsing takes no lock; the write of an edit does: while another process (flock(1), as
// another ORV) holds the board, the edit waits, is refused and nothing is written.
TEST_F(UserScreen, EditNotWrittenWhileAnotherOrvHoldsTheBoardTest) {
  const std::string lock_file = (drive_c / "GT" / "ORV.LCK").string();
  dos::board_lock_config().file = lock_file;
  dos::board_lock_config().wait_ms = 100;
  pid_t holder = -1;
  char* argv[] = {const_cast<char*>("flock"), const_cast<char*>(lock_file.c_str()),
                  const_cast<char*>("sleep"), const_cast<char*>("30"), nullptr};
  // In a process group of its own: flock(1) runs sleep as its child, and both must go at
  // the end (a sleep left over would hold the lock, and the test's output, for 30 s).
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attr, 0);
  const int spawned = posix_spawnp(&holder, "flock", nullptr, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  ASSERT_EQ(spawned, 0);
  // Until the holder has it, a lock of our own would still be granted. A busy machine may
  // take its time to start flock(1): a generous deadline, and the test stops without it.
  bool held = false;
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
       !held && std::chrono::steady_clock::now() < until;) {
    int fd = ::open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (fd >= 0) ::close(fd);
    if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!held) {
    ::kill(-holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
  }
  ASSERT_TRUE(held) << "flock(1) never took the board lock";
  const std::string before = orvtest::read_file(user_ctl());
  bool browsed = false, told = false, typed_kept = false;
  std::string while_held;
  term.keys({keys::Down});
  term.action([&] { browsed = shown_name() == "Anna Kowalski"; });
  term.keys({keys::F2});
  term.text("Oslo");
  term.keys({keys::CtrlEnter, ch('y')});
  term.action([&] { told = term.contains("Another Orvane is changing this board"); });
  term.keys({keys::Space});
  // The editor comes back with what was typed; once the other lets go, it is written.
  term.action([&] {
    typed_kept = term.contains("[ Edit User Data ]") &&
                 term.row_text(kTop + 1, kLeft + 16, kLeft + 21) == "Osloow";
    while_held = orvtest::read_file(user_ctl());
    ::kill(-holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
  });
  term.keys({keys::CtrlEnter, ch('y'), keys::Esc});
  orv::scan_users();
  dos::board_lock_config() = {};
  EXPECT_TRUE(browsed);
  EXPECT_TRUE(told);
  EXPECT_TRUE(typed_kept);
  EXPECT_EQ(while_held, before);
  EXPECT_EQ(record_bytes(2).substr(71, 7), std::string("Osloow\0", 7));
  EXPECT_TRUE(term.script_done());
}

TEST_F(UserScreen, ReadOnlyUserFileIsRefusedBeforeTheEditorOpensTest) {
  const std::string before = orvtest::read_file(user_ctl());
  fs::permissions(user_ctl(), fs::perms::owner_read);
  bool told = false, edited = false;
  term.keys({keys::Down, keys::F2});
  term.action([&] {
    told = term.contains("user.ctl: the file is read-only") &&
           term.contains("The record cannot be edited.");
    edited = term.contains("[ Edit User Data ]");
  });
  term.keys({keys::Space, keys::Esc});
  orv::scan_users();
  fs::permissions(user_ctl(), fs::perms::owner_all);
  EXPECT_TRUE(told);
  EXPECT_FALSE(edited);
  EXPECT_TRUE(term.script_done());
  EXPECT_EQ(orvtest::read_file(user_ctl()), before);
}

TEST_F(UserScreen, RecordGoneBeforeTheWriteIsToldTest) {
  term.keys({keys::End, keys::F2});
  term.text("Oslo");
  term.action([&] {
    // The host shrinks the file while the editor is open.
    std::string bytes = orvtest::read_file(user_ctl());
    // Keeps 880 bytes, records 0 to 4, so record 6 in the editor no longer exists.
    orvtest::write_file(user_ctl(), bytes.substr(0, 176 * 5));
  });
  term.keys({keys::CtrlEnter, ch('y')});
  bool told = false;
  term.action([&] { told = term.contains("The edit was not written"); });
  term.keys({keys::Space});
  note_name();  // the last record left: the scan stays within the file
  term.key(keys::Esc);
  orv::scan_users();
  EXPECT_TRUE(told);
  // Record 4 is now the last and its name is empty. The single empty entry shows that the scan
  // went there after the message.
  EXPECT_EQ(seen, std::vector<std::string>{""});
  // A write at the old offset would have made the file longer again.
  EXPECT_EQ(orvtest::read_file(user_ctl()).size(), 176u * 5);
}

TEST_F(UserScreen, SysopProgramFromTheHostDirectoryElsePathTest) {
  const fs::path log = scratch.path() / "calls.log";
  const fs::path bin = scratch.path() / "bin";
  fs::create_directories(bin);
  // Both scripts append a line to the same log, so its content gives which program ran and in what
  // order.
  orvtest::write_script(bin / "sysop.exe", "echo path >> '" + log.string() + "'\n");
  const char* old_path = std::getenv("PATH");
  // Copied at once, because the setenv below may make the pointer from getenv invalid.
  const std::string saved = old_path ? old_path : "";
  setenv("PATH", (bin.string() + ":" + saved).c_str(), 1);
  // The host directory has no SYSOP.EXE yet, so the one on the PATH is run.
  orv::call_sysop();
  // $# is the number of arguments; the expected "host 0" shows that the program is started without
  // any.
  orvtest::write_script(drive_c / "GT" / "SYSOP.EXE",
                        "echo \"host $#\" >> '" + log.string() + "'\n");
  orv::call_sysop();
  setenv("PATH", saved.c_str(), 1);
  EXPECT_EQ(orvtest::read_file(log), "path\nhost 0\n");
}

}  // namespace
