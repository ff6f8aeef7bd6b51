// The echomail table screens on the memory terminal: the echo list, distribution list and
// hub offer pickers (their windows, marks, choices and messages), and Tidy GCONSOL and Edit
// GCONSOL over a small board on drives C: and M: (the file's bytes afterwards).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dos/path.h"
#include "dos/replace.h"
#include "kit/keys.h"
#include "main/orv_fixture.h"
#include "main/paths.h"
#include "main/settings.h"
#include "net/gconsol.h"
#include "net/gconsol_commands.h"
#include "net/hub_choice.h"
#include "net/pick_echodist.h"
#include "net/pick_echolist.h"
#include "net_screen.h"
#include "records.h"

namespace {

namespace fs = std::filesystem;
namespace keys = kit::keys;
using orvtest::read_file;
using orvtest::write_file;
using ::testing::HasSubstr;
using ::testing::Not;

using nettest::ch;
using nettest::shows;

std::string echo_line(const std::string& ref, std::string desc) {
  desc.resize(29, ' ');
  return ref + "  " + desc + " 250/401 DAILY\r\n";
}

class TablesScreen : public orvtest::OrvTest {
 protected:
  void SetUp() override {
    OrvTest::SetUp();
    drive_m = scratch.path() / "m";
    fs::create_directories(drive_m / "MAILIN" / "FILEIN");
    fs::create_directories(drive_m / "MAILOUT");
    fs::create_directories(drive_c / "GT");
    dos::init_drives("C=" + drive_c.string() + ";M=" + drive_m.string(), drive_c.string());
    orv::host_paths().GTPath = "C:\\GT";
    orv::host_paths().CbsBbs = "C:\\GT";
    orv::settings().Distrib = "DISTRIB.BBS";
    orv::settings().Consol = "CONSOL.BBS";
    orv::settings().MailDrive = "M";
    write_file(gt() / "DISTRIB.BBS",
               "; Where each echo is stored\r\nMESSAGE DISTRIBUTION\r\n"
               "   E01/001,7  -> C:\\ECHO\\E01001 , PASCAL\r\n\r\n"
               "   e02/005,14 -> C:\\ECHO\\E02005 , BBS_SYSOPS(SECRET)\r\n"
               "   E01/002     -> SKIP\r\nEND\r\n");
    write_file(gt() / "CONSOL.BBS", "BAG CONSOLIDATION\r\n    250/401,ZQ\r\nEND\r\n");
  }
  void TearDown() override {
    dos::inject_write_failure_after(-1);
    OrvTest::TearDown();
  }
  fs::path gt() const { return drive_c / "GT"; }
  fs::path gconsol() const { return drive_m / "MAILOUT" / "GCONSOL.CTL"; }
  static std::string text(const kit::Screen& s, int row, int scol, int ecol) {
    return s.row_text(row, scol, ecol);
  }
  fs::path drive_m;
};

TEST_F(TablesScreen, EchoListWindowMarksAndChoice) {
  write_file(gt() / "ECHOLIST.BBS",
             "Echo list of the hubs\r\n" + echo_line("E05/010", "WEATHER WATCH") +
                 echo_line("E01/001", "PASCAL PROGRAMMING") + echo_line("EX1/001", "NO REFERENCE"));
  kit::Screen message, list;
  capture(message);
  term.key(ch(' '));
  capture(list);
  term.keys({keys::Down, keys::Down, keys::Enter});
  std::string ref = "   /   ", mdir = "old", dist = "old";
  EXPECT_EQ(orv::pick_echolist("C:\\GT\\ECHOLIST.BBS", ref, mdir, dist), 0);
  EXPECT_EQ(ref, "E05/010");
  EXPECT_EQ(mdir, "E05/010  WEATHER WATCH");
  EXPECT_EQ(dist, "WEATHER WATCH");

  // The message window says how many lines were passed over.
  EXPECT_TRUE(shows(message, "Reading EchoList - Please Wait ...")) << text(message, 3, 10, 60);
  EXPECT_TRUE(shows(message, "1 echo line passed over: not E##/###"));
  // Three entries, the widest 53 wide (the whole line, hub and feed too): rows 4 to 8,
  // columns 13 to 68, double line in 0x7E.
  EXPECT_EQ(list.get(4, 13).ch, 0xC9);
  EXPECT_EQ(list.get(8, 68).ch, 0xBC);
  EXPECT_EQ(list.get(4, 13).attr, 0x7E);
  EXPECT_EQ(text(list, 5, 14, 67), " NOT IN ECHOLIST" + std::string(38, ' '));
  EXPECT_EQ(text(list, 6, 14, 67), "*E01/001  PASCAL PROGRAMMING            250/401 DAILY ");
  EXPECT_EQ(text(list, 7, 14, 67), " E05/010  WEATHER WATCH                 250/401 DAILY ");
  EXPECT_EQ(list.get(5, 15).attr, 0x1F);  // the current entry
  EXPECT_EQ(list.get(6, 15).attr, 0x7F);
  EXPECT_FALSE(shows(list, "NO REFERENCE"));
}

TEST_F(TablesScreen, EchoListMarkedEchoFixedEntryAndEsc) {
  write_file(gt() / "ECHOLIST.BBS", echo_line("E01/001", "PASCAL PROGRAMMING"));
  struct Case {
    const char* name;
    std::vector<kit::Key> keys;
    int result;
    std::string ref;
  } cases[] = {
      {"marked, declined", {keys::Down, keys::Enter, ch('n')}, -1, "   /   "},
      {"marked, Enter declines", {keys::Down, keys::Enter, keys::Enter}, -1, "   /   "},
      {"marked, taken", {keys::Down, keys::Enter, ch('y')}, 0, "E01/001"},
      {"typed by hand", {keys::Enter}, 0, "   /   "},
      {"left", {keys::Esc}, -1, "   /   "},
  };
  for (const auto& c : cases) {
    kit::Screen question;
    for (size_t i = 0; i < c.keys.size(); ++i) {
      if (i + 1 == c.keys.size()) capture(question);
      term.key(c.keys[i]);
    }
    std::string ref = "   /   ", mdir = "m", dist = "d";
    EXPECT_EQ(orv::pick_echolist("C:\\GT\\ECHOLIST.BBS", ref, mdir, dist), c.result) << c.name;
    EXPECT_EQ(ref, c.ref) << c.name;
    if (c.ref == "   /   ") {
      EXPECT_EQ(mdir + dist, "md") << c.name;
    }
    EXPECT_EQ(shows(question, "That echo is already on the system."), c.keys.size() == 3) << c.name;
  }
}

TEST_F(TablesScreen, DistributionListWindowAndChoice) {
  kit::Screen list;
  capture(list);
  term.keys({keys::Down, keys::Enter});
  std::string ref;
  EXPECT_EQ(orv::pick_echodist("C:\\GT\\DISTRIB.BBS", ref), 0);
  EXPECT_EQ(ref, "e02/005");
  // Three lines (the blank one left out), the widest 49: rows 4 to 8, columns 15 to 66. The
  // echo password is not shown.
  const std::string widest = "e02/005,14 -> C:\\ECHO\\E02005 , BBS_SYSOPS(******)";
  ASSERT_EQ(widest.size(), 49u);
  EXPECT_EQ(list.get(4, 15).ch, 0xC9);
  EXPECT_EQ(list.get(8, 66).ch, 0xBC);
  EXPECT_THAT(text(list, 5, 16, 65), HasSubstr("E01/001,7  -> C:\\ECHO\\E01001 , PASCAL"));
  EXPECT_THAT(text(list, 6, 16, 65), HasSubstr(widest));
  EXPECT_THAT(text(list, 7, 16, 65), HasSubstr("E01/002     -> SKIP"));
  EXPECT_THAT(text(list, 6, 16, 65), Not(HasSubstr("SECRET")));

  term.key(keys::Esc);
  EXPECT_EQ(orv::pick_echodist("C:\\GT\\DISTRIB.BBS", ref), -1);

  // A section without echoes is said, not offered as an empty list.
  write_file(gt() / "DISTRIB.BBS", "MESSAGE DISTRIBUTION\r\n\r\nEND\r\n");
  kit::Screen box;
  capture(box);
  term.key(keys::Enter);
  ref = "x";
  EXPECT_EQ(orv::pick_echodist("C:\\GT\\DISTRIB.BBS", ref), -1);
  EXPECT_TRUE(shows(box, "No echo in the MESSAGE DISTRIBUTION section"));
  EXPECT_EQ(ref, "x");
}

TEST_F(TablesScreen, HubOffersInOrderAndChoice) {
  const fs::path in = drive_m / "MAILIN" / "FILEIN";
  const hosttree::EcoOffer o401[] = {{1, 1, 97}}, o402[] = {{1, 1, 101}, {1, 2, 90}},
                           o403[] = {{1, 1, 88}};
  write_file(in / "250-401.ECO", hosttree::eco_file(100, o401, 1));
  write_file(in / "250-402.ECO", hosttree::eco_file(100, o402, 2));
  write_file(in / "250-403.ECO", hosttree::eco_file(100, o403, 1));
  write_file(in / "HUBLIST.ECO", hosttree::eco_file(100, o401, 1));

  kit::Screen message, list;
  capture(message);
  term.key(ch(' '));
  capture(list);
  term.keys({keys::Down, keys::Enter});
  std::string hub = "111/111";
  orv::HubChoice c = orv::choose_hub("E01/001", hub);
  EXPECT_EQ(hub, "250/401");
  EXPECT_TRUE(c.picked);
  EXPECT_EQ(c.offer, 1);
  ASSERT_EQ(c.offers.size(), 3u);
  EXPECT_TRUE(shows(message, "1 .ECO file passed over: no node in the name"));
  // Days 3, -1 and 12: the sponsor first. Rows 4 to 8, columns 40 to 60.
  EXPECT_EQ(list.get(4, 40).ch, 0xC9);
  EXPECT_EQ(list.get(8, 60).ch, 0xBC);
  EXPECT_EQ(text(list, 5, 41, 59), "250/402 -> Sponsor ");
  EXPECT_EQ(text(list, 6, 41, 59), "250/401 ->  3 days ");
  EXPECT_EQ(text(list, 7, 41, 59), "250/403 -> 12 days ");

  // Esc keeps the hub; a single offer sets it without a list; none leaves it.
  fs::remove(in / "HUBLIST.ECO");
  term.key(keys::Esc);
  hub = "111/111";
  c = orv::choose_hub("E01/001", hub);
  EXPECT_EQ(hub, "111/111");
  EXPECT_FALSE(c.picked);
  c = orv::choose_hub("E01/002", hub);
  EXPECT_EQ(hub, "250/402");
  EXPECT_FALSE(c.picked);
  c = orv::choose_hub("E07/007", hub);
  EXPECT_EQ(hub, "250/402");
  EXPECT_TRUE(c.offers.empty());
  EXPECT_TRUE(term.script_done());
}

// 20 records: 17 kept (a node missing from BAG CONSOLIDATION among them), 3 dropped.
std::string twenty_records() {
  std::string g;
  for (int i = 0; i < 17; ++i)
    g += hosttree::gconsol_record(250, i == 5 ? 403 : 401, 1, 1, 4000 + i);
  g += hosttree::gconsol_record(250, 401, 1, 9, 4500);  // echo not distributed
  g += hosttree::gconsol_record(250, 402, 2, 5, 9999);  // special values
  g += hosttree::gconsol_record(250, 402, 1, 2, 32767);
  return g;
}

TEST_F(TablesScreen, TidyDropsAndShowsTheDropped) {
  write_file(gconsol(), twenty_records() + "xyz");
  kit::Screen end;
  capture(end);
  term.key(ch(' '));
  orv::tidy_gconsol();
  const std::string after = read_file(gconsol());
  EXPECT_EQ(after.size(), 170u);
  EXPECT_EQ(after, twenty_records().substr(0, 170));
  // Window rows 8-17, columns 15-65, titled; the dropped records stay listed.
  EXPECT_EQ(text(end, 8, 15, 32), "\xC9[ Tidy GCONSOL ]\xCD");
  EXPECT_TRUE(shows(end, "E01/009 from 250/401 ...  Dropped"));
  EXPECT_TRUE(shows(end, "E02/005 from 250/402 ...  Dropped"));
  EXPECT_TRUE(shows(end, "E01/002 from 250/402 ...  Dropped"));
  EXPECT_TRUE(shows(end, "3 of 20 records dropped"));
  // The three bytes after the last whole record go too, and the result says so.
  EXPECT_TRUE(shows(end, "3 stray bytes dropped"));
  EXPECT_FALSE(shows(end, "E01/001 from"));
}

TEST_F(TablesScreen, TidyLeavesTheFileWhenItCannot) {
  const std::string before = twenty_records();
  struct Case {
    const char* name;
    std::function<void()> arrange;
    const char* shown;  // in the error box or the window, or "" for none
  } cases[] = {
      // An empty section keeps every record, and the window says so and why.
      {"empty consolidation section",
       [&] { write_file(gt() / "CONSOL.BBS", "BAG CONSOLIDATION\r\nEND\r\n"); },
       "All 20 records kept: the BAG CONSOLIDATION"},
      {"empty distribution section",
       [&] { write_file(gt() / "DISTRIB.BBS", "MESSAGE DISTRIBUTION\r\nEND\r\n"); },
       "All 20 records kept: the MESSAGE DISTRIBUTION"},
      {"no distribution file", [&] { fs::remove(gt() / "DISTRIB.BBS"); },
       "Cannot locate file for MESSAGE DISTRIBUTION"},
      {"failed write", [&] { dos::inject_write_failure_after(30); }, "GCONSOL.CTL left as it was"},
  };
  for (const auto& c : cases) {
    SetUp();
    write_file(gconsol(), before);
    c.arrange();
    kit::Screen box;
    if (*c.shown) {
      capture(box);
      term.key(keys::Enter);
    }
    orv::tidy_gconsol();
    dos::inject_write_failure_after(-1);
    EXPECT_EQ(read_file(gconsol()), before) << c.name;
    if (*c.shown) {
      EXPECT_TRUE(shows(box, c.shown)) << c.name;
    }
    EXPECT_TRUE(term.script_done()) << c.name;
  }
  fs::remove(gconsol());
  kit::Screen box;
  capture(box);
  term.key(keys::Enter);
  orv::tidy_gconsol();
  EXPECT_TRUE(shows(box, "GCONSOL not found"));
  EXPECT_TRUE(shows(box, "Check MailDrive in Configuration"));
}

class EditGconsol : public TablesScreen {
 protected:
  // The editor: a script run with the edit file as its last argument.
  void editor(const std::string& body) {
    orvtest::write_script(drive_c / "ED", body);
    orv::settings().EditPath = "C:\\ED";
    orv::settings().EditUtf8 = "N";  // the edit file itself, as written
  }
  const std::string two = hosttree::gconsol_record(250, 401, 1, 1, 2650) +
                          hosttree::gconsol_record(250, 402, 2, 5, 100);
};

TEST_F(EditGconsol, TextBothWays) {
  write_file(gconsol(), two);
  editor("cp \"$1\" " + (drive_c / "SEEN").string() +
         "\nsed -i 's/E02\\/005 100/E02\\/005 101/' \"$1\"\n");
  orv::edit_gconsol();
  EXPECT_EQ(read_file(drive_c / "SEEN"),
            "# In order for this edit to be successfull, it is important\r\n"
            "# to preserve the layout of the data.  No extra spaces please!\r\n"
            "###/### E##/### ####\r\n\r\n250/401 E01/001 2650\r\n250/402 E02/005 100\r\n");
  EXPECT_EQ(read_file(gconsol()), hosttree::gconsol_record(250, 401, 1, 1, 2650) +
                                      hosttree::gconsol_record(250, 402, 2, 5, 101));
}

TEST_F(EditGconsol, ThroughAWorkingCopyAnUnchangedEditWritesNothing) {
  struct Case {
    const char* script;
    std::string after;
    bool written;
  } cases[] = {
      {"true\n", two, false},
      {"sed -i 's/E02\\/005 100/E02\\/005 101/' \"$1\"\n",
       hosttree::gconsol_record(250, 401, 1, 1, 2650) +
           hosttree::gconsol_record(250, 402, 2, 5, 101),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    write_file(gconsol(), two);
    fs::last_write_time(gconsol(), fs::file_time_type::clock::now() - std::chrono::hours(9000));
    const auto before = fs::last_write_time(gconsol());
    editor(c.script);
    orv::settings().EditUtf8 = "Y";
    orv::edit_gconsol();
    EXPECT_EQ(read_file(gconsol()), c.after);
    EXPECT_EQ(fs::last_write_time(gconsol()) != before, c.written);
  }
}

TEST_F(EditGconsol, LinesThatWouldBeLostAreAskedAbout) {
  // The first edit adds a line whose value does not fit 16 bits; a second edit takes it out.
  editor(
      "if grep -q 99999 \"$1\"; then sed -i '/99999/d;/nonsense/d' \"$1\"; else echo '250/403 "
      "E01/001 "
      "99999' >> \"$1\"; echo 'nonsense' >> \"$1\"; fi\n");
  struct Case {
    kit::Key answer;
    std::string after;
  } cases[] = {
      {ch('y'), two},  // edited again: nothing lost
      {ch('n'), two},  // the records read are written
      {keys::Enter, two},
      {keys::Esc, "unchanged"},
  };
  for (const auto& c : cases) {
    write_file(gconsol(), c.after == "unchanged" ? "unchanged" : two);
    kit::Screen question;
    capture(question);
    term.key(c.answer);
    orv::edit_gconsol();
    EXPECT_EQ(read_file(gconsol()), c.after);
    EXPECT_TRUE(shows(question, "2 lines of the edit would be lost, the first:"));
    EXPECT_TRUE(shows(question, "250/403 E01/001 99999"));
    EXPECT_TRUE(shows(question, "Edit again? N"));
    EXPECT_TRUE(term.script_done());
  }
}

TEST_F(EditGconsol, GoneEditFileLeavesTheRecords) {
  write_file(gconsol(), two);
  editor("rm \"$1\"\n");
  kit::Screen box;
  capture(box);
  term.key(keys::Enter);
  orv::edit_gconsol();
  EXPECT_EQ(read_file(gconsol()), two);
  EXPECT_TRUE(shows(box, "The edited text cannot be read back:"));
  // A failed replacement leaves it too (a read-only file is not replaced).
  editor("echo '1/1 E1/1 1' >> \"$1\"\n");
  fs::permissions(gconsol(), fs::perms::owner_read);
  capture(box);
  term.key(keys::Enter);
  orv::edit_gconsol();
  EXPECT_EQ(read_file(gconsol()), two);
  EXPECT_TRUE(shows(box, "GCONSOL.CTL left as it was"));
}

TEST_F(EditGconsol, ItsBoxesNameGconsolNotTheTemporaryFile) {
  // Through a working copy that the editor removes: the box says whose text it was.
  write_file(gconsol(), two);
  editor("rm \"$1\"\n");
  orv::settings().EditUtf8 = "Y";
  kit::Screen box;
  capture(box);
  term.key(keys::Enter);
  orv::edit_gconsol();
  EXPECT_EQ(read_file(gconsol()), two);
  EXPECT_TRUE(shows(box, "The edited copy of the text of GCONSOL.CTL")) << box.row_text(8);
  EXPECT_FALSE(shows(box, "<")) << box.row_text(8);
}

// A GCONSOL.CTL that the host changed (or removed) while its text was edited is not
// overwritten with the edit, which would lose the host's records; the edit is kept.
TEST_F(EditGconsol, AFileChangedWhileItWasEditedIsLeftAndTheEditKept) {
  const std::string host_record = hosttree::gconsol_record(250, 403, 3, 1, 4600);
  const fs::path where = drive_c / "WHERE";
  struct Case {
    const char* name;
    std::string meanwhile;  // what the host does to GCONSOL.CTL during the edit
    bool left;
  } cases[] = {
      {"a record added", "printf '\\372\\000\\223\\001\\003\\000\\001\\000\\370\\021' >> ", true},
      {"removed", "rm ", true},
      {"untouched", "true ", false},
  };
  ASSERT_EQ(host_record, std::string("\xFA\x00\x93\x01\x03\x00\x01\x00\xF8\x11", 10));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(gconsol(), two);
    editor(c.meanwhile + gconsol().string() + "\necho \"$1\" > " + where.string() +
           "\necho '250/404 E01/001 77' >> \"$1\"\n");
    kit::Screen box;
    if (c.left) {
      capture(box);
      term.key(keys::Enter);
    }
    orv::edit_gconsol();
    std::string edit_file = read_file(where);
    edit_file.erase(edit_file.find('\n'));
    if (c.left) {
      EXPECT_EQ(fs::exists(gconsol()) ? read_file(gconsol()) : "(gone)",
                c.meanwhile == "rm " ? "(gone)" : two + host_record);
      EXPECT_TRUE(shows(box, "changed while it was edited"));
      ASSERT_TRUE(fs::exists(edit_file));
      EXPECT_THAT(read_file(edit_file), HasSubstr("250/404 E01/001 77"));
      fs::remove(edit_file);
    } else {
      EXPECT_EQ(read_file(gconsol()), two + hosttree::gconsol_record(250, 404, 1, 1, 77));
      EXPECT_FALSE(fs::exists(edit_file));
    }
    EXPECT_TRUE(term.script_done());
  }
}

// A replacement failing after the edit (a full disk) leaves GCONSOL.CTL and keeps the edit.
TEST_F(EditGconsol, AFailedWriteAfterTheEditKeepsTheEdit) {
  write_file(gconsol(), two);
  const fs::path seen = drive_c / "SEEN", where = drive_c / "WHERE";
  editor("cp \"$1\" " + seen.string() + "\n");  // changes nothing: only the edit file's size
  orv::edit_gconsol();
  const long edit_bytes = static_cast<long>(fs::file_size(seen));

  editor("echo \"$1\" > " + where.string() + "\necho '250/404 E01/001 77' >> \"$1\"\n");
  dos::inject_write_failure_after(edit_bytes + 10);  // the edit file, then 10 of GCONSOL.CTL
  kit::Screen box;
  capture(box);
  term.key(keys::Enter);
  orv::edit_gconsol();
  dos::inject_write_failure_after(-1);
  EXPECT_EQ(read_file(gconsol()), two);
  EXPECT_TRUE(shows(box, "GCONSOL.CTL left as it was"));
  EXPECT_TRUE(shows(box, "The edit is kept in"));
  std::string edit_file = read_file(where);
  edit_file.erase(edit_file.find('\n'));
  ASSERT_TRUE(fs::exists(edit_file));
  EXPECT_THAT(read_file(edit_file), HasSubstr("250/404 E01/001 77"));
  fs::remove(edit_file);
  EXPECT_TRUE(term.script_done());
}

// A GCONSOL.CTL that could not be replaced is refused before the editor starts, so the
// sysop does not type an edit that would then be thrown away.
TEST_F(EditGconsol, AFileThatCannotBeReplacedIsRefusedBeforeTheEditor) {
  const fs::path ran = drive_c / "RAN";
  struct Case {
    const char* name;
    std::function<void()> arrange;
    bool refused;
  } cases[] = {
      {"read-only", [&] { fs::permissions(gconsol(), fs::perms::owner_read); }, true},
      {"writable", [] {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(gconsol());
    fs::remove(ran);
    write_file(gconsol(), two);
    c.arrange();
    editor("touch " + ran.string() + "\necho '250/404 E01/001 77' >> \"$1\"\n");
    kit::Screen box;
    if (c.refused) {
      capture(box);
      term.key(keys::Enter);
    }
    orv::edit_gconsol();
    EXPECT_EQ(fs::exists(ran), !c.refused);
    EXPECT_EQ(read_file(gconsol()),
              c.refused ? two : two + hosttree::gconsol_record(250, 404, 1, 1, 77));
    if (c.refused) {
      EXPECT_TRUE(shows(box, "GCONSOL.CTL left as it was"));
      EXPECT_TRUE(shows(box, "read-only"));
    }
    EXPECT_TRUE(term.script_done());
  }
}

}  // namespace

namespace {

// Whatever way an edit of GCONSOL.CTL ends without writing it (the edit file gone, nothing
// changed, the file refused), TMP keeps nothing of it: no work file, and no backup of one.
TEST_F(EditGconsol, AnEditThatEndsWithoutWritingLeavesNothingInTmp) {
  const fs::path tmp = drive_c / "TMPDIR";
  fs::create_directories(tmp);
  const char* old_tmp = std::getenv("TMP");
  const std::string kept_tmp = old_tmp ? old_tmp : "";
  ::setenv("TMP", tmp.c_str(), 1);
  struct Case {
    const char* name;
    std::string script;
    bool read_only;
  } cases[] = {
      {"edit file removed", "rm \"$1\"\n", false},
      {"nothing changed", "true\n", false},
      {"read-only", "echo '1/1 E1/1 1' >> \"$1\"\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(gconsol());
    write_file(gconsol(), two);
    if (c.read_only) fs::permissions(gconsol(), fs::perms::owner_read);
    editor(c.script);
    kit::Screen box;
    capture(box);
    term.key(keys::Enter);
    orv::edit_gconsol();
    EXPECT_EQ(read_file(gconsol()), two);
    EXPECT_TRUE(fs::is_empty(tmp)) << fs::directory_iterator(tmp)->path();
    fs::permissions(gconsol(), fs::perms::owner_read | fs::perms::owner_write);
  }
  if (old_tmp)
    ::setenv("TMP", kept_tmp.c_str(), 1);
  else
    ::unsetenv("TMP");
}

}  // namespace
