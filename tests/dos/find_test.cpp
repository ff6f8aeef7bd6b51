// Directory search: 8.3 visibility, DOS wildcards, attribute filters, sizes and times.
#include "dos/find.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <set>

#include "dos/clock.h"
#include "dos/path.h"
#include "tree.h"

namespace {

using dostest::TempTree;
using Names = std::set<std::string>;

// A valid name has one to eight characters, then optionally a dot and one to three more. Case does
// not matter; spaces and the signs + [ ] ; are refused. The punctuation row passes with seven
// characters before the dot and three after. "\x81" stands in its own literal because B and E are
// hex digits and would be read into the escape.
TEST(DosName, ValidEightThreeNames) {
  struct Case {
    const char* name;
    bool valid;
  };
  const Case cases[] = {
      {"FILES.BBS", true},
      {"files.bbs", true},
      {"A", true},
      {"ABCDEFGH.IJK", true},
      {"ABCDEFGHI", false},
      {"A.ABCD", false},
      {"A.B.C", false},
      {".HIDDEN", false},
      {"NAME.", false},
      {"", false},
      {"MY FILE", false},
      {"A+B.TXT", false},
      {"A[1].TXT", false},
      {"$#&!-_@.~{}", true},
      {"\x81"
       "BER.TXT",
       true},
      {"A;B", false},
  };
  for (const Case& k : cases) EXPECT_EQ(dos::is_dos_name(k.name), k.valid) << k.name;
}

TEST(Wildcards, DosSemantics) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  const Case cases[] = {
      {"*.*", "FILES.BBS", true},
      {"*.*", "NOEXT", true},
      {"*", "NOEXT", true},
      {"*", "FILES.BBS", false},  // "*" has no extension
      {"*.eco", "HUB01.ECO", true},
      {"*.ECO", "hub01.eco", true},
      {"*.ECO", "HUB01.ECX", false},
      {"F????001.E01", "F1234001.E01", true},
      {"F????001.E01", "F123001.E01", false},
      {"F????001.E01", "G1234001.E01", false},
      {"A?.TXT", "A.TXT", true},
      {"A?.TXT", "AB.TXT", true},  // "?" also matches nothing at the end
      {"A?.TXT", "ABC.TXT", false},
      {"A*B.TXT", "AXYZ.TXT", true},  // after "*" nothing counts
      {"FILES.*", "FILES", true},
      {"FILES.BBS", "files.bbs", true},
      {"FILES", "FILES.BBS", false},
      {"*.?BS", "X.CBS", true},
      {"*.?BS", "X.BAS", false},
      {"", "X", false},
  };
  for (const Case& k : cases)
    EXPECT_EQ(dos::wild_match(k.pattern, k.name), k.match) << k.pattern << " ~ " << k.name;
}

class FindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.file("c/area/FILE1.TXT", "12345");
    t.file("c/area/file2.txt", "");
    t.file("c/area/NoExt", "x");
    t.file("c/area/LongFileName.txt", "x");
    t.file("c/area/a.b.c", "x");
    t.file("c/area/.hidden", "x");
    // Two dots put this name outside 8.3, so a hidden search counts it as skipped, while .hidden
    // is listed as .HIDDEN although is_dos_name refuses that spelling.
    t.file("c/area/.config.json", "x");
    t.file("c/area/hub.eco", "x");
    t.file("c/area/f1234001.e01", "x");
    t.file("c/area/f12345001.e01", "x");
    t.file("c/area/RO.TXT", "x", 0444);
    // The twins differ in case, which needs a case-sensitive host file system, and in size: one
    // byte here, two in TWIN.DAT, so the size tells which of them was listed.
    t.file("c/area/Twin.DAT", "x");
    t.file("c/area/TWIN.DAT", "xy");
    t.dir("c/area/SubDir");
    t.dir("c/area/Long Directory");
    dos::init_drives("C=" + t.path("c"), t.path("c"));
  }
  TempTree t;
};

// The set folds repeated names into one, so a caller that must rule out duplicates also compares
// entries.size().
Names names_of(const dos::FindResult& r) {
  Names n;
  for (const auto& e : r.entries) n.insert(e.name);
  return n;
}

TEST_F(FindTest, PatternsAndAttributeFilters) {
  using namespace dos::attr;
  struct Case {
    const char* pattern;
    unsigned attrs;
    Names names;
    int skipped, twins;
  };
  const Names normal = {"FILE1.TXT",    "FILE2.TXT", "NOEXT",   "HUB.ECO",
                        "F1234001.E01", "RO.TXT",    "TWIN.DAT"};
  // The Directory and Hidden bits add entries to the normal files; they do not select those kinds
  // alone.
  Names with_dirs = normal;
  with_dirs.insert("SUBDIR");
  Names with_hidden = normal;
  with_hidden.insert(".HIDDEN");
  // The skipped count covers entries that pass the pattern and the attributes but have no 8.3
  // form. Under *.* these are LongFileName.txt, a.b.c and f12345001.e01; Directory adds "Long
  // Directory", Hidden adds .config.json. With "*" and Directory just "Long Directory" remains,
  // since the others have an extension.
  const Case cases[] = {
      // two long names and a name with two dots; one case twin
      {"C:\\AREA\\*.*", Normal, normal, 3, 1},
      {"C:\\area\\*.*", Directory, with_dirs, 4, 1},
      {"c:/area/*.*", Hidden, with_hidden, 4, 1},
      {"\\AREA\\FILE?.TXT", Normal, {"FILE1.TXT", "FILE2.TXT"}, 0, 0},
      {"C:\\AREA\\*.eco", Normal, {"HUB.ECO"}, 0, 0},
      {"C:\\AREA\\F????001.E01", Normal, {"F1234001.E01"}, 0, 0},
      {"C:\\AREA\\*", Directory, {"NOEXT", "SUBDIR"}, 1, 0},
      {"C:\\AREA\\twin.dat", Normal, {"TWIN.DAT"}, 0, 1},
      {"C:\\AREA\\NOPE.*", Normal, {}, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.pattern);
    dos::FindResult r = dos::find_files(k.pattern, k.attrs);
    EXPECT_TRUE(r.dir_found);
    EXPECT_EQ(names_of(r), k.names);
    EXPECT_EQ(r.skipped, k.skipped);
    EXPECT_EQ(r.twins, k.twins);
    EXPECT_EQ(r.entries.size(), k.names.size());  // each name once
  }
}

