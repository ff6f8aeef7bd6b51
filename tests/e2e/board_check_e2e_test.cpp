// The board check through the built ORV: General, Check Board lists the findings of the
// builder's board in its window, previews the repair through the pager and writes exactly
// what it showed; and the batch command as cron runs it: statuses, the dry run that changes
// nothing, the repair, JSON, and a clean board once the findings without a safe answer are
// mended by hand.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "board_e2e.h"
#include "hosttree.h"
#include "tmux/process.h"

namespace {

namespace fs = std::filesystem;
using e2e::read_bytes;
using ::testing::HasSubstr;
using ::testing::Not;

// The files of the board by their path below it, with their bytes.
std::map<std::string, std::string> board_files(const fs::path& root) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file() && e.path().filename() != "ORV.LCK")
      out[fs::relative(e.path(), root).string()] = read_bytes(e.path());
  return out;
}

class CheckScreenE2E : public e2e::BoardE2E {
 protected:
  void SetUp() override {
    E2E_REQUIRE_TMUX();
    shown_ = fs::path(::testing::TempDir()) / ("check_pager_" + std::to_string(::getpid()));
    fs::remove(shown_);
    start("check_screen_e2e", {}, {{"PAGER", "tee " + shown_.string()}});
  }
  void TearDown() override {
    fs::remove(shown_);
    BoardE2E::TearDown();
  }
  fs::path shown_;  // what the pager was given
};

TEST_F(CheckScreenE2E, FindingsThenThePreviewedRepair) {
  auto& s = *session_;
  to_main_menu();
  const fs::path utils = board_.file_areas.at(0).dir;
  const std::string listing = read_bytes(utils / "FILES.BBS");
  s.send_keys({"G"});
  ASSERT_TRUE(s.wait_for("Check Board")) << s.dump();
  s.send_keys({"B"});
  ASSERT_TRUE(s.wait_for("Board Check: 10 findings")) << s.dump();
  EXPECT_THAT(s.text(), HasSubstr("GONE.ZIP is gone but not marked")) << s.dump();
  EXPECT_THAT(s.text(), HasSubstr("[--fix]")) << s.dump();
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_for("Mend the 8 findings with one safe answer")) << s.dump();
  s.send_keys({"y"});
  ASSERT_TRUE(s.wait_for("-- EOF --")) << s.dump();
  s.send_keys({"Space"});
  ASSERT_TRUE(s.wait_for("Write these changes (6 files)")) << s.dump();
  const std::string diff = read_bytes(shown_);
  EXPECT_THAT(diff, HasSubstr("+GONE.ZIP       12,000  05-05-95  05-01-95* Line editor")) << diff;
  EXPECT_THAT(diff, HasSubstr("-250/401 E01/009 4500")) << diff;
  EXPECT_EQ(read_bytes(utils / "FILES.BBS"), listing);  // nothing written before the answer
  EXPECT_FALSE(fs::exists(utils / "FILES.CBS"));
  s.send_keys({"y"});
  ASSERT_TRUE(s.wait_for("8 findings mended, 6 files written")) << s.dump();
  EXPECT_THAT(s.text(), HasSubstr("2 findings left")) << s.dump();
  EXPECT_THAT(read_bytes(utils / "FILES.BBS"),
              HasSubstr("GONE.ZIP       12,000  05-05-95  05-01-95* Line editor"));
  EXPECT_TRUE(fs::exists(utils / "FILES.CBS"));
  s.send_keys({"Space"});
  ASSERT_TRUE(s.wait_gone("findings mended")) << s.dump();
  // Again: what is left has no safe answer, so nothing is offered.
  s.send_keys({"B"});
  ASSERT_TRUE(s.wait_for("Board Check: 2 findings")) << s.dump();
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_gone("Board Check")) << s.dump();
  EXPECT_THAT(s.text(), Not(HasSubstr("Mend the"))) << s.dump();
  quit();
}

