// Reading capture-pane output as cells, finding texts and their colours, and comparing two
// screens.
#include "tmux/capture.h"

#include <gtest/gtest.h>

namespace {

TEST(TmuxCapture, ParsesTextAndAttributes) {
  // Bright white on blue, then default, a box character and a blinking reverse cell.
  const std::string out = "\x1b[97m\x1b[44mAB\x1b[0m \xe2\x94\x80\x1b[5;7;31mx\n\x1b[0;1;32myz\n";
  const e2e::Captured cap = e2e::parse_capture(out);
  EXPECT_EQ(cap.row_trimmed(0), "AB \xC4x");
  EXPECT_EQ(cap.attr[0][0], 0x1F);
  EXPECT_EQ(cap.attr[0][2], 0x07);
  EXPECT_EQ(cap.attr[0][3], 0x07);
  EXPECT_EQ(cap.attr[0][4], 0xC0);  // red reversed: red background, black text, blink
  EXPECT_EQ(cap.row_trimmed(1), "yz");
  EXPECT_EQ(cap.attr[1][0], 0x0A);  // bold green is bright green
  EXPECT_EQ(cap.row_trimmed(2), "");
}

TEST(TmuxCapture, ReadsTheMonochromeRenderingsAsTheirAttributes) {
  struct Case {
    const char* sgr;
    uint8_t attr;
  } cases[] = {
      {"4", 0x01}, {"1;4", 0x09}, {"8", 0x00}, {"7", 0x70}, {"1", 0x0F}, {"4;24", 0x07},
  };
  for (const Case& c : cases) {
    const e2e::Captured cap = e2e::parse_capture(std::string("\x1b[") + c.sgr + "mx\n");
    EXPECT_EQ(cap.attr[0][0], c.attr) << c.sgr;
  }
}

TEST(TmuxCapture, FindsATextAndTheColourItStandsIn) {
  // Row 0: plain; row 1: "Files" twice, first yellow on blue, then red on white.
  const e2e::Captured cap =
      e2e::parse_capture("plain\n\x1b[33;44m  Files\x1b[31;47mFiles\x1b[0m\n\xe2\x95\x90\n");
  struct Case {
    const char* text;
    std::optional<e2e::At> at;
    std::optional<uint8_t> attr;
  } cases[] = {
      {"plain", e2e::At{0, 0}, 0x07},
      {"Files", e2e::At{1, 2}, 0x16},  // the first place it stands
      {"sFiles", e2e::At{1, 6}, 0x16},
      {"\xCD", e2e::At{2, 0}, 0x07},  // a double line, as its code-page-437 byte
      {"missing", std::nullopt, std::nullopt},
      {"plainFiles", std::nullopt, std::nullopt},  // texts do not run across rows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(cap.find(c.text), c.at);
    EXPECT_EQ(cap.contains(c.text), c.at.has_value());
    EXPECT_EQ(cap.attr_of(c.text), c.attr);
  }
  EXPECT_EQ(cap.attr[1][7], 0x74);
}

TEST(TmuxCapture, DifferencesCompareTextAndColoursOutsideTheIgnoredCells) {
  const e2e::Captured base = e2e::parse_capture("\x1b[44mab \x1b[0m\n");
  struct Case {
    const char* name;
    const char* other;
    std::vector<e2e::Span> ignore;
    std::vector<e2e::At> want;
  } cases[] = {
      {"the same", "\x1b[44mab \x1b[0m\n", {}, {}},
      {"a character", "\x1b[44max \x1b[0m\n", {}, {{0, 1}}},
      {"a colour", "\x1b[44ma\x1b[41mb\x1b[44m \x1b[0m\n", {}, {{0, 1}}},
      // A blank counts by its background only.
      {"a blank's foreground", "\x1b[44mab\x1b[33m \x1b[0m\n", {}, {}},
      {"a blank's background", "\x1b[44mab\x1b[42m \x1b[0m\n", {}, {{0, 2}}},
      {"ignored cells", "\x1b[41mxy\x1b[44m \x1b[0m\n", {{0, 0, 2}}, {}},
      {"next to ignored cells", "\x1b[41mxy \x1b[0m\n", {{0, 0, 1}}, {{0, 1}, {0, 2}}},
      {"another row", "\x1b[44mab \x1b[0m\nz\n", {}, {{1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(e2e::differences(base, e2e::parse_capture(c.other), c.ignore), c.want);
  }
}

}  // namespace
