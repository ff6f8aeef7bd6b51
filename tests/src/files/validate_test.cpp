// Validation of one area: matching entries against the directory table, offline marks,
// returned files, new entries and their placement, and the rewrite of FILES.BBS.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <random>

#include "area_dir.h"
#include "dos/replace.h"
#include "files/listing_sort.h"
#include "files/validate_area.h"

namespace orv {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

fbbs_entry entry(const std::string& name, char flag = ' ', const std::string& desc = "old desc",
                 const std::string& more = "") {
  fbbs_entry e;
  e.name = name;
  e.size = "       1";
  e.ul_date = "01-02-93";
  e.file_date = "01-01-93";
  e.flag = flag;
  e.desc = desc;
  e.more = more;
  return e;
}

FbbsListing listing(std::vector<std::vector<fbbs_entry>> sections) {
  FbbsListing l;
  for (auto& s : sections) l.sections.push_back({{" heading"}, std::move(s)});
  l.old_count = l.sections.size();
  l.existed = true;
  return l;
}

ValidateOptions options(char placement, int vsort = 0) {
  ValidateOptions o;
  o.placement = placement;
  o.vSort = vsort;
  o.run_time.tm_year = 126;
  o.run_time.tm_mon = 11;
  o.run_time.tm_mday = 22;
  return o;
}

// An entry line as the listing holds it, with its CR LF.
std::string bbs(const std::string& name, const std::string& size, char flag,
                const std::string& desc, const std::string& ul = "01-01-93",
                const std::string& fd = "01-01-93") {
  fbbs_entry e{name, size, ul, fd, flag, desc, "", ""};
  return entry_line(e) + "\r\n";
}

std::vector<std::string> names(const FbbsSection& s) {
  std::vector<std::string> v;
  for (const auto& e : s.entries) v.push_back(e.name);
  return v;
}

TEST(ValidateMatch, EntriesAgainstFilesTest) {
  std::vector<DirRow> rows = {{"A.ZI", 1500, "05-05-95"},    {"A.ZIP", 20, "05-06-95"},
                              {"LOWER.ZIP", 7, "05-07-95"},  {"DUP.ZIP", 3000, "05-08-95"},
                              {"BACK.ZIP", 999, "05-09-95"}, {"KEEP.ZIP", 1005, "05-10-95"}};
  FbbsListing l = listing({{
      entry("A.ZIP       "),  // prefix: takes A.ZI, scanned first
      entry("lower.zip   "),  // case differs: no match
      entry("DUP.ZIP     "),
      entry("DUP.ZIP     "),  // first one matches
      entry("BACK.ZIP    ", '*', "old desc", "kept more "),
      entry("KEEP.ZIP    ", ' ', "kept desc"),
      entry("GONE.ZIP    "),
  }});
  ValidateCounts n = validate_listing(l, rows, options('E'));
  const auto& e = l.sections[0].entries;
  EXPECT_EQ(e[0].size, "1,500");
  EXPECT_EQ(e[0].flag, ' ');
  EXPECT_EQ(e[1].flag, '*');
  EXPECT_EQ(e[2].size, "3,000");
  EXPECT_EQ(e[2].flag, ' ');
  EXPECT_EQ(e[3].flag, '*');
  // A returned file: re-dated, new description, continuation kept, size refreshed.
  EXPECT_EQ(e[4], (fbbs_entry{"BACK.ZIP", "999", "12-22-26", "05-09-95", ' ', "Uploaded by: Sysop",
                              "kept more ", ""}));
  // A file that stayed: only its size text changes.
  fbbs_entry keep = entry("KEEP.ZIP    ", ' ', "kept desc");
  keep.size = "1,005";
  EXPECT_EQ(e[5], keep);
  EXPECT_EQ(e[6].flag, '*');
  // The unmatched files A.ZIP and LOWER.ZIP form the new section, in scan order.
  ASSERT_EQ(l.sections.size(), 2u);
  EXPECT_THAT(names(l.sections[1]), ElementsAre("A.ZIP", "LOWER.ZIP"));
  EXPECT_EQ(l.sections[1].entries[1], (fbbs_entry{"LOWER.ZIP", "7", "12-22-26", "05-07-95", ' ',
                                                  "Uploaded by: Sysop", "", ""}));
  EXPECT_EQ(n.matched, 4);
  EXPECT_EQ(n.offline, 3);
  EXPECT_EQ(n.returned, 1);
  EXPECT_EQ(n.added, 2);
  EXPECT_EQ(n.resized, 3);  // A.ZIP, DUP.ZIP and KEEP.ZIP; a returned file is counted back
}

TEST(ValidateMatch, OfflineCountsOnlyEntriesThisRunMarks) {
  std::vector<DirRow> rows = {{"HERE.ZIP", 10, "05-06-95"}};
  FbbsListing l = listing({{
      entry("HERE.ZIP    "),
      entry("GONE.ZIP    "),                              // goes offline now
      entry("LONGGONE.ZIP", '*', "old"),                  // was offline already
      parse_entry_line("\tA heading indented by a tab"),  // written back as it stands
  }});
  ValidateCounts n = validate_listing(l, rows, options('E'));
  EXPECT_EQ(l.sections[0].entries[1].flag, '*');
  EXPECT_EQ(l.sections[0].entries[2].flag, '*');
  EXPECT_EQ(entry_line(l.sections[0].entries[3]), "\tA heading indented by a tab");
  EXPECT_EQ(n.offline, 1);
  EXPECT_EQ(n.matched, 1);
}

TEST(ValidateMatch, PlacementTest) {
  std::vector<DirRow> rows = {
      {"NEW2.ZIP", 1, "01-01-95"}, {"OLD1.ZIP", 1, "01-01-95"}, {"NEW1.ZIP", 1, "01-01-95"}};
  struct Case {
    char placement;
    bool empty_listing;
    std::vector<std::vector<std::string>> sections;
  } cases[] = {
      {'F', false, {{"OLD1.ZIP    ", "NEW2.ZIP", "NEW1.ZIP"}, {"OLD2.ZIP    "}}},
      {'f', false, {{"OLD1.ZIP    ", "NEW2.ZIP", "NEW1.ZIP"}, {"OLD2.ZIP    "}}},
      {'L', false, {{"OLD1.ZIP    "}, {"OLD2.ZIP    ", "NEW2.ZIP", "NEW1.ZIP"}}},
      {'E', false, {{"OLD1.ZIP    "}, {"OLD2.ZIP    "}, {"NEW2.ZIP", "NEW1.ZIP"}}},
      {'e', false, {{"OLD1.ZIP    "}, {"OLD2.ZIP    "}, {"NEW2.ZIP", "NEW1.ZIP"}}},
      {0, false, {{"OLD1.ZIP    "}, {"OLD2.ZIP    "}}},
      {'F', true, {{"NEW2.ZIP", "OLD1.ZIP", "NEW1.ZIP"}}},
      {'L', true, {{"NEW2.ZIP", "OLD1.ZIP", "NEW1.ZIP"}}},
      {0, true, {{"NEW2.ZIP", "OLD1.ZIP", "NEW1.ZIP"}}},
  };
  for (const auto& c : cases) {
    FbbsListing l = c.empty_listing ? FbbsListing{}
                                    : listing({{entry("OLD1.ZIP    ")}, {entry("OLD2.ZIP    ")}});
    validate_listing(l, rows, options(c.placement));
    std::vector<std::vector<std::string>> got;
    for (const auto& s : l.sections) got.push_back(names(s));
    EXPECT_EQ(got, c.sections) << "placement " << (c.placement ? c.placement : '0')
                               << (c.empty_listing ? " empty" : "");
    // Only a section for new files is beyond the old ones.
    EXPECT_EQ(l.sections.size() > l.old_count,
              c.placement == 'E' || c.placement == 'e' || c.empty_listing);
  }
}

TEST(ValidateMatch, SortsEverySectionTest) {
  std::vector<DirRow> rows = {
      {"C.ZIP", 1, "01-03-95"}, {"B.ZIP", 1, "01-01-95"}, {"A.ZIP", 1, "01-02-95"}};
  struct Case {
    int vsort;
    std::vector<std::string> added;
    std::string old_first;
  } cases[] = {
      {kSortNone, {"C.ZIP", "B.ZIP", "A.ZIP"}, "Z.ZIP       "},
      {kSortAlpha, {"A.ZIP", "B.ZIP", "C.ZIP"}, "Y.ZIP       "},
      {kSortFileDate | kSortDescending, {"C.ZIP", "A.ZIP", "B.ZIP"}, "Z.ZIP       "},
  };
  for (const auto& c : cases) {
    FbbsListing l = listing({{entry("Z.ZIP       "), entry("Y.ZIP       ")}});
    validate_listing(l, rows, options('E', c.vsort));
    EXPECT_EQ(names(l.sections[1]), c.added) << c.vsort;
    EXPECT_EQ(l.sections[0].entries[0].name, c.old_first) << c.vsort;
  }
}

// The indexed matching gives exactly what scanning the table for every entry gives.
TEST(ValidateMatch, SameAsPlainScanTest) {
  std::mt19937 rng(7);
  // Names ending in blanks too, which an entry padded with blanks begins with.
  const char* stems[] = {"A",     "AB",     "ABC", "A.Z", "A.ZI",   "A.ZIP",
                         "B.ZIP", "ab.zip", "C",   "AB ", "A.ZIP  "};
  const int n_stems = sizeof stems / sizeof stems[0];
  for (int round = 0; round < 400; ++round) {
    std::vector<DirRow> rows;
    for (int i = 0, n = rng() % 8; i < n; ++i)
      rows.push_back({stems[rng() % n_stems], static_cast<uint32_t>(rng() % 5000), "01-01-95"});
    std::vector<std::vector<fbbs_entry>> sections(1 + rng() % 3);
    for (auto& s : sections)
      for (int i = 0, n = rng() % 5; i < n; ++i) {
        std::string name = stems[rng() % n_stems];
        if (rng() % 2) name.resize(12, ' ');
        s.push_back(entry(name, rng() % 3 ? ' ' : '*'));
      }
    FbbsListing a = listing(sections), b = listing(sections);
    ValidateOptions o = options("FLE"[rng() % 3]);
    validate_listing(a, rows, o);
    validate_listing_plain(b, rows, o);
    ASSERT_EQ(a.sections, b.sections) << "round " << round;
  }
}

class ValidateArea : public ::testing::Test {
 protected:
  void TearDown() override { dos::inject_write_failure_after(-1); }
  test::AreaDir dir;
  FbbsWriteOptions wo{24, "V9", {}};
};

TEST_F(ValidateArea, DirectoryTableTest) {
  dir.put("ONE.ZIP", std::string(1234, 'x'), 1995, 3, 5);
  dir.put("files.bbs", "");
  dir.put("FILES.CBS", "");
  dir.put("Files.Bak", "");
  dir.put("a-long-name.text", "x");
  dir.put(".hidden", "x");
  dir.put("ro.zip", "x");  // read-only files are files of the area
  std::filesystem::permissions(dir.path() + "/ro.zip", std::filesystem::perms::owner_read);
  std::filesystem::create_directory(dir.path() + "/SUBDIR");
  dir.put("twin.zip", "t");  // one of the two shows, the other is passed over
  dir.put("TWIN.ZIP", "T");
  DirTable t = scan_area(dir.path());
  ASSERT_EQ(t.rows.size(), 3u);
  std::sort(t.rows.begin(), t.rows.end(),
            [](const DirRow& a, const DirRow& b) { return a.name < b.name; });
  EXPECT_EQ(t.rows[1].name, "RO.ZIP");
  EXPECT_EQ(t.rows[2].name, "TWIN.ZIP");
  EXPECT_EQ(t.rows[0].name, "ONE.ZIP");
  EXPECT_EQ(t.rows[0].size, 1234u);
  EXPECT_EQ(t.rows[0].date, "03-05-95");
  EXPECT_EQ(t.skipped, 1);
  EXPECT_EQ(t.twins, 1);
}

TEST_F(ValidateArea, EmptyDirectoryMarksAllOfflineTest) {
  dir.put("FILES.BBS",
          " Heading\r\n" + bbs("A.ZIP", "1", ' ', "one") + bbs("B.ZIP", "2", '*', "two"));
  AreaResult r = validate_area(dir.path(), options('E'), wo);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->no_files);
  EXPECT_EQ(dir.get("FILES.BBS"),
            " Heading\r\n" + bbs("A.ZIP", "1", '*', "one") + bbs("B.ZIP", "2", '*', "two"));
}

