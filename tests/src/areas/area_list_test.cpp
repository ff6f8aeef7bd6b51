// The area lists: which lines are areas, the directory without its markers, the name, and
// the all-areas entry.
#include "areas/area_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "files/area_dir.h"

namespace orv {
namespace {

using ::testing::ElementsAre;

// A row holds a level, a directory and a name, parted by blanks or tabs. Markers go only from the
// front of the directory, so "<^D:\A^B" gives "D:\A^B". Without a name the directory stands in for
// it.
TEST(AreaList, LinesTest) {
  struct Case {
    std::string line;
    bool area;
    std::string dir, name;
  } cases[] = {
      {"10 C:\\FILES\\UTIL Utilities", true, "C:\\FILES\\UTIL", "Utilities"},
      {"10\tC:\\FILES\\GAMES\t  Games and more  ", true, "C:\\FILES\\GAMES", "Games and more  "},
      // Leading tabs separate no field: the access level is still the first one.
      {"\t10 C:\\TABBED Tab first", true, "C:\\TABBED", "Tab first"},
      {"\t\t10\t^C:\\TABS\tTabs only", true, "C:\\TABS", "Tabs only"},
      {"\t", false, "", ""},
      {"20 ^C:\\ECHO\\E01 Echo", true, "C:\\ECHO\\E01", "Echo"},
      {"20 ~$C:\\NET Netmail", true, "C:\\NET", "Netmail"},
      {"20 <^D:\\A^B Marker inside stays", true, "D:\\A^B", "Marker inside stays"},
      {"10 C:\\NONAME", true, "C:\\NONAME", "C:\\NONAME"},
      {" 10 C:\\SPACE Not an area", false, "", ""},
      {"", false, "", ""},
      {"10", false, "", ""},
      {"10 ^^ ", false, "", ""},
  };
  for (const auto& c : cases) {
    // Fresh strings for each row, so a result left from the row before cannot pass.
    std::string dir, name;
    EXPECT_EQ(parse_area_line(c.line, dir, name), c.area) << c.line;
    // For a refused line only the return value is checked, not what is left in dir and name.
    if (c.area) {
      EXPECT_EQ(dir, c.dir) << c.line;
      EXPECT_EQ(name, c.name) << c.line;
    }
  }
}

TEST(AreaList, TablesTest) {
  // The comment and the empty line must drop out without shifting the directories against the
  // names.
  const std::string text = " comment\r\n10 C:\\A Area A\r\n\r\n10 C:\\B Area B\r\n";
  AreaTable plain = parse_area_list(text, false, false);
  EXPECT_THAT(plain.dirs, ElementsAre("C:\\A", "C:\\B"));
  EXPECT_THAT(plain.names, ElementsAre("Area A", "Area B"));
  // The second argument puts the all-areas entry at index 0 of both lists; the third chooses its
  // wording.
  AreaTable files = parse_area_list(text, true, false);
  EXPECT_THAT(files.dirs, ElementsAre("ALL", "C:\\A", "C:\\B"));
  EXPECT_THAT(files.names, ElementsAre("ALL FILE AREAS", "Area A", "Area B"));
  EXPECT_EQ(parse_area_list(text, true, true).names[0], "ALL MESSAGE AREAS");
  // Without any area there is no all-areas entry either.
  EXPECT_EQ(parse_area_list(" only a comment\r\n", true, false).size(), 0u);

  test::AreaDir dir;
  // Must run before the put below, while the list does not exist yet.
  EXPECT_FALSE(read_area_list(dir.path() + "\\gtdir.bbs", true, false));
  dir.put("GTDIR.BBS", text);
  auto read = read_area_list(dir.path() + "\\gtdir.bbs", false, false);
  // Stops here on an empty result, which the next line would dereference.
  ASSERT_TRUE(read);
  EXPECT_EQ(read->dirs, plain.dirs);
}

}  // namespace
}  // namespace orv
