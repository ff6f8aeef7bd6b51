// Child programs: word splitting, the program search, the interpreter, working directory,
// redirections, hooks and the kinds of result. The children are small shell scripts.
#include "dos/spawn.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "dos/path.h"
#include "tree.h"

namespace {

using dostest::EnvVar;
using dostest::TempTree;
using Status = dos::SpawnResult::Status;
using Words = std::vector<std::string>;

// Blanks and tabs both part words, and a backslash is an ordinary character, so a DOS path comes
// through whole. An empty or all-blank line gives an empty list, not a list with one empty word.
TEST(SplitWords, BlankRunsMakeNoEmptyWords) {
  struct Case {
    const char* line;
    Words words;
  };
  const Case cases[] = {
      {"EDIT C:\\GT\\GTMDIR.BBS", {"EDIT", "C:\\GT\\GTMDIR.BBS"}},
      {"  a   b  c ", {"a", "b", "c"}},
      {"\ta\t b", {"a", "b"}},
      {"", {}},
      {"   ", {}},
  };
  for (const Case& k : cases) EXPECT_EQ(dos::split_words(k.line), k.words) << k.line;
}

// Records its arguments, one a line, its working directory, and what its standard output
// is, in $OUT.
const char* const recorder =
    "#!/bin/sh\n"
    "for a in \"$@\"; do echo \"arg:$a\" >> \"$OUT\"; done\n"
    "echo \"pwd:$(pwd -P)\" >> \"$OUT\"\n"
    "echo \"stdout:$(readlink /proc/$$/fd/1)\" >> \"$OUT\"\n"
    "echo \"stderr:$(readlink /proc/$$/fd/2)\" >> \"$OUT\"\n"
    "if [ -n \"$READ\" ]; then read line; echo \"stdin:$line\" >> \"$OUT\"; fi\n"
    "cd /\n"
    "exit ${CODE:-0}\n";

// The members are initialised before SetUp runs, so PATH, OUT and COMSPEC already hold their test
// values when the scripts are written. Each test gets a tree of its own, and the drives are mapped
// anew to it.
class SpawnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.file("bin1/tool", recorder, 0755);
    t.file("bin1/DELREN.EXE", recorder, 0755);
    t.file("bin1/both.com", recorder, 0755);
    t.file("bin1/BOTH.EXE", recorder, 0755);
    t.file("bin1/sysop", recorder, 0755);
    t.file("bin1/NOX.EXE", recorder, 0644);
    // The length 8 is needed because the bytes hold NULs: without it the string would end after
    // "MZ\x90". The file has its execute bit, so only its content marks it as a DOS program.
    t.file("bin1/DOSPROG.EXE", std::string("MZ\x90\0\3\0\0\0", 8), 0755);
    t.file("bin1/batch.bat", "#!/bin/sh\necho \"batch:$1\" >> \"$OUT\"\n", 0755);
    t.file("bin1/NOSH", "#!/nonexistent/interpreter\n", 0755);
    // A directory whose name would match DIR with .EXE added; the program search has to pass over
    // it.
    t.dir("bin1/dir.exe");
    t.file("bin2/tool", recorder, 0755);
    t.file("bin2/ONLY2", recorder, 0755);
    t.file("c/HERE.EXE", recorder, 0755);
    t.dir("c/Gt");
    t.dir("d/Sub");
    // C: is the directory c and D: is d, and the start directory makes the root of C: current.
    // Tests that count on another drive or directory change it themselves.
    dos::init_drives("C=" + t.path("c") + ";D=" + t.path("d"), t.path("c"));
  }
  // What the recorder wrote, as lines.
  Words recorded() {
    // A line is stored only when its newline is met, so text after the last newline would be
    // dropped. Every echo in the scripts ends its line, so nothing is lost here.
    Words lines;
    std::string all = t.read("out.txt"), line;
    for (char c : all) {
      if (c == '\n')
        lines.push_back(line), line.clear();
      else
        line += c;
    }
    return lines;
  }
  // Resolves symbolic links because the recorder prints `pwd -P`; a temporary directory reached
  // through a link would otherwise compare unequal. A path that does not exist gives an empty
  // string, which matches no recorded directory.
  std::string real(const std::string& rel) {
    char* p = ::realpath(t.path(rel).c_str(), nullptr);
    std::string s = p ? p : "";
    std::free(p);
    return s;
  }
  // Must stay the first member: the initialisers of path and out below call t.path(). Destruction
  // runs the other way, so the variables are put back before the tree is removed.
  TempTree t;
  // The "." and the empty entry between the two colons both mean the current directory to a Linux
  // shell. They are there so that the tests can show that the search skips them.
  EnvVar path{"PATH", t.path("bin1") + ":.:" + t.path("bin2") + "::/usr/bin:/bin"};
  EnvVar out{"OUT", t.path("out.txt")};
  EnvVar comspec{"COMSPEC", std::string("/bin/sh")};
};

