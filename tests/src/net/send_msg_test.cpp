// The netmail writer: numbering and the place of the text in both styles, every byte of the
// new record, each missing piece refused with nothing changed, and the text taken back when
// the record cannot be appended.
#include "net/send_msg.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "dos/board_lock.h"
#include "dos/change_set.h"
#include "dos/fileops.h"
#include "dos/signals.h"
#include "net/message_ctl.h"
#include "netmail_fixture.h"

namespace {

using namespace nettest;
using namespace std::string_literals;
namespace nm = orv::netmail;

// The text lines carry no line ends; the writer puts CR LF after each, so these two become the 17
// bytes of body in the first test.
nm::MsgSource source(std::vector<std::string> text = {"Hello,", "a line."}) {
  return {"Netmail System", "250/401", "GM and GQ Requests", std::move(text)};
}

// Nothing is added to the fixture. Its board has 41 records and an empty GTMSGS, which means
// bundle style, so a test that wants single style first writes 00041.MSG.
class SendMsg : public NetmailBoard {};

// A .MSG file in GTMSGS selects single style, one file per message; otherwise ten messages share a
// .MES bundle. Message n goes into bundle (n - 1) / 10 + 1 at slot (n - 1) % 10: 42 gives
// 00005.MES and SOM1, 50 gives 00005.MES and SOM9, 51 gives 00006.MES and SOM0. A Ctrl-Z at the
// end of a bundle is dropped, so that the new text does not follow an end mark.
TEST_F(SendMsg, NumbersTheMessageAndPlacesItsTextInTheAreasStyle) {
  const std::string body = "Hello,\r\na line.\r\n";
  struct Case {
    const char* name;
    int last;                                                 // number of the last record
    std::vector<std::pair<const char*, const char*>> gtmsgs;  // files there before
    const char* file;                                         // where the text goes
    std::string before, after;                                // that file's bytes
  };
  const Case cases[] = {
      {"single style", 41, {{"00041.MSG", "old\r\n"}}, "00042.MSG", "", body},
      {"bundle style, slot 1",
       41,
       {{"00005.MES", "\x18SOM0\r\nold\r\n"}},
       "00005.MES",
       "\x18SOM0\r\nold\r\n",
       "\x18SOM0\r\nold\r\n\x18SOM1\r\n" + body},
      {"bundle ending in Ctrl-Z",
       41,
       {{"00005.MES", "\x18SOM0\r\nold\r\n\x1a"}},
       "00005.MES",
       "\x18SOM0\r\nold\r\n\x1a",
       "\x18SOM0\r\nold\r\n\x18SOM1\r\n" + body},
      {"message 50 in the last slot",
       49,
       {{"00005.MES", "x\r\n"}},
       "00005.MES",
       "x\r\n",
       "x\r\n\x18SOM9\r\n" + body},
      {"message 51 opens the next bundle",
       50,
       {{"00005.MES", "x\r\n"}},
       "00006.MES",
       "",
       "\x18SOM0\r\n" + body},
      {"empty gtmsgs means bundle style", 41, {}, "00005.MES", "", "\x18SOM1\r\n" + body},
      {"other files do not make it single",
       41,
       {{"00004.MES", "y\r\n"}, {"README.TXT", "z"}},
       "00005.MES",
       "",
       "\x18SOM1\r\n" + body},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    fs::remove_all(msgs);
    fs::create_directories(msgs);
    for (const auto& [name, bytes] : k.gtmsgs) write_file(msgs / name, bytes);
    // Only three records, so the number has to come from the last record and not from the record
    // count: records 39 to 41 give 42, not 4.
    write_file(net / "MESSAGE.CTL", ctl_records(k.last - 2, k.last));
    const std::string old_ctl = ctl();

    nm::SendResult r = nm::write_netmail(host, source());
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.sent);
    EXPECT_EQ(r.number, k.last + 1);
    EXPECT_EQ(r.text_file, std::string("C:\\GT\\NET\\GTMSGS\\") + k.file);
    EXPECT_EQ(read_file(msgs / k.file), k.after);
    ASSERT_EQ(ctl().size(), old_ctl.size() + 128);
    EXPECT_EQ(ctl().substr(0, old_ctl.size()), old_ctl);
    EXPECT_EQ(read_fields(last_record()).number, unsigned(k.last + 1));
    for (const auto& [name, bytes] : k.gtmsgs)
      if (std::string(name) != k.file) {
        EXPECT_EQ(read_file(msgs / name), bytes) << name;
      }
  }
}

