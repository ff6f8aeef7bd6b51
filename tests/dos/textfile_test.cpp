// DOS text mode: the fgets-shaped pieces, whole lines, CR LF on writing, append, and the
// lines of text held in memory.
#include "dos/textfile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dos/path.h"
#include "tree.h"

namespace {

using dostest::TempTree;
using Pieces = std::vector<std::string>;
using ::testing::ElementsAre;

class TextFileTest : public ::testing::Test {
 protected:
  // Each test has a new tree, so the drive table has to be set again; otherwise C: would still
  // lead to the directory of the test before.
  void SetUp() override {
    dos::init_drives("C=" + t.path("c"), t.path("c"));
    t.dir("c");
  }
  TempTree t;
};

std::string x(size_t n) { return std::string(n, 'x'); }

// As with fgets, the size counts a closing NUL, so a piece holds at most size - 1 characters, and
// CR LF counts as one. With 128, 126 characters and their newline fit, while 127 fill the piece
// and leave "\n" as a piece of its own.
TEST_F(TextFileTest, PiecesAsFgetsGivesThem) {
  struct Case {
    std::string name, bytes;
    size_t size;
    Pieces pieces;
  };
  // Where Ctrl-Z is followed by text the literal is split, because a hex escape takes in every hex
  // digit after it: "\x1acd" would be a single escape.
  const Case cases[] = {
      {"crlf", "abc\r\ndef\r\n", 128, {"abc\n", "def\n"}},
      {"lf alone, no final newline", "abc\ndef", 128, {"abc\n", "def"}},
      {"126 fit with newline", x(126) + "\r\n", 128, {x(126) + "\n"}},
      {"127 leave the newline", x(127) + "\r\n", 128, {x(127), "\n"}},
      {"128 split", x(128) + "\r\nz", 128, {x(127), "x\n", "z"}},
      {"255 in 256", x(255) + "\r\n", 256, {x(255), "\n"}},
      {"254 in 256", x(254) + "\r\n", 256, {x(254) + "\n"}},
      {"long last line keeps all", x(200), 128, {x(127), x(73)}},
      {"ctrl-z ends",
       "ab\x1a"
       "cd\r\n",
       128,
       {"ab"}},
      {"ctrl-z after cr",
       "line\r\x1a"
       "more",
       128,
       {"line\r"}},
      {"lone cr stays", "a\rb\r\n", 128, {"a\rb\n"}},
      {"empty lines", "\r\n\r\n", 128, {"\n", "\n"}},
      {"empty file", "", 128, {}},
      {"only ctrl-z", "\x1a", 128, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    t.file("c/T.TXT", k.bytes);
    // The file is T.TXT on disk and is opened as t.txt, so each case also goes through the search
    // without regard to case.
    dos::TextReader r("C:\\t.txt");
    ASSERT_TRUE(r.is_open());
    Pieces got;
    while (auto p = r.read_piece(k.size)) got.push_back(*p);
    EXPECT_EQ(got, k.pieces);
    // Reading on after the end keeps giving nothing; it does not start again or return what
    // follows a Ctrl-Z.
    EXPECT_FALSE(r.read_piece(k.size).has_value());
  }
}

TEST_F(TextFileTest, WholeLines) {
  // The 300 characters must come back as one line, unlike with read_piece. The empty line is
  // returned as "" and does not end the loop, and "last" counts as a line although Ctrl-Z and not
  // a line end closes it.
  t.file("c/L.TXT", "abc\r\n" + x(300) + "\r\n\r\nlast\x1aignored\r\n");
  dos::TextReader r("C:\\L.TXT");
  Pieces got;
  while (auto l = r.read_line()) got.push_back(*l);
  EXPECT_EQ(got, (Pieces{"abc", x(300), "", "last"}));
}

TEST_F(TextFileTest, MissingFilesDoNotOpen) {
  EXPECT_FALSE(dos::TextReader("C:\\NONE.TXT").is_open());
  EXPECT_FALSE(dos::TextReader("Q:\\X.TXT").is_open());
  // Linux lets a directory be opened for reading, so the reader has to refuse it itself.
  t.dir("c/D");
  EXPECT_FALSE(dos::TextReader("C:\\D").is_open());
  // A writer that did not open can still be called: write and close report failure, so a caller
  // that checks only the close learns of it.
  dos::TextWriter w("C:\\NODIR\\X.TXT");
  EXPECT_FALSE(w.is_open());
  EXPECT_FALSE(w.write("x"));
  EXPECT_FALSE(w.close());
}

TEST_F(TextFileTest, WritingTurnsNewlinesIntoCrLf) {
  dos::TextWriter w("C:\\New.Txt");
  ASSERT_TRUE(w.is_open());
  EXPECT_TRUE(w.write("one\ntwo\n\n"));
  EXPECT_TRUE(w.printf("%d-%s\n", 42, "x"));
  EXPECT_TRUE(w.close());
  // The new file keeps the spelling it was asked for, and printf output gets the same CR LF as
  // write.
  EXPECT_EQ(t.read("c/New.Txt"), "one\r\ntwo\r\n\r\n42-x\r\n");

  // Truncate replaces, append adds; a Ctrl-Z that ends the file is dropped first.
  struct Case {
    std::string before;
    dos::TextWriter::Mode mode;
    std::string after;
  };
  const Case cases[] = {
      {"old\r\n", dos::TextWriter::Mode::Truncate, "new\r\n"},
      {"old\r\n", dos::TextWriter::Mode::Append, "old\r\nnew\r\n"},
      {"old\r\n\x1a", dos::TextWriter::Mode::Append, "old\r\nnew\r\n"},
      {"", dos::TextWriter::Mode::Append, "new\r\n"},
  };
  for (const Case& k : cases) {
    t.file("c/APP.TXT", k.before);
    // Opened in lower case, yet the bytes must land in the existing APP.TXT and not in a second
    // file beside it.
    dos::TextWriter a("C:\\app.txt", k.mode);
    EXPECT_TRUE(a.write("new\n"));
    EXPECT_TRUE(a.close());
    EXPECT_EQ(t.read("c/APP.TXT"), k.after);
  }
  // Append to a file that does not exist creates it.
  dos::TextWriter fresh("C:\\FRESH.TXT", dos::TextWriter::Mode::Append);
  EXPECT_TRUE(fresh.write("a\n"));
  EXPECT_TRUE(fresh.close());
  EXPECT_EQ(t.read("c/FRESH.TXT"), "a\r\n");
}

TEST_F(TextFileTest, WrittenTextReadsBack) {
  // The line of 130 characters and the missing final newline are the risky parts. Pieces keep
  // their "\n", so joining them gives the text back wherever the reader splits it.
  const std::string text = "first\n" + x(130) + "\n\nlast";
  {
    dos::TextWriter w("C:\\RT.TXT");
    ASSERT_TRUE(w.write(text));
    ASSERT_TRUE(w.close());
  }
  dos::TextReader r("C:\\RT.TXT");
  std::string back;
  while (auto p = r.read_piece()) back += *p;
  EXPECT_EQ(back, text);
}

TEST(DosText, LinesTest) {
  EXPECT_THAT(dos::text_lines("a\r\nb\n\r\nc"), ElementsAre("a", "b", "", "c"));
  // Only the one CR directly before the LF belongs to the line end; an earlier one is text.
  EXPECT_THAT(dos::text_lines("a\r\r\n"), ElementsAre("a\r"));
  EXPECT_THAT(dos::text_lines("a\r\n\x1a"
                              "b"),
              ElementsAre("a"));
  EXPECT_TRUE(dos::text_lines("").empty());
  std::string out;
  // Newlines inside the text become CR LF, but none is added at the end: "b" stays open.
  dos::append_crlf(out, "a\n\nb");
  EXPECT_EQ(out, "a\r\n\r\nb");
}

// Each line knows whether a line end closed it, so that a table rewritten from its lines
// gives back CR LF text as it was, a last line without its line end included.
TEST(DosText, LinesKnowTheirLineEnd) {
  struct Case {
    std::string bytes;
    std::vector<std::pair<std::string, bool>> lines;
    std::string rewritten;
  } cases[] = {
      {"", {}, ""},
      {"\r\n", {{"", true}}, "\r\n"},
      {"a\r\nb\r\n", {{"a", true}, {"b", true}}, "a\r\nb\r\n"},
      {"a\r\nb", {{"a", true}, {"b", false}}, "a\r\nb"},
      {"a\nb\n", {{"a", true}, {"b", true}}, "a\r\nb\r\n"},  // LF alone ends a line too
      {"a\x1a", {{"a", false}}, "a"},                        // the end mark is no line end
      {"a\r\n\x1a"
       "b",
       {{"a", true}},
       "a\r\n"},
      {"lone\r", {{"lone\r", false}}, "lone\r"},
      {"a\r\r\n", {{"a\r", true}}, "a\r\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    std::vector<std::pair<std::string, bool>> lines;
    std::string out;
    for (const dos::TextLine& l : dos::split_text_lines(c.bytes)) {
      lines.emplace_back(std::string(l.text), l.ended);
      // Writes a line end only where the source had one. So "a\r\nb" comes back unchanged, while a
      // lone LF turns into CR LF and a Ctrl-Z with what follows it is gone.
      dos::append_text_line(out, l.text, l.ended);
    }
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(out, c.rewritten);
  }
}

// A file read whole and split in memory gives the lines the file reader gives.
TEST_F(TextFileTest, MemoryLinesAreTheFileReadersLines) {
  // These are the inputs where the two ways could drift apart: a CR not before an LF, text after
  // Ctrl-Z, a last line left open, a line of 300 characters and files without any line.
  const std::string cases[] = {
      "a\r\nb\r\n",
      "a\r\nb",
      "\r\n\r\n",
      "a\r\rb\r\n",
      "a\nb\n",
      "x\r\n\x1a"
      "after\r\n",
      "\x1a",
      "",
      x(300) + "\r\nend",
      "lone\r",
      "\r\nlast\r\n\x1a",
  };
  for (const std::string& bytes : cases) {
    t.file("c/MEM.TXT", bytes);
    dos::TextReader r("C:\\MEM.TXT");
    std::vector<std::string> from_file;
    while (auto line = r.read_line()) from_file.push_back(*line);
    std::vector<std::string> from_memory;
    for (std::string_view l : dos::text_lines(bytes)) from_memory.emplace_back(l);
    EXPECT_EQ(from_memory, from_file) << testing::PrintToString(bytes);
  }
}

}  // namespace
