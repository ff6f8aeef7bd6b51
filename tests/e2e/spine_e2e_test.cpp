// ORV from start to exit in tmux on a fresh board: the title, the main menu bar in its
// columns, the ways out (Alt-X and its question, Exit/Confirm) with exit status 0 and the
// terminal given back, and the fatal exits with their status and text.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "hosttree.h"
#include "tmux/session.h"

namespace fs = std::filesystem;

namespace {

class Spine : public ::testing::Test {
 protected:
  void SetUp() override {
    E2E_REQUIRE_TMUX();
    // A directory of this run's own: other builds may run the same test at the same time.
    std::string templ =
        (fs::path(::testing::TempDir()) /
         ("spine_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
          "_XXXXXX"))
            .string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr) << templ;
    dir_ = templ;
  }
  void TearDown() override {
    session_.reset();
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  hosttree::Board make(const hosttree::Options& o = {}) {
    return hosttree::make_board(dir_ / "board", o);
  }

  e2e::TmuxSession& start(const hosttree::Board& b, const std::vector<std::string>& args = {},
                          e2e::Env env_changes = {}) {
    e2e::Env env = b.env();
    env.push_back({"LANG", "C.UTF-8"});
    for (const auto& change : env_changes) {
      auto it = std::find_if(env.begin(), env.end(),
                             [&](const auto& e) { return e.first == change.first; });
      if (it != env.end())
        it->second = change.second;
      else
        env.push_back(change);
    }
    std::vector<std::string> argv = {ORV_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    session_ = std::make_unique<e2e::TmuxSession>(argv, env, b.gt.string());
    return *session_;
  }

  // From the title window to the main menu.
  ::testing::AssertionResult reach_menu(e2e::TmuxSession& s) {
    if (!s.error().empty()) return ::testing::AssertionFailure() << s.error();
    if (!s.wait_for("Any key to continue"))
      return ::testing::AssertionFailure() << "no title window:\n" << s.dump();
    s.send_keys({"Space"});
    if (!s.wait_gone("Any key to continue") || !s.wait_for("Bulletins"))
      return ::testing::AssertionFailure() << "no main menu:\n" << s.dump();
    return ::testing::AssertionSuccess();
  }

  // Alt-X, Y at the quit question, and the program ends with status 0.
  ::testing::AssertionResult quit_with_alt_x(e2e::TmuxSession& s) {
    s.send_keys({"M-x"});
    if (!s.wait_for("Quit Orvane, are you sure?"))
      return ::testing::AssertionFailure() << "no quit question:\n" << s.dump();
    s.send_keys({"y"});
    const auto status = s.wait_exit();
    if (status != 0)
      return ::testing::AssertionFailure()
             << "exit status " << (status ? std::to_string(*status) : "none") << ":\n"
             << s.dump();
    return ::testing::AssertionSuccess();
  }

  // The screen's rows above the status line once they have stopped changing: what a test
  // compares the screen with after a window has come and gone.
  static std::vector<std::string> settled_rows(e2e::TmuxSession& s) {
    s.settled();
    std::vector<std::string> rows = s.screen();
    rows.resize(kRowsAboveStatus);
    return rows;
  }
  // Waits until the rows above the status line are `before` again (a closed window is given
  // back cell by cell), then checks them row by row.
  static void expect_rows_back(e2e::TmuxSession& s, const std::vector<std::string>& before) {
    std::vector<std::string> after;
    e2e::eventually([&] {
      after = s.screen();
      after.resize(kRowsAboveStatus);
      return after == before;
    });
    for (size_t row = 0; row < kRowsAboveStatus; ++row)
      EXPECT_EQ(after[row], before[row]) << "row " << row;
  }
  static constexpr size_t kRowsAboveStatus = 23;

  fs::path dir_;
  std::unique_ptr<e2e::TmuxSession> session_;
};

TEST_F(Spine, MenuBarShowsItsEntriesInTheirColumns) {
  struct Entry {
    const char* label;
    size_t column;
  };
  struct Case {
    const char* name;
    hosttree::Options options;
    std::vector<Entry> shown;
    std::vector<Entry> missing;
  };
  hosttree::Options bare;
  bare.sysop_exe = bare.delren_exe = false;
  bare.exec.clear();
  const Case cases[] = {
      {"full board",
       {},
       {{"Users", 1},
        {"Messages", 7},
        {"Files", 16},
        {"Netmail", 22},
        {"Bulletins", 30},
        {"Screens", 40},
        {"General", 48},
        {"Execute", 56},
        {"Exit", 75}},
       {}},
      {"no SYSOP.EXE, no DELREN.EXE, no Execute entries",
       bare,
       {{"Users", 1},
        {"Files", 16},
        {"Netmail", 22},
        {"Bulletins", 30},
        {"Screens", 40},
        {"General", 48},
        {"Exit", 75}},
       {{"Messages", 7}, {"Execute", 56}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    auto& s = start(make(c.options));
    ASSERT_TRUE(reach_menu(s));
    // The bar may still be being drawn when its first labels show.
    std::string bar;
    e2e::eventually([&] {
      bar = s.screen()[0];
      return std::all_of(c.shown.begin(), c.shown.end(), [&](const Entry& e) {
        return e2e::columns(bar, e.column, std::string(e.label).size()) == e.label;
      });
    });
    for (const auto& e : c.shown)
      EXPECT_EQ(e2e::columns(bar, e.column, std::string(e.label).size()), e.label)
          << "bar: [" << bar << "]";
    for (const auto& e : c.missing) EXPECT_EQ(bar.find(e.label), std::string::npos) << bar;
    EXPECT_TRUE(quit_with_alt_x(s));
  }
}

TEST_F(Spine, LeavingEndsWithStatusZeroAndGivesTheTerminalBack) {
  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> steps;  // keys to send, then text to wait for
    std::vector<std::string> waits;
  };
  const Case cases[] = {
      {"Alt-X, then Y", {{"M-x"}, {"y"}}, {"Quit Orvane, are you sure?", ""}},
      {"Alt-X, then Enter takes the default Y",
       {{"M-x"}, {"Enter"}},
       {"Quit Orvane, are you sure?", ""}},
      // The bar starts on Exit: Enter opens its pull-down, C confirms.
      {"Exit, Confirm", {{"Enter"}, {"C"}}, {"Confirm", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    auto& s = start(make());
    ASSERT_TRUE(reach_menu(s));
    for (size_t i = 0; i < c.steps.size(); ++i) {
      s.send_keys(c.steps[i]);
      if (!c.waits[i].empty()) {
        ASSERT_TRUE(s.wait_for(c.waits[i])) << s.dump();
      }
    }
    ASSERT_EQ(s.wait_exit(), 0) << s.dump();
    // tmux may mark the pane dead before it has read the program's last output.
    EXPECT_TRUE(s.wait_gone("Bulletins")) << s.dump();
    EXPECT_TRUE(s.wait_gone("Quit Orvane")) << s.dump();
  }
}

TEST_F(Spine, DecliningTheQuitQuestionReturnsToTheMenu) {
  auto& s = start(make());
  ASSERT_TRUE(reach_menu(s));
  const auto before = settled_rows(s);
  for (const char* no : {"n", "Escape"}) {
    SCOPED_TRACE(no);
    s.send_keys({"M-x"});
    ASSERT_TRUE(s.wait_for("Quit Orvane, are you sure?")) << s.dump();
    s.send_keys({no});
    ASSERT_TRUE(s.wait_gone("Quit Orvane")) << s.dump();
    // Back exactly where Alt-X was pressed (the clock on the status line aside).
    expect_rows_back(s, before);
  }
  // A second Alt-X while the question is open opens no second question: one N closes it.
  s.send_keys({"M-x"});
  ASSERT_TRUE(s.wait_for("Quit Orvane, are you sure?")) << s.dump();
  s.send_keys({"M-x"});
  s.send_keys({"n"});
  ASSERT_TRUE(s.wait_gone("Quit Orvane")) << s.dump();
  EXPECT_TRUE(quit_with_alt_x(s));
}

TEST_F(Spine, FatalExitsPrintTheirTextOnTheRestoredTerminal) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    e2e::Env env;
    int status;
    std::string text;  // compared without regard to case
  };
  const fs::path empty = dir_ / "empty";
  const Case cases[] = {
      {"an argument without a switch sign", {"x"}, {}, 2, "Syntax:  ORV [-switches]"},
      {"an unknown switch", {"-q"}, {}, 2, "-m = force monochrome text attributes"},
      {"no GTPATH", {}, {{"GTPATH", e2e::kUnset}}, 4, "GTPATH not set"},
      {"no GT.CNF in the GTPATH directory", {}, {{"GTPATH", empty.string()}}, 5, "gt.cnf"},
      {"a terminal type without a description",
       {},
       {{"TERM", "no-such-terminal"}},
       3,
       "Memory allocation error"},
      {"the Linux path tried for GT.CNF",
       {},
       {{"GTPATH", empty.string()}},
       5,
       "Tried " + empty.string() + "/gt.cnf: No such file or directory"},
      {"the drive of GTPATH not in the drive map",
       {},
       {{"GTPATH", "Q:\\GT"}},
       5,
       "Drive Q: is not in the drive map ORVDRIVES"},
      {"a drive map that cannot be read",
       {},
       {{"ORVDRIVES", "C"}},
       5,
       "entry 1 \"C\": no \"=\" between the drive letter and its directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    auto b = make();
    fs::create_directories(empty);
    auto& s = start(b, c.args, c.env);
    ASSERT_TRUE(s.error().empty()) << s.error();
    ASSERT_EQ(s.wait_exit(), c.status) << s.dump();
    auto lower = [](std::string t) {
      for (char& ch : t) ch = char(std::tolower(static_cast<unsigned char>(ch)));
      return t;
    };
    // tmux may mark the pane dead before it has read the program's last output.
    std::string all;
    e2e::eventually([&] { return lower(all = s.text()).find(lower(c.text)) != std::string::npos; });
    EXPECT_NE(lower(all).find(lower(c.text)), std::string::npos) << s.dump();
    EXPECT_EQ(all.find("Bulletins"), std::string::npos) << s.dump();
  }
}

TEST_F(Spine, RunsInEightyByTwentyFourAndQuitsFromTheTooSmallMessage) {
  const hosttree::Board b = make();
  e2e::Env env = b.env();
  env.push_back({"LANG", "C.UTF-8"});
  session_ = std::make_unique<e2e::TmuxSession>(std::vector<std::string>{ORV_EXE}, env,
                                                b.gt.string(), e2e::PaneSize{80, 24});
  e2e::TmuxSession& s = *session_;
  ASSERT_TRUE(reach_menu(s));
  // Rows 0 to 23: the menu bar on top, the status line at the bottom (drawn after the bar).
  EXPECT_NE(s.screen()[0].find("Bulletins"), std::string::npos) << s.dump();
  e2e::eventually([&] { return s.screen()[23].find("[F1]=Help") != std::string::npos; });
  EXPECT_NE(s.screen()[23].find("[F1]=Help"), std::string::npos) << s.dump();
  EXPECT_EQ(s.text().find("at least"), std::string::npos) << s.dump();

  // Smaller still: the message; keys go nowhere, but Alt-X asks, and N goes back to it.
  s.resize(60, 20);
  ASSERT_TRUE(s.wait_for("at least 80x24")) << s.dump();
  s.send_keys({"g"});
  s.send_keys({"M-x"});
  ASSERT_TRUE(s.wait_for("are you sure?")) << s.dump();
  s.send_keys({"n"});
  ASSERT_TRUE(s.wait_gone("are you sure?")) << s.dump();
  s.resize(80, 24);
  ASSERT_TRUE(s.wait_gone("at least 80x24")) << s.dump();
  EXPECT_EQ(s.text().find("Dos Shell"), std::string::npos) << "a key typed blind was taken";
  s.resize(60, 20);
  ASSERT_TRUE(s.wait_for("at least 80x24")) << s.dump();
  s.send_keys({"M-x"});
  ASSERT_TRUE(s.wait_for("are you sure?")) << s.dump();
  s.send_keys({"y"});
  EXPECT_EQ(s.wait_exit(), 0) << s.dump();
}

TEST_F(Spine, TerminalsThatCannotBeUsedAreRefusedWithTheirReason) {
  struct Case {
    const char* name;
    const char* redirect;  // of ORV's standard input or output
    const char* term;
    const char* text;
    bool output_to_file;  // the exit's text goes where standard output went: orv.out
  };
  const Case cases[] = {
      {"standard input from /dev/null", "</dev/null", "tmux-256color",
       "standard input is not a terminal", false},
      {"standard input closed", "<&-", "tmux-256color", "standard input is not a terminal", false},
      {"a terminal that cannot place the cursor", "", "dumb", "Cannot use the terminal (TERM=dumb)",
       false},
      // Drawn into the file, the screen would stay blank while ORV waits for keys.
      {"standard output to a file", ">orv.out", "tmux-256color",
       "standard output is not a terminal", true},
  };
  const hosttree::Board b = make();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::Env env = b.env();
    env.push_back({"LANG", "C.UTF-8"});
    env.push_back({"TERM", c.term});
    const fs::path out = b.gt / "orv.out";
    fs::remove(out);
    // A blank line first: the pane's last line, when it dies, pushes the top row away.
    session_ = std::make_unique<e2e::TmuxSession>(
        std::vector<std::string>{"/bin/sh", "-c", std::string("echo; exec \"$0\" ") + c.redirect,
                                 ORV_EXE},
        env, b.gt.string());
    ASSERT_EQ(session_->wait_exit(), 3) << session_->dump();
    // The pane may be marked dead before its last output is read.
    EXPECT_TRUE(session_->wait_for(c.text)) << session_->dump();
    if (c.output_to_file) {
      std::ifstream in(out);
      const std::string text((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
      EXPECT_EQ(text, "\nMemory allocation error\n");
    } else {
      EXPECT_TRUE(session_->wait_for("Memory allocation error")) << session_->dump();
    }
  }
}

TEST_F(Spine, EditRoutingStartsTheEditorOnTheFileAndGivesTheScreenBack) {
  hosttree::Options o;
  o.editor = "C:\\GT\\UTIL\\EDIT.EXE";
  o.edit_utf8 = "N";  // the file itself, not a working copy
  // The board lies under a directory whose name holds a blank: the editor still gets the
  // file's Linux path as one argument.
  fs::remove_all(dir_);
  const hosttree::Board b = hosttree::make_board(dir_ / "my board", o);
  hosttree::write_stand_in(b.gt / "UTIL" / "EDIT.EXE", "EDIT", b.calls_log, "; edited");
  auto& s = start(b, {}, {{"ORVPAUSE", "1"}});
  ASSERT_TRUE(reach_menu(s));
  s.send_keys({"g"});
  ASSERT_TRUE(s.wait_for("Edit ROUTING")) << s.dump();
  const auto before = settled_rows(s);
  s.send_keys({"r"});
  // ORVPAUSE keeps the editor's last screen until Enter.
  ASSERT_TRUE(s.wait_for("Press ENTER to continue")) << s.dump();
  EXPECT_NE(s.text().find("EDIT stand-in called with:"), std::string::npos) << s.dump();
  EXPECT_EQ(s.text().find("Edit ROUTING"), std::string::npos) << s.dump();
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_for("Edit ROUTING")) << s.dump();
  // The menu comes back exactly (the clock on the status line aside).
  expect_rows_back(s, before);

  const auto calls = hosttree::read_calls(b);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].program, "EDIT");
  EXPECT_EQ(fs::path(calls[0].cwd), fs::canonical(b.gt));
  ASSERT_EQ(calls[0].args.size(), 1u);
  EXPECT_EQ(fs::canonical(calls[0].args[0]), fs::canonical(b.gt / "ROUTING.BBS"));
  std::ifstream in(b.gt / "ROUTING.BBS", std::ios::binary);
  const std::string routing((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(routing.ends_with("; edited\r\n")) << routing;

  EXPECT_TRUE(quit_with_alt_x(s));
}

TEST_F(Spine, DosShellRunsTheInterpreterInTheCurrentDirectoryAndGivesTheScreenBack) {
  const hosttree::Board b = make();
  auto& s = start(b, {}, {{"COMSPEC", "/bin/sh"}, {"PS1", "orv-shell$ "}, {"ORVPAUSE", "1"}});
  ASSERT_TRUE(reach_menu(s));
  s.send_keys({"g"});
  ASSERT_TRUE(s.wait_for("Dos Shell")) << s.dump();
  const auto before = settled_rows(s);
  s.send_keys({"s"});
  ASSERT_TRUE(s.wait_for("orv-shell$")) << s.dump();
  s.type("pwd -P; exit\n");
  ASSERT_TRUE(s.wait_for("Press ENTER to continue")) << s.dump();
  EXPECT_NE(s.text().find("\n" + fs::canonical(b.gt).string() + "\n"), std::string::npos)
      << s.dump();
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_for("Dos Shell")) << s.dump();
  expect_rows_back(s, before);
  EXPECT_TRUE(quit_with_alt_x(s));
}

TEST_F(Spine, ExecuteEntriesRunTheirProgramOrNameTheMissingOne) {
  struct Case {
    const char* name;
    std::string command;
    std::string program;            // the stand-in's label (in C:\GT\UTIL); empty: none
    std::string box;                // the error box's text; empty: the program runs
    std::vector<std::string> args;  // what the stand-in was given
  };
  const Case cases[] = {
      {"a program with a switch", "C:\\GT\\UTIL\\NODELIST.EXE  /Q", "NODELIST.EXE", "", {"/Q"}},
      {"a batch file, through the interpreter",
       "C:\\GT\\UTIL\\BACKUP.BAT full",
       "BACKUP.BAT",
       "",
       {"full"}},
      {"a program that is not there",
       "C:\\GT\\UTIL\\NONE.EXE /Q",
       "",
       "<C:\\GT\\UTIL\\NONE.EXE> could not be found",
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    hosttree::Options o;
    o.exec = {{"Run", "R", c.command}};
    // Under a directory with a blank, which the interpreter must not split.
    const hosttree::Board b = hosttree::make_board(dir_ / "my board", o);
    if (c.program == "BACKUP.BAT")
      hosttree::write_stand_in(b.gt / "UTIL" / "BACKUP.BAT", "BACKUP.BAT", b.calls_log);
    auto& s = start(b, {}, {{"ORVPAUSE", "1"}});
    ASSERT_TRUE(reach_menu(s));
    s.send_keys({"e"});
    ASSERT_TRUE(s.wait_for("Run")) << s.dump();
    const auto before = settled_rows(s);
    s.send_keys({"r"});
    // ORVPAUSE: the program's screen stays until Enter; the error box comes after it.
    ASSERT_TRUE(s.wait_for("Press ENTER to continue")) << s.dump();
    EXPECT_EQ(s.text().find(" stand-in called with:") != std::string::npos, c.box.empty())
        << s.dump();
    s.send_keys({"Enter"});
    ASSERT_TRUE(s.wait_gone("Press ENTER to continue")) << s.dump();
    if (!c.box.empty()) {
      ASSERT_TRUE(s.wait_for(c.box)) << s.dump();
      s.send_keys({"Enter"});
      ASSERT_TRUE(s.wait_gone(c.box)) << s.dump();
    }
    expect_rows_back(s, before);
    const auto calls = hosttree::read_calls(b);
    if (c.box.empty()) {
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(calls[0].program, c.program);
      EXPECT_EQ(fs::path(calls[0].cwd), fs::canonical(b.gt));  // the current directory
      EXPECT_EQ(calls[0].args, c.args);
    } else {
      EXPECT_TRUE(calls.empty());
    }
    EXPECT_TRUE(quit_with_alt_x(s));
  }
}

}  // namespace
