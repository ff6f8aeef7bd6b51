// Section files: header and end-line rules, file_update in its three modes with and
// without a section, whole long lines, failed rewrites, and the section lists.
#include "net/section_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "dos/replace.h"
#include "files/area_dir.h"
#include "net/contains_nocase.h"

namespace orv {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Status = UpdateResult::Status;

constexpr const char* kDist = "MESSAGE DISTRIBUTION";

TEST(SectionFile, HeaderAndEndLinesTest) {
  struct Case {
    std::string line;
    bool header, end;
  } cases[] = {
      {"MESSAGE DISTRIBUTION", true, true},
      {"message distribution of this board", true, true},
      {"  MESSAGE DISTRIBUTION", false, false},         // indented: never a header
      {"The Message Distribution table", true, false},  // a title carrying the name
      {"; MESSAGE DISTRIBUTION", false, false},
      {"Message base notes", false, true},  // a body line starting "Message" ends it
      {"END", false, true},
      {"ending", false, true},
      {"EN", false, false},
      {"PREFIXES", false, true},
      {"Request", false, true},
      {"   E01/001 -> SKIP", false, false},
      {"", false, false},
      {"CALLS", false, true},
      {"ROUT", false, false},
      {"END OF MESSAGE DISTRIBUTION", false, true},  // closes the section, never opens it
      {"end of message distribution", false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_section_header(c.line, kDist), c.header) << c.line;
    EXPECT_EQ(endOfSection(c.line), c.end) << c.line;
  }
}

TEST(SectionFile, CaseBlindContainmentTest) {
  // Each kind of first searched character (a mark, a digit or blank, letters only), a
  // match at either end, near misses that share the text's beginning or its end.
  struct Case {
    std::string line, text;
    bool found;
  } cases[] = {
      {"   ACCEPT     E01/001 -> 250/401", "e01/001", true},
      {"   ACCEPT     E01/001 -> 250/401", "E01/002", false},
      {"   ACCEPT     E01/001 -> 250/401", "250/401", true},
      {"   ACCEPT     E01/001 -> 250/401", "250/40", true},
      {"   ACCEPT     E01/001 -> 250/401", "350/401", false},
      {"10 ^C:\\ECHO\\E01001 Pascal", "c:\\echo\\e01001", true},
      {"10 ^C:\\ECHO\\E01001 Pascal", "C:\\ECHO\\E01002", false},
      {"E01/001", "E01/001", true},
      {"E01/00", "E01/001", false},   // longer than the line
      {"/E01/001", "E01/001", true},  // the mark before where the text could start
      {"x 1234 5", "1234 5", true},
      {"x 1234 5", "12345", false},
      {"Message Distribution", "MESSAGE DISTRIBUTION", true},
      {"the message distributio", "MESSAGE DISTRIBUTION", false},
      {"eEeEx", "EEX", true},  // candidates of both cases, in turn
      {"eEeEy", "EEX", false},
      {"anything", "", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(contains_nocase(c.line, c.text), c.found) << c.line << " / " << c.text;
}

class SectionFileUpdate : public ::testing::Test {
 protected:
  void TearDown() override { dos::inject_write_failure_after(-1); }
  std::string path() const { return dir.path() + "/DISTRIB.BBS"; }
  void put(const std::string& bytes) const { dir.put("DISTRIB.BBS", bytes); }
  std::string get() const { return dir.get("DISTRIB.BBS"); }
  test::AreaDir dir;
};

const std::string kTable =
    "; comment line\r\n"
    "MESSAGE DISTRIBUTION\r\n"
    "   E01/001,7  -> C:\\ECHO\\E01001 , PASCAL\r\n"
    "   E01/002    -> SKIP\r\n"
    "END\r\n"
    "   E01/002 outside the section\r\n";

TEST_F(SectionFileUpdate, ModesInASectionTest) {
  struct Case {
    const char* name;
    UpdateMode mode;
    std::string line;
    std::string after;  // the file afterwards
    std::optional<std::string> match;
  } cases[] = {
      {"add before the end line", UpdateMode::Add, "   E02/005    -> SKIP\n",
       "; comment line\r\nMESSAGE DISTRIBUTION\r\n   E01/001,7  -> C:\\ECHO\\E01001 , PASCAL\r\n"
       "   E01/002    -> SKIP\r\n   E02/005    -> SKIP\r\nEND\r\n   E01/002 outside the "
       "section\r\n",
       std::nullopt},
      {"remove only inside", UpdateMode::Remove, "e01/002",
       "; comment line\r\nMESSAGE DISTRIBUTION\r\n   E01/001,7  -> C:\\ECHO\\E01001 , PASCAL\r\n"
       "END\r\n   E01/002 outside the section\r\n",
       "   E01/002    -> SKIP"},
      {"remove the end line that holds the text", UpdateMode::Remove, "EN",
       "; comment line\r\nMESSAGE DISTRIBUTION\r\n   E01/001,7  -> C:\\ECHO\\E01001 , PASCAL\r\n"
       "   E01/002    -> SKIP\r\n   E01/002 outside the section\r\n",
       "END"},
      {"find reports the last match", UpdateMode::Find, "E01/00", kTable, "   E01/002    -> SKIP"},
      {"find the end line", UpdateMode::Find, "end", kTable, "END"},
      {"find nothing", UpdateMode::Find, "E09/999", kTable, std::nullopt},
      {"empty text removes every body line", UpdateMode::Remove, "",
       "; comment line\r\nMESSAGE DISTRIBUTION\r\n   E01/002 outside the section\r\n", "END"},
  };
  for (const auto& c : cases) {
    put(kTable);
    UpdateResult r = file_update(path(), c.mode, std::string_view(kDist), c.line);
    EXPECT_TRUE(r.ok()) << c.name << ": " << r.error;
    EXPECT_EQ(get(), c.after) << c.name;
    EXPECT_EQ(r.match, c.match) << c.name;
  }
}

TEST_F(SectionFileUpdate, ModesOnTheWholeFileTest) {
  put(kTable);
  UpdateResult r = file_update(path(), UpdateMode::Find, std::nullopt, "E01/002");
  EXPECT_EQ(r.match, "   E01/002 outside the section");
  EXPECT_EQ(get(), kTable);

  r = file_update(path(), UpdateMode::Remove, std::nullopt, "e01/002");
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(get(),
            "; comment line\r\nMESSAGE DISTRIBUTION\r\n   E01/001,7  -> C:\\ECHO\\E01001 , "
            "PASCAL\r\nEND\r\n");
  EXPECT_EQ(r.match, "   E01/002 outside the section");

  // Appending: at the end, with a line end; a last line without one is closed first; a
  // Ctrl-Z end mark goes; a missing file is made.
  r = file_update(path(), UpdateMode::Add, std::nullopt, "   E05/010 -> SKIP\n");
  EXPECT_TRUE(r.ok());
  EXPECT_THAT(get(), ::testing::EndsWith("END\r\n   E05/010 -> SKIP\r\n"));
  put("first\r\nlast");
  EXPECT_TRUE(file_update(path(), UpdateMode::Add, std::nullopt, "new").ok());
  EXPECT_EQ(get(), "first\r\nlast\r\nnew\r\n");
  put("first\r\n\x1a");
  EXPECT_TRUE(file_update(path(), UpdateMode::Add, std::nullopt, "new").ok());
  EXPECT_EQ(get(), "first\r\nnew\r\n");
  std::string fresh = dir.path() + "/NEW.BBS";
  EXPECT_TRUE(file_update(fresh, UpdateMode::Add, std::nullopt, "only\n").ok());
  EXPECT_EQ(dir.get("NEW.BBS"), "only\r\n");
}

TEST_F(SectionFileUpdate, AddToASectionWithoutEndOrHeaderTest) {
  // A section that runs to the end of the file gets the line at its end; of two sections of
  // the name, the first gets it, once; a file without the section is left alone and says so.
  put("MESSAGE DISTRIBUTION\r\n   E01/001 -> SKIP");
  UpdateResult r =
      file_update(path(), UpdateMode::Add, std::string_view(kDist), "   E02/002 -> SKIP");
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.inserted, 1);
  EXPECT_EQ(get(), "MESSAGE DISTRIBUTION\r\n   E01/001 -> SKIP\r\n   E02/002 -> SKIP\r\n");

  put("MESSAGE DISTRIBUTION\r\n A\r\nMESSAGE DISTRIBUTION (more)\r\n B\r\nEND\r\n");
  r = file_update(path(), UpdateMode::Add, std::string_view(kDist), " N");
  EXPECT_EQ(r.inserted, 1);
  EXPECT_EQ(get(),
            "MESSAGE DISTRIBUTION\r\n A\r\n N\r\nMESSAGE DISTRIBUTION (more)\r\n B\r\nEND\r\n");

  const std::string none = "ROUTING INSTRUCTIONS\r\n   ACCEPT\r\nEND\r\n";
  put(none);
  r = file_update(path(), UpdateMode::Add, std::string_view(kDist), " N");
  EXPECT_EQ(r.status, Status::NoSection);
  EXPECT_THAT(r.error, HasSubstr("DISTRIB.BBS"));
  EXPECT_EQ(get(), none);

  r = file_update(dir.path() + "/MISSING.BBS", UpdateMode::Remove, std::string_view(kDist), "x");
  EXPECT_EQ(r.status, Status::NoFile);
  EXPECT_FALSE(dir.has("MISSING.BBS"));
}

TEST_F(SectionFileUpdate, EndLineNamingTheSectionClosesItOnceTest) {
  // "END OF ROUTING INSTRUCTIONS" ends the section and carries its name: the line goes in
  // once, before it, also with every section in one file; the lines after it are no body.
  const std::string alone =
      "ROUTING INSTRUCTIONS\r\n   ACCEPT     E01/001 -> 250/401\r\nEND OF ROUTING "
      "INSTRUCTIONS\r\n; E02/001 note\r\n";
  const std::string all =
      "ROUTING INSTRUCTIONS\r\n   ACCEPT     E01/001 -> 250/401\r\nEND OF ROUTING "
      "INSTRUCTIONS\r\n   E02/001 in no section\r\nMESSAGE DISTRIBUTION\r\n   E01/001    -> "
      "SKIP\r\nEND OF MESSAGE DISTRIBUTION\r\nBAG CONSOLIDATION\r\n    250/401,ZQ\r\nEND\r\n"
      "INBOUND NODES\r\nEND\r\nOUTBOUND NODES\r\n    250/401\r\nEND\r\nCALL WINDOWS\r\nEND\r\n";
  const std::string routing = "ROUTING INSTRUCTIONS";
  const std::string added = "   ACCEPT     E02/001 -> 250/402";
  struct Case {
    const char* name;
    std::string before;
    UpdateMode mode;
    std::string line;
    std::string after;
  } cases[] = {
      {"add, file of its own", alone, UpdateMode::Add, added,
       "ROUTING INSTRUCTIONS\r\n   ACCEPT     E01/001 -> 250/401\r\n" + added +
           "\r\nEND OF ROUTING INSTRUCTIONS\r\n; E02/001 note\r\n"},
      {"add, all sections in one file", all, UpdateMode::Add, added,
       "ROUTING INSTRUCTIONS\r\n   ACCEPT     E01/001 -> 250/401\r\n" + added +
           all.substr(all.find("\r\nEND OF ROUTING"))},
      {"remove after the end line", all, UpdateMode::Remove, "E02/001", all},
  };
  for (const auto& c : cases) {
    put(c.before);
    UpdateResult r = file_update(path(), c.mode, std::string_view(routing), c.line);
    EXPECT_TRUE(r.ok()) << c.name << ": " << r.error;
    EXPECT_EQ(get(), c.after) << c.name;
    if (c.mode == UpdateMode::Add) {
      EXPECT_EQ(r.inserted, 1) << c.name;
    }
  }
}

TEST_F(SectionFileUpdate, LongLinesAreWholeTest) {
  // A search text beyond the 127th character, and one across it, find the whole line;
  // removing takes all of it out.
  std::string long_line =
      "   E01/001 -> " + std::string(120, 'x') + "NEEDLE" + std::string(60, 'y');
  ASSERT_GT(long_line.size(), 190u);
  put("MESSAGE DISTRIBUTION\r\n" + long_line + "\r\n   E02/002 -> SKIP\r\nEND\r\n");
  UpdateResult r = file_update(path(), UpdateMode::Find, std::string_view(kDist), "xNEEDLEy");
  EXPECT_EQ(r.match, long_line);
  r = file_update(path(), UpdateMode::Remove, std::string_view(kDist), "E01/001");
  EXPECT_EQ(r.match, long_line);
  EXPECT_EQ(get(), "MESSAGE DISTRIBUTION\r\n   E02/002 -> SKIP\r\nEND\r\n");
}

TEST_F(SectionFileUpdate, FindOnlyReadsTest) {
  put(kTable);
  chmod(path().c_str(), 0444);  // a rewrite would be refused
  struct stat before {};
  ASSERT_EQ(stat(path().c_str(), &before), 0);
  UpdateResult r = file_update(path(), UpdateMode::Find, std::string_view(kDist), "E01/001");
  EXPECT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(r.match);
  // A removal that matches nothing does not rewrite either.
  r = file_update(path(), UpdateMode::Remove, std::string_view(kDist), "E77/777");
  EXPECT_TRUE(r.ok()) << r.error;
  struct stat after {};
  ASSERT_EQ(stat(path().c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_EQ(get(), kTable);
}

TEST_F(SectionFileUpdate, FailedRewriteLeavesTheFileTest) {
  struct Case {
    UpdateMode mode;
    std::optional<std::string_view> section;
    const char* line;
  } cases[] = {
      {UpdateMode::Add, std::string_view(kDist), "   E05/010 -> SKIP"},
      {UpdateMode::Remove, std::string_view(kDist), "E01/001"},
      {UpdateMode::Remove, std::nullopt, "E01/002"},
  };
  for (const auto& c : cases) {
    put(kTable);
    dos::inject_write_failure_after(40);
    UpdateResult r = file_update(path(), c.mode, c.section, c.line);
    dos::inject_write_failure_after(-1);
    EXPECT_EQ(r.status, Status::WriteFailed) << c.line;
    EXPECT_THAT(r.error, HasSubstr("DISTRIB.BBS")) << c.line;
    EXPECT_EQ(get(), kTable) << c.line;
  }
  // Nothing of the attempts stays beside the file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  // An append that cannot open its file is reported.
  UpdateResult r = file_update("Q:\\GT\\NOWHERE.BBS", UpdateMode::Add, std::nullopt, "x");
  EXPECT_EQ(r.status, Status::WriteFailed);
  EXPECT_THAT(r.error, HasSubstr("NOWHERE.BBS"));
  r = file_update(dir.path() + "/NODIR/X.BBS", UpdateMode::Add, std::nullopt, "x");
  EXPECT_EQ(r.status, Status::WriteFailed);
}

TEST_F(SectionFileUpdate, SectionListsTest) {
  put("BAG CONSOLIDATION\r\n    250/401,ZQ\r\n\r\nEND\r\nX\r\n"
      "Bag consolidation, second part\r\n    250/402,ZQ\r\n");
  auto list = build_list(path(), "BAG CONSOLIDATION");
  ASSERT_TRUE(list);
  EXPECT_THAT(*list, ElementsAre("    250/401,ZQ", "", "    250/402,ZQ"));
  EXPECT_TRUE(find_list(*list, "250/402"));
  EXPECT_TRUE(find_list(*list, "zq"));
  EXPECT_FALSE(find_list(*list, "250/403"));
  // A section without body lines gives an empty list, like a missing one; a missing file
  // gives none.
  put("BAG CONSOLIDATION\r\nEND\r\n");
  EXPECT_THAT(*build_list(path(), "BAG CONSOLIDATION"), ElementsAre());
  EXPECT_THAT(*build_list(path(), "INBOUND NODES"), ElementsAre());
  EXPECT_FALSE(build_list(dir.path() + "/NONE.BBS", "BAG CONSOLIDATION"));
}

}  // namespace
}  // namespace orv
