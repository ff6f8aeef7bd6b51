// DOS programs: telling them from Linux ones, the plan of an emulator run (mounts, DOS paths,
// refused words), and real runs of assembled programs through the real emulator.
#include "dos/dos_emulator.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "dos/dos_program.h"
#include "dos/path.h"
#include "dos/spawn.h"
#include "dosprog.h"
#include "tree.h"

namespace {

using dostest::EnvVar;
using dostest::TempTree;
using Status = dos::SpawnResult::Status;

// The length is given because the bytes hold NULs: built from the bare literal, the string would
// stop at the first one and keep three bytes instead of eight.
const std::string kMz = std::string("MZ\x90\0\3\0\0\0", 8);

// The content is asked before the name. An MZ or ZM start makes any name a DOS program, while a
// "#!" or ELF start rules one out even under .BAT, .COM or .EXE. Only bytes that settle nothing
// leave it to the extension, so EMPTY.COM counts and DATA.TXT, which shares just the M, does not.
TEST(DosProgram, ToldByTheirFirstBytesAndExtension) {
  TempTree t;
  struct Case {
    const char* name;
    std::string bytes;
    bool dos;
  } cases[] = {
      {"TOOL.EXE", kMz, true},
      {"ZM.EXE", "ZM\x01\x02", true},
      {"NOEXT", kMz, true},  // the header counts, whatever the name
      {"PLAIN.COM", "\xB4\x4C\xCD\x21", true},
      {"EMPTY.COM", "", true},
      {"RUN.BAT", "@echo off\r\nDELREN\r\n", true},
      {"SCRIPT.BAT", "#!/bin/sh\necho\n", false},
      {"ELF.COM",
       "\x7f"
       "ELF\x02\x01",
       false},
      {"SCRIPT.EXE", "#!/bin/sh\n", false},  // a Linux script named .EXE
      {"tool", "#!/bin/sh\n", false},
      {"DATA.TXT", "MY TEXT", false},
  };
  for (const Case& c : cases) {
    // Mode 0644 sets no execute bit, so the answer cannot depend on one.
    t.file(c.name, c.bytes, 0644);
    EXPECT_EQ(dos::is_dos_program(t.path(c.name)), c.dos) << c.name;
  }
  // A .COM name alone is not enough: the file has to exist, as the empty one above does.
  EXPECT_FALSE(dos::is_dos_program(t.path("MISSING.COM")));
}

// A tree with two drives and one directory, "outside", that neither drive reaches. DELREN.EXE is a
// bare eight-byte header, enough to be recognised and planned for but not a program to run.
class DosPlan : public ::testing::Test {
 protected:
  void SetUp() override {
    t.file("c/GT/DELREN.EXE", kMz);
    t.file("c/GT/gtmdir.bbs", "x");
    t.dir("c/GT/MSGS/ONE");
    t.dir("c/Long Directory");
    t.dir("d");
    t.dir("outside");
    dos::init_drives("C=" + t.path("c") + ";D=" + t.path("d"), t.path("c"));
  }
  // Plans a run without starting it. The program is fixed by its Linux path, so argv[0] has no say
  // in the command line: "DELREN" and "C:\\GT\\delren.exe" both come out as C:\GT\DELREN.EXE.
  dos::DosRun plan(const std::vector<std::string>& argv, std::optional<std::string> workdir) {
    dos::SpawnOptions o;
    o.workdir = std::move(workdir);
    return dos::plan_dos_run(t.path("c/GT/DELREN.EXE"), argv, o);
  }
  TempTree t;
};

TEST_F(DosPlan, DrivesDirectoriesAndWords) {
  struct Case {
    std::vector<std::string> argv;
    std::optional<std::string> workdir;
    std::string dir, line;
    std::string extra;  // a mount beyond C, D: "X=<linux dir below the tree>"
  } cases[] = {
      {{"C:\\GT\\delren.exe", "/D", "C:\\GT\\MSGS\\ONE", "1000", "/D0028"},
       "c:\\gt",
       "C:\\GT",
       "C:\\GT\\DELREN.EXE /D C:\\GT\\MSGS\\ONE 1000 /D0028",
       ""},
      {{"DELREN", "/R", "C:\\GT\\MSGS\\ONE", "00001"},
       std::nullopt,  // the current drive and directory
       "C:\\",
       "C:\\GT\\DELREN.EXE /R C:\\GT\\MSGS\\ONE 00001",
       ""},
      {{"DELREN", "%1"}, "D:\\", "D:\\", "C:\\GT\\DELREN.EXE %1", ""},
      // A directory the drives do not hold, or hold under a name DOS cannot have, gets a
      // letter of its own (Y holds the emulator's own files).
      {{"DELREN"}, "/outside", "X:\\", "C:\\GT\\DELREN.EXE", "X=outside"},
      {{"DELREN"}, "C:\\Long Directory", "X:\\", "C:\\GT\\DELREN.EXE", "X=c/Long Directory"},
  };
  for (Case& c : cases) {
    // A leading slash marks a directory below the tree, whose place is known only at run time:
    // "/outside" becomes t.path("outside"). DOS forms such as "D:\\" start with a letter and stay
    // as they are. The rewrite is why the loop takes its cases by non-const reference.
    if (c.workdir && c.workdir->starts_with('/')) c.workdir = t.path(c.workdir->substr(1));
    dos::DosRun r = plan(c.argv, c.workdir);
    ASSERT_EQ(r.error, "") << c.line;
    EXPECT_EQ(r.drive_and_dir, c.dir) << c.line;
    EXPECT_EQ(r.command_line, c.line);
    // Y is kept for the emulator's files also when no extra mount is needed, which is why an extra
    // directory gets X.
    EXPECT_EQ(r.private_letter, 'Y');
    std::vector<std::string> mounts;
    for (const dos::DosRun::Mount& m : r.mounts)
      mounts.push_back(std::string(1, m.letter) + "=" + m.linux_dir);
    std::vector<std::string> expected = {"C=" + t.path("c"), "D=" + t.path("d")};
    // "X=outside" is cut after two characters, giving "X=" and the full path of "outside". The
    // vectors are compared in order, so the extra mount has to follow the configured drives.
    if (!c.extra.empty()) expected.push_back(c.extra.substr(0, 2) + t.path(c.extra.substr(2)));
    EXPECT_EQ(mounts, expected) << c.line;
  }
  // A word that is a Linux path reaches DOS in its DOS form.
  dos::DosRun r = plan({"DELREN", t.path("c/GT/gtmdir.bbs")}, "C:\\GT");
  // Only words that name something on a drive are turned round; "/D" in the first case also starts
  // with a slash and stays a switch.
  EXPECT_EQ(r.command_line, "C:\\GT\\DELREN.EXE C:\\GT\\GTMDIR.BBS");
}

// The words travel through a batch line, where a blank would split one and >, < or | would
// redirect. The length limit counts the blank before each word: 126 letters make a tail of 127 and
// are refused, 125 make 126 and pass.
TEST_F(DosPlan, WordsDosWouldReadOtherwiseAreRefused) {
  struct Case {
    std::vector<std::string> argv;
    const char* why;
  } cases[] = {
      {{"DELREN", "C:\\MY MSGS"}, "holds a blank"},
      {{"DELREN", "C:\\GT>NUL"}, "a redirection"},
      {{"DELREN", "A|B"}, "a redirection"},
      {{"DELREN", "<IN"}, "a redirection"},
      {{"DELREN", "\"X\""}, "holds a quote"},
      {{"DELREN", "A\rB"}, "control character"},
      {{"DELREN", std::string(126, 'a')}, "longer than DOS takes"},
  };
  for (const Case& c : cases) {
    dos::DosRun r = plan(c.argv, "C:\\GT");
    EXPECT_NE(r.error.find(c.why), std::string::npos) << c.argv[1] << ": " << r.error;
    // A refused plan carries no command line, not even a partial one.
    EXPECT_EQ(r.command_line, "");
  }
  EXPECT_EQ(plan({"DELREN", std::string(125, 'a')}, "C:\\GT").error, "");  // 126 with its blank
  // A directory that would need a mount of its own, named so that the mount line would
  // read otherwise.
  for (const char* name : {"say \"x\"", "two\nlines"}) {
    t.dir(name);
    dos::DosRun r = plan({"DELREN"}, t.path(name));
    EXPECT_NE(r.error.find("cannot be mounted"), std::string::npos) << name << ": " << r.error;
  }
}

TEST_F(DosPlan, TheBatchFileRunsThereWithItsRedirectionAndKeepsTheErrorlevel) {
  // A lone % in a batch file begins a parameter, so "5%" has to be written as "5%%" for the
  // program to receive 5%.
  dos::DosRun r = plan({"DELREN", "/R", "5%"}, "C:\\GT");
  const std::string text = dos::dos_batch_text(r, {.discard_output = true});
  // The drive is changed before the cd, which names no letter and so acts on the current drive.
  // "if errorlevel N" holds for N and everything above, so the tests start at 255 and go down;
  // starting at 1 would report every failure as 1.
  const std::string head =
      "@echo off\r\nC:\r\ncd \\GT\r\nif not exist C:\\GT\\DELREN.EXE goto missing\r\n"
      "C:\\GT\\DELREN.EXE /R 5%% > NUL\r\nif errorlevel 255 goto l255\r\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  EXPECT_NE(text.find("\r\n:l1\r\necho 1 >Y:\\LEVEL.TXT\r\ngoto end\r\n"), std::string::npos);
  // A program that DOS does not find leaves the word "missing" where a number would stand, so it
  // cannot be mistaken for an errorlevel.
  EXPECT_TRUE(text.ends_with(":missing\r\necho missing >Y:\\LEVEL.TXT\r\n:end\r\nexit\r\n"));
  EXPECT_NE(dos::dos_batch_text(r, {.capture = true}).find("/R 5%% > Y:\\OUTPUT.TXT\r\n"),
            std::string::npos);
  EXPECT_NE(dos::dos_batch_text(r, {}).find("/R 5%%\r\n"), std::string::npos);
  // The pause stands after :end, where the normal path and the missing one both arrive.
  EXPECT_TRUE(dos::dos_batch_text(r, {.pause = true}).ends_with(":end\r\npause\r\nexit\r\n"));
}

TEST_F(DosPlan, ProgramsThatCannotRunHereAreToldBeforeAnythingStarts) {
  // Both display variables are cleared so that the /bin/true case, whose emulator does exist, can
  // fail only for want of a display.
  EnvVar display("DISPLAY", std::nullopt), wayland("WAYLAND_DISPLAY", std::nullopt);
  struct Case {
    std::optional<std::string> emulator;  // ORVDOSEMU
    bool headless;
    const char* detail;
  } cases[] = {
      {"none", true,
       "DELREN.EXE is a DOS program, which runs only through a DOS emulator, and the DOS "
       "emulator is set to none (File Paths, DOS Emulator, or ORVDOSEMU)"},
      {"NONE", false, "runs only through a DOS emulator"},
      {"/no/such/emulator -x", true,
       "DELREN.EXE is a DOS program and needs the DOS emulator /no/such/emulator, which could "
       "not be found"},
      {"/bin/true", false,
       "DELREN.EXE is a DOS program that needs a display for the DOS emulator: DISPLAY is not "
       "set"},
  };
  for (const Case& c : cases) {
    EnvVar emu("ORVDOSEMU", c.emulator);
    int hooks = 0;
    dos::SpawnOptions o;
    o.headless = c.headless;
    o.before = [&] { ++hooks; };
    dos::SpawnResult r = dos::spawn({"C:\\GT\\DELREN.EXE"}, o);
    EXPECT_EQ(r.status, Status::NeedsEmulator) << r.detail;
    EXPECT_NE(r.detail.find(c.detail), std::string::npos) << r.detail;
    // The refusal comes before the hook, so a caller's preparations are not started for a run that
    // will not happen.
    EXPECT_EQ(hooks, 0);
  }
}

// A blank setting counts as unset and gives the default, and an empty variable falls through to
// the setting. Blanks around a setting are trimmed, those between its words kept.
TEST(DosEmulatorCommand, EnvironmentOverSettingOverDefault) {
  EnvVar emu("ORVDOSEMU", std::nullopt);
  dos::set_dos_emulator_setting("  ");
  EXPECT_EQ(dos::dos_emulator_command(), "dosbox");
  dos::set_dos_emulator_setting(" dosbox-x -fastlaunch ");
  EXPECT_EQ(dos::dos_emulator_command(), "dosbox-x -fastlaunch");
  {
    EnvVar set("ORVDOSEMU", "none");
    EXPECT_EQ(dos::dos_emulator_command(), "none");
  }
  {
    EnvVar empty("ORVDOSEMU", "");
    EXPECT_EQ(dos::dos_emulator_command(), "dosbox-x -fastlaunch");
  }
  // The setting outlives this test, so it is emptied again for later ones that rely on the default
  // emulator.
  dos::set_dos_emulator_setting("");
}

// Real runs: the recorder, assembled, in a board-like tree, through the emulator.
class DosRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.file("c/GT/MSGS/ONE/1.MSG", "one");
    t.dir("c/OUT");
    dos::init_drives("C=" + t.path("c"), t.path("c"));
  }
  std::string record() const {
    // A program that never ran gives an empty record, so the comparison fails with a readable
    // difference.
    return std::filesystem::exists(t.path("c/OUT/REC.TXT")) ? t.read("c/OUT/REC.TXT") : "";
  }
  // Runs argv with standard output into a file, and gives back what it printed.
  dos::SpawnResult run(const std::vector<std::string>& argv, const dos::SpawnOptions& o,
                       std::string& printed) {
    // Text still buffered belongs to the real standard output and must leave before descriptor 1
    // is pointed at the file. The descriptor itself is switched, since a child process inherits
    // that and not the stdio buffer.
    std::fflush(stdout);
    const int saved = ::dup(1);
    const std::string out = t.path("stdout.txt");
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, 1);
    ::close(fd);
    dos::SpawnResult r = dos::spawn(argv, o);
    // What was printed through stdio during the run has to reach the file before descriptor 1 is
    // put back.
    std::fflush(stdout);
    ::dup2(saved, 1);
    ::close(saved);
    printed = t.read("stdout.txt");
    return r;
  }
  TempTree t;
  EnvVar emulator{"ORVDOSEMU", std::nullopt};
};