TEST_F(ValidateArea, NoListingGetsANewOneTest) {
  dir.put("B.ZIP", "bb", 1995, 3, 5);
  dir.put("A.ZIP", "a", 1995, 3, 6);
  // Placement L, as an earlier area of an ALL run may have left it.
  AreaResult r = validate_area(dir.path(), options('L', kSortAlpha), wo);
  ASSERT_TRUE(r) << r.error().text;
  std::string text = dir.get("FILES.BBS");  // a new listing takes the upper-case name
  EXPECT_THAT(text, HasSubstr("\r\n\r\n FILES.BBS generated by Orvane V9\r\n\r\n"));
  EXPECT_THAT(text, HasSubstr("\r\n New Files on"));
  EXPECT_THAT(text,
              HasSubstr(bbs("A.ZIP", "1", ' ', "Uploaded by: Sysop", "12-22-26", "03-06-95") +
                        bbs("B.ZIP", "2", ' ', "Uploaded by: Sysop", "12-22-26", "03-05-95")));
}

TEST_F(ValidateArea, MissingDirectoryWritesNothingTest) {
  AreaResult r = validate_area(dir.path() + "\\NOSUCH", options('E'), wo);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().failure, AreaError::Failure::NoDirectory);
  EXPECT_FALSE(dir.has("NOSUCH"));
  EXPECT_FALSE(scan_area(dir.path() + "\\NOSUCH").dir_found);
  EXPECT_TRUE(scan_area(dir.path()).dir_found);
}

