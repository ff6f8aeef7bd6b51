// The bulletins inside a bulletin file: the headings read back from both blocks, whatever
// their colours; the bulletins found in a file with lines before the first; and the lines
// after a bulletin is taken out or moved.
#include "bull/bull_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using orv::BulletinEdit;
using orv::BullHeading;

const std::string kVersion = "V1.12\xE1";

orv::BullColours colours(std::initializer_list<const char*> settings) {
  std::vector<std::string> s;
  for (const char* v : settings) s.push_back(orv::bull_sequence(v));
  return {s[0], s[1], s[2], s[3], s[4], s[5]};
}

// The heading as it reads back: the subject as its field, the date without its blanks.
BullHeading read_back(const BullHeading& h) {
  BullHeading r = h;
  r.subject =
      std::string(40 - std::min<size_t>(h.subject.size(), 40), ' ') + h.subject.substr(0, 40);
  r.date = h.date.substr(h.date.find_first_not_of(' ') == std::string::npos
                             ? h.date.size()
                             : h.date.find_first_not_of(' '));
  return r;
}

TEST(BullList, HeadingsReadBackFromBothBlocks) {
  const orv::BullColours defaults = colours({" 1", "14", " 2", " 2", "15", " 3"});
  const orv::BullColours others = colours({"12", "0", "9", "15", "7", "8"});
  const BullHeading cases[] = {
      {kVersion, "January 3, 2027", "Nightly statistics", "03:30:00"},
      {"V1.11", "September 30, 2026", std::string(40, 'S'), "23:59:59"},
      {kVersion, "May 1, 2020", "  blanks around  ", "00:00:00"},
      {kVersion, "", "No date", ""},
      {kVersion, "\x1b[5mMay 1, 2020", "A date that holds a sequence", "10:00:00"},
  };
  for (const BullHeading& h : cases) {
    SCOPED_TRACE(h.subject);
    EXPECT_EQ(orv::plain_heading_at(orv::plain_block(h), 0), read_back(h));
    for (const orv::BullColours& c : {defaults, others}) {
      std::vector<std::string> lines = {"text above"};
      for (std::string& l : orv::colour_block(h, c)) lines.push_back(l);
      EXPECT_EQ(orv::colour_heading_at(lines, 1), read_back(h));
      EXPECT_FALSE(orv::colour_heading_at(lines, 0));
    }
  }
  EXPECT_EQ(orv::shown_subject(read_back(cases[2])), "blanks around");
}

TEST(BullList, BrokenColourBlocksAreNoHeadings) {
  const orv::BullColours c = colours({" 1", "14", " 2", " 2", "15", " 3"});
  const std::vector<std::string> block =
      orv::colour_block({kVersion, "May 1, 2020", "S", "10:00:00"}, c);
  ASSERT_TRUE(orv::colour_heading_at(block, 0));
  struct Case {
    const char* what;
    size_t line;
    std::string replacement;
  } cases[] = {
      {"no reset first", 0, ""},
      {"a second line that is not empty", 1, "x"},
      {"a heading without its sequence", 2, block[2].substr(block[2].find('\xCD'))},
      {"a heading one rule short", 2, block[2].substr(0, block[2].size() - 1)},
      {"a date line of another width", 3, block[3] + " "},
      {"a subject line without SUBJECT", 4, "   " + c.heading + "TOPIC: " + c.subject},
      {"a rule without its reset", 5, c.outline + std::string(79, '\xC4')},
      {"a last line that is not empty", 6, "text"},
  };
  for (const auto& k : cases) {
    std::vector<std::string> lines = block;
    lines[k.line] = k.replacement;
    EXPECT_FALSE(orv::colour_heading_at(lines, 0)) << k.what;
  }
  // A plain block is no colour block, nor the other way round.
  EXPECT_FALSE(orv::colour_heading_at(orv::plain_block({kVersion, "d", "S", "t"}), 0));
  EXPECT_FALSE(orv::plain_heading_at(block, 0));
}

// A plain file: two lines before the first bulletin, then bulletins A, B and C, each with
// its own text lines (B has none).
struct File {
  std::vector<std::string> lead = {"Board news", ""};
  std::vector<std::string> a, b, c;
  File() {
    a = orv::plain_block({kVersion, "March 3, 2026", "A", "10:00:00"});
    a.insert(a.end(), {"text of A", "more of A"});
    b = orv::plain_block({kVersion, "March 2, 2026", "B", "10:00:00"});
    c = orv::plain_block({kVersion, "March 1, 2026", "C", "10:00:00"});
    c.push_back("text of C");
  }
  static std::vector<std::string> cat(
      std::initializer_list<const std::vector<std::string>*> parts) {
    std::vector<std::string> out;
    for (const auto* p : parts) out.insert(out.end(), p->begin(), p->end());
    return out;
  }
};

TEST(BullList, BulletinsAreFoundAndEdited) {
  const File f;
  const std::vector<std::string> lines = File::cat({&f.lead, &f.a, &f.b, &f.c});
  const std::vector<orv::BulletinSpan> spans = orv::plain_bulletins(lines);
  ASSERT_EQ(spans.size(), 3u);
  std::vector<std::string> subjects;
  for (const auto& s : spans) subjects.push_back(orv::shown_subject(s.heading));
  EXPECT_THAT(subjects, ::testing::ElementsAre("A", "B", "C"));
  EXPECT_EQ(spans[0].first, 2u);
  EXPECT_EQ(spans[1].first, 2u + f.a.size());
  EXPECT_EQ(spans[2].end, lines.size());  // the last runs to the end of the file

  struct Case {
    BulletinEdit edit;
    size_t index;
    std::vector<std::string> expected;
  } cases[] = {
      {BulletinEdit::Delete, 0, File::cat({&f.lead, &f.b, &f.c})},
      {BulletinEdit::Delete, 1, File::cat({&f.lead, &f.a, &f.c})},
      {BulletinEdit::Delete, 2, File::cat({&f.lead, &f.a, &f.b})},
      {BulletinEdit::MoveUp, 1, File::cat({&f.lead, &f.b, &f.a, &f.c})},
      {BulletinEdit::MoveUp, 2, File::cat({&f.lead, &f.a, &f.c, &f.b})},
      {BulletinEdit::MoveDown, 0, File::cat({&f.lead, &f.b, &f.a, &f.c})},
      {BulletinEdit::MoveDown, 1, File::cat({&f.lead, &f.a, &f.c, &f.b})},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.edit) * 10 + static_cast<int>(k.index));
    ASSERT_TRUE(orv::edit_possible(k.edit, k.index, spans.size()));
    EXPECT_EQ(orv::edited_lines(lines, spans, k.index, k.edit), k.expected);
  }
  EXPECT_FALSE(orv::edit_possible(BulletinEdit::MoveUp, 0, 3));
  EXPECT_FALSE(orv::edit_possible(BulletinEdit::MoveDown, 2, 3));
  EXPECT_FALSE(orv::edit_possible(BulletinEdit::Delete, 3, 3));
  // A file without blocks holds no bulletins.
  EXPECT_TRUE(orv::plain_bulletins(f.lead).empty());
}

}  // namespace
