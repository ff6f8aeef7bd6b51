// The echo list (which lines are echoes, sorting, marking, what a choice fills in), the
// distribution list, and the hubs' offers.
#include "net/echo_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dos/le.h"
#include "files/area_dir.h"
#include "net/hub_offers.h"

namespace orv {
namespace {

using ::testing::ElementsAre;

// An echo line of ECHOLIST.BBS: reference, two blanks, description in 29, then `tail`.
std::string echo_line(const std::string& ref, const std::string& desc, const std::string& tail) {
  // The fixed width matters because the list's entry is cut by column: 7 for the reference, 2
  // blanks and 29 of description make 38. Resizing pads a short description and cuts a long one,
  // so `tail` starts in the same column on each line.
  std::string d = desc;
  d.resize(29, ' ');
  return ref + "  " + d + " " + tail;
}

// An echo line needs 50 characters with its line end counted and a slash as the fourth. `ended`
// says whether a newline followed: 49 characters pass with one (49 + 1) and fail without one,
// while 50 pass without it. The last two cases each break one rule: long enough without the slash,
// then the slash in a line too short.
TEST(EchoList, EchoLinesTest) {
  const std::string l49 = std::string("E01/001") + std::string(41, 'x');  // 48 + newline
  const std::string l50 = l49 + "x";
  struct Case {
    std::string text;
    bool ended;
    bool echo;
  } cases[] = {
      {l49, true, false},
      {l50, true, true},
      {l50, false, false},
      {l50 + "x", false, true},
      {"Ref  /" + std::string(60, '-'), true, false},  // fourth character is no slash
      {"abc/", true, false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_echo_line(c.text, c.ended), c.echo) << c.text;
}

TEST(EchoList, ReadSortMarkTest) {
  const std::string bytes =
      "Echo list heading that is long enough to be an echo line but has no slash\r\n" +
      echo_line("E05/010", "WEATHER WATCH", "250/402 DAILY") + "\r\n" +
      echo_line("E01/003", "ASSEMBLY LANGUAGE", "250/401 DAILY") + "\r\n" +
      echo_line("e01/001", "LOWER CASE REF", "250/401 DAILY") + "\r\n" +
      echo_line("EX1/001", "BAD REFERENCE", "250/401 DAILY") + "\r\n" +
      echo_line("E01/001", "PASCAL PROGRAMMING", "250/401 DAILY") + "\r\n" +
      echo_line("E02/005", "BBS SYSOPS", "250/402 DAILY") + "\r\n" + "E09/999  TOO SHORT\r\n";
  EchoList list = parse_echolist(bytes);
  EXPECT_EQ(list.passed_over, 2);  // e01/001 and EX1/001: no E##/### reference
  std::vector<std::string> dist = {"   e02/005,14 -> C:\\ECHO\\E02005 , BBS", "   E01/003 -> SKIP",
                                   "", "END"};
  mark_echoes(list, dist);
  // The list shows the whole line, hub and feed too; the chosen echo takes its first 38
  // characters, with trailing blanks gone.
  EXPECT_THAT(list.picker_lines(),
              ElementsAre(" NOT IN ECHOLIST",
                          " " + echo_line("E01/001", "PASCAL PROGRAMMING", "250/401 DAILY"),
                          "*" + echo_line("E01/003", "ASSEMBLY LANGUAGE", "250/401 DAILY"),
                          "*" + echo_line("E02/005", "BBS SYSOPS", "250/402 DAILY"),
                          " " + echo_line("E05/010", "WEATHER WATCH", "250/402 DAILY")));
  EXPECT_EQ(list.text(0), echo_line("E01/001", "PASCAL PROGRAMMING", "250/401 DAILY"));
  EXPECT_EQ(chosen_echo(list.text(0)).mdirtxt, "E01/001  PASCAL PROGRAMMING");
  // A line longer than the screen holds is cut where the list window ends.
  const std::string wide = echo_line("E07/007", "WIDE", std::string(60, 'w'));
  EXPECT_EQ(parse_echolist(wide + "\r\n").text(0), wide.substr(0, kEchoShownWidth));
  EXPECT_EQ(list.size(), 4u);
}

TEST(EchoList, OrderAndMarksOfManyEchoesTest) {
  // 5,000 echoes in reverse order, every second one distributed, and a duplicate.
  std::string bytes;
  std::vector<std::string> dist;
  for (int i = 4999; i >= 0; --i) {
    char ref[8];
    std::snprintf(ref, sizeof ref, "E%02d/%03d", i / 1000, i % 1000);
    bytes += echo_line(ref, "ECHO " + std::to_string(i), "250/401 DAILY") + "\r\n";
    if (i % 2 == 0) dist.push_back(std::string("   ") + ref + " -> SKIP");
  }
  bytes += echo_line("E00/000", "SECOND OF THE SAME", "250/401 DAILY") + "\r\n";
  EchoList list = parse_echolist(bytes);
  mark_echoes(list, dist);
  ASSERT_EQ(list.size(), 5001u);
  for (size_t i = 1; i < list.size(); ++i)
    ASSERT_LE(echocomp(list.text(i - 1), list.text(i)), 0) << i;
  int marked = 0;
  for (size_t i = 0; i < list.size(); ++i) marked += list.marked(i);
  EXPECT_EQ(marked, 2501);
  EXPECT_TRUE(list.marked(0) && list.marked(1));  // both E00/000 entries
  EXPECT_EQ(list.text(1),
            echo_line("E00/000", "SECOND OF THE SAME", "250/401 DAILY"));  // file order
  EXPECT_EQ(list.text(4999), echo_line("E04/998", "ECHO 4998", "250/401 DAILY"));
  EXPECT_EQ(list.picker_lines().size(), 5002u);
  // Marking from a section in ascending order gives the same marks.
  EchoList again = parse_echolist(bytes);
  mark_echoes(again, std::vector<std::string>(dist.rbegin(), dist.rend()));
  EXPECT_EQ(again.picker_lines(), list.picker_lines());
}

// The comparison covers the reference only, without leading blanks, case or the text behind it. A
// reference that is the beginning of another sorts first, so "E01" comes before "E01/001".
TEST(EchoList, CompareAndChoiceTest) {
  EXPECT_EQ(echocomp("  e01/001 x", "E01/001 y"), 0);
  EXPECT_LT(echocomp("E01/001", "E01/002"), 0);
  EXPECT_LT(echocomp("E01", "E01/001"), 0);
  EXPECT_GT(echocomp("E10/000", "E09/999"), 0);

  // A description of exactly 29 characters is taken whole.
  const std::string e = "E01/001  ABCDEFGHIJKLMNOPQRSTUVWXYZ123";
  ASSERT_EQ(e.size(), 38u);
  // One entry fills three fields: the reference, the whole entry as `mdirtxt`, and the text from
  // the tenth character on as `disttxt`.
  ChosenEcho c = chosen_echo(e);
  EXPECT_EQ(c.ref, "E01/001");
  EXPECT_EQ(c.mdirtxt, e);
  EXPECT_EQ(c.disttxt, "ABCDEFGHIJKLMNOPQRSTUVWXYZ123");
  // Trailing blanks are dropped from the description, and an entry that stops after its reference
  // gives an empty one instead of reading past the end.
  EXPECT_EQ(chosen_echo("E01/002  SHORT   ").disttxt, "SHORT");
  EXPECT_EQ(chosen_echo("E01/002").disttxt, "");
}

TEST(DistributionList, LinesTest) {
  // The section starts at a line that begins with the heading, in any case and with any indent;
  // the same words inside a comment don't open it. Lines before it and after END are left out,
  // blank ones are dropped, and the rest lose their outer blanks but keep those inside.
  const std::string bytes =
      "; MESSAGE DISTRIBUTION in a comment\r\n"
      "   E09/009 -> before the section\r\n"
      "  message distribution, indented\r\n"
      "   E01/001,7  -> C:\\ECHO\\E01001 , PASCAL   \r\n"
      "\r\n"
      "      \r\n"
      "   E01/002    -> SKIP\r\n"
      "END\r\n"
      "   E03/003 -> after\r\n";
  EXPECT_THAT(parse_distribution_list(bytes),
              ElementsAre("E01/001,7  -> C:\\ECHO\\E01001 , PASCAL", "E01/002    -> SKIP"));
  // Without an END the section runs to the end of the file, and a last line with no newline still
  // counts.
  EXPECT_THAT(parse_distribution_list("MESSAGE DISTRIBUTION\r\n   E01/001 -> SKIP"),
              ElementsAre("E01/001 -> SKIP"));
  EXPECT_THAT(parse_distribution_list("ROUTING INSTRUCTIONS\r\n   ACCEPT\r\n"), ElementsAre());
}

// Builds an offer file: a header of three 16-bit words, with the day first, then three words for
// each record. Negative values are stored as their unsigned 16-bit pattern, so -1 must come back
// as -1 when read.
std::string eco(int16_t day, std::initializer_list<EcoRecord> recs) {
  std::string b;
  for (int16_t w : {day, int16_t(0), int16_t(0)}) dos::le::append16(b, uint16_t(w));
  for (const auto& r : recs)
    for (int16_t w : {r.group, r.number, r.day}) dos::le::append16(b, uint16_t(w));
  return b;
}

TEST(HubOffers, FilesAndNamesTest) {
  // The bytes are 6 of header, 12 for two records and 3 left over. Five bytes can't hold the
  // header, so the last check expects no value at all rather than an empty file.
  auto f = parse_eco(eco(4600, {{1, 1, 4598}, {-1, 2, 5}}) + "abc");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->day, 4600);
  ASSERT_EQ(f->records.size(), 2u);  // the 3-byte tail is no record
  EXPECT_EQ(f->records[1].group, -1);
  EXPECT_FALSE(parse_eco("12345"));

  struct Case {
    const char* name;
    std::optional<std::string> node;
  } cases[] = {
      {"250-401.ECO", "250/401"},     {"250_401.ECO", "250/401"},    {"2504011.ECO", std::nullopt},
      {"25-4011.ECO", std::nullopt},  {"ABC-401.ECO", std::nullopt}, {"250-40.ECO", std::nullopt},
      {"250-4012.ECO", std::nullopt},
  };
  // A name gives a node only as three digits, '-' or '_', three digits and .ECO. Any other length,
  // a letter among the digits or a digit as the separator gives none.
  for (const auto& c : cases) EXPECT_EQ(eco_node(c.name), c.node) << c.name;
}

TEST(HubOffers, OffersOfAnEchoTest) {
  test::AreaDir dir;
  // Days 3, -1 and 12 for E01/001: the sponsor, then 3 days, then 12 days.
  dir.put("250-401.ECO", eco(100, {{1, 1, 97}, {1, 2, 50}}));
  dir.put("250-402.ECO", eco(100, {{1, 1, 101}}));
  dir.put("250-403.ECO", eco(100, {{2, 1, 1}, {1, 1, 88}}));
  dir.put("HUB.ECO", eco(100, {{1, 1, 99}}));      // names no node
  dir.put("250-404.ECO", "abc");                   // no header: no offers
  dir.put("250-405.TXT", eco(100, {{1, 1, 99}}));  // not an offer file
  OfferScan scan = find_offers(dir.path(), "E01/001");
  EXPECT_EQ(scan.passed_over, 1);
  std::vector<std::string> lines;
  for (const auto& o : scan.offers) lines.push_back(offer_line(o));
  EXPECT_THAT(lines, ElementsAre("250/402 -> Sponsor", "250/401 -> 3 days", "250/403 -> 12 days"));
  // In the picker the days stand in one column.
  EXPECT_THAT(offer_lines(scan.offers),
              ElementsAre("250/402 -> Sponsor", "250/401 ->  3 days", "250/403 -> 12 days"));

  scan = find_offers(dir.path(), "E01/002");
  ASSERT_EQ(scan.offers.size(), 1u);
  EXPECT_EQ(scan.offers[0].node, "250/401");
  EXPECT_EQ(scan.offers[0].count, 50);
  EXPECT_TRUE(find_offers(dir.path(), "   /   ").offers.empty());
}

}  // namespace
}  // namespace orv
