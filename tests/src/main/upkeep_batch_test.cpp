// The file-area upkeep commands in batch on boards of the host-tree builder: the all-files
// list and its web pages (a dry run shows byte for byte what the run writes, and writes
// nothing), duplicate uploads as text and CSV with their CRC cache, validation that removes
// the entries of files that are gone, and the options' errors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "batch_run.h"
#include "dos/backup.h"
#include "dos/clock.h"
#include "dos/cp437.h"
#include "dos/textfile.h"
#include "genrl/config.h"
#include "hosttree.h"
#include "main/gtcnf.h"
#include "main/orv_fixture.h"
#include "main/text_diff.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

using orvtest::Printed;

// Every file below `dir` with its bytes.
std::map<std::string, std::string> files_below(const fs::path& dir) {
  std::map<std::string, std::string> out;
  // A directory that is not there gives an empty map; the iterator below would throw on it.
  if (!fs::exists(dir)) return out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file())
      out[fs::relative(e.path(), dir).string()] = orvtest::read_file(e.path());
  return out;
}

// The lines a dry run's diff adds to each file it names: "+++ name" and the "+" lines after.
std::map<std::string, std::vector<std::string>> added_lines(const std::string& diff) {
  std::map<std::string, std::vector<std::string>> out;
  // Points into the map while other files are added. Insertion into std::map moves no existing
  // element, so the pointer stays good; with a hash map or vector this would need another look.
  std::vector<std::string>* file = nullptr;
  dos::for_each_text_line(diff, [&](std::string_view l) {
    // Tested ahead of the plain "+" case, since a "+++ " header would otherwise be taken for an
    // added line. Lines before the first header are passed over because no file is chosen yet.
    if (l.substr(0, 4) == "+++ ") {
      // The entry is made here even if no added line follows, so the size of the map is the number
      // of files the diff names.
      file = &out[std::string(l.substr(4))];
    } else if (file && !l.empty() && l[0] == '+') {
      file->emplace_back(l.substr(1));
    } else if (file && !l.empty() && l[0] != '@' && l.substr(0, 4) != "--- ") {
      ADD_FAILURE() << "a new file's diff holds another line: " << l;
    }
  });
  return out;
}

// A file's lines as a diff shows them: without line ends, controls in caret form, UTF-8.
std::vector<std::string> shown_lines(const std::string& bytes, bool cp437) {
  std::vector<std::string> out;
  dos::for_each_text_line(bytes, [&](std::string_view l) {
    const std::string c = orv::caret_form(l);
    out.push_back(cp437 ? dos::cp437_to_utf8(c) : c);
  });
  return out;
}

class UpkeepBatch : public orvtest::OrvTest {
 protected:
  // The base goes first because it resets the settings and maps drive C: to its own directory;
  // what use_board arranges must come after that or it would be undone.
  void SetUp() override {
    OrvTest::SetUp();
    board = hosttree::make_board(scratch.path() / "board");
    // The fixed date makes an upload of 12-22-26 one day old, which the [NEW] marks expected below
    // depend on.
    dos::set_now([] { return std::time_t{1798000000}; });  // 12-23-26
    // The backup directory lies beside the board, not in it, so backups do not disturb comparisons
    // of the board's tree and a test can check that none were made.
    dos::set_backup_policy({true, (scratch.path() / "backup").string(), 10, ""});
    orvtest::use_board(board);
    // A fatal assertion inside use_board leaves just that function. Any step added after this
    // check is then skipped.
    if (HasFatalFailure()) return;
  }
  void TearDown() override {
    // Clock and backup policy outlive the fixture object, so they are put back here before the
    // next test starts; the base part is undone last.
    dos::set_now({});
    dos::set_backup_policy({});
    OrvTest::TearDown();
  }
  Printed batch(const std::vector<std::string>& words) { return orvtest::run_batch(words); }
  hosttree::Board board;
};