TEST_F(SendMsg, NewRecordIsTheCopiedOneWithTheMessagesFields) {
  write_file(msgs / "00041.MSG", "old\r\n");
  const std::string copied = last_record();
  nm::MsgSource s = source();
  // The field from offset 34 to 64 holds 30 characters and a zero byte, so the last five are cut
  // off.
  s.to_name = "Sysop of a node with a long name!!!";  // 35 characters
  ASSERT_TRUE(nm::write_netmail(host, s).ok());

  // Built from the field table: offset, bytes; everything else stays as copied.
  std::string want = copied;
  // Replaces as many bytes as it is given, so the record keeps its 128 bytes and what follows a
  // text's zero byte stays as copied. The s suffix on the literals keeps their embedded zeros,
  // where a plain C string would end at the first.
  auto put = [&](size_t at, std::string bytes) { want.replace(at, bytes.size(), bytes); };
  put(0, std::string(1, '\0'));
  put(1, "\x2a\x00"s);  // 42
  put(3, "Orvane V1.12\xE1" + "\0"s);
  put(34, "Sysop of a node with a long na" + "\0"s);
  put(65, "GM and GQ Requests" + "\0"s);
  put(96, " 5- 3-94" + "\0"s);
  put(105, "\xFA\x00"s);  // net 250
  put(107, " 9: 5" + "\0"s);
  // tm_wday is 2 for a Tuesday, so the field counts from 1 for Sunday.
  put(113, "\x03"s);  // Tuesday
  put(114, "\0"s);
  put(116, "\x91\x01"s);  // node 401
  put(118, "\x01\x00\x00\x00"s);
  // Offsets 115, 122 and 123 are in none of these calls, so the copied bytes must come through
  // there.
  put(124, "\0\0\0\0"s);
  const std::string got = last_record();
  for (size_t i = 0; i < 128; ++i) EXPECT_EQ(uint8_t(got[i]), uint8_t(want[i])) << "offset " << i;
}

TEST_F(SendMsg, SourceFileGivesHeaderFieldsAndTextWithoutStarLines) {
  write_file(msgs / "00041.MSG", "old\r\n");
  const std::string long_name(35, 'N');
  // The first three lines fill the record, the rest is text. A later line that starts with two
  // stars is dropped, one with a blank before them stays, and the unfinished last line gets its
  // line end.
  write_file(c / "SRC.TXT", "** " + long_name + "\r\n** 250/401\r\n** A subject\r\n" +
                                "First \xE1 line\r\n**a line the host must not see\r\n" +
                                " ** kept, it does not begin with the stars\r\n\r\nlast");
  nm::SendResult r = nm::send_msg(nm::plain_sender(host), "C:\\SRC.TXT");
  ASSERT_TRUE(r.ok()) << r.error;
  ReadRecord f = read_fields(last_record());
  EXPECT_EQ(f.to, std::string(30, 'N'));
  EXPECT_EQ(f.subject, "A subject");
  EXPECT_EQ(f.from, "Orvane V1.12\xE1");
  EXPECT_EQ(f.net, 250u);
  EXPECT_EQ(f.node, 401u);
  EXPECT_EQ(f.netmail, 1u);
  EXPECT_EQ(read_file(msgs / "00042.MSG"),
            "First \xE1 line\r\n ** kept, it does not begin with the stars\r\n\r\nlast\r\n");
  EXPECT_TRUE(fs::exists(c / "SRC.TXT"));  // the caller removes it
}

TEST_F(SendMsg, GtmdirFoundInTheBbDirectoryWhenNotInTheHostDirectory) {
  fs::rename(gt / "GTMDIR.BBS", gt / "BBS" / "GTMDIR.BBS");
  nm::SendResult r = nm::write_netmail(host, source());
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(read_fields(last_record()).number, 42u);
}

