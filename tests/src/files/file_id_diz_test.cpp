// FILE_ID.DIZ descriptions: finding the DIZ in archives of each kind (and refusing damaged
// archives, huge or binary DIZ files), cleaning and laying out its text, and validation
// describing new files from it.
#include "files/file_id_diz.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "area_dir.h"
#include "files/listing.h"
#include "files/validate_area.h"
#include "upload_archive.h"

namespace orv {
namespace {

using hosttree::archive_bytes;
using hosttree::ArchiveKind;

// The CR LF ends matter: file_id_diz_in is expected to hand this text back byte for byte, and
// laying it out as a description is left to diz_description.
const std::string kDiz = "COOLTOOL 2.0\r\nDoes cool things\r\n";

// Each archive is built in memory and read straight from its bytes. The size limit is inclusive:
// kDizMaxBytes bytes are still read, one more gives Huge. Lower case and a leading "./" still
// count as the root, a folder does not.
TEST(FileIdDiz, FoundInEachKindAtTheRootOnly) {
  struct Case {
    const char* what;
    ArchiveKind kind;
    hosttree::Members members;
    DizFailure failure;
  } cases[] = {
      {"zip", ArchiveKind::Zip, {{"TOOL.EXE", "MZ"}, {"FILE_ID.DIZ", kDiz}}, DizFailure::None},
      {"7z", ArchiveKind::SevenZip, {{"FILE_ID.DIZ", kDiz}, {"A.TXT", "a"}}, DizFailure::None},
      {"tar.gz", ArchiveKind::TarGz, {{"README", "r"}, {"FILE_ID.DIZ", kDiz}}, DizFailure::None},
      {"name in lower case", ArchiveKind::Zip, {{"file_id.diz", kDiz}}, DizFailure::None},
      {"dot slash", ArchiveKind::TarGz, {{"./FILE_ID.DIZ", kDiz}}, DizFailure::None},
      {"in a folder", ArchiveKind::Zip, {{"DOCS/FILE_ID.DIZ", kDiz}}, DizFailure::NotFound},
      {"none", ArchiveKind::Zip, {{"TOOL.EXE", "MZ"}}, DizFailure::NotFound},
      {"huge",
       ArchiveKind::Zip,
       {{"FILE_ID.DIZ", std::string(kDizMaxBytes + 1, 'x')}},
       DizFailure::Huge},
      {"just fits",
       ArchiveKind::Zip,
       {{"FILE_ID.DIZ", std::string(kDizMaxBytes, 'x')}},
       DizFailure::None},
      {"huge in a stream",
       ArchiveKind::TarGz,
       {{"FILE_ID.DIZ", std::string(kDizMaxBytes * 4, 'y')}},
       DizFailure::Huge},
      {"binary",
       ArchiveKind::Zip,
       {{"FILE_ID.DIZ", std::string("MZ\0\0\x90\x01", 6)}},
       DizFailure::Binary},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DizRead r = file_id_diz_in(archive_bytes(c.kind, c.members));
    EXPECT_EQ(r.failure, c.failure);
    if (c.failure == DizFailure::None) {
      // The expected text comes from the case's own members. A case with DizFailure::None needs a
      // member whose name ends in one of these two spellings, else the search yields end() and
      // must not be dereferenced.
      auto it = std::find_if(c.members.begin(), c.members.end(), [](const auto& m) {
        return m.first.ends_with("ID.DIZ") || m.first.ends_with("id.diz");
      });
      EXPECT_EQ(r.text, it->second);
    }
  }
}

TEST(FileIdDiz, DamagedOrForeignBytesGiveNothing) {
  const std::string zip = archive_bytes(
      ArchiveKind::Zip, {{"TOOL.EXE", std::string(5000, 'q')}, {"FILE_ID.DIZ", kDiz}});
  std::string flipped = zip;
  // Starting at 30 leaves the fixed part of the first zip local header intact, so the bytes still
  // look like a zip; from there each seventh byte is inverted, which also hits the central
  // directory.
  for (size_t i = 30; i < flipped.size(); i += 7) flipped[i] = static_cast<char>(~flipped[i]);
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"text file", "Just a text file\r\nwith two lines\r\n"},
      {"first half of a zip", zip.substr(0, zip.size() / 2)},
      {"zip with bytes flipped", flipped},
      {"arj header", std::string("\x60\xea\x2a\x00", 4) + std::string(60, '\0')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DizRead r = file_id_diz_in(c.bytes);
    // Which failure is reported is left open, since the damage differs from case to case; what
    // counts is that no partial text comes back with it.
    EXPECT_NE(r.failure, DizFailure::None);
    EXPECT_TRUE(r.text.empty());
  }
}

// One control in 33 bytes passes and four in five do not, while a single NUL is enough. Line ends,
// tab, form feed, escape and Ctrl-Z are normal in a DIZ, and bytes from 0x80 up are code page 437
// characters.
TEST(FileIdDiz, BinaryIsANulOrManyControls) {
  struct Case {
    std::string text;
    bool binary;
  } cases[] = {
      {"Plain text\r\n\x1b[1mANSI\x1b[0m\ttab\f\x1a", false},
      {"\x82\xe1\xb0\xdb cp437 art\r\n", false},
      {std::string("one NUL\0", 8), true},
      {"a\x01\x02\x03\x04", true},
      {std::string(32, 'a') + "\x01", false},  // one stray control in a text
  };
  for (const Case& c : cases) EXPECT_EQ(diz_is_binary(c.text), c.binary) << c.text;
}

TEST(FileIdDiz, TextLaidOutAsDescription) {
  struct Case {
    const char* what;
    std::string diz;
    std::string desc, more;
  } cases[] = {
      {"lines", "COOLTOOL 2.0\r\nDoes cool  things\r\nfast\r\n", "COOLTOOL 2.0",
       "Does cool things fast "},
      {"ansi and controls dropped, cp437 kept",
       "\x1b[1;33mCOOL\x1b[0m\x07TOOL \x82t\x82\r\n\x1b[2J\x1b"
       "7more\ttext\r\n",
       "COOLTOOL \x82t\x82", "more text "},
      {"blank lines skipped, text ends at Ctrl-Z", "\r\n  \r\nFirst\r\n\r\nSecond\r\n\x1aGarbage",
       "First", "Second "},
      {"LF alone", "One\nTwo\n", "One", "Two "},
      {"CR alone", "One\rTwo\rThree", "One", "Two Three "},
      {"long first line flows on", "alpha beta gamma delta epsilon zeta eta theta iota\r\nkappa",
       "alpha beta gamma delta epsilon zeta", "eta theta iota kappa "},
      {"a first word longer than the column stays whole", std::string(40, 'w') + " x",
       std::string(40, 'w'), "x "},
      {"ten lines at most", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n", "1",
       "2 3 4 5 6 7 8 9 10 "},
  };
  // Name, size, dates and flag fill 43 columns of an entry line, leaving 36 of 79. In the long
  // first line the words up to "zeta" take 35; "eta" would make 39, so it opens the continuation
  // text. There each word is followed by one blank, the form add_desc builds too.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<DizDescription> d = diz_description(c.diz, 24);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->desc, c.desc);
    EXPECT_EQ(d->more, c.more);
  }
  // Nothing printable before Ctrl-Z means no description at all rather than an empty one, so a
  // caller can keep its default text.
  for (std::string empty : {"", "\r\n \r\n", "\x1b[0m\r\n\x01\x02", "\x1aText after"})
    EXPECT_FALSE(diz_description(empty, 24)) << empty;
}

