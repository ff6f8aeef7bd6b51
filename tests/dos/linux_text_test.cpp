// DOS text to editor text and back: every byte survives an edit that changes nothing, a
// changed line comes back in code page 437 while the others keep their own line ends, and
// characters without a DOS form are counted.
#include "dos/linux_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using dos::LineEnd;

std::string all_bytes() {
  std::string s;
  for (int b = 0; b < 256; ++b) s += static_cast<char>(b);
  return s;
}

TEST(LinuxText, EveryByteComesBackFromAnEditThatChangesNothing) {
  const struct Case {
    const char* name;
    std::string dos;
  } cases[] = {
      {"the 256 byte values alone", all_bytes()},
      {"between CR LF lines", "first\r\n" + all_bytes() + "\r\nlast\r\n"},
      {"twice, LF lines", "a\n" + all_bytes() + "\n" + all_bytes() + "\n"},
      {"CR CR LF, lone CRs, a Ctrl-Z end", "x\r\r\ny\rz\r\n\r\n\x1a"},
      {"no line end at all", "one line"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const dos::LinuxText t = dos::to_linux_text(c.dos);
    const dos::DosText back = dos::to_dos_text(t, t.utf8);
    EXPECT_EQ(back.bytes, c.dos);
    EXPECT_EQ(back.unmappable, 0u);
  }
}

TEST(LinuxText, TheEditorSeesUtf8WithLfLineEnds) {
  const dos::LinuxText t = dos::to_linux_text("Caf\x82 \xC9\xCD\xBB\r\n\x1b[1;33mHi\x1b[0m\r\n");
  EXPECT_EQ(t.utf8, "Café ╔═╗\n\x1b[1;33mHi\x1b[0m\n");
  EXPECT_EQ(t.style, LineEnd::CrLf);
  EXPECT_EQ(dos::to_linux_text("a\nb\r\nc\n").style, LineEnd::Lf);  // the commoner end
  EXPECT_EQ(dos::to_linux_text("a\r\nb\n").style, LineEnd::CrLf);   // even: the DOS one
}

TEST(LinuxText, ChangedLinesComeBackAsDosTextOthersKeepTheirEnds) {
  // A CR LF file with one bare LF line end, the 256 byte values, no end on its last line.
  const std::string dos = "Caf\x82\r\nbare\n" + all_bytes() + "\r\nmiddle\r\nlast";
  const dos::LinuxText t = dos::to_linux_text(dos);
  auto edit = [&](const std::string& from, const std::string& to) {
    std::string s = t.utf8;
    size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return s.replace(at, from.size(), to);
  };
  const struct Case {
    const char* name;
    std::string edited;
    std::string dos;
  } cases[] = {
      {"a line changed", edit("middle\n", "Th\u00e9 \u2554\n"),
       "Caf\x82\r\nbare\n" + all_bytes() + "\r\nTh\x82 \xC9\r\nlast"},
      {"the first line changed", edit("Café\n", "Tea\n"),
       "Tea\r\nbare\n" + all_bytes() + "\r\nmiddle\r\nlast"},
      {"a line added: the file's usual end", edit("middle\n", "middle\nnew\n"),
       "Caf\x82\r\nbare\n" + all_bytes() + "\r\nmiddle\r\nnew\r\nlast"},
      {"a line taken out", edit("middle\n", ""), "Caf\x82\r\nbare\n" + all_bytes() + "\r\nlast"},
      {"the editor ends the last line", t.utf8 + "\n",
       "Caf\x82\r\nbare\n" + all_bytes() + "\r\nmiddle\r\nlast\r\n"},
      {"an editor writing CR LF itself", edit("middle\n", "one\r\ntwo\r\n"),
       "Caf\x82\r\nbare\n" + all_bytes() + "\r\none\r\ntwo\r\nlast"},
      {"a byte-order mark goes", "\xEF\xBB\xBF" + edit("last", "end"),
       "Caf\x82\r\nbare\n" + all_bytes() + "\r\nmiddle\r\nend"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const dos::DosText back = dos::to_dos_text(t, c.edited);
    EXPECT_EQ(back.bytes, c.dos);
    EXPECT_EQ(back.unmappable, 0u);
  }
  // A line added at the end comes before the file's Ctrl-Z end mark, never after it, where
  // DOS programs would not read it; the mark is not in the editor's text.
  for (const std::string& mark : {std::string("\x1a"), std::string("\x1a\x1a")}) {
    const dos::LinuxText z = dos::to_linux_text("a\r\nb\r\n" + mark);
    EXPECT_EQ(z.utf8, "a\nb\n");
    EXPECT_EQ(dos::to_dos_text(z, "a\nb\nadded\n").bytes, "a\r\nb\r\nadded\r\n" + mark);
    EXPECT_EQ(dos::to_dos_text(z, "x\nb\n").bytes, "x\r\nb\r\n" + mark);
  }
  EXPECT_EQ(dos::to_dos_text(dos::to_linux_text("\x1a"), "new\n").bytes, "new\r\n\x1a");
  // A file of LF line ends gets LF on its new lines.
  const dos::LinuxText lf = dos::to_linux_text("a\nb\n");
  EXPECT_EQ(dos::to_dos_text(lf, "a\nnew\nb\n").bytes, "a\nnew\nb\n");
}

TEST(LinuxText, CharactersWithoutADosFormAreCountedAndBecomeQuestionMarks) {
  const dos::LinuxText t = dos::to_linux_text("one\r\ntwo\r\nthree\r\n");
  const struct Case {
    std::string edited;
    std::string dos;
    size_t unmappable, first;
  } cases[] = {
      {"one\ntwo \u20ac\nthree\n", "one\r\ntwo ?\r\nthree\r\n", 1, 2},
      {"\u263a one?\ntwo\nthree \u20ac\u20ac\n", "? one?\r\ntwo\r\nthree ??\r\n", 3, 1},
      {"one\ntwo\nthree\n\xff\xfe bad\n", "one\r\ntwo\r\nthree\r\n?? bad\r\n", 2, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edited);
    const dos::DosText back = dos::to_dos_text(t, c.edited);
    EXPECT_EQ(back.bytes, c.dos);
    EXPECT_EQ(back.unmappable, c.unmappable);
    EXPECT_EQ(back.first_unmappable, c.first);
  }
}

TEST(LinuxText, Utf8LocaleFromTheFirstVariableSet) {
  const struct Case {
    const char *lc_all, *lc_ctype, *lang;
    bool utf8;
  } cases[] = {
      {nullptr, nullptr, "en_GB.UTF-8", true},
      {nullptr, nullptr, "de_DE.utf8@euro", true},
      {nullptr, nullptr, "C.UTF-8", true},
      {"C", nullptr, "en_GB.UTF-8", false},  // LC_ALL first
      {"", "POSIX", "en_GB.UTF-8", false},   // an empty one counts as unset
      {nullptr, "en_US.UTF-8", "C", true},
      {nullptr, nullptr, "en_US.ISO-8859-1", false},
      {nullptr, nullptr, "en_US", false},
      {nullptr, nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dos::utf8_locale(c.lc_all, c.lc_ctype, c.lang), c.utf8)
        << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_ctype ? c.lc_ctype : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

}  // namespace