// Each command runs three times: dry, for real, and once more with nothing to do. The added lines
// of the dry run's diff must equal the lines of the files the real run leaves behind.
TEST_F(UpkeepBatch, AllFilesDryRunShowsWhatTheRunWritesByteForByte) {
  // A new upload of yesterday, with a description of box drawing and accented letters.
  const std::string listing = orvtest::read_file(board.file_areas[1].dir / "FILES.BBS");
  // The description is in code page 437 (C9 CD BB draws a box top, 82 is an accented e) and has
  // characters that HTML must escape, so both the conversion and the escaping are put to use.
  orvtest::write_file(board.file_areas[1].dir / "FILES.BBS",
                      listing +
                          "NEWGAME.ZIP       100  12-22-26  12-22-26  \xC9\xCD\xBB Caf\x82 "
                          "<b>&\r\n");
  // The flag cp437 tells that the written files are in code page 437. They are then converted
  // before the comparison and looked up by DOS path, while the web pages are looked up by host
  // path.
  struct Case {
    std::vector<std::string> words;
    fs::path dir;
    std::vector<std::string> names;
    bool cp437;
  } cases[] = {
      {{"allfiles"}, board.dd, {"ALLFILES.BBS", "ALLFILES.CBS"}, true},
      {{"allfiles", "--html", (scratch.path() / "www").string()},
       scratch.path() / "www",
       {"index.html", "area001.html", "area002.html", "area003.html", "area004.html"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.back());
    // Taken anew for each case: in the second one the board already holds the lists written by the
    // first, and the dry run must leave those alone too.
    const auto before = files_below(board.root);
    std::vector<std::string> dry = c.words;
    dry.push_back("--dry-run");
    Printed d = batch(dry);
    ASSERT_EQ(d.status, 0) << d.err;
    EXPECT_EQ(d.err, "");
    EXPECT_EQ(files_below(board.root), before);
    // Holds for both cases because the one that writes the pages comes last; put first, it would
    // make this fail in the following round.
    EXPECT_FALSE(fs::exists(scratch.path() / "www"));
    // In the second round this also shows that the first case's real run made no backup, although
    // it wrote files.
    EXPECT_FALSE(fs::exists(scratch.path() / "backup"));

    Printed r = batch(c.words);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr(": 4 areas, 10 files\n"));
    const auto shown = added_lines(d.out);
    // Equal counts here, together with the lookup of each name below, mean that the dry run named
    // no file beyond the expected ones.
    ASSERT_EQ(shown.size(), c.names.size()) << d.out;
    for (const std::string& name : c.names) {
      SCOPED_TRACE(name);
      const fs::path written = c.dir / name;
      ASSERT_TRUE(fs::exists(written));
      const std::string key = c.cp437 ? "C:\\GT\\DD\\" + name : written.string();
      ASSERT_EQ(shown.count(key), 1u) << d.out;
      EXPECT_EQ(shown.at(key), shown_lines(orvtest::read_file(written), c.cp437));
    }
    // Run again, nothing has changed: nothing is written (the files keep their times),
    // nothing said.
    std::vector<fs::file_time_type> times;
    // The times must be noted between the second and the third run; a rewrite with the same bytes
    // would show up as a changed time.
    for (const std::string& name : c.names) times.push_back(fs::last_write_time(c.dir / name));
    Printed again = batch(c.words);
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, "");
    for (size_t i = 0; i < c.names.size(); ++i)
      EXPECT_EQ(fs::last_write_time(c.dir / c.names[i]), times[i]) << c.names[i];
  }
  const std::string plain = orvtest::read_file(board.dd / "ALLFILES.BBS");
  // NEWGAME.ZIP is among the four although no such file was put on disk: the count follows the
  // listing.
  EXPECT_THAT(plain, HasSubstr("\r\n Games (4 files, 1 new)\r\n"));
  EXPECT_THAT(plain, HasSubstr("12-22-26  [NEW] \xC9\xCD\xBB Caf\x82 <b>&\r\n"));
  // The same description as in the plain list, now in UTF-8 and escaped: "<b>&" has become
  // "&lt;b&gt;&amp;". Games is file_areas[1], hence page 002.
  const std::string page = orvtest::read_file(scratch.path() / "www" / "area002.html");
  EXPECT_THAT(page,
              HasSubstr("<td class=\"desc\">\u2554\u2550\u2557 Caf\u00e9 &lt;b&gt;&amp;</td>"));
}

