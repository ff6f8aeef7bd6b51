// Child programs and signals end to end: ORV started by an interactive shell with job control
// (bash in tmux), a Dos Shell or an editor stand-in as its child; stops (suspend -f, Ctrl-Z,
// SIGTSTP by process id) and fg, SIGTERM and SIGHUP while a child runs; and the terminal as
// the shell gets it back (line discipline, no alternate screen, no mouse reporting, cursor).
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "board_e2e.h"
#include "hosttree.h"
#include "tmux/session.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The state letter of a process in /proc (R, S, T...), 0 when it does not exist.
char process_state(long pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t close = stat.rfind(')');
  return close == std::string::npos || close + 2 >= stat.size() ? 0 : stat[close + 2];
}

bool process_gone(long pid) {
  char state = process_state(pid);
  return state == 0 || state == 'Z';
}

// Writes an executable script.
void write_script(const fs::path& path, const std::string& body) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "#!/bin/sh\n" << body;
  fs::permissions(path, fs::perms::owner_all);
}

class ChildSignals : public ::testing::Test {
 protected:
  void SetUp() override {
    E2E_REQUIRE_TMUX();
    std::string templ =
        (fs::path(::testing::TempDir()) /
         ("signals_" +
          std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_XXXXXX"))
            .string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr) << templ;
    dir_ = templ;
  }
  void TearDown() override {
    session_.reset();
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // A fresh board whose editor is a stand-in that says who it is, waits for a line "done"
  // and then appends a line to its file; the Dos Shell is an interactive bash.
  void make_board() {
    fs::remove_all(dir_ / "board");
    hosttree::Options o;
    o.editor = "C:\\GT\\UTIL\\EDIT.EXE";
    // The editor works on the file itself: its line is there once the menu is back.
    o.edit_utf8 = "N";
    board_ = hosttree::make_board(dir_ / "board", o);
    write_script(board_.gt / "UTIL" / "EDIT.EXE",
                 "echo \"editing orv=$PPID child=$$\"\n"
                 "while read line; do [ \"$line\" = done ] && break; done\n"
                 "printf '; edited\\r\\n' >> \"$1\"\n");
    write_script(dir_ / "ishell", "PS1='inner$ ' exec bash --norc --noprofile -i\n");
  }

  e2e::Env env() const {
    e2e::Env env = board_.env();
    env.push_back({"LANG", "C.UTF-8"});
    env.push_back({"COMSPEC", (dir_ / "ishell").string()});
    env.push_back({"HISTFILE", "/dev/null"});
    env.push_back({"PS1", "outer$ "});
    return env;
  }

  // ORV as a job of an interactive bash (job control on), at its main menu; `term` is the
  // terminal type ORV is told (the pane's own when empty).
  ::testing::AssertionResult start_under_shell(const std::string& term = "") {
    make_board();
    session_ = std::make_unique<e2e::TmuxSession>(
        std::vector<std::string>{"bash", "--norc", "--noprofile", "-i"}, env(), board_.gt.string());
    if (!session_->started()) return ::testing::AssertionFailure() << session_->error();
    if (!session_->wait_for("outer$"))
      return ::testing::AssertionFailure() << "no shell:\n" << session_->dump();
    session_->type((term.empty() ? "" : "TERM=" + term + " ") + "'" + ORV_EXE +
                   "'; echo orv-status=$?\n");
    return reach_menu();
  }

  // ORV started by tmux itself: no shell with job control above it.
  ::testing::AssertionResult start_alone() {
    make_board();
    session_ = std::make_unique<e2e::TmuxSession>(std::vector<std::string>{ORV_EXE}, env(),
                                                  board_.gt.string());
    if (!session_->started()) return ::testing::AssertionFailure() << session_->error();
    return reach_menu();
  }

  ::testing::AssertionResult reach_menu() {
    e2e::TmuxSession& s = *session_;
    if (!s.wait_for("Any key to continue"))
      return ::testing::AssertionFailure() << "no title window:\n" << s.dump();
    s.send_keys({"Space"});
    if (!s.wait_gone("Any key to continue") || !s.wait_for("Bulletins"))
      return ::testing::AssertionFailure() << "no main menu:\n" << s.dump();
    return ::testing::AssertionSuccess();
  }

  // The number after "key=" on the screen.
  std::optional<long> number_after(const std::string& key) {
    std::smatch m;
    std::string text = session_->text();
    if (!std::regex_search(text, m, std::regex(key + "=([0-9]+)"))) return std::nullopt;
    return std::stol(m[1]);
  }
  // The number after "key=" once it is on the screen (the command typed to print it shows
  // "key=" before its output does); nullopt when it does not come.
  std::optional<long> wait_number(const std::string& key) {
    std::optional<long> n;
    e2e::eventually([&] { return (n = number_after(key)).has_value(); });
    return n;
  }

  // Opens the Dos Shell and returns ORV's process id, as the shell sees its parent.
  std::optional<long> open_dos_shell() {
    e2e::TmuxSession& s = *session_;
    s.send_keys({"g"});
    if (!s.wait_for("Dos Shell")) return std::nullopt;
    s.send_keys({"s"});
    if (!s.wait_for("inner$")) return std::nullopt;
    s.type("echo orv=$PPID\n");
    return wait_number("orv");
  }

  // Waits until the process has the state wanted (T: stopped).
  bool wait_state(long pid, char state) {
    return e2e::eventually([&] { return process_state(pid) == state; });
  }

  // The terminal as the outer shell has it: cooked line discipline, no alternate screen, no
  // mouse reporting, the cursor shown.
  ::testing::AssertionResult terminal_sane() {
    e2e::TmuxSession& s = *session_;
    for (const char* flag : {"#{alternate_on}", "#{mouse_any_flag}"})
      if (s.pane_format(flag) != "0")
        return ::testing::AssertionFailure() << flag << " is on:\n" << s.dump();
    if (s.pane_format("#{cursor_flag}") != "1")
      return ::testing::AssertionFailure() << "the cursor is hidden:\n" << s.dump();
    s.type(
        "stty -a | tr ' ;' '\\n\\n' | grep -cxE -- '-(icanon|isig|echo|icrnl|opost)' | "
        "sed 's/^/raw-modes=/'\n");
    const std::optional<long> raw = wait_number("raw-modes");
    if (!raw) return ::testing::AssertionFailure() << "no stty:\n" << s.dump();
    if (raw != 0) return ::testing::AssertionFailure() << "the terminal is left raw:\n" << s.dump();
    return ::testing::AssertionSuccess();
  }

  // Alt-X, Y: ORV ends with status 0 and the outer shell says so.
  ::testing::AssertionResult quit() {
    e2e::TmuxSession& s = *session_;
    s.send_keys({"M-x"});
    if (!s.wait_for("Quit Orvane, are you sure?"))
      return ::testing::AssertionFailure() << "no quit question:\n" << s.dump();
    s.send_keys({"y"});
    if (!s.wait_for("orv-status=0"))
      return ::testing::AssertionFailure() << "no clean exit:\n" << s.dump();
    return ::testing::AssertionSuccess();
  }

  // ORV's process id: the descendant of the pane's process that runs ORV_EXE.
  std::optional<long> orv_under_shell() const {
    std::error_code ec;
    const fs::path exe = fs::canonical(ORV_EXE, ec);
    std::vector<long> todo{std::stol(session_->pane_format("#{pane_pid}"))};
    while (!todo.empty()) {
      const std::string pid = std::to_string(todo.back());
      todo.pop_back();
      if (fs::read_symlink("/proc/" + pid + "/exe", ec) == exe) return std::stol(pid);
      std::ifstream in("/proc/" + pid + "/task/" + pid + "/children");
      for (long child; in >> child;) todo.push_back(child);
    }
    return std::nullopt;
  }

  fs::path dir_;
  hosttree::Board board_;
  std::unique_ptr<e2e::TmuxSession> session_;
};

TEST_F(ChildSignals, AStoppedChildStopsOrvAsAJobAndFgContinuesBoth) {
  struct Case {
    const char* name;
    bool by_signal;  // SIGTSTP to ORV by its process id, else "suspend -f" in the shell
  };
  for (const Case& c : {Case{"suspend -f in the Dos Shell", false},
                        Case{"SIGTSTP to ORV while the Dos Shell runs", true}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(start_under_shell());
    e2e::TmuxSession& s = *session_;
    std::optional<long> orv = open_dos_shell();
    ASSERT_TRUE(orv) << s.dump();
    if (c.by_signal)
      ASSERT_EQ(::kill(static_cast<pid_t>(*orv), SIGTSTP), 0);
    else
      s.type("suspend -f\n");
    ASSERT_TRUE(s.wait_for("Stopped")) << s.dump();
    ASSERT_TRUE(wait_state(*orv, 'T')) << "ORV is not stopped:\n" << s.dump();
    s.type("fg; echo orv-status=$?\n");
    ASSERT_TRUE(wait_state(*orv, 'S')) << s.dump();
    s.type("echo $((6*7))-back\n");
    ASSERT_TRUE(s.wait_for("42-back")) << "the shell does not answer:\n" << s.dump();
    s.type("exit\n");
    ASSERT_TRUE(s.wait_for("Dos Shell")) << "no menu after the shell:\n" << s.dump();
    ASSERT_TRUE(quit());
    EXPECT_TRUE(terminal_sane());
  }
}

TEST_F(ChildSignals, CtrlZInTheEditorLeavesTheEditorAloneOnTheTerminal) {
  struct Case {
    const char* name;
    bool job_control;
  };
  for (const Case& c : {Case{"under a shell with job control", true},
                        Case{"with nothing above ORV to continue it", false}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.job_control ? start_under_shell() : start_alone());
    e2e::TmuxSession& s = *session_;
    s.send_keys({"g"});
    ASSERT_TRUE(s.wait_for("Edit ROUTING")) << s.dump();
    s.send_keys({"r"});
    ASSERT_TRUE(s.wait_for("editing orv=")) << s.dump();
    std::optional<long> orv = wait_number("orv");
    ASSERT_TRUE(orv) << s.dump();
    s.send_keys({"C-z"});
    if (c.job_control) {
      ASSERT_TRUE(s.wait_for("Stopped")) << s.dump();
      ASSERT_TRUE(wait_state(*orv, 'T')) << s.dump();
      s.type("fg; echo orv-status=$?\n");
    }
    ASSERT_TRUE(wait_state(*orv, 'S')) << s.dump();
    // The editor has the terminal: ORV's screen is not painted over it.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(s.text().find("Bulletins"), std::string::npos) << s.dump();
    s.type("done\n");
    ASSERT_TRUE(s.wait_for("Edit ROUTING")) << "no menu after the editor:\n" << s.dump();
    EXPECT_TRUE(e2e::read_bytes(board_.gt / "ROUTING.BBS").ends_with("; edited\r\n"));
    if (c.job_control) {
      ASSERT_TRUE(quit());
      // ORV's screen does not stay on the terminal after it ended.
      EXPECT_EQ(s.text().find("Bulletins"), std::string::npos) << s.dump();
      EXPECT_TRUE(terminal_sane());
    } else {
      s.send_keys({"M-x"});
      ASSERT_TRUE(s.wait_for("Quit Orvane, are you sure?")) << s.dump();
      s.send_keys({"y"});
      EXPECT_EQ(s.wait_exit(), 0) << s.dump();
    }
  }
}

TEST_F(ChildSignals, TermOrHupWhileAChildRunsEndsBothAndGivesTheTerminalBack) {
  struct Case {
    const char* name;
    int sig;
    bool shell;  // the child is the interactive Dos Shell (it ignores SIGTERM), else the editor
  };
  const Case cases[] = {
      {"SIGTERM, the Dos Shell ignoring it", SIGTERM, true},
      {"SIGHUP, the Dos Shell", SIGHUP, true},
      {"SIGTERM, the editor", SIGTERM, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(start_under_shell());
    e2e::TmuxSession& s = *session_;
    std::optional<long> orv, child;
    if (c.shell) {
      orv = open_dos_shell();
      s.type("echo child=$$\n");
      ASSERT_TRUE(s.wait_for("child=")) << s.dump();
    } else {
      s.send_keys({"g"});
      ASSERT_TRUE(s.wait_for("Edit ROUTING")) << s.dump();
      s.send_keys({"r"});
      ASSERT_TRUE(s.wait_for("editing orv=")) << s.dump();
    }
    orv = wait_number("orv");
    child = wait_number("child");
    ASSERT_TRUE(orv && child) << s.dump();
    ASSERT_EQ(::kill(static_cast<pid_t>(*orv), c.sig), 0);
    ASSERT_TRUE(s.wait_for("orv-status=" + std::to_string(128 + c.sig))) << s.dump();
    EXPECT_TRUE(process_gone(*orv));
    EXPECT_TRUE(process_gone(*child)) << "the child is left running";
    EXPECT_TRUE(terminal_sane());
  }
}

TEST_F(ChildSignals, EndingSignalsAtTheMenuGiveTheTerminalBack) {
  for (int sig : {SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    ASSERT_TRUE(start_under_shell());
    e2e::TmuxSession& s = *session_;
    std::optional<long> orv = orv_under_shell();
    ASSERT_TRUE(orv) << s.dump();
    ASSERT_EQ(::kill(static_cast<pid_t>(*orv), sig), 0);
    ASSERT_TRUE(s.wait_for("orv-status=" + std::to_string(128 + sig))) << s.dump();
    EXPECT_EQ(s.text().find("Bulletins"), std::string::npos) << s.dump();
    EXPECT_TRUE(terminal_sane());
  }
}

TEST_F(ChildSignals, AltXOnATerminalWithoutAlternateScreenLeavesItClean) {
  for (const char* term : {"linux", "vt100"}) {
    SCOPED_TRACE(term);
    ASSERT_TRUE(start_under_shell(term));
    ASSERT_TRUE(quit());
    // Neither the menu nor the quit question stays under the shell's prompt.
    const std::string text = session_->text();
    EXPECT_EQ(text.find("Bulletins"), std::string::npos) << session_->dump();
    EXPECT_EQ(text.find("Quit Orvane"), std::string::npos) << session_->dump();
    EXPECT_TRUE(terminal_sane());
  }
}

TEST_F(ChildSignals, SigtstpAtOrvsOwnScreenStopsItAndFgRedrawsIt) {
  ASSERT_TRUE(start_under_shell());
  e2e::TmuxSession& s = *session_;
  std::optional<long> orv = orv_under_shell();
  ASSERT_TRUE(orv) << s.dump();
  ASSERT_EQ(::kill(static_cast<pid_t>(*orv), SIGTSTP), 0);
  ASSERT_TRUE(s.wait_for("Stopped")) << s.dump();
  ASSERT_TRUE(wait_state(*orv, 'T')) << s.dump();
  s.type("fg; echo orv-status=$?\n");
  ASSERT_TRUE(s.wait_for("Bulletins")) << "the menu is not redrawn:\n" << s.dump();
  ASSERT_TRUE(quit());
  EXPECT_TRUE(terminal_sane());
}

}  // namespace
