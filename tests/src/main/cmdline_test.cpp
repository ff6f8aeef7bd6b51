// The command line switches and the syntax exit.
#include "main/cmdline.h"

#include <gtest/gtest.h>

#include "main/orv_fixture.h"

namespace {

// A switch starts with "-" or "/", in either case, and one argument may join several letters:
// "-BMD" sets three flags. On a CGA the later of -c and -b wins, so "-c", "-b" leaves bios and
// "-b", "-c" leaves snow. A letter in an argument of its own, as the "d" of "-m", "d", refuses the
// whole line.
TEST(ParseSwitches, SwitchesAndConflicts) {
  struct Case {
    std::vector<std::string> args;
    bool cga;
    bool ok;
    bool mono, bios, snow, dv;
  } cases[] = {
      {{}, false, true, false, false, false, false},
      {{"-BMD"}, false, true, true, true, false, true},
      {{"-bm"}, false, true, true, true, false, false},
      {{"/B", "/M"}, false, true, true, true, false, false},
      {{"-c"}, false, true, false, false, false, false},  // not a CGA: nothing
      {{"-c"}, true, true, false, false, true, false},
      {{"-c", "-b"}, true, true, false, true, false, false},
      {{"-b", "-c"}, true, true, false, false, true, false},
      {{"-b", "-c"}, false, true, false, true, false, false},
      {{"x"}, false, false, false, false, false, false},
      {{"-q"}, false, false, false, false, false, false},
      {{"-m", "d"}, false, false, false, false, false, false},
      {{"-mx"}, false, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    std::string name;
    for (auto& a : c.args) name += a + " ";
    auto sw = orv::parse_switches(c.args, c.cga);
    ASSERT_EQ(sw.has_value(), c.ok) << name;
    // A refused line has no flags to compare, and reading through the empty optional would be
    // undefined.
    if (!sw) continue;
    EXPECT_EQ(sw->monochrome, c.mono) << name;
    EXPECT_EQ(sw->bios, c.bios) << name;
    EXPECT_EQ(sw->snow, c.snow) << name;
    EXPECT_EQ(sw->ignore_dv, c.dv) << name;
  }
}

class CmdLineTest : public orvtest::OrvTest {};

TEST_F(CmdLineTest, AppliesMonochromeAndTimeSlices) {
  // argv wants writable characters, which string literals are not, hence the local arrays. The
  // count of 2 leaves out the closing null.
  char prog[] = "ORV", arg[] = "-md";
  char* argv[] = {prog, arg, nullptr};
  orv::parse_cmd_line(2, argv);
  EXPECT_TRUE(session.monochrome());
  EXPECT_TRUE(orv::ignoreDV);
}

TEST_F(CmdLineTest, UnknownSwitchPrintsSyntaxAndExitsWith2) {
  bool restored = false;
  // The flag shows that the exit ran the screen restore, which the printed text alone would not
  // tell.
  orv::set_screen_restore([&] { restored = true; });
  char prog[] = "ORV", arg[] = "/q";
  char* argv[] = {prog, arg, nullptr};
  try {
    orv::parse_cmd_line(2, argv);
    // FAIL returns from the test, so the checks after the catch run only when an exit took place.
    FAIL() << "no exit";
  } catch (const orvtest::ExitCalled& e) {
    EXPECT_EQ(e.code, 2);
  }
  EXPECT_TRUE(restored);
  EXPECT_EQ(printed,
            "\nSyntax:  ORV [-switches]\n\n\t -c = CGA snow reduction\n\t -b = BIOS screen "
            "writing\n\t -m = force monochrome text attributes\n");
}

}  // namespace
