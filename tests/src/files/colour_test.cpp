// Colourisation: colour mapping and sequences, FILES.CBS line kinds, the file written
// beside the listing and the old one kept when writing fails.
#include "files/colour.h"

#include <gtest/gtest.h>

#include "area_dir.h"
#include "dos/replace.h"
#include "files/listing.h"

namespace orv {
namespace {

// Distinct visible markers instead of real sequences, so the lines read plainly.
const ColourSet marks{"<N>", "<S>", "<U>", "<D>", "<O>", "<T>", "<H>"};

// The table swaps the red and blue bits of the PC colour number, so 1 gives 4 and 3 gives 6.
// Numbers 8 to 15 repeat 0 to 7, because brightness is not part of gtmap's result.
TEST(Colour, GtmapAndSequencesTest) {
  const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 0, 4, 2, 6, 1, 5, 3, 7};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(gtmap(std::to_string(pc)), ansi[pc]) << pc;
  // Brightness comes from the foreground alone: 14 maps to 3 and adds "1;", giving 1;33, while
  // background 9 gives the same 44 as background 1. In the last case the cut after 16 characters
  // drops the 2, so the colour read is 1 and the code 34.
  struct Case {
    std::string fg, bg, seq;
  } cases[] = {
      {"14", " 0", "\x1b[1;33;40m"},
      {" 8", " 0", "\x1b[1;30;40m"},
      {" 3", " 9", "\x1b[36;44m"},
      {" 3", " 1", "\x1b[36;44m"},
      {"15", " 7", "\x1b[1;37;47m"},
      {" 4", "12", "\x1b[31;41m"},
      // Read as atoi does, from the first 16 characters of the setting.
      {"-1", "+2x", "\x1b[1;37;42m"},
      {"00000000000000012", " 0", "\x1b[34;40m"},
  };
  for (const auto& c : cases) EXPECT_EQ(colour_sequence(c.fg, c.bg), c.seq) << c.fg << "/" << c.bg;
}

// Goes through entry_line, so the columns are the listing's own: size "1" comes out right-aligned
// in eight places.
std::string bbs(const std::string& name, const std::string& size, char flag,
                const std::string& desc) {
  return entry_line(fbbs_entry{name, size, "01-02-93", "01-01-93", flag, desc, "", ""});
}

// A leading blank or tab makes a heading unless a bar follows the blanks. Entry lines cut short
// are padded, so each marker keeps its column: "|bar" is filled to twelve characters plus the
// separator.
TEST(Colour, LineKindsTest) {
  struct Case {
    std::string line, out;
  } cases[] = {
      {"", "<H>\x1b[0m"},
      {" Heading", "<H> Heading\x1b[0m"},
      {"\tTabbed heading", "<H>\tTabbed heading\x1b[0m"},
      {"      | more words", "<T>      | more words\x1b[0m"},
      // A bar in the first column is no continuation here: it is split as an entry line.
      {"|bar", "<N>|bar         <S>         <U>         <D>        <O>  <T>\x1b[0m"},
      {bbs("A.ZIP", "1", '*', "Off line"),
       "<N>A.ZIP        <S>       1 <U>01-02-93 <D>01-01-93<O>* <T>Off line\x1b[0m"},
      {"A.ZIP        "
       "  12,345",
       "<N>A.ZIP        <S>  12,345 <U>         <D>        <O>  <T>\x1b[0m"},
  };
  for (const auto& c : cases) {
    std::string out;
    colourise_line(out, c.line, marks);
    EXPECT_EQ(out, c.out) << c.line;
  }
}

// A long description passes through uncut, a last line without a line end gains one, and one more
// reset line closes the text.
TEST(Colour, TextTest) {
  std::string desc(300, 'd');
  std::string long_entry = bbs("LONG.ZIP", "1", ' ', desc);
  std::string text = colourise_text(" Head\r\n\r\n" + long_entry + "\r\n   | no line end", marks);
  EXPECT_EQ(text,
            "<H> Head\x1b[0m\r\n<H>\x1b[0m\r\n"
            "<N>LONG.ZIP     <S>       1 <U>01-02-93 <D>01-01-93<O>  <T>" +
                desc + "\x1b[0m\r\n<T>   | no line end\x1b[0m\r\n\x1b[0m\r\n");
}

class ColouriseArea : public ::testing::Test {
 protected:
  // The injected failure outlives the fixture, so it is turned off here even when a test ends
  // early; otherwise later writes would fail too.
  void TearDown() override { dos::inject_write_failure_after(-1); }
  test::AreaDir dir;
};

TEST_F(ColouriseArea, WritesBesideTheListingTest) {
  using Failure = ColouriseError::Failure;
  ColouriseResult none = colourise_area(dir.path(), marks);
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error().failure, Failure::NoListing);
  EXPECT_FALSE(dir.has("files.cbs"));

  dir.put("FILES.BBS", " Head\r\n");
  dir.put("FILES.CBS", "old colour listing");
  ColouriseResult r = colourise_area(dir.path(), marks);
  EXPECT_TRUE(r) << r.error().text;
  EXPECT_EQ(dir.get("FILES.CBS"), "<H> Head\x1b[0m\r\n\x1b[0m\r\n");

  // The successful run replaced this text, so it is put back for the last check to recognise.
  dir.put("FILES.CBS", "old colour listing");
  dos::inject_write_failure_after(5);
  r = colourise_area(dir.path(), marks);
  dos::inject_write_failure_after(-1);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().failure, Failure::NotWritten);
  EXPECT_FALSE(r.error().text.empty());
  // A failed write must leave the earlier file whole, neither emptied nor partly overwritten.
  EXPECT_EQ(dir.get("FILES.CBS"), "old colour listing");
}

}  // namespace
}  // namespace orv
