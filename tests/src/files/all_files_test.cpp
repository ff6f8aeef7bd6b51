// The all-files list, its web pages and the duplicate finder's pieces: which uploads are
// new, what of a listing the list shows, the text made safe for HTML, the CRC-32 and the
// cache's text.
#include "files/all_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dos/host_date.h"
#include "files/all_files_html.h"
#include "files/duplicates.h"

namespace orv {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// An entry line in the listing's columns with the upload date `ul`.
std::string entry(const std::string& name, const std::string& ul, const std::string& desc) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%-12.12s %8.8s  %8.8s  %8.8s%c %s", name.c_str(), "1,234",
                ul.c_str(), "01-01-95", ' ', desc.c_str());
  return buf;
}

AllFilesOptions today(const char* date, int new_days = 7) {
  AllFilesOptions o;
  o.date = date;
  o.today = *dos::date_days(date);
  o.new_days = new_days;
  o.version = "V1.12\xE1";
  return o;
}

TEST(AllFiles, AnUploadIsNewForItsDays) {
  struct Case {
    std::string line;
    int new_days;
    bool fresh;
  } cases[] = {
      {entry("A.ZIP", "12-24-26", "x"), 7, true},   // today
      {entry("A.ZIP", "12-18-26", "x"), 7, true},   // six days before
      {entry("A.ZIP", "12-17-26", "x"), 7, false},  // seven days before
      {entry("A.ZIP", "12-17-26", "x"), 8, true},   // within a longer window
      {entry("A.ZIP", "01-02-27", "x"), 7, true},   // after today (a clock ahead)
      {entry("A.ZIP", "12-24-95", "x"), 7, false},  // a 1990s date is old, not 2095
      {entry("A.ZIP", "13-01-26", "x"), 7, false},  // no date of the calendar
      {entry("A.ZIP", "", "x"), 7, false},          // blank
      {"A.ZIP", 7, false},                          // a line of a name alone
  };
  const AllFilesOptions o = today("12-24-26");
  for (const Case& c : cases)
    EXPECT_EQ(is_new_upload(c.line, o.today, c.new_days), c.fresh) << c.line << " " << c.new_days;
}

// The entries and their continuation lines stand as in FILES.BBS; headers go; a new file
// has the mark at its description; a line that begins with a tab names no file and takes
// the continuation lines after it along.
TEST(AllFiles, ListShowsTheEntriesAsTheyStand) {
  const std::string old_one = entry("OLD.ZIP", "01-16-95", "An old   file");
  const std::string new_one = entry("NEW.ZIP", "12-23-26", "Fresh \x82t\x82");
  const std::string listing = "\r\n  Section one\r\n" + old_one + "\r\n" + std::string(23, ' ') +
                              "| more  words\r\n\r\n" + new_one +
                              "\r\n\tA note\r\n | of the note\r\nSHORT.ZIP\r\n";
  std::string out;
  int files = 0, fresh = 0;
  all_files_entries(out, listing, today("12-24-26"), files, fresh);
  std::string marked = new_one;
  marked.insert(43, "[NEW] ");
  EXPECT_EQ(out,
            old_one + "\n" + std::string(23, ' ') + "| more  words\n" + marked + "\nSHORT.ZIP\n");
  EXPECT_EQ(files, 3);
  EXPECT_EQ(fresh, 1);
  // A short entry line is padded to the description's column for its mark.
  out.clear();
  const std::string short_line = "A.ZIP               1  12-24-26";  // up to column 31
  all_files_entries(out, short_line + "\r\n", today("12-24-26"), files, fresh);
  EXPECT_EQ(out, short_line + std::string(12, ' ') + "[NEW] \n");
}

TEST(AllFiles, EveryAreaUnderItsHeadingAndTheTwinColoured) {
  std::vector<AllFilesArea> areas = {
      {"Utilities", "C:\\U", entry("A.ZIP", "12-24-26", "one") + "\r\n", true},
      {"Empty", "C:\\E", "\r\n  Nothing yet\r\n", true},
      {"Unlisted", "C:\\N", "", false},
  };
  const std::string text = all_files_text(areas, today("12-24-26"));
  EXPECT_THAT(text, HasSubstr("on 12-24-26: 3 areas, 1 file, 1 new\n"));
  // Each heading underlined over its length.
  auto heading = [](const std::string& title) {
    return "\n " + title + "\n " + std::string(title.size(), '\xC4') + "\n";
  };
  EXPECT_THAT(text,
              HasSubstr(heading("Utilities (1 file, 1 new)") + entry("A.ZIP", "12-24-26", "")));
  EXPECT_THAT(text, HasSubstr(heading("Empty (0 files)") + " No files.\n"));
  EXPECT_THAT(text,
              HasSubstr(heading("Unlisted (0 files)") + " No files are listed in this area.\n"));
  EXPECT_THAT(text, Not(HasSubstr("Nothing yet")));
  ColourSet c{"<N>", "<S>", "<U>", "<D>", "<O>", "<T>", "<H>"};
  const AllFilesBytes b = all_files_bytes(areas, today("12-24-26"), c);
  EXPECT_EQ(b.plain.find('\n'), b.plain.find("\r\n") + 1);
  EXPECT_EQ(b.colour, colourise_text(b.plain, c));
  EXPECT_THAT(b.colour, HasSubstr("<N>A.ZIP        <S>"));
}

