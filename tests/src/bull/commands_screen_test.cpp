// The Bulletins commands on the memory terminal over a small board on drives C: and D:: Add
// with an editor script writing UTF-8 text, nothing saved, N at the confirmation, the
// Create question, failed rewrites, Add then Colourise, the delete pairs (also in every
// message area), and Edit and ANSI Edit with their Create question.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>

#include "bull/bull_menu.h"
#include "dos/backup.h"
#include "dos/clock.h"
#include "dos/replace.h"
#include "kit/keys.h"
#include "main/orv_fixture.h"
#include "main/paths.h"
#include "main/settings.h"

namespace {

namespace fs = std::filesystem;
namespace keys = kit::keys;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

using orvtest::ch;

// 5 March 1993, 20:15:00 UTC.
constexpr std::time_t kNow = 731362500;

const std::string kRule(79, '-');
const std::string kHeading = "== Orvane V1.12\xE1 " + std::string(60, '=');

class BullCommands : public orvtest::OrvTest {
 protected:
  void SetUp() override {
    OrvTest::SetUp();
    setenv("TZ", "UTC", 1);
    tzset();
    dos::set_now([] { return kNow; });
    drive_d = scratch.path() / "d";
    for (const char* d : {"MSG/ONE", "MSG/TWO"}) fs::create_directories(drive_d / d);
    for (const char* d : {"GT", "BB", "DD", "TMP"}) fs::create_directories(drive_c / d);
    dos::init_drives("C=" + drive_c.string() + ";D=" + drive_d.string(), drive_c.string());
    setenv("TMP", (drive_c / "TMP").c_str(), 1);
    orv::host_paths().GTPath = "C:\\GT";
    orv::host_paths().CbsBbs = "C:\\BB";
    orv::host_paths().DDbase = "C:\\DD";
    orvtest::write_file(drive_c / "GT" / "GTMDIR.BBS",
                        "10 D:\\MSG\\ONE Local chat\r\n10 D:\\MSG\\TWO Second area\r\n");
    // The editor: records the file it was given and writes the prepared text into it.
    orvtest::write_script(drive_c / "BIN" / "edit", "for last; do :; done\necho \"$last\" >> '" +
                                                        edited.string() + "'\n[ -f '" +
                                                        text.string() + "' ] && cat '" +
                                                        text.string() + "' > \"$last\"\nexit 0\n");
    orv::settings().EditPath = "C:\\BIN\\EDIT";
    orv::settings().AnsiiEdit = "C:\\BIN\\EDIT -ansi";
    orv::settings().EditUtf8 = "N";  // the editor is given the files themselves
  }
  void TearDown() override {
    dos::set_now(nullptr);
    unsetenv("TMP");
    OrvTest::TearDown();
  }
  // The subject typed and confirmed with Enter (Y) at the question.
  void subject(const std::string& s) { term.text(s).key(keys::Enter).key(keys::Enter); }
  std::vector<std::string> edited_files() {
    std::vector<std::string> out;
    std::istringstream in(orvtest::read_file(edited));
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
  bool seen(const std::string& s) { return orvtest::shows(term.screen(), s); }
  // Records whether `s` is on the screen when the kit reaches this point of the script.
  void expect_seen(const std::string& s) {
    term.action([this, s] { shown.push_back(seen(s) ? s : "(missing) " + s); });
  }
  fs::path drive_d;
  fs::path text = scratch.path() / "text.txt";
  fs::path edited = scratch.path() / "edited.txt";
  std::vector<std::string> shown;
};

const std::string kOldPlain = "\r\n\r\n" + kHeading + "\r\nolder bulletin\r\n";
const std::string kOldColour = "\x1b[0m\r\nolder colour\r\n";

TEST_F(BullCommands, AddPutsTheBulletinOnTopOfBoth) {
  orvtest::write_file(drive_c / "GT" / "GTBULLET.BBS", kOldPlain);
  orvtest::write_file(drive_c / "GT" / "GTBULLET.CBS", kOldColour);
  orvtest::write_file(text, "Caf\u00e9 \u2554\u2550\u2557\r\nCosts 5 \u20ac\n");
  subject("Ten chars!");
  expect_seen("1 character(s) of the text have no DOS form");
  term.key(keys::Space);
  orv::add_bull();
  const std::string subject_line =
      "   SUBJECT: " + std::string(30, ' ') + "Ten chars!" + std::string(16, ' ') + "20:15:00";
  EXPECT_EQ(orvtest::read_file(drive_c / "GT" / "GTBULLET.BBS"),
            "\r\n\r\n" + kHeading + "\r\n" + std::string(60, ' ') + "   March 5, 1993\r\n" +
                subject_line + "\r\n" + kRule + "\r\n\r\nCaf\x82 \xC9\xCD\xBB\r\nCosts 5 ?\r\n" +
                kOldPlain);
  // The old colour list gets the closing reset it lacked.
  EXPECT_EQ(orvtest::read_file(drive_c / "GT" / "GTBULLET.CBS"),
            "\x1b[0m\r\n\r\n\x1b[34;40m\xCD\xCD \x1b[36;40mOrvane V1.12\xE1 \x1b[34;40m" +
                std::string(60, '\xCD') + "\r\n" + std::string(60, ' ') +
                "\x1b[32;40m   March 5, 1993\r\n   \x1b[36;40mSUBJECT: \x1b[1;33;40m" +
                std::string(30, ' ') + "Ten chars!" + std::string(16, ' ') +
                "\x1b[32;40m20:15:00\r\n\x1b[34;40m" + std::string(79, '\xC4') +
                "\x1b[0m\r\n\r\n\x1b[1;37;40mCaf\x82 \xC9\xCD\xBB\r\n\x1b[1;37;40mCosts 5 ?\r\n" +
                "\x1b[0m\r\nolder colour\x1b[0m\r\n");
  EXPECT_THAT(shown, ElementsAre("1 character(s) of the text have no DOS form"));
  // The editor had a file of its own, which is gone with its directory.
  ASSERT_EQ(edited_files().size(), 1u);
  EXPECT_THAT(edited_files()[0], HasSubstr((drive_c / "TMP").string() + "/orv"));
  EXPECT_FALSE(fs::exists(edited_files()[0]));
  EXPECT_TRUE(fs::is_empty(drive_c / "TMP"));
}

TEST_F(BullCommands, NothingSavedOrAbandonedLeavesBoth) {
  orvtest::write_file(drive_c / "BB" / "GTBULLET.BBS", kOldPlain);
  orvtest::write_file(drive_c / "BB" / "GTBULLET.CBS", kOldColour);
  // The editor saves nothing: said in one line.
  subject("Nothing");
  expect_seen("No text was saved in the editor: no bulletin was added");
  orv::add_bull();
  EXPECT_EQ(edited_files().size(), 1u);
  // N or Esc at the question brings the form back with the subject; Esc then ends the
  // command.
  for (kit::Key answer : {ch('n'), keys::Esc}) {
    std::string after;
    bool question_closed = false;
    term.text("Kept").key(keys::Enter).key(answer);
    term.action([&] {
      after = term.row_text(9, 21, 30);
      question_closed = term.ch(6, 44) != 0xDA;
    });
    term.key(keys::Esc);
    orv::add_bull();
    EXPECT_EQ(after, "Kept      ") << answer;
    EXPECT_TRUE(question_closed) << answer;
  }
  // A blank subject is refused: the error box, then Esc.
  term.key(keys::Enter);
  expect_seen("Empty Fields are not allowed");
  term.key(keys::Space).key(keys::Esc);
  orv::add_bull();
  EXPECT_THAT(shown, ElementsAre("No text was saved in the editor: no bulletin was added",
                                 "Empty Fields are not allowed"));
  EXPECT_EQ(edited_files().size(), 1u) << "the editor ran only for the first";
  EXPECT_EQ(orvtest::read_file(drive_c / "BB" / "GTBULLET.BBS"), kOldPlain);
  EXPECT_EQ(orvtest::read_file(drive_c / "BB" / "GTBULLET.CBS"), kOldColour);
  EXPECT_TRUE(fs::is_empty(drive_c / "TMP"));
}

TEST_F(BullCommands, CreateQuestionWhenThereIsNoList) {
  orvtest::write_file(text, "First\n");
  subject("First");
  expect_seen("GTBULLET does not exist ... Create? N");
  term.key(ch('n'));
  orv::add_bull();
  EXPECT_TRUE(edited_files().empty());
  subject("First");
  term.key(ch('y'));
  orv::add_bull();
  EXPECT_THAT(shown, ElementsAre("GTBULLET does not exist ... Create? N"));
  // Both made in CbsBbs, each holding the new bulletin alone.
  EXPECT_THAT(orvtest::read_file(drive_c / "BB" / "GTBULLET.BBS"),
              ::testing::EndsWith(kRule + "\r\n\r\nFirst\r\n"));
  EXPECT_THAT(orvtest::read_file(drive_c / "BB" / "GTBULLET.CBS"),
              ::testing::EndsWith("\r\n\r\n\x1b[1;37;40mFirst\x1b[0m\r\n"));
  EXPECT_FALSE(fs::exists(drive_c / "GT" / "GTBULLET.BBS"));
}

TEST_F(BullCommands, FailedRewriteIsReported) {
  orvtest::write_file(text, "New text\n");
  // The size of the new plain list, for a write failure just after it.
  orvtest::write_file(drive_c / "GT" / "GTBULLET.BBS", kOldPlain);
  orvtest::write_file(drive_c / "GT" / "GTBULLET.CBS", kOldColour);
  subject("Fails");
  orv::add_bull();
  const long plain_size = static_cast<long>(fs::file_size(drive_c / "GT" / "GTBULLET.BBS"));
  struct Case {
    const char* what;
    const char* read_only;             // nullptr: none
    long fail_after;                   // bytes written before a write fails, -1 for never
    std::vector<std::string> message;  // each line on the screen together
    bool plain_changed;
    bool text_kept;  // the text stays in TMP, named in the box
  } cases[] = {
      {"plain read-only",
       "GTBULLET.BBS",
       -1,
       {"both lists are as they were", "read-only"},
       false,
       false},
      {"colour read-only",
       "GTBULLET.CBS",
       -1,
       {"both lists are as they were", "read-only"},
       false,
       false},
      {"plain write fails part way",
       nullptr,
       10,
       {"No bulletin was added; both lists are as they were:", "No space left", "Text kept in",
        "Any key"},
       false,
       true},
      // The two lists are one change: the plain one is not left alone with the bulletin.
      {"colour write fails",
       nullptr,
       plain_size,
       {"No bulletin was added; both lists are as they were:", "No space left", "Text kept in",
        "Any key"},
       false,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    orvtest::write_file(drive_c / "GT" / "GTBULLET.BBS", kOldPlain);
    orvtest::write_file(drive_c / "GT" / "GTBULLET.CBS", kOldColour);
    if (c.read_only) fs::permissions(drive_c / "GT" / c.read_only, fs::perms(0444));
    shown.clear();
    subject("Fails");
    for (const std::string& line : c.message) expect_seen(line);
    kit::Screen box;
    capture(box);
    term.key(keys::Space);
    const size_t edits = edited_files().size();
    // An earlier kept text is never overwritten: the next number is taken.
    orvtest::write_file(drive_c / "TMP" / "BULL0001.TXT", "kept before");
    dos::inject_write_failure_after(c.fail_after);
    orv::add_bull();
    dos::inject_write_failure_after(-1);
    if (c.read_only) fs::permissions(drive_c / "GT" / c.read_only, fs::perms(0644));
    std::string box_text;
    for (int r = 6; r <= 12; ++r) box_text += box.row_text(r, 22, 77) + "\n";
    EXPECT_EQ(shown, c.message) << box_text;
    // A refusal known beforehand is told before the sysop writes any text.
    EXPECT_EQ(edited_files().size(), edits + (c.read_only ? 0 : 1));
    EXPECT_EQ(orvtest::read_file(drive_c / "GT" / "GTBULLET.BBS") == kOldPlain, !c.plain_changed);
    EXPECT_EQ(orvtest::read_file(drive_c / "GT" / "GTBULLET.CBS"), kOldColour);
    // The text kept is the text the editor wrote, in TMP as the next BULLnnnn.TXT, named
    // whole in the box; nothing else is left in TMP.
    EXPECT_EQ(orvtest::read_file(drive_c / "TMP" / "BULL0001.TXT"), "kept before");
    fs::remove(drive_c / "TMP" / "BULL0001.TXT");
    const fs::path kept = drive_c / "TMP" / "BULL0002.TXT";
    EXPECT_EQ(fs::exists(kept), c.text_kept);
    if (c.text_kept) {
      EXPECT_EQ(orvtest::read_file(kept), "New text\n");
      EXPECT_TRUE(orvtest::shows(box, "Text kept in " + kept.string())) << box_text;
      fs::remove(kept);
    }
    EXPECT_TRUE(fs::is_empty(drive_c / "TMP"));
  }
}

TEST_F(BullCommands, ColouriseOverAHandDrawnColourFileSaysWhatIsLost) {
  const std::string drawn = "\x1b[2J\x1b[1;31m\xC9\xCD\xBB\r\n\x1b[1;31m\xC8\xCD\xBC\r\n";
  const fs::path backups = scratch.path() / "backup";
  const struct Case {
    bool backups;
    const char* says;
  } cases[] = {
      {false, "Backups are off (ORVBACKUP=off): it cannot"},
      {true, "A backup copy keeps the file as it is now"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    shown.clear();
    dos::set_backup_policy({c.backups, backups.string(), 10, ""});
    orvtest::write_file(drive_c / "GT" / "BULLET3.BBS", "Plain\r\n");
    orvtest::write_file(drive_c / "GT" / "BULLET3.CBS", drawn);
    term.keys({keys::Right, keys::Right, keys::Right, keys::Enter}).text("3").key(keys::Enter);
    term.key(ch('y'));  // the file of the host directory
    expect_seen("Its own colours, boxes and screen codes are lost: every line gets");
    expect_seen(c.says);
    expect_seen("Replace <C:\\GT\\bullet3.cbs>? N");
    term.key(ch('y'));
    expect_seen("bullet3.cbs written: 1 line");
    orv::colour_bull();
    // Once more: the twin holds that already, and is not written again.
    term.keys({keys::Right, keys::Right, keys::Right, keys::Enter}).text("3").key(keys::Enter);
    term.keys({ch('y'), ch('y')});
    expect_seen("bullet3.cbs held that already: nothing changed");
    orv::colour_bull();
    EXPECT_THAT(
        shown,
        ElementsAre("Its own colours, boxes and screen codes are lost: every line gets", c.says,
                    "Replace <C:\\GT\\bullet3.cbs>? N", "bullet3.cbs written: 1 line",
                    "bullet3.cbs held that already: nothing changed"));
    // Flat colours that end with the reset, so a caller's terminal is not left bright.
    EXPECT_EQ(orvtest::read_file(drive_c / "GT" / "BULLET3.CBS"), "\x1b[1;37;40mPlain\x1b[0m\r\n");
    const dos::BackupPolicy policy{c.backups, backups.string(), 10, ""};
    const auto copies = dos::list_backups(policy);
    ASSERT_EQ(copies.size(), c.backups ? 1u : 0u);
    if (c.backups) {
      EXPECT_EQ(orvtest::read_file(copies[0].copy), drawn);
    }
  }
  dos::set_backup_policy({});
}

TEST_F(BullCommands, AddThenColouriseGivesTheSameColourFile) {
  // Two bulletins added one after the other, one with a long line and empty lines.
  orvtest::write_file(text, "One\n\n" + std::string(300, 'x') + "\n\n");
  subject("First");
  term.key(ch('y'));  // create
  orv::add_bull();
  orvtest::write_file(text, "Two\n");
  subject("Second subject");
  orv::add_bull();
  const std::string added = orvtest::read_file(drive_c / "BB" / "GTBULLET.CBS");
  ASSERT_FALSE(added.empty());
  // Colourise of "gtbullet": the twin exists, so it is replaced only after Y.
  term.keys({keys::Down, keys::Right, keys::Enter});
  expect_seen("Replace <C:\\BB\\gtbullet.cbs>? N");
  term.key(ch('n'));
  expect_seen("C:\\BB\\gtbullet.cbs left as it was");
  orvtest::write_file(drive_c / "BB" / "GTBULLET.CBS", "stale");
  orv::colour_bull();
  EXPECT_EQ(orvtest::read_file(drive_c / "BB" / "GTBULLET.CBS"), "stale");
  term.keys({keys::Down, keys::Right, keys::Enter, ch('y')});
  orv::colour_bull();
  EXPECT_EQ(orvtest::read_file(drive_c / "BB" / "GTBULLET.CBS"), added);
  EXPECT_THAT(shown, ElementsAre("Replace <C:\\BB\\gtbullet.cbs>? N",
                                 "C:\\BB\\gtbullet.cbs left as it was"));
  // A plain file without a twin: the twin is made under the upper-case name, no question.
  orvtest::write_file(drive_c / "GT" / "BULLET2.BBS", "two\r\n");
  term.keys({keys::Right, keys::Right, keys::Right, keys::Enter}).text("2").key(keys::Enter);
  term.key(ch('y'));
  orv::colour_bull();
  std::vector<std::string> made;
  for (const auto& e : fs::directory_iterator(drive_c / "GT"))
    if (e.path().stem() == "BULLET2" || e.path().stem() == "bullet2")
      made.push_back(e.path().filename().string());
  std::sort(made.begin(), made.end());
  EXPECT_THAT(made, ElementsAre("BULLET2.BBS", "BULLET2.CBS"));
  EXPECT_THAT(orvtest::read_file(drive_c / "GT" / "BULLET2.CBS"), HasSubstr("two\x1b[0m\r\n"));
  // A plain file that does not exist: the missing-file notice, nothing written.
  term.key(keys::Right).key(keys::Right).key(keys::Enter).text("9").key(keys::Enter).key(ch('y'));
  expect_seen("File <C:\\DD\\9>");
  term.key(keys::Space);
  orv::colour_bull();
  EXPECT_FALSE(fs::exists(drive_c / "DD" / "9.cbs"));
}

TEST_F(BullCommands, DeletePairs) {
  orvtest::write_file(drive_c / "BB" / "GTBULLET.BBS", "p");
  // gtbullet: the plain file after Y, then the missing twin's notice.
  term.keys({keys::Down, keys::Right, keys::Enter});
  expect_seen("Delete <C:\\BB\\gtbullet.bbs>? N");
  term.key(ch('y'));
  expect_seen("File <C:\\BB\\gtbullet.cbs>");
  term.key(keys::Space);
  orv::del_bull();
  EXPECT_FALSE(fs::exists(drive_c / "BB" / "GTBULLET.BBS"));

  // MbulletX in all message areas: each area's file and twin, area by area.
  for (const char* a : {"ONE", "TWO"}) {
    orvtest::write_file(drive_d / "MSG" / a / "MBULLET1.BBS", "p");
    orvtest::write_file(drive_d / "MSG" / a / "MBULLET1.CBS", "c");
  }
  term.keys({keys::Down, keys::Enter, keys::Enter});  // MbulletX, ALL MESSAGE AREAS
  term.text("1").key(keys::Enter).key(ch('y'));
  expect_seen("Delete <D:\\MSG\\ONE\\Mbullet1.bbs>? N");
  term.key(ch('y'));
  expect_seen("Delete <D:\\MSG\\ONE\\Mbullet1.cbs>? N");
  term.key(ch('n'));
  expect_seen("Delete <D:\\MSG\\TWO\\Mbullet1.bbs>? N");
  term.key(ch('y'));
  expect_seen("Delete <D:\\MSG\\TWO\\Mbullet1.cbs>? N");
  term.key(ch('y'));
  orv::del_bull();
  EXPECT_THAT(shown, ElementsAre("Delete <C:\\BB\\gtbullet.bbs>? N", "File <C:\\BB\\gtbullet.cbs>",
                                 "Delete <D:\\MSG\\ONE\\Mbullet1.bbs>? N",
                                 "Delete <D:\\MSG\\ONE\\Mbullet1.cbs>? N",
                                 "Delete <D:\\MSG\\TWO\\Mbullet1.bbs>? N",
                                 "Delete <D:\\MSG\\TWO\\Mbullet1.cbs>? N"));
  EXPECT_FALSE(fs::exists(drive_d / "MSG" / "ONE" / "MBULLET1.BBS"));
  EXPECT_TRUE(fs::exists(drive_d / "MSG" / "ONE" / "MBULLET1.CBS"));  // answered N
  EXPECT_FALSE(fs::exists(drive_d / "MSG" / "TWO" / "MBULLET1.BBS"));
  EXPECT_FALSE(fs::exists(drive_d / "MSG" / "TWO" / "MBULLET1.CBS"));
}

TEST_F(BullCommands, EditAndAnsiEdit) {
  orvtest::write_file(drive_c / "GT" / "GTBULLET.BBS", "p");
  // Edit and ANSI Edit of gtbullet: the plain file, then the colour file (after Create,
  // under the upper-case name a new file gets).
  term.keys({keys::Down, keys::Right, keys::Enter});
  orv::edit_bull();
  term.keys({keys::Down, keys::Right, keys::Enter});
  expect_seen("does not exist ... Create? N");
  term.key(ch('y'));
  orv::ansi_edit_bull();
  // A missing file and N: no editor.
  term.keys({keys::Right, keys::Right, keys::Enter});
  term.text("8").key(keys::Enter).key(ch('y')).key(ch('n'));
  orv::edit_bull();
  EXPECT_THAT(shown, ElementsAre("does not exist ... Create? N"));
  EXPECT_THAT(edited_files(), ElementsAre((drive_c / "GT" / "GTBULLET.BBS").string(),
                                          (drive_c / "BB" / "GTBULLET.CBS").string()));
}

TEST(BulletinList, InItsOrder) {
  EXPECT_THAT(orv::bulletin_list(), ElementsAre("FILE PICKER", "ENTER PATH", "X", "bulletX",
                                                "MbulletX", "gtbullet", "gtwelcom", "gtsysid"));
}

TEST_F(BullCommands, FormAndQuestionInTheirPlaces) {
  kit::Screen form, question;
  std::vector<int> categories;
  term.action([&] {
    form = term.screen();
    categories.push_back(session.category_in_force());
  });
  term.text("Hello").key(keys::Enter);
  term.action([&] { question = term.screen(); }).key(ch('n')).key(keys::Esc);
  orv::add_bull();
  // The form: rows 8-10, columns 7-73, double line in 0x1B, its title, " [Esc]=Quit " 53
  // columns in, the label in 0x1F and the field being edited in 0x7F; field help 62.
  EXPECT_EQ(form.get(8, 7).ch, 0xC9);
  EXPECT_EQ(form.get(10, 73).ch, 0xBC);
  EXPECT_EQ(form.get(8, 7).attr, 0x1B);
  EXPECT_EQ(form.row_text(8, 8, 28), "[ New Bulletin Data ]");
  EXPECT_EQ(form.row_text(10, 60, 71), " [Esc]=Quit ");
  EXPECT_EQ(form.row_text(9, 11, 18), "Subject:");
  EXPECT_EQ(form.get(9, 11).attr, 0x1F);
  EXPECT_EQ(orvtest::attr_hex(form, 9, 21, 22), "7F7F");
  EXPECT_EQ(form.get(9, 60).attr, 0x7F);  // 40 columns wide
  EXPECT_NE(form.get(9, 61).attr, 0x7F);
  EXPECT_THAT(categories, ElementsAre(62));
  // The question: rows 6-10, columns 44-77, single line in 0x3F, Y the default in 0x3E.
  EXPECT_EQ(question.get(6, 44).ch, 0xDA);
  EXPECT_EQ(question.get(10, 77).ch, 0xD9);
  EXPECT_EQ(question.row_text(8, 45, 75), " Is this information correct? Y");
  EXPECT_EQ(question.get(8, 75).attr, 0x3E);
  EXPECT_EQ(session.category_in_force(), 0);
}

}  // namespace
