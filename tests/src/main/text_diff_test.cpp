// The unified diff of the dry run and the preview: hunks and their ranges, CR LF and Ctrl-Z
// not shown as changes, control bytes in caret form, new files, and files far apart.
#include "main/text_diff.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <vector>

namespace {

using ::testing::HasSubstr;

// Pairs of file contents go through orv::unified_diff, and the result is checked in three ways:
// literally for small cases, by its outline for files with no line in common, and by round trip
// for random ones, where apply_diff replays the diff on the old lines and must arrive at the new
// ones. Input lines may end in CR LF, while the diff's own lines end in LF alone. The last test
// joins the diffs of several files through diff_of_changes.
TEST(TextDiff, HunksOfChangedLines) {
  struct Case {
    const char* name;
    std::optional<std::string> before;
    std::string after;
    std::string expected;  // after the two header lines
  };
  const std::string ten = "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n";
  // In a range a count of 1 is left out, as in "-1 +1", and a side without lines is written 0,0.
  const Case cases[] = {
      {"one line changed", ten, "1\r\n2\r\n3\r\n4\r\nfive\r\n6\r\n7\r\n8\r\n9\r\n10\r\n",
       "@@ -2,7 +2,7 @@\n 2\n 3\n 4\n-5\n+five\n 6\n 7\n 8\n"},
      {"line added at the end", ten, ten + "11\r\n", "@@ -8,3 +8,4 @@\n 8\n 9\n 10\n+11\n"},
      {"first line removed", ten, ten.substr(3), "@@ -1,4 +1,3 @@\n-1\n 2\n 3\n 4\n"},
      {"two changes far apart make two hunks", ten,
       "one\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\nten\r\n",
       "@@ -1,4 +1,4 @@\n-1\n+one\n 2\n 3\n 4\n@@ -7,4 +7,4 @@\n 7\n 8\n 9\n-10\n+ten\n"},
      {"two changes close together make one", ten,
       "1\r\n2\r\nthree\r\n4\r\n5\r\nsix\r\n7\r\n8\r\n9\r\n10\r\n",
       "@@ -1,9 +1,9 @@\n 1\n 2\n-3\n+three\n 4\n 5\n-6\n+six\n 7\n 8\n 9\n"},
      {"new file", std::nullopt, "a\r\nb\r\n", "@@ -0,0 +1,2 @@\n+a\n+b\n"},
      {"emptied", std::string("a\r\n"), "", "@@ -1 +0,0 @@\n-a\n"},
      {"colour sequences in caret form", std::string("x\r\n"), "\x1b[1;33mx\x1b[0m\r\n",
       "@@ -1 +1 @@\n-x\n+^[[1;33mx^[[0m\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::string d = orv::unified_diff("C:\\A\\FILES.BBS", k.before, k.after);
    // A file that did not exist before is headed /dev/null on the old side; the new side keeps its
    // DOS name.
    std::string head = std::string("--- ") + (k.before ? "C:\\A\\FILES.BBS" : "/dev/null") +
                       "\n+++ C:\\A\\FILES.BBS\n";
    // This must stop the test on a mismatch, because substr below throws when the diff is shorter
    // than the header.
    ASSERT_EQ(d.substr(0, head.size()), head);
    EXPECT_EQ(d.substr(head.size()), k.expected);
  }
}

TEST(TextDiff, LineEndsAndTheEndMarkAreNoChange) {
  EXPECT_EQ(orv::unified_diff("F", std::string("a\r\nb\r\n\x1a"), "a\nb\n"), "");
  // A last line without a line end equals the same line with one.
  EXPECT_EQ(orv::unified_diff("F", std::string("a\r\nb"), "a\r\nb\r\n"), "");
  // Code page 437 stays as it is (the viewer or the batch output converts it).
  EXPECT_THAT(orv::unified_diff("F", std::string("Caf\x82\r\n"), "Caf\x82 \xC9\r\n"),
              HasSubstr("+Caf\x82 \xC9\n"));
}

// A record file (USER.CTL) is no text: its bytes are compared as they are, even past a byte
// that ends a DOS text, and the diff names the sizes instead of showing the records (their
// passwords among them) as lines; the bytes that differ are counted place by place.
TEST(TextDiff, BinaryFilesAreComparedWholeAndNotShown) {
  using namespace std::string_literals;
  struct Case {
    const char* name;
    std::optional<std::string> before;
    std::string after;
    std::string expected;  // after the two header lines; empty: no diff at all
  };
  const std::string rec = "\0Anna\0PW1SECRET\0\x1a\x05\0"s;
  const Case cases[] = {
      {"same bytes", rec, rec, ""},
      {"a byte changed past Ctrl-Z", rec, rec.substr(0, rec.size() - 2) + "\x06\0"s,
       "binary file: 19 bytes, then 19 bytes (1 byte differs)\n"},
      {"grown", rec, rec + "\0\0"s, "binary file: 19 bytes, then 21 bytes (2 bytes differ)\n"},
      {"line ends count in a binary file", "a\r\n\0"s, "a\n\0"s,
       "binary file: 4 bytes, then 3 bytes (3 bytes differ)\n"},
      {"text becomes binary", "a\r\n"s, rec,
       "binary file: 3 bytes, then 19 bytes (19 bytes differ)\n"},
      {"new binary file", std::nullopt, rec, "binary file: 19 bytes\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::string d = orv::unified_diff("C:\\GT\\USER.CTL", k.before, k.after);
    if (k.expected.empty()) {
      EXPECT_EQ(d, "");
      continue;
    }
    std::string head = std::string("--- ") + (k.before ? "C:\\GT\\USER.CTL" : "/dev/null") +
                       "\n+++ C:\\GT\\USER.CTL\n";
    ASSERT_EQ(d.substr(0, std::min(d.size(), head.size())), head);
    EXPECT_EQ(d.substr(head.size()), k.expected);
    EXPECT_EQ(d.find("SECRET"), std::string::npos);
  }
}

TEST(TextDiff, FilesFarApartAreTakenOutAndPutInWhole) {
  std::string a, b;
  // No line is shared, so the expected result is a single hunk with all 3000 removals ahead of the
  // 3000 additions.
  for (int i = 0; i < 3000; ++i) {
    a += "old " + std::to_string(i) + "\r\n";
    b += "new " + std::to_string(i) + "\r\n";
  }
  std::string d = orv::unified_diff("F", a, b);
  EXPECT_THAT(d, HasSubstr("@@ -1,3000 +1,3000 @@\n-old 0\n"));
  EXPECT_THAT(d, HasSubstr("-old 2999\n+new 0\n"));
  // The expected tail is exactly ten characters long.
  EXPECT_EQ(d.substr(d.size() - 10), "+new 2999\n");
}

// Applies a unified diff to `before` (lines without ends); fails the test on a context or
// removed line that does not match.
std::vector<std::string> apply_diff(const std::vector<std::string>& before,
                                    const std::string& diff) {
  std::vector<std::string> out;
  size_t at = 0;  // next line of `before` not yet copied
  std::istringstream in(diff);
  std::string line;
  std::getline(in, line);  // ---
  std::getline(in, line);  // +++
  while (std::getline(in, line)) {
    if (line.rfind("@@ -", 0) == 0) {
      // stoi stops at the comma or blank, so "@@ -2,7 +2,7 @@" gives 2.
      int start = std::stoi(line.substr(4));
      size_t comma = line.find(',');
      size_t space = line.find(' ', 4);
      // The comma belongs to the old range only if it comes before the blank that ends it. In "@@
      // -1 +1,3 @@" it comes later, and the old count is 1.
      bool empty = comma < space && std::stoi(line.substr(comma + 1)) == 0;
      // Line numbers count from 1, so start 2 means index 1. An old range of no lines names the
      // line after which text goes in, so its start is already the number of lines to copy first.
      size_t first = static_cast<size_t>(empty ? start : start - 1);
      EXPECT_GE(first, at) << diff;
      while (at < first) out.push_back(before[at++]);
      continue;
    }
    const std::string text = line.substr(1);
    if (line[0] == '+') {
      out.push_back(text);
    } else {
      EXPECT_LT(at, before.size()) << diff;
      // EXPECT_LT does not stop the function, so this return prevents a read past the end of
      // `before`.
      if (at >= before.size()) return out;
      EXPECT_EQ(before[at], text) << diff;
      // Context and removed lines both use up an old line, but just the context line reaches the
      // output.
      if (line[0] == ' ') out.push_back(text);
      ++at;
    }
  }
  while (at < before.size()) out.push_back(before[at++]);
  return out;
}

TEST(TextDiff, ApplyingTheDiffGivesTheNewFile) {
  // The fixed seed gives the same 400 pairs on each run.
  std::mt19937 rng(17);
  for (int round = 0; round < 400; ++round) {
    auto lines = [&](size_t n) {
      std::vector<std::string> v;
      for (size_t i = 0; i < n; ++i)
        v.push_back(std::string(1, static_cast<char>('a' + rng() % 4)));
      return v;
    };
    // Lengths of 0 to 29 include empty files, and four possible letters make repeated lines
    // common. Several diffs can then be right, so the test compares the result of applying one and
    // not its text.
    std::vector<std::string> a = lines(rng() % 30), b = lines(rng() % 30);
    std::string ta, tb;
    for (const auto& l : a) ta += l + "\r\n";
    for (const auto& l : b) tb += l + "\r\n";
    SCOPED_TRACE(ta + "=>" + tb);
    std::string d = orv::unified_diff("F", ta, tb);
    if (a == b) {
      EXPECT_EQ(d, "");
      continue;
    }
    EXPECT_EQ(apply_diff(a, d), b);
  }
}

TEST(TextDiff, ChangesOfAPreview) {
  // The middle entry changes nothing and must leave no trace, not even its header lines.
  std::vector<dos::PendingChange> changes = {
      {"C:\\A\\FILES.BBS", "/a/FILES.BBS", std::string("a\r\n"), "b\r\n"},
      {"C:\\A\\SAME.BBS", "/a/SAME.BBS", std::string("s\r\n"), "s\r\n"},
      {"C:\\B\\FILES.CBS", "/b/FILES.CBS", std::nullopt, "c\r\n"},
  };
  EXPECT_EQ(orv::diff_of_changes(changes),
            "--- C:\\A\\FILES.BBS\n+++ C:\\A\\FILES.BBS\n@@ -1 +1 @@\n-a\n+b\n"
            "--- /dev/null\n+++ C:\\B\\FILES.CBS\n@@ -0,0 +1 @@\n+c\n");
}

}  // namespace
