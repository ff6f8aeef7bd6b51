// What the end-to-end tests on one board share: a directory of the test's own (other builds
// may run the same test at the same time), the board of the host-tree builder in it, and ORV
// started in tmux in the host directory with the board's environment.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "hosttree.h"
#include "tmux/session.h"

namespace e2e {

// A file's bytes, empty when it cannot be read.
inline std::string read_bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A file's bytes once they equal `expected`, or as they are after `timeout`: the program
// may still be writing the file when its screen has already moved on.
inline std::string bytes_once(const std::filesystem::path& p, const std::string& expected,
                              std::chrono::milliseconds timeout = kWait) {
  std::string got;
  eventually([&] { return (got = read_bytes(p)) == expected; }, timeout);
  return got;
}

// A text field of a record (MESSAGE.CTL's), up to its zero byte.
inline std::string record_text(const std::string& r, size_t at, size_t size) {
  std::string f = r.substr(at, size);
  return f.substr(0, f.find('\0'));
}
// A little-endian 16-bit number of a record.
inline unsigned record_word(const std::string& r, size_t at) {
  return unsigned(uint8_t(r[at])) | unsigned(uint8_t(r[at + 1])) << 8;
}

class BoardE2E : public ::testing::Test {
 protected:
  // Makes the board (under a directory named after `prefix`) and starts ORV on it, with
  // `extra` added to the board's environment.
  void start(const std::string& prefix, const hosttree::Options& options = {},
             const Env& extra = {}) {
    std::string templ =
        (std::filesystem::path(::testing::TempDir()) / (prefix + "_XXXXXX")).string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr) << templ;
    dir_ = templ;
    board_ = hosttree::make_board(dir_ / "board", options);
    Env env = board_.env();
    env.push_back({"LANG", "C.UTF-8"});
    env.insert(env.end(), extra.begin(), extra.end());
    session_ =
        std::make_unique<TmuxSession>(std::vector<std::string>{ORV_EXE}, env, board_.gt.string());
  }
  // Waits for the title window and passes it: the main menu is up.
  void to_main_menu() {
    TmuxSession& s = *session_;
    ASSERT_TRUE(s.error().empty()) << s.error();
    ASSERT_TRUE(s.wait_for("Any key to continue")) << s.dump();
    s.send_keys({"Space"});
    ASSERT_TRUE(s.wait_for("Bulletins")) << s.dump();
  }
  // Leaves through Alt-X and Y while the program runs: it must end with status 0.
  void quit() {
    if (!session_) return;
    TmuxSession& s = *session_;
    s.send_keys({"M-x"});
    if (s.wait_for("Quit Orvane, are you sure?")) {
      s.send_keys({"y"});
      EXPECT_EQ(s.wait_exit(), 0) << s.dump();
    }
  }
  void TearDown() override {
    session_.reset();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  std::filesystem::path dir_;
  hosttree::Board board_;
  std::unique_ptr<TmuxSession> session_;
};

}  // namespace e2e
