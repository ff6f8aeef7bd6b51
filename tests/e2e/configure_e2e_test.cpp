// The configuration menu of ORV in tmux: a first run without ORV.CNF starts in it and goes
// on to the title and the main menu only after the settings are saved; the saved file holds
// every key in order, CR LF, with the dialog fields' trailing blanks; leaving a dialog or
// the save question with Esc or N leaves an existing settings file byte for byte as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "hosttree.h"
#include "tmux/session.h"

namespace fs = std::filesystem;

namespace {

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The keys of the settings file in the order the program writes them.
std::vector<std::string> settings_keys() {
  std::vector<std::string> keys = {"RRS", "RCS", "RDS", "RIS", "ROS", "RWS", "REP", "RMP", "RAE",
                                   "RMD", "RHB", "CNF", "CNB", "CSF", "CSB", "CUF", "CUB", "CDF",
                                   "CDB", "COF", "COB", "CPF", "CPB", "CHF", "CHB", "CTF", "CTB",
                                   "CSC", "CBB", "CBS", "CBD", "CBT", "CBX", "CBH", "RNN", "MMA",
                                   "MMM", "MRX", "MMS", "OBD", "OAL", "OGL", "ODS", "OER"};
  for (int n = 0; n < 10; ++n)
    for (const char* k : {"UXN", "UXK", "UXP"}) keys.push_back(k + std::to_string(n));
  keys.push_back("ODZ");  // the rows added since follow the old ones
  keys.push_back("OUE");
  keys.push_back("RDE");
  keys.push_back("OXH");
  keys.push_back("OFA");
  keys.push_back("OFC");
  return keys;
}

// One step of driving the program: keys, then a text to wait for and one to wait to vanish.
struct Step {
  std::vector<std::string> keys;
  std::string appear;
  std::string vanish;
};

// Screen positions of the File Path Data dialog (window rows 4-20, columns 8-49).
constexpr size_t kRoutingRow = 6, kRoutingCol = 29;  // field at window row 1, column 20

class ConfigureE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    E2E_REQUIRE_TMUX();
    dir_ = fs::path(::testing::TempDir()) /
           ("configure_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
            std::to_string(getpid()));
    fs::remove_all(dir_);
  }
  void TearDown() override {
    session_.reset();
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  e2e::TmuxSession& start(const hosttree::Board& b) {
    e2e::Env env = b.env();
    env.push_back({"LANG", "C.UTF-8"});
    session_ =
        std::make_unique<e2e::TmuxSession>(std::vector<std::string>{ORV_EXE}, env, b.gt.string());
    return *session_;
  }

  // The files of the host directory named ORV.CNF in any case.
  static std::vector<fs::path> settings_files(const hosttree::Board& b) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(b.gt))
      if (lower(e.path().filename().string()) == "orv.cnf") found.push_back(e.path());
    return found;
  }

  ::testing::AssertionResult run(const std::vector<Step>& steps) {
    auto& s = *session_;
    for (const Step& st : steps) {
      s.send_keys(st.keys);
      if (!st.appear.empty() && !s.wait_for(st.appear))
        return ::testing::AssertionFailure() << "no \"" << st.appear << "\":\n" << s.dump();
      if (!st.vanish.empty() && !s.wait_gone(st.vanish))
        return ::testing::AssertionFailure() << "\"" << st.vanish << "\" stays:\n" << s.dump();
    }
    return ::testing::AssertionSuccess();
  }

  // From the title window through General to the configuration menu.
  ::testing::AssertionResult reach_configure(e2e::TmuxSession& s) {
    if (!s.error().empty()) return ::testing::AssertionFailure() << s.error();
    if (!s.wait_for("Any key to continue"))
      return ::testing::AssertionFailure() << "no title window:\n" << s.dump();
    return run({{{"Space"}, "Bulletins", "Any key to continue"},
                {{"G"}, "Configure", ""},
                {{"f"}, "Save Data", ""}});
  }

  // Polls until the Routing field of File Path Data reads `text`.
  ::testing::AssertionResult routing_shows(const std::string& text) {
    auto& s = *session_;
    if (e2e::eventually([&] {
          return e2e::columns(s.screen()[kRoutingRow], kRoutingCol, text.size()) == text;
        }))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "Routing is not [" << text << "]:\n" << s.dump();
  }

  ::testing::AssertionResult quit() {
    auto& s = *session_;
    s.send_keys({"M-x"});
    if (!s.wait_for("Quit Orvane, are you sure?")) return ::testing::AssertionFailure() << s.dump();
    s.send_keys({"y"});
    auto status = s.wait_exit();
    if (status != 0) return ::testing::AssertionFailure() << "exit status\n" << s.dump();
    return ::testing::AssertionSuccess();
  }

  // Accepting the form from its first field (Enter through all twelve fields), then Y.
  static std::vector<Step> accept_file_paths() {
    std::vector<std::string> enters(14, "Enter");  // one for each File Paths field
    return {{enters, "Is this information correct", ""}, {{"y"}, "", "[ File Path Data ]"}};
  }

  fs::path dir_;
  std::unique_ptr<e2e::TmuxSession> session_;
};