TEST_F(UpkeepBatch, AllFilesNamesAreSettingsAndTheyMustBeDosNames) {
  struct Case {
    std::string plain, colour;
    int status;
    std::string said;
  } cases[] = {
      {"FILELIST.TXT", "FILELIST.ANS", 0, ""},
      {"FILE LIST.TXT", "", 1, "OFA in ORV.CNF, FILE LIST.TXT, is no DOS 8.3 file name"},
      {"", "..\\X.CBS", 1, "OFC in ORV.CNF"},
      {"ALLFILES.CBS", "", 1, "OFA and OFC in ORV.CNF name the same file"},
  };
  // Both settings are assigned in each round, so no name carries over from the case before. The
  // messages use the ORV.CNF keys: OFA for AllFilesBbs and OFC for AllFilesCbs.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plain + "/" + c.colour);
    orv::settings().AllFilesBbs = c.plain;
    orv::settings().AllFilesCbs = c.colour;
    Printed p = batch({"allfiles"});
    EXPECT_EQ(p.status, c.status);
    if (c.status == 0) {
      EXPECT_TRUE(fs::exists(board.dd / c.plain));
      EXPECT_TRUE(fs::exists(board.dd / c.colour));
    } else {
      EXPECT_THAT(p.err, HasSubstr(c.said));
    }
  }
  // The refused runs did not fall back to this name, and the successful one wrote under the names
  // it was given.
  EXPECT_FALSE(fs::exists(board.dd / "ALLFILES.BBS"));
}

// An area on a drive the map leaves out is a misconfiguration the sysop must hear of: every
// command over the file areas names the area's directory and the map, and ends with status 1.
TEST_F(UpkeepBatch, AnAreaOnAnUnmappedDriveIsToldByEveryFileAreaCommand) {
  const fs::path gtdir = board.gt / "GTDIR.BBS";
  std::string table = orvtest::read_file(gtdir);
  const std::string games = "C:\\GT\\FILES\\GAMES";
  // Stops here if the builder's table no longer has this path, as replace would throw on npos.
  ASSERT_NE(table.find(games), std::string::npos);
  table.replace(table.find(games), games.size(), "X:\\GAMES");
  orvtest::write_file(gtdir, table);
  const std::vector<std::string> commands[] = {
      {"validate", "ALL"}, {"allfiles"}, {"allfiles", "-n"}, {"duplicates"}};
  // The dry run is among the commands, so a misconfigured area gives status 1 there as well.
  for (const std::vector<std::string>& words : commands) {
    SCOPED_TRACE(words.front() + (words.size() > 1 ? " " + words[1] : ""));
    Printed p = batch(words);
    EXPECT_EQ(p.status, 1) << p.err;
    EXPECT_THAT(p.err, HasSubstr("X:\\GAMES"));
    EXPECT_THAT(p.err, HasSubstr("drive X: is not mapped (ORVDRIVES)"));
  }
}

TEST_F(UpkeepBatch, OptionsThatCannotBeUsedAreRefused) {
  struct Case {
    std::vector<std::string> words;
    std::string said;
  } cases[] = {
      {{"allfiles", "--new-days=0"}, "--new-days needs a whole number of days from 1 to 9999"},
      {{"allfiles", "--new-days", "7x"}, "not '7x'"},
      {{"allfiles", "--new-days=10000"}, "from 1 to 9999"},
      {{"allfiles", "--html="}, "--html needs the directory of the pages"},
      {{"duplicates", "--format=xml"}, "--format"},
      {{"duplicates", "AREA"}, ""},
  };
  // Just the parser is called, so nothing runs on the board. The values 0 and 10000 lie directly
  // outside the range 1 to 9999, and "7x" must not pass as 7.
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(orv::parse_batch_args(c.words, error)) << c.words.back();
    EXPECT_THAT(error, HasSubstr(c.said)) << c.words.back();
  }
}

