// The netmail commands on the memory terminal: the "Sending message" window while a message
// is written, the error boxes, and the exits sending a waiting batch before the screen is
// given back (and saying so after it when the batch cannot go).
#include <gtest/gtest.h>

#include "dos/clock.h"
#include "kit/keys.h"
#include "main/exit.h"
#include "main/paths.h"
#include "main/settings.h"
#include "net/gmgq_screen.h"
#include "net/netmail.h"
#include "netmail_fixture.h"

namespace {

using namespace nettest;
using orvtest::ch;

// Contents of a waiting GMGQ.ORV, laid out like a message source: three star lines for addressee,
// address and subject, then the text. The blank line belongs to the text, so a sent message starts
// with an empty line; the request line has no line end and gets one when it is sent.
const std::string kBatch =
    "** Netmail System\r\n** 250/401\r\n** GM and GQ Requests\r\n\r\n.GM E01/001,4593";

// The fresh board has 41 records, so the next message is number 42. SetUp may run again within a
// test, once for each case, as make_netmail_board clears the directory first.
class NetmailScreen : public orvtest::OrvTest {
 protected:
  void SetUp() override {
    OrvTest::SetUp();
    make_netmail_board(drive_c);
    // One numbered .MSG file puts the area in single style, so a sent text lands in 00042.MSG,
    // where message() looks for it. It has to be written after the board is made, which empties
    // the directory.
    write_file(drive_c / "GT" / "NET" / "GTMSGS" / "00041.MSG", "old\r\n");
    orv::host_paths().GTPath = "C:\\GT";
    orv::host_paths().CbsBbs = "C:\\GT";
    orv::reset_gmgq_batch();
  }
  void TearDown() override {
    // The first test installs a clock that captures its local strings by reference; it must not be
    // called once that test has returned.
    dos::set_now(nullptr);
    OrvTest::TearDown();
  }
  fs::path gt() const { return drive_c / "GT"; }
  fs::path message(int n) const {
    char name[16];
    std::snprintf(name, sizeof name, "%05d.MSG", n);
    return gt() / "NET" / "GTMSGS" / name;
  }
  size_t records() const { return read_file(gt() / "NET" / "MESSAGE.CTL").size() / 128; }
  // Runs an exit; its status.
  int leave(const std::function<void()>& exit_fn) {
    // Under test an exit throws ExitCalled instead of ending the process, and the exception
    // carries the status here. An exit that simply returns fails the test, and -1 matches none of
    // the statuses expected below.
    try {
      exit_fn();
    } catch (const orvtest::ExitCalled& e) {
      return e.code;
    }
    ADD_FAILURE() << "the exit returned";
    return -1;
  }
};

TEST_F(NetmailScreen, SendingWindowStandsWhileTheMessageIsWritten) {
  write_file(drive_c / "SRC.TXT", "** Sysop\r\n** 250/402\r\n** E01/001 saving 5 day(s)\r\nHi\r\n");
  const std::string below = term.region_text(6, 3, 11, 79);
  std::string during, attrs;
  dos::set_now([&] {
    // The writer reads the clock for the record's date, with the window open.
    during = term.region_text(6, 3, 10, 77);
    // Columns 3 to 77 are 75 cells of the window, matched by the 75 repeats below, and 78 to 79
    // are the two cells of the shadow.
    attrs = term.attr_hex(8, 3, 77) + term.attr_hex(9, 78, 79);
    return std::time_t(0);
  });
  EXPECT_TRUE(orv::send_msg("C:\\SRC.TXT"));
  EXPECT_NE(during.find("Sending message E01/001 saving 5 day(s) to"), std::string::npos) << during;
  EXPECT_NE(during.find("Sysop 250/402"), std::string::npos) << during;
  std::string want;  // border and inside in 0x6F, then the shadow two columns right
  for (int i = 0; i < 75; ++i) want += "6F";
  EXPECT_EQ(attrs, want + "0707");
  EXPECT_EQ(term.region_text(6, 3, 11, 79), below);  // the window is gone again
  EXPECT_EQ(read_file(message(42)), "Hi\r\n");
}

TEST_F(NetmailScreen, WaitingBatchIsShownAndSentOrCancelledOnRequest) {
  struct Case {
    const char* name;
    bool waiting;                   // GMGQ.ORV is there
    std::vector<kit::Key> answers;  // at the batch window, then the question or notice
    bool stays;                     // GMGQ.ORV afterwards
    size_t sent;                    // messages written
    const char* said;               // in the last window
  } cases[] = {
      {"nothing waiting", false, {kit::keys::Enter}, false, 0, "No GM/GQ requests are waiting"},
      {"left with Esc", true, {kit::keys::Esc}, true, 0, "Waiting for hub 250/401"},
      {"send now", true, {ch('s'), kit::keys::Enter}, false, 1, "requests went to 250/401"},
      {"cancel, declined", true, {ch('c'), ch('n')}, true, 0, "its 1 request for 250/401"},
      {"cancelled", true, {ch('c'), ch('y'), kit::keys::Enter}, false, 0, "was cancelled"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    if (c.waiting) write_file(gt() / "GMGQ.ORV", kBatch);
    std::string shown, last;
    // The script runs in the order it is built, so this capture happens at the first window,
    // before the first answer is typed.
    term.action([&] { shown = term.region_text(4, 10, 12, 70); });
    for (size_t i = 0; i < c.answers.size(); ++i) {
      // Captured just before the last answer, while the final window still stands: for c, y, Enter
      // that is the notice after y. With a single answer both captures see the same window.
      if (i + 1 == c.answers.size()) term.action([&] { last = term.region_text(0, 0, 24, 79); });
      term.key(c.answers[i]);
    }
    orv::gmgq_requests();
    EXPECT_TRUE(term.script_done());
    EXPECT_EQ(fs::exists(gt() / "GMGQ.ORV"), c.stays);
    EXPECT_EQ(records(), 41u + c.sent);
    EXPECT_NE(last.find(c.said), std::string::npos) << last;
    if (c.waiting) {
      EXPECT_NE(shown.find(".GM E01/001,4593"), std::string::npos) << shown;
    }
  }
}

TEST_F(NetmailScreen, FailureIsShownInAnErrorBoxAndNothingIsWritten) {
  struct Case {
    const char* name;
    std::function<bool()> command;
    std::vector<std::string> shown;
  };
  // GTPath and CbsBbs are the same directory here, so this one removal leaves no second GTMDIR.BBS
  // to fall back on. The GM request fails on its address instead, which has a letter O in place of
  // the zero.
  fs::remove(gt() / "GTMDIR.BBS");
  write_file(drive_c / "SRC.TXT", "** Sysop\r\n** 250/402\r\n** Subject\r\n");
  const Case cases[] = {
      {"send_msg",
       [] { return orv::send_msg("C:\\SRC.TXT"); },
       {"Message NOT sent:", "GTMDIR.BBS cannot be found:", "C:\\GT\\gtmdir.bbs"}},
      {"a GM request for a hub not of the node form",
       [] { return orv::queue_gm("250/4O1", "E01/001", "4593"); },
       {"Request .GM E01/001,4593 NOT queued:", "\"250/4O1\" is not of the form"}},
      {"a lag message",
       [] { return orv::sendLagMsg("E01/001", "250/402", 5); },
       {"Lag message to 250/402 NOT sent, so nothing was",
        "changed:", "GTMDIR.BBS cannot be found:"}},
  };
  write_file(gt() / "LAGMSG.ORV", "Please stop.\r\n");
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::string box;
    term.action([&] { box = term.region_text(6, 22, 12, 77); }).key(kit::keys::Enter);
    EXPECT_FALSE(k.command());
    // The box breaks its message over several lines, so the text is looked for in pieces that each
    // fit on one.
    for (const std::string& text : k.shown) EXPECT_NE(box.find(text), std::string::npos) << box;
    EXPECT_EQ(records(), 41u);
    EXPECT_FALSE(fs::exists(gt() / "GMGQ.ORV"));
  }
}

TEST_F(NetmailScreen, BothExitsSendTheWaitingBatchBeforeTheScreenIsGivenBack) {
  struct Case {
    const char* name;
    std::function<void()> exit_fn;
    int status;
    const char* issue_gl;
    std::string requests;  // the message's text before the generated-by line
  };
  const Case cases[] = {
      {"normal_exit", [] { orv::normal_exit(); }, 0, "Y", "\r\n.GM E01/001,4593\r\n.GL\r\n"},
      {"error_exit(3)", [] { orv::error_exit(3); }, 3, "N", "\r\n.GM E01/001,4593\r\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SetUp();
    write_file(gt() / "GMGQ.ORV", kBatch);
    orv::settings().IssueGL = k.issue_gl;
    orv::add_exit_hook(orv::send_gmgq_at_exit);
    bool sent_before_restore = false;
    // Runs when the screen is given back. Finding the message already there proves the order, as a
    // send after the restore would leave the flag false.
    orv::set_screen_restore([&] { sent_before_restore = fs::exists(message(42)); });
    EXPECT_EQ(leave(k.exit_fn), k.status);
    EXPECT_TRUE(sent_before_restore);
    EXPECT_EQ(read_file(message(42)),
              k.requests + "\r\nThis message was generated by Orvane V1.12\xE1\r\n");
    EXPECT_FALSE(fs::exists(gt() / "GMGQ.ORV"));
    EXPECT_EQ(printed.find("NOT sent"), std::string::npos) << printed;
    orv::clear_exit_hooks();
  }
}

TEST_F(NetmailScreen, BatchThatCannotGoAtTheExitStaysAndTheSysopIsToldAfterTheScreen) {
  write_file(gt() / "GMGQ.ORV", kBatch);
  fs::remove_all(gt() / "NET" / "GTMSGS");
  orv::add_exit_hook(orv::send_gmgq_at_exit);
  // A value that differs from the empty string expected below, so a restore that never runs fails
  // the test too.
  std::string printed_at_restore = "not restored";
  orv::set_screen_restore([&] { printed_at_restore = printed; });
  EXPECT_EQ(leave([] { orv::normal_exit(); }), 1);  // not a success: the requests are still here
  EXPECT_EQ(printed_at_restore, "");
  EXPECT_NE(printed.find("The GM/GQ requests were NOT sent: Message directory not found:"),
            std::string::npos)
      << printed;
  EXPECT_NE(printed.find("They stay in C:\\GT\\GMGQ.ORV and go out on the next run."),
            std::string::npos)
      << printed;
  EXPECT_EQ(read_file(gt() / "GMGQ.ORV"), kBatch);
  EXPECT_EQ(records(), 41u);
}

TEST_F(NetmailScreen, RunWithoutRequestsSendsNothingAtTheExit) {
  // The hook is in place but there is no GMGQ.ORV, so it must not write a record, print anything
  // or change the status.
  orv::add_exit_hook(orv::send_gmgq_at_exit);
  EXPECT_EQ(leave([] { orv::normal_exit(); }), 0);
  EXPECT_EQ(records(), 41u);
  EXPECT_EQ(printed, "");
}

}  // namespace
