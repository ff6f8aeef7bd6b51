// The help compiler: source translation, refusals with their source lines, and the binary
// layout read back through the viewer's reader (kit/help.h).
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "help/compiler/help_layout.h"
#include "help/compiler/topic_source.h"
#include "kit/help.h"

namespace {

// Holds what one in-memory compile leaves behind. The acceptance tests want errors empty and then
// look at topics, while the refusal table looks at errors alone.
struct Compiled {
  std::vector<helpc::Topic> topics;
  std::vector<helpc::Diagnostic> errors;
};

// Runs the three stages in the order they depend on each other: the source becomes topics, the
// required list becomes entries, and check_topics then compares the two. All stages share one
// errors vector, so a test that counts errors sees faults of every stage. The names t.txt and
// req.txt tell the refusal cases which input was blamed.
Compiled compile(const std::string& source, const std::string& required = "",
                 helpc::Limits limits = {}) {
  Compiled c;
  helpc::parse_source(source, "t.txt", limits, c.topics, c.errors);
  auto req = helpc::parse_required(required, "req.txt", c.errors);
  helpc::check_topics(c.topics, req, c.errors);
  return c;
}

// Starts at the highest byte, at + 3, and shifts down to at, so the bytes 70 00 00 00 give 0x70,
// which is 112. The cast is needed because a plain char may be signed: a byte FF would then extend
// into the upper bits. The caller makes sure that four bytes exist at that place.
uint32_t le32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
  return v;
}

TEST(HelpCompiler, TranslatesReadableCodesIntoTheFileBytes) {
  struct Case {
    std::string source, bytes;
  };
  // Shows which arguments are hex and which are decimal: attr, bg, fg and x take hex digits, while
  // {col:20} becomes byte 14 hex and {rep:C4:12} takes its character in hex and its count in
  // decimal, C4 then 0C. The literals are cut into pieces because \x swallows every hex digit
  // after it, so "\x1bA" in one piece would not be an escape byte followed by A.
  const std::vector<Case> cases = {
      {"{attr:4E}Title{attr:4F}",
       "\x1b"
       "A\x4e"
       "Title\x1b"
       "A\x4f"},
      {"{bg:10}{fg:0E}x",
       "\x1b"
       "B\x10\x1b"
       "F\x0e"
       "x"},
      {"a{col:20}b{row:3}",
       "a\x1b"
       "C\x14"
       "b\x1b"
       "R\x03"},
      {"{rep:C4:12}",
       "\x1b"
       "D\xc4\x0c"},
      {"{bright}{blink}{swap}{+}{-}", "\x1bI\x1bL\x1bX\x1b+\x1b-"},
      {"{eol}{eos}{cls}",
       "\x1b"
       "EL\x1b"
       "ES\x1b"
       "EW"},
      {"a{tab}b{bell}", "a\tb\a"},
      {"{x:B3} {{braces}", "\xb3 {braces}"},
      {"up ^^ caret", "up ^^ caret"},
  };
  for (const auto& c : cases) {
    // The heading makes the case text the one line of topic 1, which is why exactly one topic and
    // one line are expected below.
    auto out = compile("@topic 1 One\n" + c.source + "\n");
    // The streamed text is evaluated on failure alone, so errors[0] is not touched while the
    // vector is empty.
    ASSERT_TRUE(out.errors.empty()) << c.source << ": " << out.errors[0].text();
    ASSERT_EQ(out.topics.size(), 1u);
    ASSERT_EQ(out.topics[0].lines.size(), 1u) << c.source;
    EXPECT_EQ(out.topics[0].lines[0].bytes, c.bytes) << c.source;
  }
}