TEST_F(SpawnTest, FindsProgramsAsDosDoes) {
  struct Case {
    const char* word;
    std::optional<std::string> rel;
  };
  // The two "tool" files show the order of PATH, the BOTH pair the order of extensions. HERE.EXE
  // lies in the current directory, C:\, and is found only when the word names a drive or
  // directory.
  const Case cases[] = {
      {"tool", "bin1/tool"},          // first PATH entry wins
      {"TOOL", "bin1/tool"},          // without regard to case
      {"DELREN", "bin1/DELREN.EXE"},  // .EXE added
      {"delren.exe", "bin1/DELREN.EXE"},
      {"BOTH", "bin1/both.com"},    // .COM before .EXE
      {"SYSOP.EXE", "bin1/sysop"},  // a DOS name for a Linux program
      {"only2", "bin2/ONLY2"},
      {"HERE", std::nullopt},      // the current directory is not searched
      {"C:\\HERE", "c/HERE.EXE"},  // a directory part: only there
      {"\\here.exe", "c/HERE.EXE"},
      {"C:\\TOOL", std::nullopt},
      {"NOSUCH", std::nullopt},
      {"Q:\\TOOL", std::nullopt},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.word);
    auto p = dos::find_program(k.word);
    // Comparing the optional itself lets a missing result fail the check without being
    // dereferenced. In the other branch *p is evaluated only after the check has failed, which
    // means that p holds a value.
    if (k.rel)
      EXPECT_EQ(p, t.path(*k.rel));
    else
      EXPECT_FALSE(p.has_value()) << *p;
  }
  EXPECT_FALSE(
      dos::find_program(t.path("bin1") + "/DIR").has_value());  // a directory is no program
  // No file named COMMAND exists in the tree; the answer comes from COMSPEC, which the fixture
  // sets to /bin/sh.
  EXPECT_EQ(dos::find_program("COMMAND"), "/bin/sh");
  EXPECT_EQ(dos::find_program("command.com"), "/bin/sh");
}

TEST_F(SpawnTest, CommandInterpreterFromComspecThenShell) {
  t.file("shells/mysh", "#!/bin/sh\n", 0755);
  t.file("shells/other", "#!/bin/sh\n", 0755);
  t.file("c/SHELL.EXE", "#!/bin/sh\n", 0755);
  struct Case {
    std::optional<std::string> comspec, shell;
    std::string expected;
  };
  // COMSPEC is tried first, then SHELL, then /bin/sh. A value that names no file that can be found
  // falls through to the next: shells/none gives way to shells/other. A DOS path such as
  // C:\shell.exe is mapped to its Linux file.
  const Case cases[] = {
      {t.path("shells/mysh"), t.path("shells/other"), t.path("shells/mysh")},
      {"C:\\shell.exe", std::nullopt, t.path("c/SHELL.EXE")},
      {std::nullopt, t.path("shells/other"), t.path("shells/other")},
      {t.path("shells/none"), t.path("shells/other"), t.path("shells/other")},
      {std::nullopt, std::nullopt, "/bin/sh"},
      {"", "", "/bin/sh"},
      // A name without a directory is found along PATH, never in the current directory
      // (C:\, where a SHELL.EXE and a COMMAND.COM lie planted).
      {"shell.exe", std::nullopt, "/bin/sh"},
      {"command.com", t.path("shells/other"), t.path("shells/other")},
      {std::nullopt, "only2", t.path("bin2/ONLY2")},
  };
  t.file("c/COMMAND.COM", "#!/bin/sh\n", 0755);
  for (const Case& k : cases) {
    // Both variables live for one round of the loop and are put back at its end, so no case sees
    // the values of the one before.
    EnvVar c("COMSPEC", k.comspec), s("SHELL", k.shell);
    EXPECT_EQ(dos::command_interpreter(), k.expected);
  }
}