TEST(AllFilesHtml, TextFromListingsIsEscapedUtf8) {
  struct Case {
    std::string cp437, html;
  } cases[] = {
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"Tom & \"Jerry's\"", "Tom &amp; &quot;Jerry&#39;s&quot;"},
      {"\xC9\xCD\xBB caf\x82 \x84", "\u2554\u2550\u2557 caf\u00e9 \u00e4"},
      {"a\x1b[1;33mb\x07", "a[1;33mb"},  // controls dropped, the rest stays
      {"tab\there", "tab\there"},
  };
  for (const Case& c : cases) EXPECT_EQ(html_text(c.cp437), c.html) << c.cp437;
}

TEST(AllFilesHtml, IndexAndAPageForEachArea) {
  std::vector<AllFilesArea> areas = {
      {"Tools <&>", "C:\\T",
       entry("A.ZIP", "12-24-26", "Fresh") + "\r\n" + std::string(23, ' ') + "| and more\r\n" +
           entry("B.ZIP", "01-01-95", "Gone").replace(41, 1, "*") + "\r\n",
       true},
      {"Games", "C:\\G", "", false},
  };
  std::vector<HtmlPage> pages = all_files_html(areas, today("12-24-26"));
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0].name, "index.html");
  EXPECT_EQ(pages[1].name, "area001.html");
  EXPECT_EQ(pages[2].name, "area002.html");
  for (const HtmlPage& p : pages) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(
        p.text.rfind("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">", 0),
        0u);
    EXPECT_THAT(p.text, HasSubstr("<meta name=\"viewport\" content=\"width=device-width"));
    EXPECT_THAT(p.text, Not(HasSubstr("<script")));
    EXPECT_THAT(p.text, HasSubstr("</body>\n</html>\n"));
  }
  EXPECT_THAT(pages[0].text,
              HasSubstr("<tr><td><a href=\"area001.html\">Tools &lt;&amp;&gt;</a></td>"
                        "<td class=\"size\">2</td><td class=\"size\">1</td></tr>"));
  EXPECT_THAT(pages[0].text, HasSubstr("2 areas, 2 files, listed on 12-24-26"));
  EXPECT_THAT(pages[1].text,
              HasSubstr("<tr><td>A.ZIP <span class=\"new\">new</span></td><td class=\"size\">"
                        "1,234</td><td class=\"date\">12-24-26</td><td class=\"desc\">Fresh "
                        "and more</td></tr>"));
  EXPECT_THAT(pages[1].text, HasSubstr("<tr class=\"offline\"><td>B.ZIP (offline)</td>"));
  EXPECT_THAT(pages[2].text, HasSubstr("<p>0 files, 0 new</p>"));
  EXPECT_THAT(pages[2].text, Not(HasSubstr("<table>")));
}

TEST(Duplicates, Crc32OfKnownTexts) {
  EXPECT_EQ(crc32_update(0, ""), 0u);
  EXPECT_EQ(crc32_update(0, "123456789"), 0xCBF43926u);
  EXPECT_EQ(crc32_update(crc32_update(0, "12345"), "6789"), 0xCBF43926u);  // in pieces
  EXPECT_EQ(crc32_update(0, "The quick brown fox jumps over the lazy dog"), 0x414FA339u);
}

TEST(Duplicates, CacheTextReadsBackAndPassesOverWhatItCannotRead) {
  CrcCache c;
  c.files["/srv/bbs/c/GT/FILES/A.ZIP"] = {1234, 1798000000123456789, 0xCBF43926};
  c.files["/srv/odd name/100%\nB.ZIP"] = {0, -5, 0};
  const std::string text = crc_cache_text(c);
  EXPECT_EQ(text.substr(0, 9), "ORVCRC 1\n");
  EXPECT_EQ(parse_crc_cache(text), c);
  struct Case {
    std::string text;
    size_t files;
  } cases[] = {
      {text, 2},
      {"ORVCRC 2\n" + text.substr(9), 0},                            // another kind of file
      {"ORVCRC 1\ncbf43926 1234 5 /a\nzz 1 2 /b\n", 1},              // a line without its CRC
      {"ORVCRC 1\ncbf43926 1234 5 /a\ncbf43926 1 2 relative\n", 1},  // no full path
      {"ORVCRC 1\ncbf43926 1234 5 /a\ncbf43926 1 2 /bad%4\n", 1},    // a broken escape
      {"ORVCRC 1\ncbf43926 1234 5 /a\ncbf43926 1 2 /cut", 1},        // a last line cut short
      {"", 0},
  };
  for (const Case& k : cases) EXPECT_EQ(parse_crc_cache(k.text).files.size(), k.files) << k.text;
}

}  // namespace
}  // namespace orv