TEST(HelpCompiler, RefusesFaultySourcesNamingTheLine) {
  struct Case {
    const char* what;
    std::string source, required;
    // The first value is the window width in columns and the second the lines on a page. Zero
    // leaves that check off, so {62, 0} tests width alone and {0, 2} tests page length alone.
    helpc::Limits limits;
    std::string file;
    int line;
    // A fragment to be found in the diagnostic, not its full wording.
    std::string message;
  };
  const std::string links21 = [] {
    std::string s;
    for (int i = 0; i < 21; ++i) s += "^One^\n";
    return s;
  }();
  const std::vector<Case> cases = {
      {"duplicate category",
       "@topic 1 One\nx\n@topic 1 Two\ny\n",
       "",
       {},
       "t.txt",
       3,
       "duplicate category 1"},
      {"duplicate name",
       "@topic 1 One\n@topic 2 ONE\n",
       "",
       {},
       "t.txt",
       2,
       "duplicate topic name"},
      {"broken link",
       "@topic 1 One\nok\nsee ^Two^ here\n",
       "",
       {},
       "t.txt",
       3,
       "link to a missing topic \"Two\""},
      {"line over 79",
       "@topic 1 One\n" + std::string(80, 'x') + "\n",
       "",
       {},
       "t.txt",
       2,
       "line of 80 characters"},
      {"21 links on a page", "@topic 1 One\n" + links21, "", {}, "t.txt", 22, "more than 20 links"},
      {"missing required category",
       "@topic 1 One\n",
       "1 menu\n# c\n7 Delete\n",
       {},
       "req.txt",
       3,
       "category 7 has no topic"},
      {"unknown code", "@topic 1 One\n{nope}\n", "", {}, "t.txt", 2, "unknown code"},
      {"code byte ending a line", "@topic 1 One\n{attr:0A}\n", "", {}, "t.txt", 2, "bad value"},
      {"unclosed caret", "@topic 1 One\nsee ^One\n", "", {}, "t.txt", 2, "without its closing"},
      {"end marker in text", "@topic 1 One\n*e\n", "", {}, "t.txt", 2, "marker"},
      {"name too long",
       "@topic 1 " + std::string(30, 'n') + "\n",
       "",
       {},
       "t.txt",
       1,
       "topic name"},
      {"number zero", "@topic 0 Zero\n", "", {}, "t.txt", 1, "topic number"},
      {"text before a topic", "stray\n@topic 1 One\n", "", {}, "t.txt", 1, "before the first"},
      {"non-ASCII byte", "@topic 1 One\ncaf\xc3\xa9\n", "", {}, "t.txt", 2, "printable ASCII"},
      {"too wide for the window",
       "@topic 1 One\n" + std::string(63, 'w') + "\n",
       "",
       {62, 0},
       "t.txt",
       2,
       "shows 63 columns"},
      {"too many lines on a page",
       "@topic 1 One\na\nb\nc\n*P\nd\n",
       "",
       {0, 2},
       "t.txt",
       1,
       "page of 3 lines"},
      {"bad required line", "@topic 1 One\n", "x1\n", {}, "req.txt", 1, "category number"},
      {"required number without a name", "@topic 1 One\n", "1\n", {}, "req.txt", 1, "its name"},
      {"required name not an identifier",
       "@topic 1 One\n",
       "1 Main-menu bar\n",
       {},
       "req.txt",
       1,
       "its name"},
      {"required name on two numbers",
       "@topic 1 One\n@topic 2 Two\n",
       "1 Menu\n1 Menu again\n2 Menu\n",
       {},
       "req.txt",
       3,
       "name Menu is category 1 (line 1)"},
  };
  for (const auto& c : cases) {
    auto out = compile(c.source, c.required, c.limits);
    // Has to stop the test when the count is wrong, because errors[0] is read right after it.
    ASSERT_EQ(out.errors.size(), 1u) << c.what;
    EXPECT_EQ(out.errors[0].file, c.file) << c.what;
    EXPECT_EQ(out.errors[0].line, c.line) << c.what << ": " << out.errors[0].text();
    EXPECT_NE(out.errors[0].message.find(c.message), std::string::npos)
        << c.what << ": " << out.errors[0].text();
  }
}

TEST(HelpCompiler, RequiredNamesBecomeConstants) {
  std::vector<helpc::Diagnostic> errors;
  auto req = helpc::parse_required(
      "# heading\n1    MainMenu   main menu\n36 EditHostFile FILES.BBS,\n\n"
      "36\tEditHostFile GTDIR.BBS\n9 Execute\n",
      "req.txt", errors);
  ASSERT_TRUE(errors.empty()) << errors[0].text();
  ASSERT_EQ(req.size(), 4u);
  EXPECT_EQ(req[1].name, "EditHostFile");
  EXPECT_EQ(req[3].line, 6);
  const std::string header = helpc::categories_header(req);
  EXPECT_NE(header.find("namespace orv::help {"), std::string::npos) << header;
  size_t main_at = header.find("inline constexpr int MainMenu = 1;\n");
  size_t edit_at = header.find("inline constexpr int EditHostFile = 36;\n");
  size_t exec_at = header.find("inline constexpr int Execute = 9;\n");
  // The three positions must be real before they are compared: npos is the largest size_t, so a
  // missing later constant would pass the order checks.
  ASSERT_NE(main_at, std::string::npos) << header;
  ASSERT_NE(edit_at, std::string::npos) << header;
  ASSERT_NE(exec_at, std::string::npos) << header;
  EXPECT_LT(main_at, edit_at);  // in list order
  EXPECT_LT(edit_at, exec_at);
  // Counts the name anywhere in the header, so a second mention of any form would show up, not
  // just a second declaration.
  int edits = 0;
  for (size_t at = header.find("EditHostFile"); at != std::string::npos;
       at = header.find("EditHostFile", at + 1))
    ++edits;
  EXPECT_EQ(edits, 1) << header;  // a name listed twice is written once
}