TEST_F(SpawnTest, ArgumentsPassUnharmed) {
  // Each word would change if a shell read it again: the blanks would split, * and $HOME would
  // expand and the quotes would vanish. The recorder writes one line per argument, so a split
  // would show as an extra line.
  dos::SpawnResult r = dos::spawn({"TOOL", "a b", "  c", "*", "$HOME", "\"q\""});
  ASSERT_EQ(r.status, Status::Ran) << r.detail;
  EXPECT_EQ(r.exit_code, 0);
  Words lines = recorded();
  // Cuts off the pwd, stdout and stderr lines that follow the arguments. Were fewer than five
  // lines recorded, resize would add empty ones and the comparison would fail instead of reading
  // past the end.
  lines.resize(5);
  EXPECT_EQ(lines, (Words{"arg:a b", "arg:  c", "arg:*", "arg:$HOME", "arg:\"q\""}));
}

TEST_F(SpawnTest, CommandSlashCBecomesDashC) {
  for (const char* word : {"COMMAND", "command.com"}) {
    ::unlink(t.path("out.txt").c_str());
    // The words after /c reach the shell as one command text, so here ">" does redirect. The file
    // holds "x y" because echo got two arguments and the shell took the rest as the redirection.
    dos::SpawnResult r = dos::spawn({word, "/c", "echo", "x", "y", ">", t.path("out.txt")});
    ASSERT_EQ(r.status, Status::Ran) << r.detail;
    EXPECT_EQ(recorded(), Words{"x y"});
  }
}

TEST_F(SpawnTest, WorkingDirectoryAndDriveStayUnchanged) {
  // Sets the directory D: remembers without making D: the current drive. The loop below checks
  // that a spawn leaves both as they are: drive 2 is C:, in its root, and drive 3 is D:, in Sub.
  ASSERT_TRUE(dos::change_dir("D:\\SUB"));
  struct Case {
    std::optional<std::string> workdir;
    std::string pwd_rel;
  };
  // "d:" alone means the directory D: remembers, here Sub. With no working directory given, the
  // child starts in the current one, the root of C:.
  const Case cases[] = {{"C:\\GT", "c/Gt"}, {"d:", "d/Sub"}, {std::nullopt, "c"}};
  for (const Case& k : cases) {
    ::unlink(t.path("out.txt").c_str());
    dos::SpawnOptions o;
    o.workdir = k.workdir;
    dos::SpawnResult r = dos::spawn({"tool"}, o);
    ASSERT_EQ(r.status, Status::Ran) << r.detail;
    // The tool gets no arguments, so the pwd line comes first. at() throws when nothing was
    // recorded, which fails the test instead of reading an element that is not there.
    EXPECT_EQ(recorded().at(0), "pwd:" + real(k.pwd_rel));
    EXPECT_EQ(dos::current_drive(), 2);
    EXPECT_EQ(dos::current_dir(2), "");
    EXPECT_EQ(dos::current_dir(3), "Sub");
  }
  // Without a working directory the child runs in the current drive and directory.
  ASSERT_TRUE(dos::set_current_drive(3));
  ::unlink(t.path("out.txt").c_str());
  ASSERT_EQ(dos::spawn({"tool"}).status, Status::Ran);
  EXPECT_EQ(recorded().at(0), "pwd:" + real("d/Sub"));

  // A working directory that does not exist is a failure of the spawn, not a missing program, and
  // the detail repeats the DOS path as the caller gave it.
  dos::SpawnOptions bad;
  bad.workdir = "C:\\NODIR";
  dos::SpawnResult r = dos::spawn({"tool"}, bad);
  EXPECT_EQ(r.status, Status::Failed);
  EXPECT_NE(r.detail.find("C:\\NODIR"), std::string::npos) << r.detail;
}

