// Editor text (UTF-8, LF or CR LF) to code page 437 lines, with the count of characters
// that have no code-page-437 form.
#include "bull/editor_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

TEST(EditorText, LinesAndCodePage) {
  struct Case {
    std::string utf8;
    std::vector<std::string> lines;
    size_t replaced;
  } cases[] = {
      {"one\ntwo\n", {"one", "two"}, 0},
      {"one\r\ntwo\r\n", {"one", "two"}, 0},  // CR LF from a DOS-minded editor
      {"one\ntwo", {"one", "two"}, 0},        // no line end after the last line
      {"\n\nthree\n", {"", "", "three"}, 0},  // empty lines are kept
      {"", {}, 0},
      {"\xEF\xBB\xBFwith mark\n", {"with mark"}, 0},  // a byte-order mark is dropped
      {"caf\u00e9 \u2554\u2550\u2557 \u00a3\n", {"caf\x82 \xC9\xCD\xBB \x9C"}, 0},
      {"price \u20ac5, smile \U0001F600?\n", {"price ?5, smile ??"}, 2},
      {"bad \xff byte\nok\n", {"bad ? byte", "ok"}, 1},
      {"a\rb\n", {"a\rb"}, 0},  // a lone CR is the text's own
  };
  for (const auto& c : cases) {
    orv::EditorText t = orv::read_editor_text(c.utf8);
    EXPECT_EQ(t.lines, c.lines) << c.utf8;
    EXPECT_EQ(t.replaced, c.replaced) << c.utf8;
  }
}

TEST(EditorText, LongLinesStayWhole) {
  const std::string long_line(1000, 'w');
  orv::EditorText t = orv::read_editor_text(long_line + "\nend\n");
  EXPECT_THAT(t.lines, ::testing::ElementsAre(long_line, "end"));
}

}  // namespace

namespace {

// A script's text is UTF-8 when it is whole UTF-8, else code page 437 byte for byte.
TEST(EditorText, ScriptInputInEitherCharset) {
  using orv::TextCharset;
  struct Case {
    std::string bytes;
    TextCharset asked, taken;
    std::vector<std::string> lines;
    size_t replaced;
  } cases[] = {
      {"Caf\u00e9 \u2554\u2550\u2557 \u20ac\n",
       TextCharset::Detect,
       TextCharset::Utf8,
       {"Caf\x82 \xC9\xCD\xBB ?"},
       1},
      {"plain\r\nascii", TextCharset::Detect, TextCharset::Utf8, {"plain", "ascii"}, 0},
      // Box drawing of a DOS file: not UTF-8, so taken as it is, to its Ctrl-Z.
      {"\xC9\xCD\xBB Caf\x82\r\n\xB0\xB1\xB2\r\n\x1a junk",
       TextCharset::Detect,
       TextCharset::Cp437,
       {"\xC9\xCD\xBB Caf\x82", "\xB0\xB1\xB2"},
       0},
      // Asked for: UTF-8 that looks like code page 437 bytes stays code page 437.
      {"\xC3\xA9t\xC3\xA9\n", TextCharset::Cp437, TextCharset::Cp437, {"\xC3\xA9t\xC3\xA9"}, 0},
      {"bad \xff\n", TextCharset::Utf8, TextCharset::Utf8, {"bad ?"}, 1},
  };
  for (const Case& c : cases) {
    TextCharset taken = TextCharset::Detect;
    orv::EditorText t = orv::read_text_input(c.bytes, c.asked, &taken);
    EXPECT_EQ(taken, c.taken) << c.bytes;
    EXPECT_EQ(t.lines, c.lines) << c.bytes;
    EXPECT_EQ(t.replaced, c.replaced) << c.bytes;
  }
}

}  // namespace
