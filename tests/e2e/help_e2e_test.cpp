// F1 in ORV in tmux, with the help file built beside it: the topic of the menu entry or
// form field in front, or the dialog's own topic at its question, in the help window (rows
// 3-21, columns 8-71, "[ Help ]" centred on top, the page hint in the bottom border); PgDn
// and PgUp turn pages; Esc gives the screen back exactly as it was. What each page must
// show is read from the help sources, help/text/*.txt.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hosttree.h"
#include "tmux/session.h"

namespace fs = std::filesystem;

namespace {

// A help topic as the help window shows it: pages of text lines.
struct Topic {
  std::string name;
  std::vector<std::vector<std::string>> pages;
};

std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// A source text line as shown: brace codes take no room ("{{" is a brace), a link's carets
// are not shown and "^^" shows one caret.
std::string shown(const std::string& src) {
  std::string out;
  for (size_t i = 0; i < src.size(); ++i) {
    if (src[i] == '{') {
      if (i + 1 < src.size() && src[i + 1] == '{') {
        out += '{';
        ++i;
      } else {
        i = src.find('}', i);
        if (i == std::string::npos) break;
      }
    } else if (src[i] == '^') {
      if (i + 1 < src.size() && src[i + 1] == '^') {
        out += '^';
        ++i;
      }
    } else {
      out += src[i];
    }
  }
  return out;
}

std::map<int, Topic> read_help_sources() {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(fs::path(ORV_SOURCE_DIR) / "help" / "text"))
    if (e.path().extension() == ".txt") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  std::map<int, Topic> topics;
  for (const auto& f : files) {
    std::ifstream in(f);
    Topic* topic = nullptr;
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty() && line[0] == '#') continue;
      if (line.rfind("@topic ", 0) == 0) {
        size_t end = 0;
        int number = std::stoi(line.substr(7), &end);
        topic = &topics[number];
        topic->name = line.substr(7 + end + 1);
        topic->pages.assign(1, {});
      } else if (topic && (line == "*P" || line == "*p")) {
        topic->pages.emplace_back();
      } else if (topic && (line == "*E" || line == "*e")) {
        topic = nullptr;
      } else if (topic) {
        topic->pages.back().push_back(rtrim(shown(line)));
      }
    }
  }
  return topics;
}

std::string line_of(const char* piece, size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += piece;
  return s;
}

constexpr size_t kTop = 3, kBottom = 21, kLeft = 8, kRight = 71;
constexpr size_t kInner = kRight - kLeft - 1;  // 62 columns of text
constexpr size_t kHintCol = kLeft + 52, kHintLen = 9;

// The bottom border's page hint for page `page` of `count`.
std::string page_hint(size_t page, size_t count) {
  if (count == 1) return line_of("─", 9);
  if (page == 0) return line_of("─", 5) + "PgDn";
  if (page + 1 == count) return line_of("─", 5) + "PgUp";
  return "PgUp/PgDn";
}

// Whether `screen` shows page `page` of `t` in the help window, frame and hint included.
::testing::AssertionResult shows_page(const std::vector<std::string>& screen, const Topic& t,
                                      size_t page) {
  const std::string top =
      "┌" + line_of("─", (kInner - 8) / 2) + "[ Help ]" + line_of("─", (kInner - 8) / 2) + "┐";
  if (e2e::columns(screen[kTop], kLeft, kInner + 2) != top)
    return ::testing::AssertionFailure() << "top border: " << screen[kTop];
  const auto& lines = t.pages.at(page);
  for (size_t row = kTop + 1; row < kBottom; ++row) {
    const std::string& l = screen[row];
    if (e2e::columns(l, kLeft, 1) != "│" || e2e::columns(l, kRight, 1) != "│")
      return ::testing::AssertionFailure() << "side borders, row " << row << ": " << l;
    size_t i = row - kTop - 1;
    std::string want = i < lines.size() ? lines[i] : "";
    std::string got = rtrim(e2e::columns(l, kLeft + 1, kInner));
    if (got != want)
      return ::testing::AssertionFailure() << "row " << row << ": [" << got << "], want [" << want
                                           << "] (" << t.name << ", page " << page << ")";
  }
  const std::string& b = screen[kBottom];
  const std::string bottom = "└" + line_of("─", kHintCol - kLeft - 1) +
                             page_hint(page, t.pages.size()) +
                             line_of("─", kRight - kHintCol - kHintLen) + "┘";
  if (e2e::columns(b, kLeft, kInner + 2) != bottom)
    return ::testing::AssertionFailure() << "bottom border: [" << b << "], want [" << bottom << "]";
  return ::testing::AssertionSuccess();
}