TEST_F(SpawnTest, RedirectionsApplyToTheChildOnly) {
  // Notes where the test's own standard output leads, to compare after the spawns: a redirection
  // done in the parent instead of the child would show here. When realpath cannot resolve the
  // target, as with a pipe, both sides are empty strings.
  char* own = ::realpath("/proc/self/fd/1", nullptr);
  std::string own_stdout = own ? own : "";
  std::free(own);
  t.file("input.txt", "typed line\n");
  // A non-empty READ makes the recorder read one line of its standard input and add it as a fourth
  // line after pwd, stdout and stderr.
  EnvVar read("READ", std::string("1"));
  struct Case {
    bool null_out, null_err;
  };
  for (Case k : {Case{true, false}, Case{false, true}, Case{true, true}}) {
    ::unlink(t.path("out.txt").c_str());
    dos::SpawnOptions o;
    o.null_stdout = k.null_out;
    o.null_stderr = k.null_err;
    o.stdin_file = t.path("input.txt");
    ASSERT_EQ(dos::spawn({"tool"}, o).status, Status::Ran);
    Words lines = recorded();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1] == "stdout:/dev/null", k.null_out) << lines[1];
    EXPECT_EQ(lines[2] == "stderr:/dev/null", k.null_err) << lines[2];
    EXPECT_EQ(lines[3], "stdin:typed line");
  }
  char* after = ::realpath("/proc/self/fd/1", nullptr);
  EXPECT_EQ(after ? std::string(after) : "", own_stdout);
  std::free(after);

  dos::SpawnOptions missing;
  missing.stdin_file = t.path("none.txt");
  EXPECT_EQ(dos::spawn({"tool"}, missing).status, Status::Failed);
}

TEST_F(SpawnTest, ResultKinds) {
  struct Case {
    Words argv;
    Status status;
    int code;
    bool hooks;  // whether the terminal was handed over: a file that may be run was found
  };
  // The argument of 200000 bytes is above the 131072 Linux allows for a single one, so the exec
  // itself fails. The shell that kills itself with SIGTERM, signal 15, counts as having run, with
  // code 128 + 15 = 143.
  const Case cases[] = {
      {{"NOSUCH"}, Status::NotFound, 0, false},
      {{}, Status::NotFound, 0, false},
      {{"NOX"}, Status::NotExecutable, 0, false},      // no execute bit
      {{"DOSPROG"}, Status::NeedsEmulator, 0, false},  // a DOS program, and no emulator
      {{"NOSH"}, Status::NotExecutable, 0, true},      // its interpreter is missing
      {{"tool", std::string(200000, 'a')}, Status::NoMemory, 0, true},  // too big to pass
      {{"COMMAND", "/C", "exit 3"}, Status::Ran, 3, true},
      {{"COMMAND", "/C", "kill -TERM $$"}, Status::Ran, 128 + 15, true},
      {{"batch.bat", "b1"}, Status::Ran, 0, true},  // a Linux script named .BAT
  };
  // Makes the DOSPROG case independent of any emulator set up on the machine that runs the tests.
  EnvVar no_emulator("ORVDOSEMU", "none");
  for (const Case& k : cases) {
    SCOPED_TRACE(k.argv.empty() ? "(empty)" : k.argv[0]);
    int before = 0, after = 0;
    dos::SpawnOptions o;
    o.before = [&] { ++before; };
    o.after = [&] { ++after; };
    dos::SpawnResult r = dos::spawn(k.argv, o);
    EXPECT_EQ(r.status, k.status) << r.detail;
    EXPECT_EQ(r.exit_code, k.code);
    EXPECT_EQ(before, k.hooks ? 1 : 0);
    // Whenever the before hook ran, the after hook must run too, even if the exec then failed as
    // for NOSH; otherwise the terminal would stay handed over.
    EXPECT_EQ(after, before);
  }
  // The file is not removed between the cases, so this one line also proves that neither DOSPROG
  // nor the tool with the oversized argument ran.
  EXPECT_EQ(recorded(), Words{"batch:b1"});
}

TEST_F(SpawnTest, ExitStatusEvenWhenChildSignalsAreIgnored) {
  struct sigaction ign {
  }, old{};
  // While SIGCHLD is ignored, Linux discards the status of a child that ends and waiting for it
  // fails. The exit code 7 can arrive only if spawn changes this setting for the time of the call.
  ign.sa_handler = SIG_IGN;
  ::sigaction(SIGCHLD, &ign, &old);
  dos::SpawnResult r = dos::spawn({"COMMAND", "/C", "exit 7"});
  // The next call puts the old handling back and, in the same step, fetches what spawn left
  // behind.
  struct sigaction now {};
  ::sigaction(SIGCHLD, &old, &now);
  EXPECT_EQ(r.status, Status::Ran);
  EXPECT_EQ(r.exit_code, 7);
  EXPECT_EQ(now.sa_handler, SIG_IGN);  // the program's own setting is back
}

