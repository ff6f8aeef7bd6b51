// The bulletin blocks, byte for byte; the colour sequences; the date and time texts; the
// colour twin of plain bulletin lines.
#include "bull/bull_block.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using orv::BullColours;
using orv::BullHeading;
using ::testing::ElementsAre;

const std::string kVersion = "V1.12\xE1";

// Distinct sequences, so that a sequence in the wrong place shows.
const BullColours kColours = {"<O>", "<S>", "<D>", "<T>", "<X>", "<H>"};

std::tm date(int year, int month, int day, int h = 0, int m = 0, int s = 0) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = h;
  t.tm_min = m;
  t.tm_sec = s;
  return t;
}

TEST(BullBlock, Sequences) {
  struct Case {
    std::string setting, sequence;
  } cases[] = {
      {"14", "\x1b[1;33;40m"},
      {" 1", "\x1b[34;40m"},
      {" 2", "\x1b[32;40m"},
      {"15", "\x1b[1;37;40m"},
      {" 3", "\x1b[36;40m"},
      {"0", "\x1b[30;40m"},
      {"12", "\x1b[1;31;40m"},
      {"", "\x1b[30;40m"},
      {" 7", "\x1b[37;40m"},
      // Read as atoi does: a sign, and digits up to the first other character, of the first
      // 16 characters only.
      {"-1", "\x1b[1;37;40m"},
      {"+4 red", "\x1b[31;40m"},
      {"00000000000000012", "\x1b[34;40m"},
  };
  for (const auto& c : cases) EXPECT_EQ(orv::bull_sequence(c.setting), c.sequence) << c.setting;
}

TEST(BullBlock, DateAndTime) {
  struct Case {
    std::tm t;
    std::string date, time;
  } cases[] = {
      {date(1993, 3, 5, 20, 15, 0), "March 5, 1993", "20:15:00"},
      {date(2026, 1, 31, 0, 0, 9), "January 31, 2026", "00:00:09"},
      {date(2026, 9, 30, 23, 59, 59), "September 30, 2026", "23:59:59"},
      {date(2000, 12, 1, 7, 5, 3), "December 1, 2000", "07:05:03"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(orv::bull_date(c.t), c.date);
    EXPECT_EQ(orv::bull_time(c.t), c.time);
  }
}

TEST(BullBlock, PlainBlockByteForByte) {
  // A 10-character subject stands right-aligned: 30 blanks after "SUBJECT: ".
  EXPECT_THAT(orv::plain_block({kVersion, "March 5, 1993", "Ten chars!", "20:15:00"}),
              ElementsAre("", "", "== Orvane V1.12\xE1 " + std::string(60, '='),
                          std::string(60, ' ') + "   March 5, 1993",
                          "   SUBJECT: " + std::string(30, ' ') + "Ten chars!" +
                              std::string(16, ' ') + "20:15:00",
                          std::string(79, '-'), ""));
  // A subject of more than 40 characters is cut; a date of more than 16 stands whole,
  // ending where a shorter one ends, so that its year is not cut off.
  auto cut = orv::plain_block({kVersion, "September 30, 2026", std::string(45, 's'), "01:02:03"});
  EXPECT_EQ(cut[3], std::string(58, ' ') + "September 30, 2026");
  EXPECT_EQ(cut[4], "   SUBJECT: " + std::string(40, 's') + std::string(16, ' ') + "01:02:03");
  EXPECT_EQ(orv::colour_block({kVersion, "December 24, 2026", "S", "01:02:03"}, kColours)[3],
            std::string(59, ' ') + "<D>December 24, 2026");
}

TEST(BullBlock, ColourBlockByteForByte) {
  EXPECT_THAT(
      orv::colour_block({kVersion, "March 5, 1993", "Ten chars!", "20:15:00"}, kColours),
      ElementsAre("\x1b[0m", "", "<O>\xCD\xCD <H>Orvane V1.12\xE1 <O>" + std::string(60, '\xCD'),
                  std::string(60, ' ') + "<D>   March 5, 1993",
                  "   <H>SUBJECT: <S>" + std::string(30, ' ') + "Ten chars!" +
                      std::string(16, ' ') + "<T>20:15:00",
                  "<O>" + std::string(79, '\xC4') + "\x1b[0m", ""));
  EXPECT_EQ(orv::colour_text_line("Hello", kColours), "<X>Hello");
  EXPECT_EQ(orv::colour_text_line("", kColours), "<X>");
}

TEST(BullBlock, ColouriseGivesTheColourBlocksBack) {
  const BullHeading first{kVersion, "March 5, 1993", "Welcome", "20:15:00"};
  const BullHeading second{"V1.11", "September 30, 1994", "Second one", "08:00:00"};
  const std::string long_line(300, 'L');
  // Two bulletins as Add writes them, the newer (with a date of 18 characters) on top; text
  // with empty lines and a line longer than 255 characters.
  std::vector<std::string> plain = orv::plain_block(second);
  std::vector<std::string> colour = orv::colour_block(second, kColours);
  for (const std::string& t : std::vector<std::string>{"Newer text", "", long_line, ""}) {
    plain.push_back(t);
    colour.push_back(orv::colour_text_line(t, kColours));
  }
  for (std::string& l : orv::plain_block(first)) plain.push_back(l);
  for (std::string& l : orv::colour_block(first, kColours)) colour.push_back(l);
  plain.push_back("Older text");
  colour.push_back("<X>Older text");
  EXPECT_EQ(orv::colourise_bulletin(plain, kColours), colour);

  // Dates of every width come back: none, with leading blanks, and longer than the longest
  // date, which is cut to it.
  for (const std::string& date :
       std::vector<std::string>{"", "  May 1, 2020", "December 24, 2026", std::string(20, 'd')}) {
    const BullHeading h{kVersion, date, "S", "10:00:00"};
    EXPECT_EQ(orv::colourise_bulletin(orv::plain_block(h), kColours),
              orv::colour_block(h, kColours))
        << date;
  }
  EXPECT_EQ(orv::plain_block({kVersion, std::string(20, 'd'), "S", "t"})[3],
            std::string(58, ' ') + std::string(18, 'd'));
}

TEST(BullBlock, ColouriseTakesBrokenBlocksAsText) {
  const std::vector<std::string> block =
      orv::plain_block({kVersion, "May 1, 2020", "S", "10:00:00"});
  struct Case {
    const char* what;
    size_t line;
    std::string replacement;
  } cases[] = {
      {"a first line that is not empty", 0, " "},
      {"a second line that is not empty", 1, "x"},
      {"a heading without its rule of equals signs", 2, "== Orvane V1.12"},
      {"a date line of another width", 3, std::string(60, ' ') + "May 1, 2020"},
      {"a date line without its blanks", 3, std::string(57, ' ') + "x" + std::string(18, 'd')},
      {"a subject line without SUBJECT", 4, "   TOPIC:   " + std::string(60, ' ')},
      {"a rule one short", 5, std::string(78, '-')},
      {"a last line that is not empty", 6, "text"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> plain = block;
    plain[c.line] = c.replacement;
    std::vector<std::string> expected;
    for (const std::string& l : plain) expected.push_back("<X>" + l);
    EXPECT_EQ(orv::colourise_bulletin(plain, kColours), expected) << c.what;
  }
  // A block cut off at the end of the file is text too.
  std::vector<std::string> cut(block.begin(), block.end() - 1);
  EXPECT_EQ(orv::colourise_bulletin(cut, kColours).front(), "<X>");
}

}  // namespace