TEST_F(ConfigureE2E, FirstRunStartsInTheMenuAndGoesOnOnceSaved) {
  hosttree::Options o;
  o.orv_cnf = false;
  const auto board = hosttree::make_board(dir_ / "board", o);
  auto& s = start(board);
  ASSERT_TRUE(s.error().empty()) << s.error();
  ASSERT_TRUE(s.wait_for("Save Data")) << s.dump();
  EXPECT_EQ(s.text().find("Any key to continue"), std::string::npos) << s.dump();

  // Esc without a settings file brings the menu back, built afresh: its bar starts on
  // File Paths again, so one Down then opens Colourisation (not Message Base).
  ASSERT_TRUE(run({{{"Down", "Escape", "Down", "Enter"}, "[ Colourisation Data ]", ""},
                   {{"Escape"}, "", "[ Colourisation Data ]"}}));
  EXPECT_TRUE(settings_files(board).empty());
  EXPECT_EQ(s.text().find("Any key to continue"), std::string::npos) << s.dump();

  // File Paths: a routing file typed in lower case, an editor command; then Save Data.
  s.send_keys({"F"});
  ASSERT_TRUE(s.wait_for("[ File Path Data ]")) << s.dump();
  s.type("routing.bbs");
  s.send_keys(std::vector<std::string>(6, "Tab"));
  s.type("vi -n");
  // From the Editor field, eight Enters reach the last field and accept the form. N at the
  // question shows the form again with what was typed, from its first field.
  ASSERT_TRUE(run({{std::vector<std::string>(8, "Enter"), "Is this information correct", ""},
                   {{"n"}, "", "Is this information correct"}}));
  EXPECT_TRUE(routing_shows("ROUTING.BBS "));
  ASSERT_TRUE(run({{std::vector<std::string>(14, "Enter"), "Is this information correct", ""},
                   {{"y"}, "", "[ File Path Data ]"},
                   {{"S"}, "Please Confirm - Save Data", ""},
                   {{"y"}, "Settings saved in C:\\GT\\ORV.CNF", "Please Confirm"},
                   {{"Enter"}, "", "Settings saved"}}));
  // Leaving the menu (after the save is done) now goes on to the title window and the main menu.
  ASSERT_TRUE(run(
      {{{"Escape"}, "Any key to continue", ""}, {{"Space"}, "Bulletins", "Any key to continue"}}));

  const auto files = settings_files(board);
  ASSERT_EQ(files.size(), 1u);
  const std::string cnf = read(files[0]);
  ASSERT_GE(cnf.size(), 2u);
  EXPECT_EQ(cnf.substr(cnf.size() - 2), "\r\n");
  std::vector<std::string> keys, values;
  size_t start = 0;
  for (size_t at; (at = cnf.find('\n', start)) != std::string::npos; start = at + 1) {
    ASSERT_GT(at, start) << "empty line at byte " << at;
    EXPECT_EQ(cnf[at - 1], '\r') << "line without CR at byte " << at;
    std::string line = cnf.substr(start, at - start - 1);
    size_t eq = line.find('=');
    ASSERT_NE(eq, std::string::npos) << line;
    keys.push_back(line.substr(0, eq));
    values.push_back(line.substr(eq + 1));
  }
  EXPECT_EQ(start, cnf.size()) << "text after the last line end";
  ASSERT_EQ(keys, settings_keys());
  auto value = [&](const std::string& key) {
    return values[size_t(std::find(keys.begin(), keys.end(), key) - keys.begin())];
  };
  struct Expect {
    const char* key;
    std::string value;
  };
  const Expect expected[] = {
      {"RRS", "ROUTING.BBS "},                  // capitals, blank-padded to the 12 columns
      {"REP", "vi -n" + std::string(19, ' ')},  // as typed, padded to the 24 columns
      {"RCS", ""},                              // a blank field is written as key and "="
      {"RHB", ""},
      {"CNF", "3"},  // untouched defaults without their leading blanks
      {"CSF", "14"},
      {"MMA", "00028"},
      {"MRX", "N"},
      {"UXN0", "EMPTYITEM"},
      {"UXP9", ""},
  };
  for (const auto& e : expected) EXPECT_EQ(value(e.key), e.value) << e.key;
  EXPECT_TRUE(quit());
}