TEST_F(SpawnTest, ChildGetsDefaultSignalHandling) {
  // The program ignores Ctrl-C for itself; its children must not inherit that.
  struct sigaction ign {
  }, old_int{}, old_quit{};
  ign.sa_handler = SIG_IGN;
  ::sigaction(SIGINT, &ign, &old_int);
  ::sigaction(SIGQUIT, &ign, &old_quit);
  // An ignored signal stays ignored across exec, so spawn has to reset it in the child. The shell
  // prints its own SigIgn mask, where $$ is its process id. The test's handling is restored before
  // the first ASSERT, which could return early.
  dos::SpawnResult r = dos::spawn(
      {"COMMAND", "/C", "sed -n 's/^SigIgn:[[:space:]]*//p' /proc/$$/status > \"$OUT\""});
  ::sigaction(SIGINT, &old_int, nullptr);
  ::sigaction(SIGQUIT, &old_quit, nullptr);
  ASSERT_EQ(r.status, Status::Ran) << r.detail;
  Words lines = recorded();
  ASSERT_EQ(lines.size(), 1u);
  // The mask is hexadecimal and signal n is bit n - 1: SIGINT, 2, is the value 2 and SIGQUIT, 3,
  // is the value 4.
  unsigned long long ignored = std::stoull(lines[0], nullptr, 16);
  EXPECT_EQ(ignored & (1ull << (SIGINT - 1)), 0u);
  EXPECT_EQ(ignored & (1ull << (SIGQUIT - 1)), 0u);
}

TEST_F(SpawnTest, HooksRunAroundTheChild) {
  // Both start with the opposite of what is expected, so a hook that is never called fails the
  // test. The recorder creates out.txt, so the file's existence tells whether the child has run.
  bool out_before = true, out_after = false;
  dos::SpawnOptions o;
  o.before = [&] { out_before = ::access(t.path("out.txt").c_str(), F_OK) == 0; };
  o.after = [&] { out_after = ::access(t.path("out.txt").c_str(), F_OK) == 0; };
  ASSERT_EQ(dos::spawn({"tool"}, o).status, Status::Ran);
  EXPECT_FALSE(out_before);
  EXPECT_TRUE(out_after);
}

TEST_F(SpawnTest, ChildDirectoryOfAPath) {
  ASSERT_TRUE(dos::change_dir("D:\\SUB"));
  ASSERT_TRUE(dos::change_dir("C:\\GT"));
  struct Case {
    const char* path;
    const char* dir;
  };
  // Directories taken from the path keep the caller's spelling, while those filled in from a
  // drive's current directory have the spelling on disk, Gt and Sub. C:\BBS and SUB2 do not exist,
  // so the result does not depend on that.
  const Case cases[] = {
      {"C:\\GT\\GTMDIR.BBS", "C:\\GT"},
      {"C:\\BBS\\GT", "C:\\BBS"},  // a directory without "\": its parent
      {"D:\\X.TXT", "D:\\Sub"},    // a file in the root: the drive only
      {"X.TXT", "C:\\Gt"},
      {"D:SUB2\\X", "D:\\Sub\\SUB2"},
  };
  for (const Case& k : cases) EXPECT_EQ(dos::child_dir(k.path), k.dir) << k.path;
}

