// The fixture of the area screen tests: the memory terminal over drive C: with GTPath
// C:\GT and CbsBbs C:\BB, area lists written into either, and the screen caught at the
// moment the next key is read.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "kit/screen.h"
#include "main/orv_fixture.h"
#include "main/paths.h"

namespace orvtest {

class AreaScreen : public OrvTest {
 protected:
  void SetUp() override {
    OrvTest::SetUp();
    orv::host_paths().GTPath = "C:\\GT";
    orv::host_paths().CbsBbs = "C:\\BB";
    std::filesystem::create_directories(drive_c / "GT");
    std::filesystem::create_directories(drive_c / "BB");
  }
  // GTDIR.BBS in GTPath with areas A1.. under C:\AREAS.
  void areas(const std::vector<std::string>& names, const std::string& where = "GT") {
    std::string text = " File areas of the board\r\n";
    for (const auto& n : names) {
      text += "10 C:\\AREAS\\" + n + " Area " + n + "\r\n";
      std::filesystem::create_directories(drive_c / "AREAS" / n);
    }
    orvtest::write_file(drive_c / where / "GTDIR.BBS", text);
  }
  std::filesystem::path area(const std::string& n) { return drive_c / "AREAS" / n; }
  void capture() {
    term.action([this] { seen = term.screen(); });
  }
  std::string seen_text(int row, int scol, int ecol) const {
    return seen.row_text(row, scol, ecol);
  }
  bool seen_contains(const std::string& s) const {
    for (int r = 0; r < kit::kRows; ++r)
      if (seen.row_text(r, 0, kit::kCols - 1).find(s) != std::string::npos) return true;
    return false;
  }
  kit::Screen seen;
};

}  // namespace orvtest
