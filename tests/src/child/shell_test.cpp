// shell, do_edit and edit, with stand-in programs that record where
// they ran and what they were given.
#include "child/shell.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "child/child_fixture.h"
#include "child/edit.h"
#include "dos/path.h"
#include "kit/keys.h"
#include "main/orv_fixture.h"

namespace {

namespace keys = kit::keys;
using orvtest::ShellTest;

TEST_F(ShellTest, SplitsAtBlanksAndRestoresTheScreen) {
  session.screen().fill(0, 0, 24, 79, 'x', 0x1E);
  session.screen().put(5, 5, 'Q', 0x4F);
  kit::Screen before = session.screen();
  int drive = dos::current_drive();
  auto cwd = dos::current_dir(drive);
  orv::shell("  C:\\BIN\\REC   one    two  ");
  EXPECT_EQ(calls(), dir(drive_c) + "<one>\n<two>\n");
  EXPECT_TRUE(session.screen().cells() == before.cells());
  EXPECT_FALSE(term.suspended());
  EXPECT_FALSE(session.cursor_visible());
  EXPECT_EQ(dos::current_drive(), drive);
  EXPECT_EQ(dos::current_dir(drive), cwd);
}

TEST_F(ShellTest, WorkingPathChoosesTheChildsDirectory) {
  std::filesystem::create_directories(scratch.path() / "d" / "SUB");
  dos::init_drives("C=" + drive_c.string() + ";D=" + (scratch.path() / "d").string(),
                   (scratch.path() / "d" / "SUB").string());
  struct Case {
    const char* path;
    std::filesystem::path runs_in;
  } cases[] = {
      {"C:\\GT\\GTMDIR.BBS", drive_c / "GT"},
      {"C:\\BBS\\GT", drive_c / "BBS"},             // no closing "\": the parent
      {"D:\\X.TXT", scratch.path() / "d" / "SUB"},  // root file: D's current directory
  };
  for (const Case& c : cases) {
    std::filesystem::remove(log);
    orv::shell("C:\\BIN\\REC", std::string_view(c.path));
    EXPECT_EQ(calls(), dir(c.runs_in)) << c.path;
  }
  EXPECT_EQ(dos::current_dir(3), "SUB");  // the program's own directory is unchanged
}

TEST_F(ShellTest, EditorRunsInTheFilesDirectoryWithTheFileLast) {
  // Drive E lies under a Linux directory whose name holds blanks, a run of two among them.
  std::filesystem::path e = scratch.path() / "my  board" / "e";
  std::filesystem::create_directories(e / "GT");
  dos::init_drives("C=" + drive_c.string() + ";E=" + e.string(), drive_c.string());
  orv::settings().EditPath = "C:\\BIN\\REC -x   ";  // dialog fields keep trailing blanks
  orv::settings().EditUtf8 = "N";                   // the file itself, not a working copy
  struct Case {
    const char* file;
    std::filesystem::path dir, linux_file;
  } cases[] = {
      {"C:\\GT\\GTMDIR.BBS", drive_c / "GT", drive_c / "GT" / "GTMDIR.BBS"},
      {"E:\\GT\\ROUTING.BBS", e / "GT", e / "GT" / "ROUTING.BBS"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(log);
    orv::do_edit(orv::settings().EditPath, c.file);
    EXPECT_EQ(calls(), dir(c.dir) + "<-x>\n<" + c.linux_file.string() + ">\n") << c.file;
  }
}

TEST_F(ShellTest, AnEditorThroughTheInterpreterGetsTheFileAsAParameter) {
  // An area directory named like a command line: the interpreter must never read it.
  const std::string hostile = "A;touch${IFS}PWNED;#";
  std::filesystem::create_directories(drive_c / hostile);
  const char* old_comspec = std::getenv("COMSPEC");
  std::string saved = old_comspec ? old_comspec : "";
  ::setenv("COMSPEC", "/bin/sh", 1);
  orv::settings().EditUtf8 = "N";  // the file itself, not a working copy
  // The command text after /C is the interpreter's: a Linux command line.
  const std::string rec = (drive_c / "BIN" / "rec").string();
  for (const std::string& editor : {"COMMAND /C " + rec + " -x", "command.com /c " + rec + " -x"}) {
    std::filesystem::remove(log);
    orv::do_edit(editor, "C:\\" + hostile + "\\FILES.BBS");
    EXPECT_EQ(calls(), dir(drive_c / hostile) + "<-x>\n<" +
                           (drive_c / hostile / "FILES.BBS").string() + ">\n")
        << editor;
  }
  if (old_comspec)
    ::setenv("COMSPEC", saved.c_str(), 1);
  else
    ::unsetenv("COMSPEC");
  EXPECT_FALSE(std::filesystem::exists(drive_c / hostile / "PWNED"));
  EXPECT_FALSE(std::filesystem::exists(drive_c / "PWNED"));
}

TEST_F(ShellTest, PauseAsksForEnterAfterTheChild) {
  struct Case {
    const char* command;
    std::string ran;  // what the child recorded
    const char* box;  // the error box that follows the pause, if any
  } cases[] = {
      {"C:\\BIN\\REC", dir(drive_c), ""},
      {"C:\\BIN\\NOPE", "", " <C:\\BIN\\NOPE> could not be found"},
  };
  std::filesystem::path in = scratch.path() / "stdin.txt";
  setenv("ORVPAUSE", "1", 1);
  for (const Case& c : cases) {
    std::filesystem::remove(log);
    orvtest::write_file(in, "typed line\nnext\n");
    int saved = dup(0);
    int fd = open(in.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    dup2(fd, 0);
    close(fd);
    std::clearerr(stdin);
    bool suspended_at_box = true;
    testing::internal::CaptureStdout();
    std::string box;
    if (*c.box) {
      term.action([&] { suspended_at_box = term.suspended(); });
      box = box_after([&] { orv::shell(c.command); });
    } else {
      orv::shell(c.command);
    }
    std::string out = testing::internal::GetCapturedStdout();
    char rest[32] = {};
    bool got = std::fgets(rest, sizeof rest, stdin) != nullptr;
    dup2(saved, 0);
    close(saved);
    std::clearerr(stdin);
    EXPECT_EQ(out, "\nPress ENTER to continue") << c.command;
    ASSERT_TRUE(got) << c.command;
    EXPECT_STREQ(rest, "next\n") << c.command;  // exactly the one line was read
    EXPECT_EQ(std::filesystem::exists(log) ? calls() : "", c.ran) << c.command;
    if (*c.box) {
      EXPECT_NE(box.find(c.box), std::string::npos) << box;
      EXPECT_FALSE(suspended_at_box);  // the box comes after the terminal is back
    }
  }
  unsetenv("ORVPAUSE");
}

TEST_F(ShellTest, StartFailuresNameTheProgramWord) {
  orvtest::write_file(drive_c / "BIN" / "PLAIN.EXE", "not a program");
  std::filesystem::permissions(
      drive_c / "BIN" / "PLAIN.EXE",
      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  struct Case {
    const char* command;
    const char* message;
  } cases[] = {
      {"C:\\BIN\\NOPE one", " <C:\\BIN\\NOPE> could not be found"},
      {"C:\\BIN\\PLAIN.EXE", " <C:\\BIN\\PLAIN.EXE> is not an executable"},
  };
  for (const Case& c : cases) {
    kit::Screen before = session.screen();
    std::string box = box_after([&] { orv::shell(c.command); });
    EXPECT_NE(box.find(c.message), std::string::npos) << box;
    EXPECT_TRUE(session.screen().cells() == before.cells());
  }
}

}  // namespace