TEST_F(SpawnTest, DataWordsReachTheInterpreterAsParametersNeverAsText) {
  struct Case {
    Words command;
    Words data;
    Words words;   // what spawn is given
    Words params;  // and the interpreter's parameters
  };
  // Only an interpreter with /C gets its data as parameters: the words gain "$1", "$2" in quotes
  // and the values travel apart from them. Otherwise the data is simply appended, as for COMMAND
  // without /C.
  const Case cases[] = {
      {{"EDIT", "-x"}, {"/b/F.BBS"}, {"EDIT", "-x", "/b/F.BBS"}, {}},
      {{"COMMAND", "/C", "EDIT"}, {"/b/F.BBS"}, {"COMMAND", "/C", "EDIT", "\"$1\""}, {"/b/F.BBS"}},
      {{"command.com", "/c"}, {"a", "b"}, {"command.com", "/c", "\"$1\"", "\"$2\""}, {"a", "b"}},
      {{"COMMAND"}, {"x"}, {"COMMAND", "x"}, {}},
  };
  for (const Case& k : cases) {
    dos::Command c = dos::command_with_data(k.command, k.data);
    EXPECT_EQ(c.words, k.words);
    EXPECT_EQ(c.params, k.params);
  }
  // A directory named like a command line stays one argument of the program.
  const std::string hostile = t.path("c/A;touch${IFS}PWNED;#") + "/$(touch PWNED2)'\"x";
  for (const Words& command : {Words{"COMMAND", "/C", "tool", "-x"}, Words{"tool", "-x"}}) {
    ::unlink(t.path("out.txt").c_str());
    dos::Command c = dos::command_with_data(command, {hostile});
    dos::SpawnOptions o;
    o.params = c.params;
    // Any touch that did run would leave its file in the root of C:, which is where the two checks
    // after the loop look.
    o.workdir = "C:\\";
    ASSERT_EQ(dos::spawn(c.words, o).status, Status::Ran) << command[0];
    Words lines = recorded();
    lines.resize(2);
    EXPECT_EQ(lines, (Words{"arg:-x", "arg:" + hostile})) << command[0];
  }
  EXPECT_FALSE(std::filesystem::exists(t.path("c/PWNED")));
  EXPECT_FALSE(std::filesystem::exists(t.path("c/PWNED2")));
}

TEST_F(SpawnTest, ChildRunsInAProcessGroupOfItsOwn) {
  // Field 5 of /proc/PID/stat is the process group.
  ASSERT_EQ(
      dos::spawn({"COMMAND", "/C",
                  "echo \"$$ $(cut -d' ' -f5 /proc/$$/stat) $(cut -d' ' -f5 /proc/$PPID/stat)\" "
                  "> \"$OUT\""})
          .status,
      Status::Ran);
  Words lines = recorded();
  ASSERT_EQ(lines.size(), 1u);
  std::istringstream in(lines[0]);
  // The shell prints its own process id, its group and the group of its parent, which is this
  // test. A group equal to the process id means that the child leads a group of its own.
  long pid = 0, group = 0, parent_group = 0;
  in >> pid >> group >> parent_group;
  EXPECT_EQ(group, pid);
  EXPECT_EQ(parent_group, static_cast<long>(::getpgrp()));
  EXPECT_NE(group, parent_group);
}

TEST_F(SpawnTest, StoppedChildIsContinuedWhenNothingCouldContinueTheProgram) {
  // Without a terminal nobody could bring the program back with fg: the child goes on.
  // (Standard input is taken off a terminal the test may have been started from.)
  struct NoTerminal {
    // Member initialisers run before the constructor body, so this keeps the real standard input
    // before dup2 replaces it. The destructor puts it back even when an ASSERT leaves the test
    // early.
    int saved = ::dup(0);
    NoTerminal() {
      int null = ::open("/dev/null", O_RDONLY);
      ::dup2(null, 0);
      ::close(null);
    }
    ~NoTerminal() {
      ::dup2(saved, 0);
      ::close(saved);
    }
  } no_terminal;
  // SIGSTOP cannot be caught or ignored, while SIGTSTP is the stop that Ctrl-Z sends. The shell
  // stops itself, so the echo and exit 4 are reached only once something has continued it, and
  // spawn must keep waiting until then.
  for (const char* stop : {"kill -STOP $$", "kill -TSTP $$"}) {
    SCOPED_TRACE(stop);
    ::unlink(t.path("out.txt").c_str());
    dos::SpawnResult r =
        dos::spawn({"COMMAND", "/C", std::string(stop) + "; echo continued > \"$OUT\"; exit 4"});
    ASSERT_EQ(r.status, Status::Ran) << r.detail;
    EXPECT_EQ(r.exit_code, 4);
    EXPECT_EQ(recorded(), Words{"continued"});
  }
}

}  // namespace
