// The Messages commands on the memory terminal over the board builder's board: the Delete
// and Renumber forms, DELREN run once per chosen area with its arguments as the board's
// stand-in logs them, Esc starting nothing, the settings left alone, and MMR.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "dosprog.h"
#include "hosttree.h"
#include "kit/keys.h"
#include "main/orv_fixture.h"
#include "main/paths.h"
#include "main/settings.h"
#include "msg/msg_menu.h"

namespace {

namespace keys = kit::keys;
namespace fs = std::filesystem;
using Args = std::vector<std::string>;

using orvtest::ch;

// An area whose directory holds characters a command interpreter would act on.
constexpr const char* kOddDir = "C:\\GT\\MSGS\\ODD;$(X)&";

class MsgScreen : public orvtest::OrvTest {
 protected:
  void SetUp() override {
    OrvTest::SetUp();
    board = hosttree::make_board(scratch.path() / "board");
    dos::init_drives(board.orvdrives, board.root.string());
    orv::host_paths().GTPath = "C:\\GT";
    orv::host_paths().CbsBbs = "C:\\GT\\BBS";
    // One more area at the end of GTMDIR.BBS.
    fs::create_directories(board.gt / "MSGS" / "ODD;$(X)&");
    // The file is read and rewritten with the new line at its end, so the odd area is the last one
    // in the picker and must also be the last in dirs.
    std::string gtmdir = orvtest::read_file(board.gt / "GTMDIR.BBS");
    orvtest::write_file(board.gt / "GTMDIR.BBS",
                        gtmdir + "10 " + std::string(kOddDir) + " Odd Area\r\n");
    // Same order as GTMDIR.BBS: picker entry n is dirs[n - 1], since entry 0 stands for all areas.
    for (const auto& a : board.message_areas) dirs.push_back(a.dos_dir);
    dirs.push_back(kOddDir);
    // getenv returns null for an unset variable, and a std::string must not be built from null.
    saved_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // Cleared so that the environment the tests are started from cannot change how DELREN is run.
    unsetenv("ORVSHDOS");
    unsetenv("ORVPAUSE");
  }
  void TearDown() override {
    // The environment belongs to the whole process, so a PATH changed by one test would otherwise
    // reach the next.
    setenv("PATH", saved_path.c_str(), 1);
    unsetenv("ORVSHDOS");
    OrvTest::TearDown();
  }
  // Picks one program's calls out of the shared log, in the order they ran. The log is not
  // cleared, so a second command in the same test adds to the first one's calls.
  std::vector<Args> calls(const std::string& program) const {
    std::vector<Args> out;
    for (const hosttree::Call& c : hosttree::read_calls(board))
      if (c.program == program) out.push_back(c.args);
    return out;
  }
  // The form accepted as it opens, confirmed, and the picker's entry `entry` chosen
  // (0 is ALL MESSAGE AREAS).
  void accept_and_pick(int fields, int entry) {
    // One Enter per field: three in the Delete form, one in the Renumber form. The values the form
    // opened with are kept.
    for (int i = 0; i < fields; ++i) term.key(keys::Enter);
    term.key(ch('y'));
    for (int i = 0; i < entry; ++i) term.key(keys::Down);
    term.key(keys::Enter);
  }

