// The editors on working copies, end to end in tmux: General, Edit ROUTING with editor
// scripts that change a line, change nothing, and add a character without a DOS form, with
// ROUTING.BBS checked byte by byte (and its time) after each.
#include <gtest/gtest.h>

#include <filesystem>

#include "board_e2e.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using e2e::read_bytes;

class EditorsE2E : public e2e::BoardE2E {
 protected:
  void SetUp() override {
    E2E_REQUIRE_TMUX();
    hosttree::Options o;
    o.editor = "C:\\GT\\UTIL\\ED";
    o.edit_utf8 = "Y";
    start("editors_e2e", o);
    routing_ = board_.gt / "ROUTING.BBS";
    std::string bytes = read_bytes(routing_);
    bytes.replace(0, bytes.find("\r\n"), "; Caf\x82 \xC9\xCD\xBB");
    std::ofstream(routing_, std::ios::binary) << bytes;
    original_ = bytes;
    to_main_menu();
  }
  void TearDown() override {
    quit();
    BoardE2E::TearDown();
  }
  // The editor for the next edit: writes the path it was given to COPY, keeps what it was
  // given in SEEN, then runs `body`. The script is put in place by a rename: an editor still
  // running reads on in its own script, not in this one.
  void editor(const std::string& body) {
    const fs::path ed = board_.gt / "UTIL" / "ED", next = board_.gt / "UTIL" / "ED.next";
    fs::create_directories(ed.parent_path());
    std::ofstream(next) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << (dir_ / "COPY").string()
                        << "'\ncp \"$1\" '" << (dir_ / "SEEN").string() << "'\n"
                        << body;
    fs::permissions(next, fs::perms::owner_all);
    fs::rename(next, ed);
  }
  // General, Edit ROUTING; the pull-down stays open after a command.
  void edit_routing() {
    auto& s = *session_;
    fs::remove(dir_ / "SEEN");
    fs::remove(dir_ / "COPY");
    if (s.text().find("Edit ROUTING") == std::string::npos) {
      s.send_keys({"G"});
      ASSERT_TRUE(s.wait_for("Edit ROUTING")) << s.dump();
    }
    s.send_keys({"R"});
  }
  bool editor_ran() {
    return e2e::eventually([&] { return fs::exists(dir_ / "SEEN"); });
  }
  // Once the editor ran: ORV is done with the edit when its working copy is gone (it is
  // removed after the edit was compared and, if changed, put in place).
  bool edit_over() {
    const std::string copy = read_bytes(dir_ / "COPY");
    return !copy.empty() && e2e::eventually([&] { return !fs::exists(copy); });
  }
  bool file_becomes(const std::string& want) {
    return e2e::eventually([&] { return read_bytes(routing_) == want; });
  }
  fs::path routing_;
  std::string original_;
};

TEST_F(EditorsE2E, EditRoutingThroughAUtf8WorkingCopy) {
  auto& s = *session_;
  const std::string rest = original_.substr(original_.find("\r\n"));

  // A line changed: the editor had UTF-8 with LF line ends; the file gets code page 437
  // with its CR LF line ends, and the old one is kept as a backup.
  editor("sed -i '1s/$/ \u00e9t\u00e9/' \"$1\"\n");
  edit_routing();
  ASSERT_TRUE(editor_ran()) << s.dump();
  const std::string changed = "; Caf\x82 \xC9\xCD\xBB \x82t\x82" + rest;
  ASSERT_TRUE(file_becomes(changed)) << s.dump();
  const std::string seen = read_bytes(dir_ / "SEEN");
  EXPECT_TRUE(seen.starts_with("; Café ╔═╗\nROUTING INSTRUCTIONS\n")) << seen.substr(0, 40);
  EXPECT_EQ(seen.find('\r'), std::string::npos);
  ASSERT_TRUE(fs::exists(board_.backup)) << s.dump();
  EXPECT_FALSE(fs::is_empty(board_.backup));

  // Saved as it was: nothing is written, the file keeps its time.
  fs::last_write_time(routing_, fs::file_time_type::clock::now() - 400h);
  const auto before = fs::last_write_time(routing_);
  ASSERT_TRUE(s.wait_for("Edit ROUTING")) << s.dump();
  editor("cat \"$1\" > \"$1.x\"; cat \"$1.x\" > \"$1\"; rm \"$1.x\"\n");
  edit_routing();
  ASSERT_TRUE(editor_ran()) << s.dump();
  ASSERT_TRUE(edit_over()) << s.dump();
  ASSERT_TRUE(s.wait_for("Edit ROUTING")) << s.dump();
  EXPECT_EQ(read_bytes(routing_), changed);
  EXPECT_EQ(fs::last_write_time(routing_), before);

  // A character without a DOS form: the question, and N writes it as "?".
  editor("sed -i '2s/$/ \u20ac/' \"$1\"\n");
  edit_routing();
  ASSERT_TRUE(s.wait_for("1 character of the edit has no DOS form")) << s.dump();
  EXPECT_TRUE(s.wait_for("Edit again? Y")) << s.dump();
  s.send_keys({"n"});
  std::string with_mark = changed;
  with_mark.insert(with_mark.find("ROUTING INSTRUCTIONS") + 20, " ?");
  ASSERT_TRUE(file_becomes(with_mark)) << s.dump();
  ASSERT_TRUE(s.wait_gone("no DOS form")) << s.dump();
}

}  // namespace
