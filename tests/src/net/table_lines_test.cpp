// The echo lines of the section files, built and read back, and the reference forms.
#include "net/table_lines.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// Checks the text lines of the echo tables in both directions: the builders pad, cut and join
// fields into fixed layouts, and the readers take single fields back out of such lines. Each test
// runs a table of cases through pure string functions, so no files or shared state are involved
// and the tests can run in any order.
TEST(TableLines, LayoutsTest) {
  // A bag is cut or padded to two characters after its comma, so "140" gives ",14" and "7" gives
  // ",7 ". One that is empty or starts with a blank gives four blanks instead of three characters,
  // which puts the arrow one column further right. SKIP drops the text and password even when both
  // are passed in.
  struct Case {
    std::string got, want;
  } cases[] = {
      {routing_line("E01/001", "250/401"), "   ACCEPT     E01/001 -> 250/401"},
      {sponsored_routing_line("E03/001", "1A2B3C4D"), "   ACCEPT     E03/001    $1A2B-3C4D"},
      {bag_field("7"), ",7 "},
      {bag_field("14"), ",14"},
      {bag_field("140"), ",14"},
      {bag_field(" 7"), "    "},
      {bag_field(""), "    "},
      {distribution_line("E01/001", ",7 ", "C:\\ECHO\\E01001", "PASCAL PROGRAMMING", ""),
       "   E01/001,7  -> C:\\ECHO\\E01001 , PASCAL_PROGRAMMING"},
      {distribution_line("E02/005", ",14", "C:\\ECHO\\E02005", "BBS", "SECRET"),
       "   E02/005,14 -> C:\\ECHO\\E02005 , BBS(SECRET)"},
      {distribution_line("E01/002", "    ", "SKIP", "IGNORED", "X"), "   E01/002     -> SKIP"},
      {consolidation_line("250/401"), "    250/401,ZQ"},
      {node_line("250/401"), "    250/401"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(TableLines, FieldsReadBackTest) {
  EXPECT_EQ(distribution_ref("   E01/001,7  -> SKIP"), "E01/001");
  // The reference is cut out without checking its form, so a partial "E01" comes back as it
  // stands; is_echo_ref is the check for the full form.
  EXPECT_EQ(distribution_ref("  E01"), "E01");
  EXPECT_EQ(distribution_ref("   "), "");
  struct Case {
    const char* line;
    // nullopt means the line has no arrow, while an empty string means an arrow with nothing after
    // it. Otherwise the field runs from the first nonblank to the next blank or comma.
    std::optional<std::string> field;
  } cases[] = {
      {"   ACCEPT     E01/001 -> 250/401", "250/401"},
      {"   ACCEPT     E03/001    $1A2B-3C4D", std::nullopt},
      {"   E01/001,7  -> C:\\ECHO\\E01001 , PASCAL", "C:\\ECHO\\E01001"},
      {"   E01/002     ->   SKIP", "SKIP"},
      {"   E01/002 ->C:\\X,TEXT", "C:\\X"},
      {"   E01/002 ->   ", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(arrow_field(c.line), c.field) << c.line;
}

TEST(TableLines, DistributionAndCrcFieldsReadBackTest) {
  struct Case {
    const char* line;
    std::optional<DistributionFields> fields;
  } cases[] = {
      {"   E02/005,14 -> C:\\ECHO\\E02005 , BBS_SYSOPS(SECRET)",
       DistributionFields{"14", "C:\\ECHO\\E02005", "BBS_SYSOPS", "SECRET"}},
      {"   E01/001,7  -> C:\\ECHO\\E01001 , PASCAL  ",
       DistributionFields{"7", "C:\\ECHO\\E01001", "PASCAL", ""}},
      {"   E01/002     -> SKIP", DistributionFields{"", "SKIP", "", ""}},
      {"   E01/003 ->C:\\A,T(X)", DistributionFields{"", "C:\\A", "T", "X"}},
      {"; no arrow", std::nullopt},
  };
  for (const auto& c : cases) {
    auto got = distribution_fields(c.line);
    // Must be an ASSERT: it ends the test before a mismatch lets the lines below dereference an
    // empty optional.
    ASSERT_EQ(got.has_value(), c.fields.has_value()) << c.line;
    if (!got) continue;
    EXPECT_EQ(got->bag, c.fields->bag) << c.line;
    EXPECT_EQ(got->dir, c.fields->dir) << c.line;
    EXPECT_EQ(got->text, c.fields->text) << c.line;
    EXPECT_EQ(got->password, c.fields->password) << c.line;
  }
  EXPECT_EQ(routing_crc("   ACCEPT     E03/001    $1A2B-3C4D"), "1A2B3C4D");
  EXPECT_EQ(routing_crc("   ACCEPT     E01/001 -> 250/401"), std::nullopt);
  // Four digits without the second half are no CRC, so the result is nullopt and not a shortened
  // value.
  EXPECT_EQ(routing_crc("   ACCEPT     E03/001    $1A2B"), std::nullopt);
}

// Each password character becomes one asterisk, so SECRET turns into six and the line keeps its
// length and trailing blanks.
TEST(TableLines, PasswordHiddenFromTheSysopsView) {
  const struct {
    const char* line;
    const char* shown;
  } cases[] = {
      {"   E02/005,14 -> C:\\ECHO\\E02005 , BBS_SYSOPS(SECRET)",
       "   E02/005,14 -> C:\\ECHO\\E02005 , BBS_SYSOPS(******)"},
      {"   E02/005,14 -> C:\\ECHO\\E02005 , BBS(PW)  ",
       "   E02/005,14 -> C:\\ECHO\\E02005 , BBS(**)  "},
      {"   E01/001,7  -> C:\\ECHO\\E01001 , PASCAL", "   E01/001,7  -> C:\\ECHO\\E01001 , PASCAL"},
      {"   E01/002     -> SKIP", "   E01/002     -> SKIP"},
      // Parentheses in the directory field are not a password.
      {"   E01/003 -> C:\\A(B) , TEXT", "   E01/003 -> C:\\A(B) , TEXT"},
      {"   E01/004 -> C:\\ECHO , T()", "   E01/004 -> C:\\ECHO , T()"},
      {"; a comment (kept)", "; a comment (kept)"},
  };
  for (const auto& c : cases) EXPECT_EQ(hide_password(c.line), c.shown) << c.line;
}

// Both forms are exact in length and digits, and the blank template "   /   " is neither.
TEST(TableLines, ReferenceFormsTest) {
  struct Case {
    const char* s;
    bool ref, node;
  } cases[] = {
      {"E01/001", true, false},   {"e01/001", false, false}, {"E1/001", false, false},
      {"E01/0011", false, false}, {"E01-001", false, false}, {"250/401", false, true},
      {"250/40A", false, false},  {"   /   ", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_echo_ref(c.s), c.ref) << c.s;
    EXPECT_EQ(netmail::is_node_address(c.s), c.node) << c.s;
  }
  EXPECT_EQ(echo_group("E05/010"), 5);
  // Leading zeros do not make the number octal: "010" is 10, not 8.
  EXPECT_EQ(echo_number("E05/010"), 10);
}

}  // namespace
}  // namespace orv
