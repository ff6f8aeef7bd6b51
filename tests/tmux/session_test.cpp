// The tmux session on small scripts: keys in, text and colours out, the exit status, and
// "the screen came back as it was" failing while a colour differs.
#include "tmux/session.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Shows "blue" in white on blue, then after each Enter: the same text on red, blue again,
// and ends with status 3 after the last Enter.
constexpr const char* kScript =
    "printf '\\033[44mblue\\033[0m'; read x; "
    "printf '\\033[H\\033[41mblue\\033[0m'; read x; "
    "printf '\\033[H\\033[44mblue\\033[0m'; read x; exit 3";

TEST(TmuxSession, ReadsColoursAndTellsWhenTheScreenCameBack) {
  E2E_REQUIRE_TMUX();
  e2e::TmuxSession s({"/bin/sh", "-c", kScript}, {{"TERM", "xterm"}});
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.wait_for("blue")) << s.dump();
  const e2e::Captured before = s.settled();
  EXPECT_EQ(before.find("blue"), (e2e::At{0, 0}));
  EXPECT_EQ(before.attr_of("blue"), 0x17);

  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_for("blue")) << s.dump();
  // "blue" is on the screen before the script has read the Enter: wait for the red.
  EXPECT_TRUE(e2e::eventually([&] { return s.capture().attr_of("blue") == 0x47; })) << s.dump();
  const auto red = s.wait_restored(before, {}, 1s);
  EXPECT_FALSE(red) << "the same text on red counted as the screen given back";
  EXPECT_EQ(s.capture().attr_of("blue"), 0x47);

  s.send_keys({"Enter"});
  EXPECT_TRUE(s.wait_restored(before, {}));
  EXPECT_TRUE(s.alive());

  s.send_keys({"Enter"});
  EXPECT_EQ(s.wait_exit(), 3) << s.dump();
  EXPECT_FALSE(s.alive());
}

TEST(TmuxSession, PassesTheEnvironmentAndTheDirectory) {
  E2E_REQUIRE_TMUX();
  ::setenv("ORV_E2E_DROPPED", "present", 1);
  e2e::TmuxSession s(
      {"/bin/sh", "-c", "echo; echo \"[$ORV_E2E_SET|${ORV_E2E_DROPPED-gone}|$(pwd)]\""},
      {{"ORV_E2E_SET", "set"}, {"ORV_E2E_DROPPED", e2e::kUnset}}, "/tmp");
  ::unsetenv("ORV_E2E_DROPPED");
  ASSERT_TRUE(s.started()) << s.error();
  EXPECT_EQ(s.wait_exit(), 0);
  EXPECT_TRUE(s.wait_for("[set|gone|/tmp]")) << s.dump();
}

}  // namespace