TEST_F(ConfigureE2E, FirstRunCanBeLeftWithAltXWithoutSaving) {
  hosttree::Options o;
  o.orv_cnf = false;
  const auto board = hosttree::make_board(dir_ / "board", o);
  auto& s = start(board);
  ASSERT_TRUE(s.error().empty()) << s.error();
  ASSERT_TRUE(s.wait_for("Save Data")) << s.dump();
  EXPECT_TRUE(quit());
  EXPECT_TRUE(settings_files(board).empty());
}

TEST_F(ConfigureE2E, EscOrNoLeavesTheSettingsFileAsItWas) {
  struct Case {
    const char* name;
    std::vector<Step> steps;  // after "changed.bbs" was typed into the Routing field
    bool asked;  // a confirmed change: leaving asks "Save the changed settings?", N answers
  };
  std::vector<Step> then_no = accept_file_paths();
  then_no.push_back({{"S"}, "Please Confirm - Save Data", ""});
  std::vector<Step> then_esc = then_no;
  then_no.push_back({{"n"}, "", "Please Confirm"});
  then_esc.push_back({{"Escape"}, "", "Please Confirm"});
  const Case cases[] = {
      {"Esc in the dialog", {{{"Escape"}, "", "[ File Path Data ]"}}, false},
      {"accepted, then N at Save Data", then_no, true},
      {"accepted, then Esc at Save Data", then_esc, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    const auto board = hosttree::make_board(dir_ / "board");
    const auto files = settings_files(board);
    ASSERT_EQ(files.size(), 1u);
    const std::string before = read(files[0]);
    auto& s = start(board);
    ASSERT_TRUE(reach_configure(s));
    ASSERT_TRUE(run({{{"F"}, "[ File Path Data ]", ""}}));
    ASSERT_TRUE(routing_shows("ROUTING.BBS "));
    s.type("changed.bbs");
    ASSERT_TRUE(routing_shows("CHANGED.BBS "));
    ASSERT_TRUE(run(c.steps));
    // Leave the configuration menu: it reloads the file.
    if (c.asked)
      ASSERT_TRUE(
          run({{{"Escape"}, "Save the changed settings? N", ""}, {{"n"}, "", "Save Data"}}));
    else
      ASSERT_TRUE(run({{{"Escape"}, "", "Save Data"}}));
    EXPECT_EQ(settings_files(board), files);
    EXPECT_EQ(read(files[0]), before);
    // The change typed was dropped with the reload: the dialog shows the file's value.
    ASSERT_TRUE(run({{{"f"}, "Save Data", ""}, {{"F"}, "[ File Path Data ]", ""}}));
    EXPECT_TRUE(routing_shows("ROUTING.BBS "));
    ASSERT_TRUE(run({{{"Escape"}, "", "[ File Path Data ]"}}));
    EXPECT_TRUE(quit());
  }
}

TEST_F(ConfigureE2E, SavingReplacesTheBoardsSettingsFile) {
  const auto board = hosttree::make_board(dir_ / "board");
  const auto files = settings_files(board);
  ASSERT_EQ(files.size(), 1u);
  const std::string before = read(files[0]);
  auto& s = start(board);
  ASSERT_TRUE(reach_configure(s));
  ASSERT_TRUE(run({{{"F"}, "[ File Path Data ]", ""}}));
  s.type("newroute.bbs");
  std::vector<Step> steps = accept_file_paths();
  steps.push_back({{"S"}, "Please Confirm - Save Data", ""});
  steps.push_back({{"y"}, "Settings saved", "Please Confirm"});
  steps.push_back({{"Enter"}, "", "Settings saved"});
  steps.push_back({{"Escape"}, "", "Save Data"});
  ASSERT_TRUE(run(steps));

  // The same file, written again: only the routing line differs.
  EXPECT_EQ(settings_files(board), files);
  const std::string old_line = "RRS=ROUTING.BBS \r\n";
  ASSERT_EQ(before.find(old_line), 0u) << before.substr(0, 40);
  std::string expected = before;
  expected.replace(0, old_line.size(), "RRS=NEWROUTE.BBS\r\n");
  EXPECT_EQ(read(files[0]), expected);
  EXPECT_TRUE(quit());
}

TEST_F(ConfigureE2E, OpeningTheDialogCutsALongEditorCommandUntilTheMenuIsLeft) {
  const std::string editor = "C:\\UTIL\\EDITORS\\BIGEDIT.EXE /N";  // 30 characters
  ASSERT_EQ(editor.size(), 30u);
  struct Case {
    const char* name;
    std::vector<Step> steps;  // from the configuration menu to the menu left again
    std::string saved;        // the REP value then in the file
  };
  const Step open_and_leave_dialog[] = {{{"F"}, "[ File Path Data ]", ""},
                                        {{"Escape"}, "", "[ File Path Data ]"}};
  const std::vector<Step> save = {{{"S"}, "Please Confirm - Save Data", ""},
                                  {{"y"}, "Settings saved", "Please Confirm"},
                                  {{"Enter"}, "", "Settings saved"},
                                  {{"Escape"}, "", "Save Data"}};
  std::vector<Step> saved_at_once(std::begin(open_and_leave_dialog),
                                  std::end(open_and_leave_dialog));
  saved_at_once.insert(saved_at_once.end(), save.begin(), save.end());
  // Leaving the menu reloads the file: the whole command is back before the save.
  std::vector<Step> saved_after_reload(std::begin(open_and_leave_dialog),
                                       std::end(open_and_leave_dialog));
  saved_after_reload.push_back({{"Escape"}, "", "Save Data"});
  saved_after_reload.push_back({{"f"}, "Save Data", ""});
  saved_after_reload.insert(saved_after_reload.end(), save.begin(), save.end());
  const Case cases[] = {
      {"dialog opened and left with Esc, then saved", saved_at_once, editor.substr(0, 24)},
      {"dialog opened, menu left and opened again, then saved", saved_after_reload, editor},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    hosttree::Options o;
    o.editor = editor;
    const auto board = hosttree::make_board(dir_ / "board", o);
    const auto files = settings_files(board);
    ASSERT_EQ(files.size(), 1u);
    const std::string before = read(files[0]);
    const std::string old_line = "\r\nREP=" + editor + "\r\n";
    const size_t at = before.find(old_line);
    ASSERT_NE(at, std::string::npos);
    auto& s = start(board);
    ASSERT_TRUE(reach_configure(s));
    ASSERT_TRUE(run(c.steps));
    std::string expected = before;
    expected.replace(at, old_line.size(), "\r\nREP=" + c.saved + "\r\n");
    EXPECT_EQ(read(files[0]), expected);
    EXPECT_TRUE(quit());
  }
}

}  // namespace