TEST_F(DosRunTest, AnMzProgramRunsInItsDirectoryWithItsTailAndErrorlevel) {
  DOSPROG_REQUIRE_TOOLS();
  ASSERT_EQ(dosprog::assemble_recorder(t.path("c/GT/DELREN.EXE"), "C:\\OUT\\REC.TXT", 7,
                                       dosprog::Format::Exe),
            "");
  dos::SpawnOptions o;
  o.workdir = "C:\\GT\\MSGS\\ONE";
  o.headless = true;
  o.null_stdout = o.null_stderr = true;
  int before = 0, after = 0;
  o.before = [&] { ++before; };
  o.after = [&] { ++after; };
  std::string printed;
  dos::SpawnResult r =
      run({"C:\\GT\\delren.exe", "/D", "C:\\GT\\MSGS\\ONE", "1000", "/D0028"}, o, printed);
  ASSERT_EQ(r.status, Status::Ran) << r.detail;
  EXPECT_EQ(r.exit_code, 7);
  // The listed file is 1.MSG and not DELREN.EXE, which shows that the program started in the
  // workdir and not in its own directory.
  EXPECT_EQ(record(),
            "tail: /D C:\\GT\\MSGS\\ONE 1000 /D0028\r\ndir:C:\\GT\\MSGS\\ONE\r\nfile:1.MSG\r\n");
  EXPECT_EQ(printed, "");  // its output went to NUL inside DOS
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, 1);
}

