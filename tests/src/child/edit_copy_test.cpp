// The editors on working copies: a DOS file reaches the editor as UTF-8 with LF line ends
// and comes back in code page 437 with its own line ends when changed; an unchanged copy
// writes nothing; characters without a DOS form are asked about; the setting turns it off.
// The editors are small scripts.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>

#include "child/child_fixture.h"
#include "child/edit.h"
#include "kit/keys.h"
#include "main/orv_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace keys = kit::keys;
using namespace std::string_literals;
using kit::key_for_char;
using orvtest::all_bytes;
using orvtest::EditCopyTest;
using orvtest::EnvVar;

TEST_F(EditCopyTest, EveryByteComesBackAndOnlyAChangedLineChanges) {
  const std::string file = "Caf\x82\r\n" + all_bytes() + "\r\nlast\r\n";
  const fs::path target = drive_c / "GT" / "ROUTING.BBS";
  const struct Case {
    const char* name;
    std::string script;
    std::string after;
    bool written;
  } cases[] = {
      {"saved unchanged", "cat \"$1\" > \"$1.x\"; cat \"$1.x\" > \"$1\"; rm \"$1.x\"\n", file,
       false},
      {"left alone", "", file, false},
      {"one line changed", "sed -i 's/^last$/Th\u00e9 \u2554/' \"$1\"\n",
       "Caf\x82\r\n" + all_bytes() + "\r\nTh\x82 \xC9\r\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    orvtest::write_file(target, file);
    age(target);
    const auto before = fs::last_write_time(target);
    editor(orv::settings().EditPath, c.script);
    const orv::EditResult r = orv::do_edit(orv::settings().EditPath, "C:\\GT\\ROUTING.BBS");
    EXPECT_EQ(r, c.written ? orv::EditResult::Written : orv::EditResult::Unchanged);
    EXPECT_EQ(orvtest::read_file(target), c.after);
    EXPECT_EQ(fs::last_write_time(target) == before, !c.written);
    // The editor had the text in UTF-8 with LF line ends, in a file of the same name.
    EXPECT_TRUE(seen().starts_with("Café\n\x00\x01\x02"s)) << seen().substr(0, 12);
    EXPECT_EQ(fs::path(orvtest::read_file(drive_c / "NAME")).filename(), "ROUTING.BBS\n");
    EXPECT_TRUE(fs::is_empty(drive_c / "TMP"));  // the working copy is gone
  }
}

TEST_F(EditCopyTest, TheAnsiEditorKeepsTheColourSequences) {
  const fs::path target = drive_c / "GT" / "GTWELCOM.CBS";
  orvtest::write_file(target, "\x1b[1;33mCaf\x82\x1b[0m\r\n\x1b[2J\xDB\r\n");
  editor(orv::settings().AnsiiEdit, "sed -i 's/Caf\u00e9/Th\u00e9/' \"$1\"\n");
  orv::do_edit(orv::settings().AnsiiEdit, "C:\\GT\\GTWELCOM.CBS");
  EXPECT_EQ(seen(), "\x1b[1;33mCafé\x1b[0m\n\x1b[2J█\n");
  EXPECT_EQ(orvtest::read_file(target), "\x1b[1;33mTh\x82\x1b[0m\r\n\x1b[2J\xDB\r\n");
}

TEST_F(EditCopyTest, CharactersWithoutADosFormAreAskedAbout) {
  const fs::path target = drive_c / "GT" / "GTMDIR.BBS";
  // The first run adds a price in euros; a run on a copy that holds one writes EUR instead.
  const std::string script =
      "if grep -q '\u20ac' \"$1\"; then sed -i 's/\u20ac/EUR/' \"$1\"; else echo 'Price: 5 "
      "\u20ac' >> \"$1\"; fi\n";
  const struct Case {
    kit::Key answer;
    std::string after;
    orv::EditResult result;
  } cases[] = {
      {key_for_char('n'), "one\r\nPrice: 5 ?\r\n", orv::EditResult::Written},
      {key_for_char('y'), "one\r\nPrice: 5 EUR\r\n", orv::EditResult::Written},
      {keys::Enter, "one\r\nPrice: 5 EUR\r\n", orv::EditResult::Written},  // Y is the default
      {keys::Esc, "one\r\n", orv::EditResult::NotWritten},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    orvtest::write_file(target, "one\r\n");
    editor(orv::settings().EditPath, script);
    term.action([&] { last = term.screen(); }).key(c.answer);
    EXPECT_EQ(orv::do_edit(orv::settings().EditPath, "C:\\GT\\GTMDIR.BBS"), c.result);
    EXPECT_EQ(orvtest::read_file(target), c.after);
    const std::string shown = box_text();
    EXPECT_NE(shown.find("1 character of the edit has no DOS form (code page 437),"),
              std::string::npos)
        << shown;
    EXPECT_NE(shown.find("the first in line 2. N writes it as \"?\", Esc leaves the"),
              std::string::npos)
        << shown;
    EXPECT_NE(shown.find("Edit again? Y"), std::string::npos) << shown;
    EXPECT_TRUE(term.script_done());
  }
}

TEST_F(EditCopyTest, TheSettingOrTheLocaleTurnsItOff) {
  const fs::path target = drive_c / "GT" / "GTMDIR.BBS";
  const std::string dos = "Caf\x82\r\n";
  const struct Case {
    const char* setting;
    const char* lc_all;
    bool copy;
  } cases[] = {
      {"Y", "C", true}, {"N", "C.UTF-8", false},  {"", "C.UTF-8", true},
      {"", "C", false}, {"", "en_US.utf8", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.setting) + " " + c.lc_all);
    EnvVar lc("LC_ALL", c.lc_all);
    orv::settings().EditUtf8 = c.setting;
    EXPECT_EQ(orv::editors_use_utf8(), c.copy);
    orvtest::write_file(target, dos);
    editor(orv::settings().EditPath, "printf 'x\\n' >> \"$1\"\n");
    orv::do_edit(orv::settings().EditPath, "C:\\GT\\GTMDIR.BBS");
    EXPECT_EQ(seen(), c.copy ? "Café\n" : dos);
    EXPECT_EQ(orvtest::read_file(target), dos + (c.copy ? "x\r\n" : "x\n"));
    EXPECT_EQ(
        orvtest::read_file(drive_c / "NAME") == (drive_c / "GT" / "GTMDIR.BBS").string() + "\n",
        !c.copy);
  }
}

