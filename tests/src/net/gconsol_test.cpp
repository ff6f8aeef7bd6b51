// GCONSOL.CTL: records, their text form both ways, the edit file's lines, the tidy's rule.
#include "net/gconsol.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "net/section_file.h"

namespace orv {
namespace {

using ::testing::ElementsAre;

TEST(Gconsol, RecordsAndTextTest) {
  const std::string ten("\xFA\x00\x91\x01\x01\x00\x01\x00\x5A\x0A", 10);
  auto recs = parse_gconsol(ten + "\x01\x02\x03");  // a short tail is no record
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(recs[0], (GconsolRecord{250, 401, 1, 1, 2650}));
  EXPECT_EQ(gconsol_text(recs[0]), "250/401 E01/001 2650");
  GconsolRecord back;
  ASSERT_TRUE(parse_gconsol_line(gconsol_text(recs[0]), back));
  EXPECT_EQ(gconsol_bytes({back}), ten);
  // Numbers print unsigned, and read back whatever their width.
  const GconsolRecord wide{65535, 7, 500, 1000, 40000};
  EXPECT_EQ(gconsol_text(wide), "65535/007 E500/1000 40000");
  ASSERT_TRUE(parse_gconsol_line(gconsol_text(wide), back));
  EXPECT_EQ(back, wide);
}

TEST(Gconsol, TextLinesTest) {
  struct Case {
    const char* line;
    bool ok;
    GconsolRecord rec;
  } cases[] = {
      {"250/401 E01/001 2650", true, {250, 401, 1, 1, 2650}},
      {"250/401E01/001 2650", true, {250, 401, 1, 1, 2650}},  // no blank before the E
      {"  1/2   E3/4   5  ", true, {1, 2, 3, 4, 5}},
      {"250/401 E01/001 65535", true, {250, 401, 1, 1, 65535}},
      {"250/401 01/001 2650", false, {}},    // no E
      {"250 /401 E01/001 2650", false, {}},  // a blank before the slash
      {"250/401 E01/001 65536", false, {}},  // does not fit 16 bits
      {"250/401 E01/001", false, {}},
      {"2500/401 E001/01 1", true, {2500, 401, 1, 1, 1}},  // wider than the layout: read
      {"70000/401 E01/001 1", false, {}},
      {"250/401 E01/001 -1", false, {}},
      {"250/401 E01/001 26 50", false, {}},
      {"###/### E##/### ####", false, {}},
  };
  for (const auto& c : cases) {
    GconsolRecord r;
    EXPECT_EQ(parse_gconsol_line(c.line, r), c.ok) << c.line;
    if (c.ok) {
      EXPECT_EQ(r, c.rec) << c.line;
    }
  }
}

TEST(Gconsol, EditFileTest) {
  std::vector<GconsolRecord> recs = {{250, 401, 1, 1, 2650}, {250, 402, 2, 5, 9999}};
  std::string text = gconsol_edit_text(recs);
  EXPECT_EQ(text,
            "# In order for this edit to be successfull, it is important\n"
            "# to preserve the layout of the data.  No extra spaces please!\n"
            "###/### E##/### ####\n\n250/401 E01/001 2650\n250/402 E02/005 9999\n");
  GconsolText back = parse_gconsol_edit(text);
  EXPECT_EQ(back.records, recs);  // the heading lines are no records
  EXPECT_EQ(back.bad, 0);

  back = parse_gconsol_edit(
      "#x\r\n250/401 E01/001 1\r\n   \r\n250/401 X\r\n1/1 E1/1 70000\r\n2/2 E2/2 2");
  EXPECT_THAT(back.records,
              ElementsAre(GconsolRecord{250, 401, 1, 1, 1}, GconsolRecord{2, 2, 2, 2, 2}));
  EXPECT_EQ(back.bad, 2);
  EXPECT_EQ(back.first_bad, "250/401 X");
}

TEST(Gconsol, TidyRuleTest) {
  const std::vector<std::string> dist = {"   E01/001,7  -> C:\\ECHO\\E01001 , PASCAL",
                                         "   e02/005    -> SKIP"};
  struct Case {
    GconsolRecord rec;
    bool drops;
  } cases[] = {
      {{250, 401, 1, 1, 4593}, false},
      {{250, 403, 1, 1, 4593}, false},  // node not in BAG CONSOLIDATION: kept
      {{250, 401, 2, 5, 1}, false},
      {{250, 401, 1, 9, 4593}, true},  // echo not distributed
      {{250, 401, 1, 1, 9999}, true},
      {{250, 401, 1, 1, 32767}, true},
      {{250, 401, 1, 1, 32768}, false},
  };
  const DistributedEchoes distributed(dist);
  for (const auto& c : cases)
    EXPECT_EQ(tidy_drops(c.rec, distributed), c.drops) << gconsol_text(c.rec);
}

// The lookup finds exactly the echoes a case-insensitive substring search of the lines
// finds, on lines where the echo text is cut, run on, padded or cased otherwise.
TEST(Gconsol, DistributedEchoesAgreeWithTheSubstringSearch) {
  const std::vector<std::string> dist = {
      "   E01/001,7  -> C:\\ECHO\\E01001 , PASCAL",
      "e02/0012 E03/12 E4/004 E005/005 E06 /006 E07/ 007",
      "EE08/008E09/009/010 xE10/1234",
      "E100/1000 E065535/1 E65535/65535 E65536/1 E1/65536",
      "E00/000 E99/999999 E0099/099 E12/-123 E12/",
      "",
  };
  const uint16_t groups[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 99, 100, 65535};
  const uint16_t numbers[] = {0,   1,   6,   7,    8,    9,    10,    12,   99,
                              100, 123, 999, 1000, 1234, 9999, 10000, 65535};
  const DistributedEchoes distributed(dist);
  int found = 0;
  for (uint16_t g : groups)
    for (uint16_t n : numbers) {
      const GconsolRecord r{250, 401, g, n, 1};
      const bool expected = find_list(dist, gconsol_echo(r));
      found += expected;
      EXPECT_EQ(distributed.contains(r), expected) << gconsol_echo(r);
    }
  EXPECT_GE(found, 10);  // the lines hold echoes of both kinds
}

}  // namespace
}  // namespace orv