// Esc at the findings leaves Check Board: no repair is offered, nothing is written.
TEST_F(CheckScreenE2E, EscAtTheFindingsLeavesWithoutOfferingTheRepair) {
  auto& s = *session_;
  to_main_menu();
  const auto before = board_files(board_.root);
  s.send_keys({"G"});
  ASSERT_TRUE(s.wait_for("Check Board")) << s.dump();
  s.send_keys({"B"});
  ASSERT_TRUE(s.wait_for("Board Check: 10 findings")) << s.dump();
  s.send_keys({"Escape"});
  ASSERT_TRUE(s.wait_gone("Board Check")) << s.dump();
  EXPECT_THAT(s.text(), Not(HasSubstr("Mend the"))) << s.dump();
  EXPECT_EQ(board_files(board_.root), before);
  quit();
}

struct Ran {
  int status;
  std::string out, err;
};

class CheckBatchE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::path(::testing::TempDir()) / "check_batch_e2e_XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    dir_ = templ;
    board_ = hosttree::make_board(dir_ / "board");
  }
  void TearDown() override { fs::remove_all(dir_); }
  // ORV with only the board's environment, in a session of its own (as cron runs it).
  Ran orv(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {ORV_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    e2e::RunOptions o;
    o.env = board_.env();
    o.err_file = (dir_ / "stderr").string();
    o.new_session = true;
    e2e::ProcessResult r = e2e::run_program(argv, o);
    return {r.status, r.out, read_bytes(dir_ / "stderr")};
  }
  fs::path dir_;
  hosttree::Board board_;
};

TEST_F(CheckBatchE2E, StatusDryRunRepairJsonAndACleanBoard) {
  Ran r = orv({"check"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_THAT(r.out, HasSubstr("warning: C:\\GT\\FILES\\UTILS\\FILES.BBS:16: GONE.ZIP is gone"));
  EXPECT_THAT(r.out,
              HasSubstr("error: C:\\GT\\GTDIR.BBS:4: C:\\GT\\FILES\\TEXTS has no FILES.BBS"));
  // GCONSOL.CTL's records counted from 1, the file named in upper case as DOS shows it.
  const std::string gconsol = read_bytes(board_.drive_m / "MAILOUT" / "GCONSOL.CTL");
  size_t unconsolidated = 0;  // the record of 250/403, whose node is in no consolidation
  while (unconsolidated * 10 + 4 <= gconsol.size() &&
         gconsol.compare(unconsolidated * 10, 4, std::string("\xfa\0\x93\x01", 4)) != 0)
    ++unconsolidated;
  ASSERT_LT(unconsolidated * 10, gconsol.size());
  EXPECT_THAT(r.out, HasSubstr("warning: M:\\MAILOUT\\GCONSOL.CTL record " +
                               std::to_string(unconsolidated + 1) + ": 250/403 "));

  const auto before = board_files(board_.root);
  r = orv({"check", "--fix", "--dry-run"});
  EXPECT_EQ(r.status, 1) << r.err;  // two findings have no safe answer
  EXPECT_THAT(r.out, HasSubstr("+++ C:\\GT\\FILES\\UTILS\\FILES.CBS\n"));
  EXPECT_THAT(r.out, HasSubstr("-250/402 E01/001 9999\n"));  // GCONSOL.CTL as text
  EXPECT_EQ(board_files(board_.root), before);

  r = orv({"check", "--fix"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_THAT(r.out, HasSubstr("C:\\GT\\FILES\\UTILS\\FILES.BBS: mended\n"));
  r = orv({"check", "--format=json"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_THAT(r.out, HasSubstr("{\"clean\":false,\"errors\":1,\"warnings\":1,"));
  EXPECT_THAT(r.out, HasSubstr("\"kind\":\"gconsol-node-not-consolidated\""));

  // The two left, mended by hand: the node consolidated, the area validated and coloured.
  const fs::path consol = board_.host_file("CONSOL.BBS");
  std::string bags = read_bytes(consol);
  bags.insert(bags.find("END"), "    250/403,ZQ\r\n");
  std::ofstream(consol, std::ios::binary) << bags;
  ASSERT_EQ(orv({"validate", "-q", "C:\\GT\\FILES\\TEXTS"}).status, 0);
  ASSERT_EQ(orv({"colourise", "-q", "C:\\GT\\FILES\\TEXTS"}).status, 0);
  r = orv({"check"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "");
  r = orv({"check", "--format=json"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "{\"clean\":true,\"errors\":0,\"warnings\":0,\"findings\":[]}\n");
}

}  // namespace