TEST_F(UpkeepBatch, DuplicatesAsTextAndCsvAndItsCacheKeptOnlyByARealRun) {
  // CHESS2.ZIP has the bytes of CHESS.ZIP under another name, which makes a content group.
  // ARCTOOL.ZIP keeps its name in a second area and makes a name group; its equal bytes are not
  // reported a second time. Neither copy is entered in a FILES.BBS, hence "unlisted".
  fs::copy_file(board.file_areas[1].dir / "CHESS.ZIP", board.file_areas[3].dir / "CHESS2.ZIP");
  fs::copy_file(board.file_areas[0].dir / "ARCTOOL.ZIP", board.file_areas[1].dir / "ARCTOOL.ZIP");
  const fs::path cache = board.gt / "ORV.CRC";
  // Has to come before the real run, which leaves the cache file behind.
  Printed dry = batch({"duplicates", "-n"});
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_FALSE(fs::exists(cache));
  Printed text = batch({"duplicates"});
  EXPECT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.out, dry.out);
  // The eight digits of the checksum are cut from the output itself, 7 being the length of "CRC-32
  // ". The test thus fixes the layout around the checksum but not its value.
  EXPECT_EQ(text.out,
            "ARCTOOL.ZIP in 2 areas:\n"
            "  C:\\GT\\FILES\\UTILS\\ARCTOOL.ZIP  1,234  03-06-93  Utilities and Tools\n"
            "  C:\\GT\\FILES\\GAMES\\ARCTOOL.ZIP  1,234  unlisted  Games\n"
            "The same 5,000 bytes (CRC-32 " +
                text.out.substr(text.out.find("CRC-32 ") + 7, 8) +
                ") in 2 files:\n"
                "  C:\\GT\\FILES\\GAMES\\CHESS.ZIP  5,000  01-16-95  Games\n"
                "  C:\\GT\\FILES\\UPLOADS\\CHESS2.ZIP  5,000  unlisted  New Uploads\n");
  EXPECT_THAT(orvtest::read_file(cache), HasSubstr("/FILES/UPLOADS/CHESS2.ZIP\n"));
  Printed csv = batch({"duplicates", "--format=csv"});
  EXPECT_EQ(csv.status, 0) << csv.err;
  // Sizes have no thousands separator here (1234, not 1,234), and a row of a name group leaves
  // crc32 empty. Group numbers run on across the kinds: name is 1, content is 2.
  EXPECT_THAT(csv.out, HasSubstr("kind,group,name,size,crc32,uploaded,area,directory\r\n"
                                 "name,1,ARCTOOL.ZIP,1234,,03-06-93,Utilities and Tools,"
                                 "C:\\GT\\FILES\\UTILS\r\n"));
  EXPECT_THAT(csv.out, HasSubstr("content,2,CHESS2.ZIP,5000,"));

  // A file that cannot be read is told and makes the status 1; the rest is still listed.
  if (::geteuid() != 0) {
    fs::permissions(board.file_areas[3].dir / "CHESS2.ZIP", fs::perms::none);
    // Without the cache the checksum has to come from reading the file, which now fails.
    fs::remove(cache);
    Printed unread = batch({"duplicates"});
    EXPECT_EQ(unread.status, 1);
    EXPECT_THAT(unread.err, HasSubstr("cannot read C:\\GT\\FILES\\UPLOADS\\CHESS2.ZIP"));
    EXPECT_THAT(unread.out, HasSubstr("ARCTOOL.ZIP in 2 areas:\n"));
  }
}

TEST_F(UpkeepBatch, ValidateRemoveMissingDryRunThenTheRun) {
  const auto before = files_below(board.root);
  // Area 1 is file_areas[0]. The dry run comes first, while the entries are still there to be
  // shown as removed lines of a diff.
  Printed d = batch({"validate", "--remove-missing", "--dry-run", "1"});
  EXPECT_EQ(d.status, 0) << d.err;
  EXPECT_THAT(d.out, HasSubstr("-GONE.ZIP       12,000  05-05-95  05-01-95  Line editor"));
  EXPECT_THAT(d.out, HasSubstr("-OLDSCAN.ZIP    45,002  01-10-92  12-30-91* Virus scanner"));
  EXPECT_EQ(files_below(board.root), before);
  Printed r = batch({"validate", "--remove-missing", "1"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The two removed entries are GONE.ZIP and OLDSCAN.ZIP, the same ones the dry run showed.
  EXPECT_THAT(r.out, HasSubstr("FILES.BBS: 3 matched, 1 new, 2 removed, 1 resized"));
  const std::string now = orvtest::read_file(board.file_areas[0].dir / "FILES.BBS");
  EXPECT_THAT(now, Not(HasSubstr("GONE.ZIP")));
  EXPECT_THAT(now, Not(HasSubstr("OLDSCAN.ZIP")));
  EXPECT_THAT(now, HasSubstr("ARCTOOL.ZIP"));
}

}  // namespace