TEST_F(DosRunTest, AComProgramsOutputIsCapturedWithoutAWindow) {
  DOSPROG_REQUIRE_TOOLS();
  ASSERT_EQ(dosprog::assemble_recorder(t.path("c/GT/REC.COM"), "C:\\OUT\\REC.TXT", 200), "");
  dos::SpawnOptions o;
  o.workdir = "C:\\GT";
  o.headless = true;
  std::string printed;
  // REC is named without its extension and still finds REC.COM. The errorlevel of 200 checks that
  // values above 127 come back unsigned.
  dos::SpawnResult r = run({"C:\\GT\\REC", "A", "b"}, o, printed);
  ASSERT_EQ(r.status, Status::Ran) << r.detail;
  EXPECT_EQ(r.exit_code, 200);
  EXPECT_EQ(record(), "tail: A b\r\ndir:C:\\GT\r\nfile:REC.COM\r\n");
  EXPECT_EQ(printed, "ran: A b\n");
}

TEST_F(DosRunTest, ADosBatchFileRunsInsideDosAndGivesItsErrorlevel) {
  DOSPROG_REQUIRE_TOOLS();
  ASSERT_EQ(dosprog::assemble_recorder(t.path("c/GT/REC.COM"), "C:\\OUT\\REC.TXT", 3), "");
  t.file("c/GT/NIGHT.BAT", "@echo off\r\nC:\\GT\\REC.COM %1 /X\r\n");
  dos::SpawnOptions o;
  o.headless = true;
  o.null_stdout = true;
  std::string printed;
  dos::SpawnResult r = run({"C:\\GT\\NIGHT.BAT", "first"}, o, printed);
  ASSERT_EQ(r.status, Status::Ran) << r.detail;
  EXPECT_EQ(r.exit_code, 3);
  // /X comes from the batch file and "first" through its %1. Without a workdir the run starts in
  // C:\, which holds only directories, so no file line follows.
  EXPECT_EQ(record(), "tail: first /X\r\ndir:C:\\\r\n");
}

}  // namespace
