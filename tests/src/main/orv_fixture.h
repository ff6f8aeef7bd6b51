// What the program's screen tests share: a kit session on the memory terminal with a fake
// clock, the settings and locations at their start-up values, the process exit replaced by
// one that throws ExitCalled, and a scratch directory that is drive C: of the test.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "dos/path.h"
#include "kit/clock.h"
#include "kit/keys.h"
#include "kit/screen.h"
#include "kit/session.h"
#include "main/exit.h"
#include "main/glob.h"
#include "main/paths.h"
#include "main/settings.h"
#include "scratch_dir.h"
#include "term/memory.h"

namespace orvtest {

struct ExitCalled {
  int code;
};

// Writes raw bytes to a file, making its directory.
inline void write_file(const std::filesystem::path& p, const std::string& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

inline std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Attributes of a row segment of a screen as hex, two digits a cell.
inline std::string attr_hex(const kit::Screen& screen, int row, int scol, int ecol) {
  std::string out;
  char buf[3];
  for (int c = scol; c <= ecol; ++c) {
    std::snprintf(buf, sizeof buf, "%02X", screen.get(row, c).attr);
    out += buf;
  }
  return out;
}

// The key of a typed character.
inline kit::Key ch(char c) { return kit::key_for_char(static_cast<uint8_t>(c)); }

// Whether a captured screen shows `text` anywhere on one row.
inline bool shows(const kit::Screen& s, const std::string& text) {
  for (int r = 0; r < kit::kRows; ++r)
    if (s.row_text(r, 0, kit::kCols - 1).find(text) != std::string::npos) return true;
  return false;
}

// A shell script at `p`, made executable.
inline void write_script(const std::filesystem::path& p, const std::string& body) {
  write_file(p, "#!/bin/sh\n" + body);
  std::filesystem::permissions(p, std::filesystem::perms::owner_all);
}

class OrvTest : public ::testing::Test {
 protected:
  void SetUp() override {
    orv::settings() = {};
    orv::reset_locations();
    orv::clear_exit_hooks();
    orv::set_process_exit([](int code) { throw ExitCalled{code}; });
    orv::set_exit_printer([this](const std::string& s) { printed += s; });
    orv::set_screen_restore(nullptr);
    drive_c = scratch.path() / "c";
    std::filesystem::create_directories(drive_c);
    dos::init_drives("C=" + drive_c.string(), drive_c.string());
  }
  void TearDown() override {
    orv::set_process_exit(nullptr);
    orv::set_exit_printer(nullptr);
    orv::clear_exit_hooks();
  }
  // Queues a look at the screen as presented when the kit next waits for input.
  void capture(kit::Screen& into) {
    term.action([this, &into] { into = term.screen(); });
  }

  kit::FakeClock clock;
  term::MemoryTerminal term{&clock};
  kit::Session session{term, clock};
  ScratchDir scratch;
  std::filesystem::path drive_c;
  std::string printed;  // what an exit printed
};

}  // namespace orvtest