TEST_F(FindTest, RelativePatternAndMissingDirectories) {
  ASSERT_TRUE(dos::change_dir("AREA"));
  EXPECT_EQ(names_of(dos::find_files("FILE?.*")), (Names{"FILE1.TXT", "FILE2.TXT"}));
  // With no backslash after the colon, the search runs in the current directory of C:, which
  // change_dir has set to AREA.
  EXPECT_EQ(names_of(dos::find_files("C:RO.*")), Names{"RO.TXT"});
  // dir_found tells a missing directory from an empty result: C:\AREA\NOPE.* finds its directory
  // but no entries, whereas here the part before the last backslash does not exist, names an
  // absent drive, or is a plain file.
  for (const char* missing : {"C:\\NOPE\\*.*", "Q:\\*.*", "\\AREA\\FILE1.TXT\\*.*"}) {
    dos::FindResult r = dos::find_files(missing);
    EXPECT_FALSE(r.dir_found) << missing;
    EXPECT_TRUE(r.entries.empty()) << missing;
  }
}

TEST_F(FindTest, EntryAttributesSizeAndLocalTime) {
  const std::time_t when = dos::local_time(2024, 7, 14, 13, 45, 30);
  // utimensat takes the access time first and the modification time second; both get the same
  // moment. It is built from local time, so the hour reads back as 13 whatever the zone.
  struct timespec times[2] = {{when, 0}, {when, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, t.path("c/area/FILE1.TXT").c_str(), times, 0), 0);
  struct timespec old[2] = {{86400 * 365, 0}, {86400 * 365, 0}};  // 1971
  ASSERT_EQ(::utimensat(AT_FDCWD, t.path("c/area/RO.TXT").c_str(), old, 0), 0);

  dos::FindResult r = dos::find_files("C:\\AREA\\*.*", dos::attr::Directory | dos::attr::Hidden);
  // A missing name is recorded as a failure and yields an empty entry, so the end iterator is not
  // dereferenced. ASSERT_NE would not compile here, as it needs a function returning void.
  auto get = [&](const std::string& name) {
    auto it = std::find_if(r.entries.begin(), r.entries.end(),
                           [&](const dos::FindEntry& e) { return e.name == name; });
    EXPECT_NE(it, r.entries.end()) << name;
    return it == r.entries.end() ? dos::FindEntry{} : *it;
  };
  dos::FindEntry f = get("FILE1.TXT");
  EXPECT_EQ(f.size, 5u);
  EXPECT_EQ(f.attrib, dos::attr::Archive);
  EXPECT_EQ(f.time.year, 2024);
  EXPECT_EQ(f.time.month, 7);
  EXPECT_EQ(f.time.day, 14);
  EXPECT_EQ(f.time.hour, 13);
  EXPECT_EQ(f.time.minute, 45);
  EXPECT_EQ(f.time.second, 30);

  dos::FindEntry ro = get("RO.TXT");
  EXPECT_EQ(ro.attrib, dos::attr::Archive | dos::attr::ReadOnly);
  EXPECT_EQ(ro.time.year, 1980);  // DOS cannot date earlier
  EXPECT_EQ(ro.time.month, 1);
  EXPECT_EQ(ro.time.day, 1);

  EXPECT_EQ(get("SUBDIR").attrib, dos::attr::Directory);
  EXPECT_EQ(get(".HIDDEN").attrib, dos::attr::Archive | dos::attr::Hidden);
  // Of the case twins the upper-case name is the one resolution picks: it shows.
  EXPECT_EQ(get("TWIN.DAT").size, 2u);
}

TEST_F(FindTest, SizeIsCutToThirtyTwoBits) {
  int fd = ::open(t.path("c/area/BIG.DAT").c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, off_t{5} << 30), 0);  // sparse, 5 GiB
  ::close(fd);
  dos::FindResult r = dos::find_files("C:\\AREA\\BIG.DAT");
  ASSERT_EQ(r.entries.size(), 1u);
  // 5 GiB is 5,368,709,120 bytes, above the 32-bit maximum of 4,294,967,295, and the size stops at
  // that maximum. Keeping just the low 32 bits would give 0x40000000, a believable 1 GiB.
  EXPECT_EQ(r.entries[0].size, 0xFFFFFFFFu);
}

TEST_F(FindTest, FinderWalksTheSameEntries) {
  dos::Finder finder;
  Names seen;
  // A successful first() already stands on a match, so entry() is read before next() moves on.
  for (bool more = finder.first("C:\\AREA\\*.TXT"); more; more = finder.next())
    seen.insert(finder.entry().name);
  EXPECT_EQ(seen, (Names{"FILE1.TXT", "FILE2.TXT", "RO.TXT"}));
  EXPECT_FALSE(finder.next());
  // The same finder starts a new search after running out, and a search without a match fails at
  // first().
  EXPECT_FALSE(finder.first("C:\\AREA\\*.ZZZ"));
}

}  // namespace