TEST_F(SendMsg, MissingPieceIsNamedAndNothingChanges) {
  struct Case {
    const char* name;
    std::function<void()> spoil;
    std::string error;  // a part of the text that must name what is missing
    // A good source by default, so that a case spoiling the board fails for that reason alone.
    std::string source = "** Netmail System\r\n** 250/401\r\n** Subject\r\ntext\r\n";
  };
  // 192 bytes are one record of 128 and half of another. 65535 is the largest number the record's
  // two bytes can hold, so no message can follow it.
  const Case cases[] = {
      {"no GTMDIR.BBS", [&] { fs::remove(gt / "GTMDIR.BBS"); },
       "GTMDIR.BBS cannot be found:\n C:\\GT\\gtmdir.bbs\n nor C:\\GT\\BBS\\gtmdir.bbs"},
      {"no tilde line",
       [&] { write_file(gt / "GTMDIR.BBS", "10 C:\\GT\\LOCAL Local\r\n10 ^C:\\E Echo\r\n"); },
       "names no netmail area (no ~ line):\n C:\\GT\\gtmdir.bbs"},
      {"tilde at the end of the line", [&] { write_file(gt / "GTMDIR.BBS", "10 ~\r\n"); },
       "names no netmail area"},
      {"no netmail directory", [&] { fs::remove_all(net); },
       "Netmail directory not found:\n C:\\GT\\NET"},
      {"no MESSAGE.CTL", [&] { fs::remove(net / "MESSAGE.CTL"); },
       "Cannot open\n C:\\GT\\NET\\MESSAGE.CTL: No such file"},
      {"empty MESSAGE.CTL", [&] { write_file(net / "MESSAGE.CTL", ""); },
       "MESSAGE.CTL holds no whole message record:\n C:\\GT\\NET\\MESSAGE.CTL"},
      {"MESSAGE.CTL of a record and a half",
       [&] { write_file(net / "MESSAGE.CTL", ctl_records(1, 2).substr(0, 192)); },
       "not a whole number of 128-byte records"},
      {"no number left", [&] { write_file(net / "MESSAGE.CTL", ctl_records(65535, 65535)); },
       "no message number left"},
      {"no gtmsgs", [&] { fs::remove_all(msgs); },
       "Message directory not found:\n C:\\GT\\NET\\GTMSGS"},
      {"single-style file already there",
       [&] {
         write_file(msgs / "00041.MSG", "old\r\n");
         write_file(msgs / "00042.MSG", "another message\r\n");
       },
       "already exists:\n C:\\GT\\NET\\GTMSGS\\00042.MSG"},
      {"source of two lines", [] {}, "fewer than three lines:\n C:\\SRC.TXT",
       "** Netmail System\r\n** 250/401\r\n"},
      {"source missing", [&] { fs::remove(c / "SRC.TXT"); }, "cannot be read:\n C:\\SRC.TXT"},
      {"address not NNN/NNN", [] {}, "\"2/401\" is not of the form NNN/NNN",
       "** Sysop\r\n** 2/401\r\n** Subject\r\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SetUp();
    write_file(c / "SRC.TXT", k.source);
    // Spoiling comes after the board and the source are made, as it may remove parts of either,
    // and before the snapshot, which must show the spoiled state.
    k.spoil();
    const auto before = snapshot();
    nm::SendResult r = nm::send_msg(nm::plain_sender(host), "C:\\SRC.TXT");
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.sent);
    EXPECT_NE(r.error.find(k.error), std::string::npos) << r.error;
    EXPECT_EQ(snapshot(), before);
  }
}

TEST_F(SendMsg, TextTakenBackWhenTheRecordCannotBeAppended) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, std::string>> gtmsgs;
    size_t text_bytes;  // what the text's new version takes before the record is written
  };
  // The text and MESSAGE.CTL are written whole as their new versions: the old bytes first.
  const size_t body = std::string("\x18SOM1\r\nHello,\r\na line.\r\n").size();
  const size_t old_bundle = std::string("\x18SOM0\r\nold\r\n").size();
  // Single style writes no slot line, so the 24 bytes of body lose the 7 of the SOM1 line, leaving
  // 17. A bundle is rewritten whole: 12 old bytes and 24 new ones make 36, also where a Ctrl-Z is
  // dropped.
  const Case cases[] = {
      {"single style", {{"00041.MSG", "old\r\n"}}, body - 7},
      {"bundle", {{"00005.MES", "\x18SOM0\r\nold\r\n"}}, old_bundle + body},
      {"bundle ending in Ctrl-Z", {{"00005.MES", "\x18SOM0\r\nold\r\n\x1a"}}, old_bundle + body},
      {"new bundle", {{"00004.MES", "\x18SOM9\r\nold\r\n"}}, body},
  };
  for (const Case& k : cases) {
    for (size_t record_part : {size_t(0), size_t(60)}) {
      SCOPED_TRACE(std::string(k.name) + ", record bytes written: " + std::to_string(record_part));
      fs::remove_all(msgs);
      fs::create_directories(msgs);
      for (const auto& [name, bytes] : k.gtmsgs) write_file(msgs / name, bytes);
      const auto before = snapshot();
      // The count runs over both files in the order they are written: for the bundle case with 60
      // it is 36 + 41 * 128 + 60 = 5344, so the text is complete and the failure falls inside the
      // new record.
      dos::inject_write_failure_after(long(k.text_bytes + ctl().size() + record_part));
      nm::SendResult r = nm::write_netmail(host, source());
      dos::inject_write_failure_after(-1);
      EXPECT_FALSE(r.sent);
      EXPECT_NE(r.error.find("Cannot add the message record to\n C:\\GT\\NET\\MESSAGE.CTL"),
                std::string::npos)
          << r.error;
      EXPECT_NE(r.error.find("The message text was taken back."), std::string::npos) << r.error;
      EXPECT_EQ(snapshot(), before);
    }
  }
}

