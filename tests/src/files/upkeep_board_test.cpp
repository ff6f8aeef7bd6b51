// File-area upkeep on the host-tree builder's board: duplicate uploads found across the
// areas with their CRCs cached, and validation that removes the entries of files that are
// gone instead of marking them offline.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "dos/path.h"
#include "files/duplicates.h"
#include "files/listing.h"
#include "files/validate_area.h"
#include "hosttree.h"
#include "scratch_dir.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::Pair;
using ::testing::UnorderedElementsAreArray;

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class UpkeepBoard : public ::testing::Test {
 protected:
  void SetUp() override { prepare(root / "board"); }
  // The board in `dir` with the duplicates planted.
  void prepare(const fs::path& dir) {
    board = hosttree::make_board(dir);
    dos::init_drives(board.orvdrives, board.gt.string());
    const fs::path utils = board.file_areas[0].dir, games = board.file_areas[1].dir,
                   uploads = board.file_areas[3].dir;
    // The same name in two areas (another content), the same content under another name.
    fs::copy_file(games / "MAZE.ZIP", utils / "MAZE.ZIP");
    std::ofstream(utils / "MAZE.ZIP", std::ios::app) << "longer";
    fs::copy_file(games / "CHESS.ZIP", uploads / "CHESS2.ZIP");
    // The same size as CHESS.ZIP, another content: read, but no duplicate.
    std::string other = read(games / "CHESS.ZIP");
    other[0] = 'X';
    std::ofstream(board.file_areas[2].dir / "CHESSX.ZIP", std::ios::binary) << other;
  }
  std::vector<DupArea> areas() const {
    std::vector<DupArea> out;
    for (const hosttree::FileArea& a : board.file_areas)
      out.push_back({a.name, a.dos_dir, a.has_listing ? read(a.dir / "FILES.BBS") : ""});
    return out;
  }
  // Each group as its kind and "area:name:uploaded" of its files.
  static std::vector<std::pair<DuplicateGroup::Kind, std::vector<std::string>>> seen(
      const DuplicatesFound& f) {
    std::vector<std::pair<DuplicateGroup::Kind, std::vector<std::string>>> out;
    for (const DuplicateGroup& g : f.groups) {
      std::vector<std::string> files;
      for (const DupFile& d : g.files)
        files.push_back(std::to_string(d.area) + ":" + d.name + ":" + d.uploaded);
      out.emplace_back(g.kind, files);
    }
    return out;
  }
  orvtest::ScratchDir scratch;
  const fs::path root = scratch.path();
  hosttree::Board board;
};

TEST_F(UpkeepBoard, DuplicatesAreFoundByNameAndByContentAndTheCacheSparesTheReading) {
  using Kind = DuplicateGroup::Kind;
  CrcCache cache;
  DuplicatesFound first = find_duplicates(areas(), cache);
  EXPECT_THAT(
      seen(first),
      ElementsAre(Pair(Kind::SameName, ElementsAre("0:MAZE.ZIP:", "1:MAZE.ZIP:12-24-03")),
                  Pair(Kind::SameContent, ElementsAre("1:CHESS.ZIP:01-16-95", "3:CHESS2.ZIP:"))));
  EXPECT_TRUE(first.problems.empty());
  EXPECT_EQ(first.read, 3);  // the three files of 5,000 bytes; no other size is shared
  EXPECT_EQ(first.cached, 0);
  EXPECT_EQ(cache.files.size(), 3u);

  // Nothing new: every CRC from the cache, the same groups.
  DuplicatesFound again = find_duplicates(areas(), cache);
  EXPECT_EQ(again.read, 0);
  EXPECT_EQ(again.cached, 3);
  EXPECT_EQ(seen(again), seen(first));

  // A file changed in place (same size, another time): read again, and no longer the same.
  const fs::path copy = board.file_areas[3].dir / "CHESS2.ZIP";
  std::string bytes = read(copy);
  bytes[100] ^= 1;
  std::ofstream(copy, std::ios::binary) << bytes;
  struct timespec times[2] = {{0, UTIME_OMIT}, {1798000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, copy.c_str(), times, 0), 0);
  DuplicatesFound changed = find_duplicates(areas(), cache);
  EXPECT_EQ(changed.read, 1);
  EXPECT_EQ(changed.cached, 2);
  ASSERT_EQ(changed.groups.size(), 1u);
  EXPECT_EQ(changed.groups[0].kind, Kind::SameName);

  // A cached CRC is trusted only for the size and time it was taken at: a cache that says
  // otherwise for a file is read over.
  for (auto& [path, known] : cache.files) known.crc ^= 0xFFFFFFFF;
  cache.files.begin()->second.mtime_ns += 1;
  DuplicatesFound stale = find_duplicates(areas(), cache);
  EXPECT_EQ(stale.read, 1);
}

TEST_F(UpkeepBoard, RemoveMissingDropsTheEntriesOfFilesThatAreGone) {
  ValidateOptions opt;
  opt.run_time.tm_year = 126;
  opt.run_time.tm_mon = 11;
  opt.run_time.tm_mday = 22;
  const FbbsWriteOptions wo{24, "V1.12\xE1", {}};
  struct Case {
    bool remove;
    std::vector<std::string> utils, uploads;
    int removed, offline;
  } cases[] = {
      {false,
       {"ARCTOOL.ZIP", "DISKFIX.ZIP", "OLDSCAN.ZIP", "EDITPLUS.ZIP", "GONE.ZIP", "MAZE.ZIP",
        "NEWTOOL.ZIP"},
       {"UPLOAD1.ZIP", "CHESS2.ZIP"},
       0,
       2},
      // The entry offline before goes too; the uploads' only section loses its entry and
      // keeps its heading.
      {true,
       {"ARCTOOL.ZIP", "DISKFIX.ZIP", "EDITPLUS.ZIP", "MAZE.ZIP", "NEWTOOL.ZIP"},
       {"CHESS2.ZIP"},
       3,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remove);
    prepare(root / (c.remove ? "removing" : "marking"));  // a fresh board for each
    opt.remove_missing = c.remove;
    int removed = 0, offline = 0;
    std::map<std::string, std::vector<std::string>> names;
    for (size_t a : {size_t{0}, size_t{3}}) {
      AreaResult r = validate_area(board.file_areas[a].dos_dir, opt, wo);
      ASSERT_TRUE(r) << r.error().text;
      removed += r->counts.removed;
      offline += r->counts.offline;
      for (const FbbsSection& s : read_fbbs(board.file_areas[a].dos_dir).sections)
        for (const fbbs_entry& e : s.entries)
          names[board.file_areas[a].name].push_back(e.name.substr(0, e.name.find(' ')));
    }
    // New files come in the directory's order.
    EXPECT_THAT(names[board.file_areas[0].name], UnorderedElementsAreArray(c.utils));
    EXPECT_THAT(names[board.file_areas[3].name], UnorderedElementsAreArray(c.uploads));
    EXPECT_EQ(removed, c.removed);
    EXPECT_EQ(offline, c.offline);
    const std::string utils = read(board.file_areas[0].dir / "FILES.BBS");
    EXPECT_NE(utils.find("  Editors\r\n"), std::string::npos);  // headings stay
    EXPECT_EQ(utils.find("Line editor for DOS") == std::string::npos, c.remove);
    const std::string uploads = read(board.file_areas[3].dir / "FILES.BBS");
    EXPECT_NE(uploads.find("  New Uploads - checked by the sysop"), std::string::npos);
  }
}

}  // namespace
}  // namespace orv
