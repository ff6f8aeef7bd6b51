// The General menu's editing commands: the host's tables and Edit any File in the text
// editor, with stand-in programs and editor scripts; and what they refuse to start.
#include "genrl/general_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "child/child_fixture.h"
#include "child/edit.h"
#include "kit/clock.h"
#include "kit/keys.h"
#include "main/orv_fixture.h"

namespace {

namespace keys = kit::keys;
using orvtest::EditCopyTest;
using orvtest::ShellTest;

// What Netmail's Edit GTMDIR does: the host table by its name, as the General ones are.
void edit_gtmdir() { orv::edit("gtmdir.bbs"); }

TEST_F(ShellTest, HostFilesAreOpenedFromTheHostDirectoryElseTheSecond) {
  orv::settings().EditPath = "C:\\BIN\\REC";
  orv::settings().EditUtf8 = "N";
  orvtest::write_file(drive_c / "GT" / "GTMDIR.BBS", "");
  orvtest::write_file(drive_c / "GT" / "BBS" / "ROUTING.BBS", "");
  orv::settings().Routing = "ROUTING.BBS ";
  orv::settings().Consol = "CONSOL.BBS";  // in neither: the second directory's name
  edit_gtmdir();
  orv::ed_routing();
  orv::ed_consol();
  std::filesystem::path bbs = drive_c / "GT" / "BBS";
  EXPECT_EQ(calls(), dir(drive_c / "GT") + "<" + (drive_c / "GT" / "GTMDIR.BBS").string() + ">\n" +
                         dir(bbs) + "<" + (bbs / "ROUTING.BBS").string() + ">\n" + dir(bbs) + "<" +
                         (bbs / "CONSOL.BBS").string() + ">\n");
}

TEST_F(ShellTest, ATableTheEditorCreatesGetsTheUpperCaseNameOfTheDosView) {
  // C:\BIN\ADD appends a line to the file it is given, making it when it is not there.
  orvtest::write_script(drive_c / "BIN" / "add", "for f; do :; done; echo added >> \"$f\"\n");
  orv::settings().EditPath = "C:\\BIN\\ADD";
  orv::settings().Consol = "consol.bbs";  // a settings file written by hand
  struct Case {
    const char* what;
    void (*command)();
    const char* utf8;  // the editor on a working copy (Y) or on the file itself (N)
    const char* name;
    const char* content;  // a working copy comes back as DOS text
  };
  const Case cases[] = {
      {"Edit GTMDIR, working copy", edit_gtmdir, "Y", "GTMDIR.BBS", "added\r\n"},
      {"Edit SCHEDULE, working copy", orv::ed_schedule, "Y", "SCHEDULE.BBS", "added\r\n"},
      {"Edit SCHEDULE, the file itself", orv::ed_schedule, "N", "SCHEDULE.BBS", "added\n"},
      {"Edit CONSOL from a lower-case setting", orv::ed_consol, "N", "CONSOL.BBS", "added\n"},
  };
  const std::filesystem::path bbs = drive_c / "GT" / "BBS";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(bbs);
    std::filesystem::create_directories(bbs);
    orv::settings().EditUtf8 = c.utf8;
    c.command();
    // In neither host directory: made in the second, under the name the DOS view shows.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(bbs))
      names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{c.name});
    EXPECT_EQ(orvtest::read_file(bbs / c.name), c.content);
  }
}

TEST_F(ShellTest, ATableEditorSaysWhatBecameOfTheEdit) {
  orvtest::write_script(drive_c / "BIN" / "add", "for f; do :; done; echo added >> \"$f\"\n");
  orvtest::write_script(drive_c / "BIN" / "look", "exit 0\n");
  struct Case {
    const char* editor;
    const char* utf8;
    const char* said;
  };
  const Case cases[] = {
      {"C:\\BIN\\ADD", "Y", "C:\\GT\\SCHEDULE.BBS written"},
      {"C:\\BIN\\ADD", "N", "C:\\GT\\SCHEDULE.BBS written"},
      {"C:\\BIN\\LOOK", "Y", "C:\\GT\\SCHEDULE.BBS: nothing changed"},
      {"C:\\BIN\\LOOK", "N", "C:\\GT\\SCHEDULE.BBS: nothing changed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.editor) + " " + c.utf8);
    orvtest::write_file(drive_c / "GT" / "SCHEDULE.BBS", "one\r\n");
    orv::settings().EditPath = c.editor;
    orv::settings().EditUtf8 = c.utf8;
    std::string line;
    term.action([&] { line = term.row_trimmed(21); });
    const int64_t start = clock.now_ms();
    orv::ed_schedule();
    EXPECT_NE(line.find(c.said), std::string::npos) << line;
    // No key: it goes after a few seconds, and the screen is as it was.
    EXPECT_GE(clock.now_ms() - start, kit::ticks_to_ms(73));
    EXPECT_EQ(term.row_trimmed(21), "");
  }
}

TEST_F(ShellTest, NothingStartsWithoutAnEditorASectionNameOrAMappedDrive) {
  struct Case {
    void (*command)();
    const char* message;
  } cases[] = {
      {orv::ed_file, "No text editor"},
      {edit_gtmdir, "No text editor"},
      {orv::ed_windows, "No file name is set for the windows section"},
  };
  orvtest::write_file(drive_c / "GT" / "GTMDIR.BBS", "");
  for (const Case& c : cases) {
    std::string box = box_after(c.command);
    EXPECT_NE(box.find(c.message), std::string::npos) << box;
    EXPECT_NE(box.find("Configure"), std::string::npos) << box;
  }
  orv::settings().AnsiiEdit = "  ";
  std::string box = box_after([] { orv::do_edit(orv::settings().AnsiiEdit, "C:\\GT\\X.CBS"); });
  EXPECT_NE(box.find("No ANSI editor"), std::string::npos) << box;
  // A file on a drive without a Linux directory behind it is not handed to the editor.
  orv::settings().EditPath = "C:\\BIN\\REC";
  box = box_after([] { orv::do_edit(orv::settings().EditPath, "D:\\GT\\ROUTING.BBS"); });
  EXPECT_NE(box.find("<D:\\GT\\ROUTING.BBS>"), std::string::npos) << box;
  EXPECT_NE(box.find("not mapped"), std::string::npos) << box;
  EXPECT_FALSE(std::filesystem::exists(log));
}

TEST_F(EditCopyTest, EditAnyFileAsksForTheFileFirst) {
  const std::filesystem::path target = drive_c / "GT" / "NOTES.TXT";
  orvtest::write_file(target, "Caf\x82\r\n");
  editor(orv::settings().EditPath, "echo \u00e9 >> \"$1\"\n");
  term.action([&] { last = term.screen(); }).text("C:\\GT\\NOTES.TXT").key(keys::Enter);
  orv::ed_file();
  EXPECT_NE(box_text().find("[ Edit any File ]"), std::string::npos) << box_text();
  EXPECT_EQ(seen(), "Café\n");
  EXPECT_EQ(orvtest::read_file(target), "Caf\x82\r\n\x82\r\n");
  // Esc: no editor.
  std::filesystem::remove(drive_c / "SEEN");
  term.key(keys::Esc);
  orv::ed_file();
  EXPECT_FALSE(std::filesystem::exists(drive_c / "SEEN"));
  EXPECT_TRUE(term.script_done());
}

}  // namespace