TEST_F(SendMsg, FailedTextWriteLeavesNoPartOfIt) {
  write_file(msgs / "00005.MES", "\x18SOM0\r\nold\r\n\x1a");
  const auto before = snapshot();
  // Four bytes end within the old bytes that the new version repeats first, so the bundle would be
  // cut short if it were written in place.
  dos::inject_write_failure_after(4);
  nm::SendResult r = nm::write_netmail(host, source());
  dos::inject_write_failure_after(-1);
  EXPECT_NE(r.error.find("Cannot write C:\\GT\\NET\\GTMSGS\\00005.MES"), std::string::npos)
      << r.error;
  EXPECT_EQ(snapshot(), before);
}

}  // namespace

namespace {

// A send killed at any step (SIGKILL: nothing of the process runs after it) leaves, once the
// next start has looked at the journal, the old state or the new one; the next send is not
// stopped by a message file without its record.
TEST_F(SendMsg, AKilledSendLeavesNoMessageFileWithoutItsRecord) {
  dos::board_lock_config().file = (gt / "ORV.LCK").string();
  auto without_lock = [this] {
    auto files = snapshot();
    files.erase("GT/ORV.LCK");
    return files;
  };
  // SIGKILL: nothing of the process runs after it. SIGTERM: its handler takes back what is
  // not yet recorded as complete, so that the next start has nothing to take back.
  for (const int sig : {SIGKILL, SIGTERM}) {
    SetUp();
    write_file(msgs / "00041.MSG", "old\r\n");
    const auto before = without_lock();
    // Each round signals a new child one step later, until a child gets through all its steps and
    // exits by itself.
    int step = 1;
    for (;; ++step) {
      SCOPED_TRACE(std::string(sig == SIGKILL ? "SIGKILL" : "SIGTERM") + " at step " +
                   std::to_string(step));
      pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      // The child works on the same directory as the parent. It leaves by _exit, so no test code
      // or exit handler of the parent's runs a second time in it.
      if (pid == 0) {
        dos::catch_ending_signals();
        dos::detail::set_change_signal(step, sig);
        ::_exit(nm::write_netmail(host, source()).sent ? 0 : 1);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);
      std::string journal;
      // A journal ending in END is recorded as complete; only without that line must the SIGTERM
      // handler have restored the old state.
      const bool complete =
          dos::read_all(dos::journal_path(), journal) && journal.ends_with("END\n");
      if (sig == SIGTERM && WIFSIGNALED(status) && !complete) {
        EXPECT_FALSE(dos::journal_pending());
        EXPECT_EQ(without_lock(), before);
      }
      dos::recover_journal();  // the next start
      const auto after = without_lock();
      const bool old_state = after == before;
      EXPECT_TRUE(old_state || (fs::exists(msgs / "00042.MSG") && ctl().size() == 42 * 128));
      EXPECT_EQ(after.count("GT/NET/GTMSGS/00042.MSG") == 1, ctl().size() == 42 * 128);
      if (WIFEXITED(status)) {
        EXPECT_EQ(WEXITSTATUS(status), 0);
        break;
      }
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig);
      // The next send goes through, numbered after the last record.
      nm::SendResult next = nm::write_netmail(host, source());
      EXPECT_TRUE(next.sent) << next.error;
      // After the old state number 42 is still free, after the new one it is taken. A stray
      // 00042.MSG without its record would make the send fail in the first case.
      EXPECT_EQ(next.number, old_state ? 42u : 43u);
      SetUp();
      write_file(msgs / "00041.MSG", "old\r\n");
    }
    // Steps 1 to 4 at least must have ended a child by signal; a loop that stopped at once would
    // have tested nothing.
    EXPECT_GT(step, 4);
  }
  // The setting outlives the test and names a file in its scratch directory.
  dos::board_lock_config().file.clear();
}

}  // namespace
