// DELREN's command lines as argument vectors, for each form of the Delete and Renumber
// forms, and where the program is taken from.
#include "msg/delren.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "dos/path.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using Argv = std::vector<std::string>;

// Both numbers are read leniently: leading blanks are skipped and reading stops at the first
// character that is not a digit, so "1 2  " gives 1 and "-5" gives 0. The count goes out without
// leading zeros, the age padded to at least four digits ("5    " becomes /D0005), and /RX is added
// for Y in either case. A directory with blanks stays one argument.
TEST(Delren, DeleteCommandLinesTest) {
  struct Case {
    const char *retain, *age, *received, *dir;
    Argv expected;
  };
  const std::string prog = "C:\\GT\\delren.exe";
  const Case cases[] = {
      {"01000",
       "00028",
       "N",
       "C:\\GT\\MSGS\\ONE",
       {prog, "/D", "C:\\GT\\MSGS\\ONE", "1000", "/D0028"}},
      {"01000",
       "00028",
       "Y",
       "C:\\GT\\MSGS\\ONE",
       {prog, "/D", "C:\\GT\\MSGS\\ONE", "1000", "/D0028", "/RX"}},
      {"01000",
       "00028",
       "y",
       "C:\\GT\\MSGS\\ONE",
       {prog, "/D", "C:\\GT\\MSGS\\ONE", "1000", "/D0028", "/RX"}},
      {"  12 ",
       "5    ",
       " ",
       "C:\\GT\\MSGS\\ONE",
       {prog, "/D", "C:\\GT\\MSGS\\ONE", "12", "/D0005"}},
      {"1 2  ",
       "12345",
       "N",
       "C:\\GT\\MSGS\\ONE",
       {prog, "/D", "C:\\GT\\MSGS\\ONE", "1", "/D12345"}},
      {"99999",
       "00000",
       "N",
       "C:\\GT\\MSGS\\ONE",
       {prog, "/D", "C:\\GT\\MSGS\\ONE", "99999", "/D0000"}},
      // No sign is read, and a value beyond nine digits stops at the largest.
      {"-5",
       "1234567890123",
       "N",
       "C:\\GT\\MSGS\\ONE",
       {prog, "/D", "C:\\GT\\MSGS\\ONE", "0", "/D999999999"}},
      {"00010",
       "00007",
       "N",
       "C:\\GT\\My Msgs\\Area One",
       {prog, "/D", "C:\\GT\\My Msgs\\Area One", "10", "/D0007"}},
  };
  // The received flag and both numbers are passed as field text, blanks included, so the trimming
  // is checked too.
  for (const Case& c : cases)
    EXPECT_EQ(orv::delete_command(prog, c.dir, c.retain, c.age, c.received), c.expected)
        << c.retain << "|" << c.age << "|" << c.received << "|" << c.dir;
}

// Unlike the delete count, the start is passed on as text: only the outer blanks go, so "00001"
// keeps its zeros. An all-blank field drops the argument instead of passing an empty one.
TEST(Delren, RenumberCommandLinesTest) {
  struct Case {
    const char *start, *dir;
    Argv expected;
  };
  const Case cases[] = {
      {"00001", "C:\\GT\\MSGS\\ONE", {"DELREN", "/R", "C:\\GT\\MSGS\\ONE", "00001"}},
      {"  7  ", "C:\\GT\\MSGS\\ONE", {"DELREN", "/R", "C:\\GT\\MSGS\\ONE", "7"}},
      {"     ", "C:\\GT\\MSGS\\ONE", {"DELREN", "/R", "C:\\GT\\MSGS\\ONE"}},
      {"00100", "C:\\GT\\A B", {"DELREN", "/R", "C:\\GT\\A B", "00100"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(orv::renumber_command("DELREN", c.dir, c.start), c.expected) << c.start;
}

// Stricter than the reading in delete_command: blanks may surround the digits but not split them,
// and a sign, a letter or an empty field is refused. "1 000" fails here, where the command line
// alone would have taken it as 1.
TEST(Delren, WholeNumbersOfTheFormsTest) {
  struct Case {
    const char* text;
    bool whole;
  };
  const Case cases[] = {{"01000", true},  {"  12 ", true},  {"7    ", true}, {"1 000", false},
                        {"0 1  ", false}, {"     ", false}, {"", false},     {"12a  ", false},
                        {" -5  ", false}, {"99999", true}};
  for (const Case& c : cases) EXPECT_EQ(orv::whole_number(c.text), c.whole) << c.text;
}

// The host directory is searched without regard to case, and DELREN without an extension finds
// DELREN.EXE. The result keeps the word as it was given, not the name on disk.
TEST(Delren, ProgramFromTheHostDirectoryFirstTest) {
  const orvtest::ScratchDir scratch;
  const fs::path& root = scratch.path();
  fs::create_directories(root / "GT");
  fs::create_directories(root / "EMPTY");
  dos::init_drives("C=" + root.string(), root.string());
  { std::ofstream(root / "GT" / "DELREN.EXE") << "#!/bin/sh\n"; }
  fs::permissions(root / "GT" / "DELREN.EXE", fs::perms::owner_all);
  struct Case {
    const char *host, *word, *expected;
  };
  // When the host directory is empty or not given, the bare word comes back, which leaves the
  // search to PATH.
  const Case cases[] = {
      {"C:\\GT", "delren.exe", "C:\\GT\\delren.exe"},
      {"C:\\GT", "DELREN", "C:\\GT\\DELREN"},
      {"C:\\EMPTY", "delren.exe", "delren.exe"},
      {"C:\\EMPTY", "DELREN", "DELREN"},
      {"", "DELREN", "DELREN"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(orv::delren_program(c.host, c.word), c.expected) << c.host << " " << c.word;
}

}  // namespace