// Runs fn where files without read permission cannot be read: as this user, or, for root,
// in a child process that has given up root for the user "nobody" (uid 65534). Returns
// fn's result.
bool without_root(const std::function<bool()>& fn) {
  if (geteuid() != 0) return fn();
  pid_t pid = fork();
  if (pid == 0) {
    bool ok = setgid(65534) == 0 && setuid(65534) == 0 && fn();
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(ValidateArea, UnreadableListingIsKeptTest) {
  // A FILES.BBS that is there but cannot be read is not replaced by a new listing of the
  // area's files.
  const std::string old = " Heading\r\n" + bbs("A.ZIP", "1", ' ', "one");
  dir.put("FILES.BBS", old);
  dir.put("NEW.ZIP", "n");
  namespace fs = std::filesystem;
  fs::permissions(dir.path(), fs::perms::all);
  fs::permissions(dir.path() + "/FILES.BBS",
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write);
  EXPECT_TRUE(without_root([&] {
    AreaResult r = validate_area(dir.path(), options('E'), wo);
    return !r && r.error().failure == AreaError::Failure::Unreadable &&
           r.error().text.find("FILES.BBS") != std::string::npos;
  }));
  EXPECT_EQ(dir.get("FILES.BBS"), old);
}

TEST_F(ValidateArea, FailedRewriteKeepsTheListingTest) {
  const std::string old = " Heading\r\n" + bbs("A.ZIP", "1", ' ', "one");
  dir.put("FILES.BBS", old);
  dir.put("NEW.ZIP", "n");
  for (long after : {0L, 10L, 60L}) {
    dos::inject_write_failure_after(after);
    AreaResult r = validate_area(dir.path(), options('E'), wo);
    dos::inject_write_failure_after(-1);
    ASSERT_FALSE(r) << after;
    EXPECT_EQ(r.error().failure, AreaError::Failure::NotWritten);
    EXPECT_FALSE(r.error().text.empty());
    EXPECT_EQ(dir.get("FILES.BBS"), old) << after;
    // No temporary file is left behind in the area.
    int files = 0;
    for (auto& f : std::filesystem::directory_iterator(dir.path())) files += f.is_regular_file();
    EXPECT_EQ(files, 2) << after;
  }
}

}  // namespace
}  // namespace orv