TEST(HelpCompiler, AcceptsLinksInAnyCaseAndTextUpToTheLimits) {
  struct Case {
    const char* what;
    std::string source;
    helpc::Limits limits;
  };
  // These sit exactly on the limits that the refusal table crosses by one: 62 columns, 79
  // characters, 3 lines. In the last case the first page has five source lines, and it fits only
  // because the two blank ones before the break are not counted.
  const std::vector<Case> cases = {
      {"links in other cases, a caret",
       "@topic 3 Scan Users\nsee ^scan users^ and ^SCAN USERS^, a ^^ caret\n",
       {}},
      {"62 columns in a 62-column window", "@topic 3 W\n" + std::string(62, 'w') + "\n", {62, 0}},
      {"79 characters", "@topic 3 W\n" + std::string(79, 'w') + "\n", {}},
      {"3 lines on 3-line pages, blank lines before a break dropped",
       "@topic 3 W\na\nb\nc\n\n\n*P\nd\n\n",
       {0, 3}},
  };
  for (const auto& c : cases) {
    // The required list asks for category 3, so each source here has to define topic 3.
    auto out = compile(c.source, "3 the topic\n", c.limits);
    EXPECT_TRUE(out.errors.empty()) << c.what << ": " << out.errors[0].text();
  }
}

TEST(HelpCompiler, LayoutReadsBackThroughTheViewersReader) {
  // Topic 500 comes before topic 2 to show that the index is sorted by number. The source also
  // mixes *P with *p and puts blank lines before a break and before the next heading, which must
  // not reach the pages.
  auto out = compile(
      "# two topics, given out of order\n"
      "@topic 500 Second Topic\n"
      "Page one of the second.\n"
      "Back to ^first^.\n"
      "\n"
      "*P\n"
      "Page two.\n"
      "*p\n"
      "Page three.\n"
      "\n"
      "@topic 2 First\n"
      "Only page.\n");
  ASSERT_TRUE(out.errors.empty()) << out.errors[0].text();
  const std::string file = helpc::write_help_file(out.topics);

  // The head and the index records, byte by byte.
  ASSERT_GE(file.size(), 4u + 3 * 36);
  // After this 4-byte head come records of 36 bytes: the number at 0, the name at 2 and the text
  // offset at 32. Record 0 starts at byte 4, record 1 at 40 and the closing record at 76.
  EXPECT_EQ(file.substr(0, 4), "*I\r\n");
  EXPECT_EQ(static_cast<unsigned char>(file[4]), 2);
  EXPECT_EQ(static_cast<unsigned char>(file[5]), 0);
  // The explicit length 6 keeps the NUL in the expected string; without it the constructor would
  // stop at the NUL.
  EXPECT_EQ(file.substr(6, 6), std::string("First\0", 6));
  // 500 is 0x1F4, so the low byte F4 comes first and 01 follows.
  EXPECT_EQ(static_cast<unsigned char>(file[40]), 500 & 0xFF);
  EXPECT_EQ(static_cast<unsigned char>(file[41]), 500 >> 8);
  // The third record belongs to no topic: its offset of all ones marks the end of the index.
  EXPECT_EQ(le32(file, 4 + 2 * 36 + 32), 0xFFFFFFFFu);
  const uint32_t first = le32(file, 4 + 32), second = le32(file, 4 + 36 + 32);
  // The first text follows the index directly, at 4 + 3 * 36 = 112.
  EXPECT_EQ(first, 4u + 3 * 36);
  EXPECT_EQ(file.substr(first, 16), "Only page.\r\n*E\r\n");
  EXPECT_EQ(file.substr(second, 25), "Page one of the second.\r\n");
  EXPECT_EQ(file.substr(file.size() - 17), "Page three.\r\n*E\r\n");

  // One stream serves the index, the page reads and the name search. The search comes after a
  // request for a page past the end, so it also shows that the reader can still use the stream
  // then.
  std::istringstream in(file);
  const auto index = kit::help_read_index(in);
  ASSERT_EQ(index.size(), 2u);
  EXPECT_EQ(index[0], (kit::HelpIndexEntry{2, "First", first}));
  EXPECT_EQ(index[1], (kit::HelpIndexEntry{500, "Second Topic", second}));

  struct PageCase {
    int page;
    std::vector<std::string> lines;
    bool has_next, exists;
  };
  // Pages count from 0. Page 2 is the last one, so it exists but has no next; page 3 must report
  // that it does not exist instead of repeating an earlier page.
  const std::vector<PageCase> pages = {
      {0, {"Page one of the second.", "Back to ^first^."}, true, true},
      {1, {"Page two."}, true, true},
      {2, {"Page three."}, false, true},
      {3, {}, false, false},
  };
  for (const auto& p : pages) {
    auto got = kit::help_read_page(in, second, p.page);
    EXPECT_EQ(got.lines, p.lines) << "page " << p.page;
    EXPECT_EQ(got.has_next, p.has_next) << "page " << p.page;
    EXPECT_EQ(got.exists, p.exists) << "page " << p.page;
  }
  auto linked = kit::help_find(in, "FIRST");
  ASSERT_TRUE(linked.has_value());
  EXPECT_EQ(linked->number, 2);
}

}  // namespace