  hosttree::Board board;
  std::vector<std::string> dirs;  // in GTMDIR.BBS order
  std::string saved_path;
};

// Choosing all areas must give one DELREN run per line of GTMDIR.BBS, each announced in the
// progress window before it starts.
TEST_F(MsgScreen, DeleteRunsDelrenOncePerAreaInOrderTest) {
  kit::Screen form;
  std::vector<std::string> announced;  // the progress window's last line before each run
  // Called each time the terminal is handed over for a program, so the screen is examined at the
  // moment DELREN is about to run.
  term.on_suspend = [&] {
    EXPECT_EQ(term.ch(5, 8), 0xC9) << "the form stays open under the progress window";
    EXPECT_EQ(term.ch(9, 10), 0xDA) << "progress window at rows 9-13, columns 10-70";
    EXPECT_EQ(term.attr(10, 11), 0x3F);
    std::string line;
    // Searches upward from the window's bottom row for the last line with text. On a blank row
    // find_last_not_of gives npos, and npos + 1 is 0, so the whole row is erased and the loop goes
    // on.
    for (int row = 12; row >= 10 && line.empty(); --row) {
      line = term.row_text(row, 11, 69);
      line.erase(line.find_last_not_of(' ') + 1);
    }
    announced.push_back(line);
  };
  // Queued ahead of the keys, so it copies the form before any of them changes it.
  term.action([&] { form = term.screen(); });
  accept_and_pick(3, 0);
  orv::del_msgs();
  // The callback refers to local variables of this test, so it must not outlive them.
  term.on_suspend = nullptr;
  EXPECT_NE(term.ch(5, 8), 0xC9) << "the form is closed at the end";

  // The form: rows 5-10, columns 8-55, labels at column 3, fields at 37.
  EXPECT_EQ(form.get(5, 8).ch, 0xC9);
  EXPECT_EQ(form.row_text(5, 9, 31), "[ Delete Message Data ]");
  EXPECT_EQ(form.row_text(10, 37, 48), " [Esc]=Quit ");
  EXPECT_EQ(form.row_text(6, 12, 36), "No of Messages to Retain:");
  EXPECT_EQ(form.row_text(8, 12, 36), "Delete Recieved Messages:");
  EXPECT_EQ(form.row_text(6, 46, 50), "01000");
  EXPECT_EQ(form.row_text(7, 46, 50), "00028");
  EXPECT_EQ(form.row_text(8, 46, 46), "N");

  std::vector<Args> want;
  std::vector<std::string> lines;
  for (const std::string& d : dirs) {
    // The form's 01000 and 00028 become 1000 and /D0028; the N in the third field leaves out /RX.
    want.push_back({"/D", d, "1000", "/D0028"});
    lines.push_back(" Deleting Messages in <" + d + ">");
  }
  EXPECT_EQ(calls("DELREN.EXE"), want);
  EXPECT_EQ(announced, lines);
  // Run on the host directory's path: in the directory that holds it.
  for (const hosttree::Call& c : hosttree::read_calls(board))
    EXPECT_EQ(fs::path(c.cwd), fs::canonical(board.drive_c)) << c.program;
}

// 500, 7 and y are typed over the defaults and give 500, /D0007 and /RX. The second y confirms the
// form, and two Downs reach entry 2, which is dirs[1].
TEST_F(MsgScreen, DeleteFormValuesApplyToThisRunOnlyTest) {
  term.text("500");  // clears the field at the first character
  term.key(keys::Enter);
  term.text("7");
  term.key(keys::Enter);
  term.key(ch('y'));
  term.key(keys::Enter);
  term.key(ch('y'));
  term.keys({keys::Down, keys::Down, keys::Enter});
  orv::del_msgs();
  EXPECT_EQ(calls("DELREN.EXE"), (std::vector<Args>{{"/D", dirs[1], "500", "/D0007", "/RX"}}));
  // A newly built Settings holds the defaults, so equality shows that the typed values were not
  // written back.
  const orv::Settings fresh;
  EXPECT_EQ(orv::settings().MaxMsgs, fresh.MaxMsgs);
  EXPECT_EQ(orv::settings().MaxAge, fresh.MaxAge);
  EXPECT_EQ(orv::settings().DelRx, fresh.DelRx);
}

// The same command runs twice, first with DELREN.EXE in the host directory and then without it.
// The two programs log under different names, which tells which one was started.
TEST_F(MsgScreen, RenumberTakesDelrenFromTheHostDirectoryElsePathTest) {
  kit::Screen form;
  term.action([&] { form = term.screen(); });
  bool form_open = false;
  // The corners at rows 5 and 7 are both checked, so the whole form has to be on screen, not just
  // its top.
  term.on_suspend = [&] { form_open = term.ch(5, 8) == 0xC9 && term.ch(7, 8) == 0xC8; };
  // Entry 0 is all areas, so the last area's entry equals the number of areas.
  accept_and_pick(1, static_cast<int>(dirs.size()));  // the odd area, last
  orv::ren_msgs();
  term.on_suspend = nullptr;
  EXPECT_TRUE(form_open) << "the form stays open while DELREN runs";
  EXPECT_EQ(form.row_text(5, 9, 33), "[ Renumber Message Data ]");
  EXPECT_EQ(form.row_text(6, 12, 39), "New Starting Message Number:");
  EXPECT_EQ(form.get(7, 8).ch, 0xC8) << "rows 5 to 7";
  // The odd directory arrives as one unchanged argument: no command interpreter has split it at
  // the semicolon or expanded the $(X).
  EXPECT_EQ(calls("DELREN.EXE"), (std::vector<Args>{{"/R", kOddDir, "00001"}}));

  // Without a copy in the host directory, the one along PATH.
  fs::remove(board.gt / "DELREN.EXE");
  const fs::path bin = scratch.path() / "bin";
  fs::create_directories(bin);
  hosttree::write_stand_in(bin / "DELREN", "PATH DELREN", board.calls_log);
  // The new directory goes in front, so its DELREN wins, while the programs on the former PATH can
  // still be found.
  setenv("PATH", (bin.string() + ":" + saved_path).c_str(), 1);
  accept_and_pick(1, 1);
  orv::ren_msgs();
  EXPECT_EQ(calls("PATH DELREN"), (std::vector<Args>{{"/R", dirs[0], "00001"}}));
  EXPECT_EQ(orv::settings().MsgStart, orv::Settings{}.MsgStart);
}

// A DOS DELREN (the recorder, an MZ executable) runs in the emulator without a window, also
// without a display: its record holds its command tail and the directory it ran in, C:\.
class DosDelren : public MsgScreen {
 protected:
  // The names are collected before any run and sorted to match the order in the record. The record
  // itself is written under C:\GT, so it does not add to the files of C:\.
  void SetUp() override {
    MsgScreen::SetUp();
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("ORVDOSEMU");
    for (const auto& e : fs::directory_iterator(board.drive_c))
      if (e.is_regular_file()) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
  }
  std::string assembled() {
    return dosprog::assemble_recorder((board.gt / "DELREN.EXE").string(), "C:\\GT\\REC.TXT", 0,
                                      dosprog::Format::Exe);
  }
  // What one run records: its tail, C:\ and the files there.
  std::string run_record(const std::string& tail) const {
    std::string r = "tail: " + tail + "\r\ndir:C:\\\r\n";
    for (const std::string& n : names) r += "file:" + n + "\r\n";
    return r;
  }
  // A missing record reads as empty text, so a DELREN that never ran shows up as a plain mismatch.
  std::string record() const {
    return fs::exists(board.gt / "REC.TXT") ? orvtest::read_file(board.gt / "REC.TXT") : "";
  }
  std::vector<std::string> names;  // the files of C:\, as DOS lists them
};

TEST_F(DosDelren, DeleteOnOneAreaTest) {
  DOSPROG_REQUIRE_TOOLS();
  ASSERT_EQ(assembled(), "");
  accept_and_pick(3, 2);
  orv::del_msgs();
  EXPECT_TRUE(term.script_done());
  EXPECT_EQ(record(), run_record("/D " + dirs[1] + " 1000 /D0028"));
}

// Each run appends to the same record, so the expected text is one block per area in picker order,
// the odd directory included.
TEST_F(DosDelren, RenumberOnAllMessageAreasTest) {
  DOSPROG_REQUIRE_TOOLS();
  ASSERT_EQ(assembled(), "");
  accept_and_pick(1, 0);
  orv::ren_msgs();
  EXPECT_TRUE(term.script_done());
  std::string expected;
  for (const std::string& d : dirs) expected += run_record("/R " + d + " 00001");
  EXPECT_EQ(record(), expected);
}

// Covers each way out before DELREN starts: Esc at the form or the picker, N to the question, and
// values the form refuses. In the refused cases Space closes the message box and Esc then leaves
// the form.
TEST_F(MsgScreen, EscOrNoStartsNothingTest) {
  struct Case {
    const char* what;
    std::function<void()> script;
    void (*command)();
  };
  const Case cases[] = {
      {"Esc in the Delete form", [&] { term.key(keys::Esc); }, orv::del_msgs},
      {"Esc in the Renumber form", [&] { term.key(keys::Esc); }, orv::ren_msgs},
      {"N to the question, then Esc",
       [&] {
         // N returns to the form rather than leaving the command, so an Esc is still needed.
         term.keys({keys::Enter, keys::Enter, keys::Enter, ch('n'), keys::Esc});
       },
       orv::del_msgs},
      {"Esc in the area picker",
       [&] {
         term.keys({keys::Enter, ch('y'), keys::Esc});
       },
       orv::ren_msgs},
      {"a blank number refused, then Esc",
       [&] {
         // The first character typed clears the field, so a single blank empties it.
         term.text(" ");
         term.keys({keys::Enter, keys::Enter, keys::Enter});
         term.action([&] { EXPECT_TRUE(term.contains("Empty Fields are not allowed")); });
         term.keys({keys::Space, keys::Esc});
       },
       orv::del_msgs},
      {"a blank between the digits refused, then Esc",
       [&] {
         term.keys({keys::Right, keys::Space});  // 01000 becomes 0 000, kept as 0 by DELREN
         term.keys({keys::Enter, keys::Enter, keys::Enter});
         term.action([&] { EXPECT_TRUE(term.contains("no blank or other sign")); });
         term.keys({keys::Space, keys::Esc});
       },
       orv::del_msgs},
      {"a renumbering start of two words refused, then Esc",
       [&] {
         term.text("0 1");
         term.key(keys::Enter);
         term.action([&] { EXPECT_TRUE(term.contains("no blank or other sign")); });
         term.keys({keys::Space, keys::Esc});
       },
       orv::ren_msgs},
  };
  // The cases share one board and one log, so a run started by one case would also fail those
  // after it.
  for (const Case& c : cases) {
    c.script();
    c.command();
    // Keys left over would mean that the command ended early, and they would be taken by the next
    // case.
    EXPECT_TRUE(term.script_done()) << c.what;
    EXPECT_TRUE(hosttree::read_calls(board).empty()) << c.what;
  }
}

TEST_F(MsgScreen, DelrenOutputGoesToTheNullDeviceUnlessOrvshdosTest) {
  const fs::path log = scratch.path() / "out.log";
  // The script reports where its own output and error streams lead, one line each, read from the
  // shell's entries under /proc.
  orvtest::write_script(board.gt / "DELREN.EXE",
                        "o=$(readlink /proc/$$/fd/1); e=$(readlink /proc/$$/fd/2)\n"
                        "printf '%s\\n%s\\n' \"$o\" \"$e\" >> '" +
                            log.string() + "'\n");
  accept_and_pick(3, 1);
  orv::del_msgs();
  // From here the variable is present, so the second run keeps its own output streams.
  setenv("ORVSHDOS", "", 1);
  accept_and_pick(3, 1);
  orv::del_msgs();
  std::string out = orvtest::read_file(log);
  EXPECT_THAT(out, ::testing::StartsWith("/dev/null\n/dev/null\n"));
  // The first run's two lines take 20 characters, 10 each with the newline, so the search from 20
  // sees just the second run's.
  EXPECT_EQ(out.find("/dev/null", 20), std::string::npos) << out;
}

// The first call finds no path and shows a message, which the Space closes. The second gets a
// command line with uneven blanks, which must split into the program and two arguments with no
// empty ones.
TEST_F(MsgScreen, MmrRunsItsCommandOrSaysItIsNotSetTest) {
  bool told = false;
  term.action([&] { told = term.contains("MMR Path not set. Run Configure!"); });
  term.key(keys::Space);
  orv::exec_mmr();
  EXPECT_TRUE(told);

  hosttree::write_stand_in(board.gt / "MMR.EXE", "MMR.EXE", board.calls_log);
  orv::settings().MMRPath = "C:\\GT\\MMR.EXE  /SCAN   ALL ";
  orv::exec_mmr();
  EXPECT_EQ(calls("MMR.EXE"), (std::vector<Args>{{"/SCAN", "ALL"}}));
}

}  // namespace
