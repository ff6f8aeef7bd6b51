// The FILES.BBS model: line kinds, entry columns, continuation text, size and date texts,
// reading sections with their header blocks, writing, re-flowing and sorting.
#include "files/listing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dos/textfile.h"
#include "files/listing_sort.h"
#include "files/size_date.h"

namespace orv {
namespace {

using ::testing::ElementsAre;

// An entry line laid out in the listing's columns.
std::string line(const std::string& name, const std::string& size, const std::string& ul,
                 const std::string& fd, char flag, const std::string& desc) {
  fbbs_entry e;
  e.name = name;
  e.size = size;
  e.ul_date = ul;
  e.file_date = fd;
  e.flag = flag;
  e.desc = desc;
  return entry_line(e);
}

std::string write(const FbbsListing& l, int csc = 24) {
  FbbsWriteOptions opt;
  opt.start_col = csc;
  opt.version = "V9";
  opt.run_time.tm_year = 126;
  opt.run_time.tm_mon = 11;
  opt.run_time.tm_mday = 2;
  opt.run_time.tm_wday = 3;
  opt.run_time.tm_hour = 9;
  opt.run_time.tm_min = 5;
  opt.run_time.tm_sec = 7;
  std::string out;
  write_fbbs(out, l, opt);
  return out;
}

std::vector<std::string> names(const FbbsSection& s) {
  std::vector<std::string> v;
  for (const auto& e : s.entries) v.push_back(e.name);
  return v;
}

TEST(ListingLines, KindsAndContinuationTest) {
  struct Case {
    std::string line;
    LineKind kind;
  } cases[] = {
      {"", LineKind::Blank},
      {"   | more", LineKind::Continuation},
      {"|more", LineKind::Continuation},
      {" \t| tab before the bar", LineKind::Header},
      {" Heading", LineKind::Header},
      {"     ", LineKind::Header},
      {"\tTabbed", LineKind::Entry},
      {"FOO.ZIP", LineKind::Entry},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(line_kind(c.line), c.kind) << '"' << c.line << '"';
    EXPECT_EQ(isorvdesc(c.line), c.kind == LineKind::Continuation) << c.line;
  }
  EXPECT_EQ(stripnl("abc\ndef"), "abc");
  EXPECT_EQ(stripnl("abc"), "abc");
}

TEST(ListingLines, AddDescTest) {
  struct Case {
    std::vector<std::string> lines;
    std::string more;
  } cases[] = {
      {{"      |   two   words  ", "  |  and  two "}, "two words and two "},
      {{"   |"}, "No description provided when Uploaded "},
      {{"   |    "}, "No description provided when Uploaded "},
      {{"   | a|b"}, "a|b "},
  };
  for (const auto& c : cases) {
    std::string more;
    for (const auto& l : c.lines) add_desc(more, l);
    EXPECT_EQ(more, c.more);
  }
}

TEST(ListingEntry, ColumnsTest) {
  // Only a file name: blank fields, blank mark, empty description.
  fbbs_entry only = parse_entry_line("FOO.ZIP");
  EXPECT_EQ(only.name, "FOO.ZIP     ");
  EXPECT_EQ(only.size, "        ");
  EXPECT_EQ(only.ul_date, "        ");
  EXPECT_EQ(only.file_date, "        ");
  EXPECT_EQ(only.flag, ' ');
  EXPECT_EQ(only.desc, "");

  std::string full = "LONGNAME.ZIP    1,234  03-05-93  02-01-93* A fine file";
  fbbs_entry e = parse_entry_line(full);
  EXPECT_EQ(e.name, "LONGNAME.ZIP");
  EXPECT_EQ(e.size, "   1,234");
  EXPECT_EQ(e.ul_date, "03-05-93");
  EXPECT_EQ(e.file_date, "02-01-93");
  EXPECT_EQ(e.flag, '*');
  EXPECT_EQ(e.desc, "A fine file");
  EXPECT_EQ(entry_line(e), full);

  // Written fields are cut or padded to their columns.
  EXPECT_EQ(line("ABCDEFGHIJKLMN", "123456789", "1-2-3", "12-31-99", ' ', "  x  "),
            "ABCDEFGHIJKL 12345678     1-2-3  12-31-99  x");
  // A description longer than the 80-column line stays whole.
  std::string desc(120, 'd');
  EXPECT_EQ(parse_entry_line(line("A", "1", "", "", ' ', desc)).desc, desc);
}

TEST(ListingTexts, SizeAndDateTest) {
  struct Case {
    uint32_t size;
    std::string text;
  } cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {1005, "1,005"},
      {1234567, "1234,567"},
      {9999999, "9999,999"},
      {10000000, "10000K"},
      {10000001, "10001K"},
      {4294967295u, "4294968K"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(size_text(c.size), c.text) << c.size;
    EXPECT_LE(size_text(c.size).size(), 8u);
  }
  EXPECT_EQ(date_text(3, 5, 1993), "03-05-93");
  EXPECT_EQ(date_text(12, 31, 2005), "12-31-05");
}

TEST(ListingSort, JulianTest) {
  struct Case {
    std::string date;
    int32_t day;
  } cases[] = {
      // Two-digit years are windowed: 00-79 are 20xx, 80-99 are 19xx.
      {"03-05-93", 19930305},
      {"12/31/99", 19991231},
      {" 1-02-05", 20050102},
      {"12-24-79", 20791224},
      {"01-01-80", 19800101},
      {"03-05-1993", 19930305},
      {"", 0},
      {"        ", 0},
      {"03.05.93", 0},
      {"03-05", 0},
      {"ab-cd-ef", 0},
      {"123456-1-1", 0},
      {"00001-01-95", 0},  // a part of five digits, even of a small value
      {"+1-02-05", 0},     // no sign
      {"01--2-05", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(julian(c.date), c.day) << c.date;
  // An upload of 2026 is newer than one of 1995.
  EXPECT_GT(julian("12-24-26"), julian("01-16-95"));
  EXPECT_GT(julian("01-01-00"), julian("12-31-99"));
}

TEST(ListingSort, ComparatorsTest) {
  auto named = [](std::string n) {
    fbbs_entry e;
    e.name = std::move(n);
    return e;
  };
  struct Case {
    std::string a, b;
    int sign;
  } cases[] = {
      {"foo.zip     ", "FOO.ZIP     ", 0},   // case does not matter
      {"FOO         ", "FOO.ZIP     ", -1},  // no extension first, trailing blanks kept
      {"FOO", "FOO.ZIP", -1},
      {"ABC.ZIP", "abd.zip", -1},
      {"_X", "a", -1},  // '_' (0x5F) before 'a' (0x61) once A-Z are folded
  };
  for (const auto& c : cases) {
    auto s = [](int v) { return (v > 0) - (v < 0); };
    EXPECT_EQ(s(a_sort(named(c.a), named(c.b), kSortAlpha)), c.sign) << c.a << " / " << c.b;
    EXPECT_EQ(s(a_sort(named(c.a), named(c.b), kSortAlpha | kSortDescending)), -c.sign);
  }
  fbbs_entry old_e, new_e;
  old_e.ul_date = "01-01-93";
  new_e.ul_date = "06-01-93";
  old_e.file_date = "06-01-93";
  new_e.file_date = "01-01-93";
  EXPECT_LT(ud_sort(old_e, new_e, kSortUlDate), 0);
  EXPECT_GT(ud_sort(old_e, new_e, kSortUlDate | kSortDescending), 0);
  EXPECT_GT(fd_sort(old_e, new_e, kSortFileDate), 0);
}

TEST(ListingSort, SortFbbsTest) {
  std::string text = line("C.ZIP", "1", "01-01-93", "03-01-93", ' ', "") + "\n" +
                     line("a.zip", "1", "02-01-93", "01-01-93", ' ', "") + "\n" +
                     line("B.ZIP", "1", "01-01-93", "02-01-93", ' ', "") + "\n" + " Two\n" +
                     line("Z.ZIP", "1", "", "", ' ', "") + "\n" +
                     line("Y.ZIP", "1", "", "", ' ', "") + "\n";
  struct Case {
    int vsort;
    std::vector<std::string> first;
  } cases[] = {
      {kSortNone, {"C.ZIP       ", "a.zip       ", "B.ZIP       "}},
      {kSortAlpha, {"a.zip       ", "B.ZIP       ", "C.ZIP       "}},
      {kSortAlpha | kSortDescending, {"C.ZIP       ", "B.ZIP       ", "a.zip       "}},
      // Equal upload dates stay in name order.
      {kSortUlDate, {"B.ZIP       ", "C.ZIP       ", "a.zip       "}},
      {kSortUlDate | kSortDescending, {"a.zip       ", "C.ZIP       ", "B.ZIP       "}},
      {kSortFileDate, {"a.zip       ", "B.ZIP       ", "C.ZIP       "}},
  };
  for (const auto& c : cases) {
    FbbsListing l = parse_fbbs(text);
    sort_fbbs(l, c.vsort);
    EXPECT_EQ(names(l.sections[0]), c.first) << c.vsort;
    // Sections are sorted separately.
    EXPECT_EQ(l.sections[1].entries.size(), 2u);
  }
}

TEST(ListingRead, SectionsAndBlocksTest) {
  std::string a = line("A.ZIP", "1", "", "", ' ', "first");
  std::string b = line("B.ZIP", "2", "", "", ' ', "second");
  std::string c = line("C.ZIP", "3", "", "", ' ', "third");
  std::string text =
      "   | dropped before any entry\r\n"
      " Heading one\r\n\r\n" +
      a +
      "\r\n   | after a\r\n\r\n   | after blank\r\n"
      " Heading two\r\n" +
      b + "\r\n\t tab line\r\n" + c +
      "\r\n"
      " footer\r\n\r\n\x1a" +
      "ignored after ctrl-z\r\n";
  FbbsListing l = parse_fbbs(text);
  ASSERT_EQ(l.sections.size(), 2u);
  EXPECT_EQ(l.old_count, 2u);
  EXPECT_THAT(l.sections[0].head, ElementsAre(" Heading one", ""));
  EXPECT_EQ(l.sections[0].entries[0].more, "after a after blank ");
  EXPECT_THAT(l.sections[1].head, ElementsAre("", " Heading two"));
  // The tab line is an entry of the second section.
  EXPECT_THAT(names(l.sections[1]), ElementsAre("B.ZIP       ", "\t tab line  ", "C.ZIP       "));
  EXPECT_THAT(l.footer, ElementsAre(" footer", ""));
}

TEST(ListingRead, LongLinesStayWholeTest) {
  // An entry line of 200 characters and a continuation line of 300 are each one line.
  std::string desc(156, 'x');
  std::string entry = line("LONG.ZIP", "1", "", "", ' ', desc);
  std::string cont = "   |" + std::string(300, 'y');
  FbbsListing l = parse_fbbs(entry + "\r\n" + cont + "\r\n");
  ASSERT_EQ(l.sections.size(), 1u);
  ASSERT_EQ(l.sections[0].entries.size(), 1u);
  EXPECT_EQ(l.sections[0].entries[0].desc, desc);
  EXPECT_EQ(l.sections[0].entries[0].more, std::string(300, 'y') + " ");
}

TEST(ListingWrite, RoundTripAndHeadingsTest) {
  // A listing already in written form comes back byte for byte.
  std::string a = line("A.ZIP", "1", "01-01-93", "01-01-93", ' ', "first");
  std::string b = line("B.ZIP", "2", "", "", '*', "second");
  std::string canonical = "\n Heading one\n\n" + a + "\n" + std::string(23, ' ') +
                          "| more text\n\n Heading two\n" + b + "\n footer\n";
  FbbsListing l = parse_fbbs(canonical);
  l.existed = true;
  EXPECT_EQ(write(l), canonical);

  // A listing that begins with an entry line: each heading stays with its own section.
  std::string starts = a + "\n Heading two\n" + b + "\n";
  l = parse_fbbs(starts);
  l.existed = true;
  EXPECT_EQ(write(l), starts);

  // No old listing: the generated-by heading, then the new files heading.
  FbbsListing fresh;
  fresh.sections.push_back({{}, {parse_entry_line(a)}});
  EXPECT_EQ(write(fresh),
            "\n\n FILES.BBS generated by Orvane V9\n\n"
            "\n New Files on Wed Dec  2 09:05:07 2026\n"
            " =====================================\n\n" +
                a + "\n");

  // An appended section follows the footer of the old listing.
  l = parse_fbbs(canonical);
  l.existed = true;
  l.sections.push_back({{}, {parse_entry_line(b)}});
  std::string out = write(l);
  EXPECT_EQ(out.substr(0, canonical.size()), canonical);
  EXPECT_EQ(out.substr(canonical.size(), 14), "\n New Files on");
  // Reading it back gives the same entries, with the new section as an old one.
  FbbsListing back = parse_fbbs(out);
  ASSERT_EQ(back.sections.size(), 3u);
  EXPECT_EQ(back.sections[2].entries, l.sections[2].entries);
}

TEST(ListingWrite, TabLineStaysOneEntryTest) {
  // A line that begins with a tab (or other white space but a space) is an entry of its
  // section that names no file; it is written once and unchanged, also once marked
  // offline, and every heading stays before its own section.
  std::string a = line("A.ZIP", "1", "", "", ' ', "a"), b = line("B.ZIP", "2", "", "", ' ', "b"),
              c = line("C.ZIP", "3", "", "", ' ', "c");
  const std::string kept_lines[] = {
      "\tTab",
      "\tNew uploads - January 1994, all of them checked      ",
      "\t\t",
      "\f",
      "\vX" + std::string(60, 'y'),
  };
  for (const std::string& kept : kept_lines) {
    std::string text = " Head1\n" + a + "\n" + kept + "\n" + b + "\n Head2\n" + c + "\n";
    FbbsListing l = parse_fbbs(text);
    ASSERT_EQ(l.sections.size(), 2u);
    ASSERT_EQ(l.sections[0].entries.size(), 3u);
    l.sections[0].entries[1].flag = '*';
    l.existed = true;
    EXPECT_EQ(write(l), text) << kept;
  }
}

TEST(ListingWrite, ManySectionsTest) {
  std::string text;
  for (int i = 0; i < 150; ++i)
    text += " Section " + std::to_string(i) + "\nF" + std::to_string(i) + ".ZIP\n";
  FbbsListing l = parse_fbbs(text);
  ASSERT_EQ(l.sections.size(), 150u);
  l.existed = true;
  EXPECT_EQ(parse_fbbs(write(l)).sections, l.sections);
}

TEST(ListingWrite, ReflowTest) {
  std::string more;
  for (int i = 0; i < 40; ++i) more += "word" + std::to_string(i) + " ";
  struct Case {
    int csc;
    std::string indent;
  } cases[] = {
      {24, std::string(23, ' ') + "|"}, {1, "|"}, {0, "|"}, {60, std::string(59, ' ') + "|"}};
  for (const auto& c : cases) {
    std::string out;
    write_more(out, more, c.csc);
    std::string joined;
    auto lines = dos::text_lines(out);
    ASSERT_GT(lines.size(), 1u);
    for (size_t i = 0; i < lines.size(); ++i) {
      std::string_view l = lines[i];
      EXPECT_LE(l.size(), 79u) << c.csc;
      ASSERT_EQ(l.substr(0, c.indent.size()), c.indent) << c.csc;
      EXPECT_EQ(l.substr(c.indent.size(), 1), " ");
      // Each line is as full as it may be: the next line's first word would not have fitted.
      if (i + 1 < lines.size()) {
        std::string_view next = lines[i + 1].substr(c.indent.size() + 1);
        EXPECT_GT(l.size() + next.substr(0, next.find(' ')).size(), 78u) << c.csc;
      }
      add_desc(joined, l);
    }
    EXPECT_EQ(joined, more) << c.csc;
  }
  // A single word longer than the line stands alone.
  std::string out;
  write_more(out, "short " + std::string(90, 'w') + " tail ", 24);
  EXPECT_THAT(dos::text_lines(out), ElementsAre(std::string(23, ' ') + "| short",
                                                std::string(23, ' ') + "| " + std::string(90, 'w'),
                                                std::string(23, ' ') + "| tail"));
}

}  // namespace
}  // namespace orv
