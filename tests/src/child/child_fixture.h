// What the tests of child programs and editors share: stand-in programs that record where
// they ran and what they were given (ShellTest), and editor scripts on working copies with a
// TMP of their own (EditCopyTest).
#pragma once
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "kit/keys.h"
#include "kit/screen.h"
#include "main/orv_fixture.h"

namespace orvtest {

class ShellTest : public orvtest::OrvTest {
 protected:
  void SetUp() override {
    OrvTest::SetUp();
    log = scratch.path() / "calls.log";
    // C:\BIN\REC writes its directory and then each argument on a line of its own.
    orvtest::write_script(drive_c / "BIN" / "rec",
                          "{ echo \"[$PWD]\"; for a in \"$@\"; do echo \"<$a>\"; done; } >> '" +
                              log.string() + "'\n");
    std::filesystem::create_directories(drive_c / "GT" / "BBS");
    std::filesystem::create_directories(drive_c / "BBS");
    orv::host_paths().GTPath = "C:\\GT";
    orv::host_paths().CbsBbs = "C:\\GT\\BBS";
  }
  // The calls recorded, as "[dir]" and "<arg>" lines.
  std::string calls() const { return orvtest::read_file(log); }
  std::string dir(const std::filesystem::path& p) const {
    return "[" + std::filesystem::canonical(p).string() + "]\n";
  }
  // Runs fn with a key queued for an error box and returns the box's text rows.
  template <typename Fn>
  std::string box_after(Fn fn) {
    std::string box;
    term.action([&] {
      for (int r = 7; r <= 11; ++r) box += term.row_text(r, 23, 76) + "\n";
    });
    term.key(kit::keys::Enter);
    fn();
    return box;
  }
  std::filesystem::path log;
};

// An environment variable set for one test and put back afterwards.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~EnvVar() {
    if (old_)
      ::setenv(name_.c_str(), old_->c_str(), 1);
    else
      ::unsetenv(name_.c_str());
  }
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

inline std::string all_bytes() {
  std::string s;
  for (int b = 0; b < 256; ++b) s += static_cast<char>(b);
  return s;
}

class EditCopyTest : public orvtest::OrvTest {
 protected:
  void SetUp() override {
    OrvTest::SetUp();
    std::filesystem::create_directories(drive_c / "TMP");
    tmp.emplace("TMP", (drive_c / "TMP").c_str());
    orv::settings().EditUtf8 = "Y";
  }
  void TearDown() override {
    tmp.reset();
    OrvTest::TearDown();
  }
  // The editor: a script that first keeps what it was given in SEEN (and its name in NAME).
  void editor(std::string& setting, const std::string& body) {
    orvtest::write_script(drive_c / "ED", "cp \"$1\" '" + (drive_c / "SEEN").string() +
                                              "'\necho \"$1\" > '" + (drive_c / "NAME").string() +
                                              "'\n" + body);
    setting = "C:\\ED";
  }
  std::string seen() const { return orvtest::read_file(drive_c / "SEEN"); }
  // Sets a file's mtime to a time long past, to see whether it is written.
  static void age(const std::filesystem::path& p) {
    std::filesystem::last_write_time(
        p, std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 400));
  }
  std::string box_text() const {
    std::string s;
    for (int r = 0; r < 25; ++r) s += last.row_text(r) + "\n";
    return s;
  }
  std::optional<EnvVar> tmp;
  kit::Screen last;
};

}  // namespace orvtest