// However wide the DIZ, the entry written takes at most ten lines, none wider than 79
// columns, and nothing is cut that would still have fitted.
TEST(FileIdDiz, AByteOrderMarkGoesAndUtf8BecomesCodePage437) {
  struct Case {
    const char* what;
    std::string diz;
    std::string desc;
  };
  // A hex escape takes in every hex digit after it, so "\xBF" must be split from "Caf". In the
  // code page 437 case, 0x82 after "Caf" cannot start a UTF-8 character, so those bytes are
  // expected back unchanged.
  const Case cases[] = {
      {"a mark before ASCII", "\xEF\xBB\xBFSuper Tool v1.0\r\n", "Super Tool v1.0"},
      {"a mark before UTF-8",
       "\xEF\xBB\xBF"
       "Caf\u00e9 \u2554\u2550\u2557\r\n",
       "Caf\x82 \xC9\xCD\xBB"},
      {"UTF-8 without a mark", "Men\u00fc f\u00fcr DOS\n",
       "Men\x81 f\x81"
       "r DOS"},
      {"code page 437 stays", "Caf\x82 \xC9\xCD\xBB\r\n", "Caf\x82 \xC9\xCD\xBB"},
      {"no DOS form: a question mark", "Price 5 \u20ac\n", "Price 5 ?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<orv::DizDescription> d = orv::diz_description(c.diz, 31);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->desc, c.desc);
  }
}

TEST(FileIdDiz, EntryTakesAtMostTenLines) {
  std::string diz;
  for (int i = 0; i < 10; ++i) {  // DIZ lines as wide as a screen
    // Seven words of nine letters and a digit make eight words a line, 80 in all. Even with
    // start_col 1 only three fit on the entry line and eight on each of nine continuation lines,
    // 75 together, so every start column forces a cut.
    for (int w = 0; w < 7; ++w) diz += std::string(9, static_cast<char>('a' + w)) + " ";
    diz += std::to_string(i) + "\r\n";
  }
  for (int start_col : {1, 2, 24, 40, 60}) {
    SCOPED_TRACE(start_col);
    std::optional<DizDescription> d = diz_description(diz, start_col);
    ASSERT_TRUE(d);
    fbbs_entry e;
    e.name = "COOL.ZIP";
    e.desc = d->desc;
    std::string line = entry_line(e);
    EXPECT_LE(line.size(), 79u);
    std::string out;
    write_more(out, d->more, start_col);
    const long lines = std::count(out.begin(), out.end(), '\n');
    // Nine, because the entry line itself is the first of the ten.
    EXPECT_LE(lines, 9);
    for (size_t b = 0, n; b < out.size(); b = n + 1) {
      // Relies on write_more ending each line with LF: with npos, n + 1 would wrap to 0 and the
      // scan would start again.
      n = out.find('\n', b);
      EXPECT_LE(n - b, 79u);
    }
    // The next word of the DIZ would have needed a tenth continuation line.
    std::vector<std::string> words;
    std::istringstream all(diz);
    for (std::string w; all >> w;) words.push_back(w);
    std::istringstream used(d->desc + " " + d->more);
    size_t n = 0;
    // The words kept must be the DIZ's first words in order, so n ends as the index of the first
    // word left out.
    for (std::string w; used >> w; ++n) ASSERT_EQ(w, words.at(n));
    ASSERT_LT(n, words.size()) << "the whole DIZ fitted: the case shows no cut";
    std::string longer;
    // The continuation text already ends in a blank, so the added word stands alone.
    write_more(longer, d->more + words[n] + " ", start_col);
    EXPECT_EQ(std::count(longer.begin(), longer.end(), '\n'), 10) << words[n];
  }
}

ValidateOptions run_options(bool diz) {
  ValidateOptions o;
  o.placement = 'E';
  // tm_year counts from 1900 and tm_mon from 0, so this is 22 December 2026.
  o.run_time.tm_year = 126;
  o.run_time.tm_mon = 11;
  o.run_time.tm_mday = 22;
  o.diz = diz;
  return o;
}

// The area's entries by name (trailing blanks cut).
std::map<std::string, fbbs_entry> entries_of(const std::string& dir) {
  std::map<std::string, fbbs_entry> m;
  // Sections are merged into one map; if a name occurs twice, the later entry replaces the
  // earlier.
  for (const auto& s : read_fbbs(dir).sections)
    for (const auto& e : s.entries) m[e.name.substr(0, e.name.find_last_not_of(' ') + 1)] = e;
  return m;
}

TEST(FileIdDizValidation, NewFilesDescribedOnlyWithTheOption) {
  for (bool diz : {false, true}) {
    SCOPED_TRACE(diz);
    test::AreaDir area;
    const std::string zip =
        archive_bytes(ArchiveKind::Zip, {{"FILE_ID.DIZ", "COOLTOOL 2.0\r\nDoes cool things\r\n"}});
    area.put("COOL.ZIP", zip);
    area.put("BROKEN.ZIP", zip.substr(0, zip.size() / 3));
    area.put("NODIZ.ZIP", archive_bytes(ArchiveKind::Zip, {{"A.TXT", "a"}}));
    area.put("BINARY.ZIP",
             archive_bytes(ArchiveKind::Zip, {{"FILE_ID.DIZ", std::string("\0\0\0bin", 6)}}));
    // The same text outside an archive must not be taken as a description.
    area.put("PLAIN.TXT", "COOLTOOL 2.0\r\n");
    // Holds a readable DIZ as well, so its kept description shows that listed files are not
    // described anew.
    area.put("OLD.ZIP", zip);
    fbbs_entry old{"OLD.ZIP", "1", "01-01-93", "01-01-93", ' ', "Kept description", "", ""};
    area.put("files.bbs", entry_line(old) + "\r\n");

    AreaResult r = validate_area(area.path(), run_options(diz), FbbsWriteOptions{24, "V", {}});
    ASSERT_TRUE(r) << r.error().text;
    // The five files not yet listed; OLD.ZIP and the listing itself do not count.
    EXPECT_EQ(r->counts.added, 5);
    EXPECT_EQ(r->counts.described, diz ? 1 : 0);
    auto e = entries_of(area.path());
    EXPECT_EQ(e.at("COOL.ZIP").desc, diz ? "COOLTOOL 2.0" : "Uploaded by: Sysop");
    EXPECT_EQ(e.at("COOL.ZIP").more, diz ? "Does cool things " : "");
    for (const char* plain : {"BROKEN.ZIP", "NODIZ.ZIP", "BINARY.ZIP", "PLAIN.TXT"}) {
      EXPECT_EQ(e.at(plain).desc, "Uploaded by: Sysop") << plain;
      EXPECT_EQ(e.at(plain).more, "") << plain;
    }
    // A file the listing had keeps its own description.
    EXPECT_EQ(e.at("OLD.ZIP").desc, "Kept description");
    if (diz) {
      // start_col 24 puts the bar in column 24, after 23 blanks, and the blank that ends the
      // stored text is not written.
      EXPECT_THAT(area.get("files.bbs"),
                  ::testing::HasSubstr("\r\n" + std::string(23, ' ') + "| Does cool things\r\n"));
    }
  }
}

}  // namespace
}  // namespace orv