class HelpE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    E2E_REQUIRE_TMUX();
    topics_ = read_help_sources();
    dir_ = fs::path(::testing::TempDir()) /
           ("help_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
            "_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    board_ = hosttree::make_board(dir_ / "board");
  }
  void TearDown() override {
    session_.reset();
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // A fresh ORV (the one built, or `exe`) on the board, on its main menu.
  ::testing::AssertionResult start_at_menu(const std::string& exe = ORV_EXE) {
    session_.reset();
    e2e::Env env = board_.env();
    env.push_back({"LANG", "C.UTF-8"});
    session_ =
        std::make_unique<e2e::TmuxSession>(std::vector<std::string>{exe}, env, board_.gt.string());
    auto& s = *session_;
    if (!s.error().empty()) return ::testing::AssertionFailure() << s.error();
    if (!s.wait_for("Any key to continue"))
      return ::testing::AssertionFailure() << "no title window:\n" << s.dump();
    s.send_keys({"Space"});
    if (!s.wait_gone("Any key to continue") || !s.wait_for("Bulletins"))
      return ::testing::AssertionFailure() << "no main menu:\n" << s.dump();
    return ::testing::AssertionSuccess();
  }

  ::testing::AssertionResult wait_text(const std::string& text) {
    if (session_->wait_for(text)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no \"" << text << "\":\n" << session_->dump();
  }

  const Topic& topic(int category) {
    auto it = topics_.find(category);
    if (it == topics_.end()) {
      ADD_FAILURE() << "no topic " << category << " in the help sources";
      static const Topic none{"", {{}}};
      return none;
    }
    return it->second;
  }

  // Polls until the help window shows page `page` of topic `category`.
  ::testing::AssertionResult wait_page(int category, size_t page) {
    const Topic& t = topic(category);
    ::testing::AssertionResult r = ::testing::AssertionFailure();
    if (e2e::eventually(
            [&] { return static_cast<bool>(r = shows_page(session_->screen(), t, page)); }))
      return r;
    return r << "\n" << session_->dump();
  }

  // Polls until the cells from `col` on in `row` read `text`.
  ::testing::AssertionResult wait_cells(size_t row, size_t col, const std::string& text) {
    if (e2e::eventually(
            [&] { return e2e::columns(session_->screen()[row], col, text.size()) == text; }))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "no [" << text << "] at row " << row << ", column " << col << ":\n"
           << session_->dump();
  }

  // F1 shows the first page of `category`; Esc gives back the screen as it was. With
  // `presses` above 1, the further F1s go to the help window, which ignores them: one Esc
  // still closes it.
  ::testing::AssertionResult help_and_back(int category, size_t presses = 1) {
    const e2e::Captured before = session_->settled();
    session_->send_keys(std::vector<std::string>(presses, "F1"));
    if (auto r = wait_page(category, 0); !r) return r;
    session_->send_keys({"Escape"});
    return session_->wait_restored(before);
  }

  std::map<int, Topic> topics_;
  fs::path dir_;
  hosttree::Board board_;
  std::unique_ptr<e2e::TmuxSession> session_;
};

TEST_F(HelpE2E, MenuEntryShowsItsTopicAndEscGivesTheScreenBack) {
  struct Case {
    const char* bar_key;             // opens the pull-down (none: the bar itself)
    const char* entry;               // a label in it, to wait for
    std::vector<std::string> moves;  // then moves the bar to the entry
    int category;
  };
  const Case cases[] = {
      {"U", "Scan", {}, 75},
      {"F", "Colourise", {"Down"}, 12},
      {"N", "Add echo", {}, 23},
      {"G", "Configure", {}, 35},
      {"x", "Confirm", {}, 77},
      // On the bar, which starts on Exit: two entries to the left is General.
      {"", "Bulletins", {"Left", "Left"}, 38},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    ASSERT_TRUE(start_at_menu());
    if (*c.bar_key) session_->send_keys({c.bar_key});
    ASSERT_TRUE(wait_text(c.entry));
    if (!c.moves.empty()) {
      // The screen the moves start from, so that the one they lead to is told from it.
      const e2e::Captured from = session_->settled();
      session_->send_keys(c.moves);
      ASSERT_TRUE(e2e::eventually([&] {
        return !e2e::differences(session_->capture(), from, {e2e::kClock}).empty();
      })) << "the bar did not move:\n"
          << session_->dump();
    }
    EXPECT_TRUE(help_and_back(c.category));
    // The same entry is still under the bar: F1 shows the same topic again.
    EXPECT_TRUE(help_and_back(c.category, 2));
  }
}

TEST_F(HelpE2E, InADialogTheFieldsTopicOrAtItsQuestionTheDialogs) {
  ASSERT_TRUE(start_at_menu());
  auto& s = *session_;
  s.send_keys({"G"});
  ASSERT_TRUE(wait_text("Configure"));
  s.send_keys({"f"});
  ASSERT_TRUE(wait_text("Save Data"));
  // The configuration menu's bar starts on File Paths.
  EXPECT_TRUE(help_and_back(61));
  s.send_keys({"F"});
  ASSERT_TRUE(wait_text("[ File Path Data ]"));

  // The first field, Routing, then the Editor field six fields on.
  EXPECT_TRUE(help_and_back(14));
  s.send_keys(std::vector<std::string>(6, "Tab"));
  EXPECT_TRUE(help_and_back(20));
  // The Editor field is still the one being edited (window row 9, column 15).
  s.type("x");
  EXPECT_TRUE(wait_cells(4 + 1 + 9, 8 + 1 + 15, "x "));

  // At "Is this information correct" no field is edited: the dialog's own topic shows,
  // not the main menu's (pushed before it) nor the title window's (set for the screen).
  s.send_keys(std::vector<std::string>(8, "Enter"));  // the Editor field and the 7 after it
  ASSERT_TRUE(wait_text("Is this information correct"));
  ASSERT_NE(topic(26).pages, topic(1).pages);
  EXPECT_TRUE(help_and_back(26));
}

TEST_F(HelpE2E, PgDnAndPgUpTurnThePages) {
  constexpr int kCategory = 23;  // Netmail, "Add echo"
  const size_t count = topic(kCategory).pages.size();
  ASSERT_GE(count, 3u) << "the topic needs a first, a middle and a last page";
  ASSERT_TRUE(start_at_menu());
  session_->send_keys({"N"});
  ASSERT_TRUE(wait_text("Add echo"));
  session_->send_keys({"F1"});
  ASSERT_TRUE(wait_page(kCategory, 0));

  // Keys and the page they lead to: down to the last page, where PgDn stays (the PgUp
  // after it leads to the page before the last); up to the first, where PgUp stays.
  std::vector<std::pair<std::vector<std::string>, size_t>> steps;
  for (size_t p = 1; p < count; ++p) steps.push_back({{"PgDn"}, p});
  steps.push_back({{"PgDn", "PgUp"}, count - 2});
  for (size_t p = count - 2; p-- > 0;) steps.push_back({{"PgUp"}, p});
  steps.push_back({{"PgUp", "PgDn"}, 1});
  for (const auto& [keys, page] : steps) {
    SCOPED_TRACE(keys.front() + (keys.size() > 1 ? ", " + keys.back() : "") + " to page " +
                 std::to_string(page));
    session_->send_keys(keys);
    ASSERT_TRUE(wait_page(kCategory, page));
  }
}

TEST_F(HelpE2E, WithoutTheHelpFileBesideTheProgramTheWindowSaysSo) {
  // The program alone in a directory of its own: no ORVANE.HLP beside it.
  const fs::path bin = dir_ / "bin";
  fs::create_directories(bin);
  fs::copy_file(ORV_EXE, bin / "ORV");
  ASSERT_TRUE(start_at_menu((bin / "ORV").string()));
  auto& s = *session_;
  s.send_keys({"U"});
  ASSERT_TRUE(wait_text("Scan"));
  const e2e::Captured before = s.settled();
  s.send_keys({"F1"});
  ASSERT_TRUE(wait_text("Press a key to continue."));
  const auto shown = s.screen();
  EXPECT_NE(shown[kTop].find("[ Help ]"), std::string::npos) << s.dump();
  EXPECT_TRUE(s.wait_for("Help file not found:")) << s.dump();
  // Any key closes the window.
  s.send_keys({"Space"});
  EXPECT_TRUE(s.wait_restored(before));
}

}  // namespace