TEST_F(EditCopyTest, AnEditThatCannotBePutInPlaceIsKeptInTheFilesOwnForm) {
  // Refused after the edit: the file was made read-only, or changed by the host, while the
  // editor ran. The edit is kept as it would have been written, with a note beside it.
  const fs::path target = drive_c / "GT" / "GTMDIR.BBS";
  const std::string chmod = "chmod a-w '" + target.string() + "'\n";
  const std::string host = "printf 'host\\r\\n' > '" + target.string() + "'\n";
  const struct Case {
    const char* name;
    std::string script;
    const char* reason;
  } cases[] = {
      {"made read-only", chmod, "cannot write C:\\GT\\GTMDIR.BBS: the file is read-only"},
      {"changed by the host", host, "it changed while it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (fs::exists(target)) fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    orvtest::write_file(target, "one\r\ntwo\n");  // its own line ends, both kinds
    editor(orv::settings().EditPath, c.script + "echo 'caf\u00e9' >> \"$1\"\n");
    term.action([&] { last = term.screen(); }).key(keys::Enter);
    EXPECT_EQ(orv::do_edit(orv::settings().EditPath, "C:\\GT\\GTMDIR.BBS"),
              orv::EditResult::NotWritten);
    const std::string shown = box_text();
    EXPECT_NE(shown.find(c.reason), std::string::npos) << shown;
    EXPECT_NE(shown.find("own form"), std::string::npos) << shown;
    EXPECT_NE(shown.find("HOW-TO-PUT-IT-BACK.txt"), std::string::npos) << shown;
    const std::string name = orvtest::read_file(drive_c / "NAME");
    const fs::path kept = name.substr(0, name.size() - 1);
    // Code page 437 and the file's line ends, ready to go over the file as it is.
    EXPECT_EQ(orvtest::read_file(kept), "one\r\ntwo\ncaf\x82\r\n");
    const std::string note = orvtest::read_file(kept.parent_path() / "HOW-TO-PUT-IT-BACK.txt");
    EXPECT_NE(note.find("ORV restore " + target.string() + " " + kept.string()), std::string::npos)
        << note;
    EXPECT_NE(shown.find(kept.parent_path().filename().string()), std::string::npos) << shown;
    fs::remove_all(kept.parent_path());
  }
}

TEST_F(EditCopyTest, AFileThatCannotBeWrittenIsRefusedBeforeTheEditorOpens) {
  const fs::path target = drive_c / "GT" / "ROUTING.BBS";
  const struct Case {
    const char* name;
    const char* utf8;  // working copies or the file itself
    fs::perms file;
  } cases[] = {
      {"working copy, read-only file", "Y", fs::perms::owner_read},
      {"file itself, read-only file", "N", fs::perms::owner_read},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(drive_c / "SEEN");
    if (fs::exists(target)) fs::permissions(target, fs::perms::owner_all);
    orvtest::write_file(target, "one\r\n");
    fs::permissions(target, c.file);
    orv::settings().EditUtf8 = c.utf8;
    editor(orv::settings().EditPath, "echo two >> \"$1\"\n");
    term.action([&] { last = term.screen(); }).key(keys::Enter);
    EXPECT_EQ(orv::do_edit(orv::settings().EditPath, "C:\\GT\\ROUTING.BBS"),
              orv::EditResult::NotWritten);
    EXPECT_FALSE(fs::exists(drive_c / "SEEN")) << "the editor was started";
    const std::string shown = box_text();
    EXPECT_NE(shown.find("C:\\GT\\ROUTING.BBS: the file is read-only"), std::string::npos) << shown;
    EXPECT_NE(shown.find("It was not opened in the editor."), std::string::npos) << shown;
    EXPECT_TRUE(term.script_done());
    fs::permissions(target, fs::perms::owner_all);
  }
}

}  // namespace
