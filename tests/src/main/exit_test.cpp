// normal_exit and error_exit: order of hooks, terminal restore and text; the codes' texts.
#include "main/exit.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "main/orv_fixture.h"

namespace {

using orvtest::ExitCalled;

class ExitTest : public orvtest::OrvTest {
 protected:
  // Under the fixture an exit arrives as a thrown ExitCalled, so its code can be read and the test
  // goes on. The plain function pointer takes only lambdas without captures; state the exit needs
  // goes through session, hooks or globals.
  int run(void (*fn)()) {
    try {
      fn();
    } catch (const ExitCalled& e) {
      return e.code;
    }
    return -1;  // returned
  }
  std::vector<std::string> order;
};

TEST_F(ExitTest, Texts) {
  orv::host_paths().GT_cnf = "C:\\BOARD\\gt.cnf";
  // The text for code 1 is the session's last error, so it has to be set before error_text is
  // asked.
  session.set_error(kit::Error::NoWindow, "window does not fit");
  struct Case {
    int code;
    std::string text;
  } cases[] = {
      {1, "window does not fit"},
      {3, "Memory allocation error"},
      {4, "GTPATH not set"},
  };
  for (const Case& c : cases) EXPECT_EQ(orv::error_text(c.code), c.text) << c.code;
  EXPECT_NE(orv::error_text(5).find("C:\\BOARD\\gt.cnf"), std::string::npos);
  // rfind from position 0 can match only at the start, so this checks the prefix and leaves the
  // switch list open.
  EXPECT_EQ(orv::error_text(2).rfind("Syntax:  ORV [-switches]", 0), 0u);
}

TEST_F(ExitTest, HooksThenRestoreThenText) {
  orv::add_exit_hook([&] { order.push_back("hook1"); });
  orv::add_exit_hook([&] { order.push_back("hook2"); });
  orv::set_screen_restore([&] { order.push_back("restore"); });
  // Replacing the printer puts the text into the same list as the hooks, which makes its place in
  // the sequence checkable.
  orv::set_exit_printer([&](const std::string& s) { order.push_back("print" + s); });
  EXPECT_EQ(run([] { orv::error_exit(3); }), 3);
  EXPECT_EQ(order, (std::vector<std::string>{"hook1", "hook2", "restore",
                                             "print\nMemory allocation error\n"}));
}

TEST_F(ExitTest, NormalExitPrintsNothingAndCodeZeroReturns) {
  orv::add_exit_hook([&] { order.push_back("hook"); });
  // Code 0 is no error: error_exit comes back to its caller and leaves the hooks unrun.
  EXPECT_EQ(run([] { orv::error_exit(0); }), -1);
  EXPECT_TRUE(order.empty());
  EXPECT_EQ(run([] { orv::normal_exit(); }), 0);
  EXPECT_EQ(order, std::vector<std::string>{"hook"});
  EXPECT_EQ(printed, "");
}

TEST_F(ExitTest, NamedFailuresEndWithTheirStatus) {
  struct Case {
    void (*fn)();
    int code;
  } cases[] = {
      {[] { orv::error_exit(orv::exit_code::Kit); }, 1},
      {[] { orv::error_exit(orv::exit_code::Syntax); }, 2},
      {[] { orv::error_exit(orv::exit_code::Memory); }, 3},
      {[] { orv::error_exit(orv::exit_code::NoGtPath); }, 4},
      {[] { orv::error_exit(orv::exit_code::NoGtCnf); }, 5},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c.fn), c.code);
  EXPECT_NE(printed.find("GTPATH not set"), std::string::npos);
}

TEST_F(ExitTest, HookThatFailsDoesNotRunHooksAgain) {
  int calls = 0;
  orv::add_exit_hook([&] {
    ++calls;
    // This exit starts while normal_exit is still running its hooks. It must finish the exit
    // without entering the hook again, or the two would recurse without end. Its code 1 replaces
    // the 0 of normal_exit.
    orv::error_exit(1);
  });
  session.set_error(kit::Error::NoMemory, "no room");
  EXPECT_EQ(run([] { orv::normal_exit(); }), 1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(printed, "\nno room\n");
  // Once an exit is over, the next one runs the hooks again.
  EXPECT_EQ(run([] { orv::error_exit(4); }), 1);
  // The hook stays registered after an exit, so error_exit(4) enters it once more, and its inner
  // exit again turns the code into 1.
  EXPECT_EQ(calls, 2);
}

// An exception from one hook is caught, the remaining hooks and the restore still run, and its
// message is printed last. It turns the success code 0 into 1, but an error code such as 4 is
// kept.
TEST_F(ExitTest, FailingHookDoesNotStopTheExit) {
  struct Case {
    void (*fn)();
    int code;
    std::string printed;
  } cases[] = {
      {[] { orv::normal_exit(); }, 1, "\nbatch lost\n"},
      {[] { orv::error_exit(4); }, 4, "\nGTPATH not set\nbatch lost\n"},
  };
  for (const Case& c : cases) {
    // Hooks outlive an exit here because the process goes on, so without this the second row would
    // run those of the first as well.
    orv::clear_exit_hooks();
    order.clear();
    printed.clear();
    orv::add_exit_hook([] { throw std::runtime_error("batch lost"); });
    orv::add_exit_hook([&] { order.push_back("hook2"); });
    orv::set_screen_restore([&] { order.push_back("restore"); });
    EXPECT_EQ(run(c.fn), c.code);
    EXPECT_EQ(order, (std::vector<std::string>{"hook2", "restore"}));
    EXPECT_EQ(printed, c.printed);
  }
}

}  // namespace
