// The bulletin list files: where GTBULLET.BBS and GTBULLET.CBS are, adding a bulletin at the
// top of both, and making the colour twin of a plain bulletin file. Every rewrite goes
// through safe replacement from complete content, so a failure leaves a file as it was.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bull/bull_block.h"
#include "bull/bull_list.h"
#include "dos/result.h"

namespace orv {

struct BullPaths {
  std::string bbs, cbs;
};

// GTBULLET.BBS and .CBS in `gt_path` when GTBULLET.BBS exists there, else in `cbs_bbs`
// when it exists there; nullopt when it is in neither.
std::optional<BullPaths> find_bulletin_list(std::string_view gt_path, std::string_view cbs_bbs);
// Both files in `dir`.
BullPaths bulletin_list_in(std::string_view dir);

struct BullWriteResult {
  enum class Outcome {
    Done,         // every file written
    Unchanged,    // nothing was written: every file is as it was
    TwinsDiffer,  // the change of both was interrupted: the next start of ORV completes it
  } outcome = Outcome::Done;
  std::string error;    // what failed, for the sysop
  bool changed = true;  // for Done: false when the file held that already (not written)
  size_t lines = 0;     // for Done: the lines of the colour file
  explicit operator bool() const { return outcome == Outcome::Done; }
};

// Why one of the two lists would refuse its rewrite now (a read-only file, a directory that
// cannot be written); empty when both can be written. A list not there yet is made new.
std::string bulletin_list_refusal(const BullPaths& paths);

// Puts the new bulletin's plain lines above the old content of paths.bbs and its colour
// lines above the old content of paths.cbs (a file that does not exist has none; a missing
// colour twin of a plain file that exists is made from it first, as Colourise makes it,
// with `colours`). Both old files are read, and both checked for a rewrite they would
// refuse, before anything is written; the two are written as one change
// (dos/change_set.h): both or neither.
BullWriteResult add_bulletin(const BullPaths& paths, const std::vector<std::string>& plain,
                             const std::vector<std::string>& colour,
                             const BullColours& colours = {});

// A bulletin file and its colour twin as they are now, with the bulletins of each.
struct BulletinTwins {
  std::vector<std::string> plain, colour;  // the colour lines without the file's last reset
  std::vector<BulletinSpan> bulletins;     // of the plain file: the list the sysop sees
  std::vector<BulletinSpan> colour_bulletins;
  bool colour_exists = false;
  // Whether the twin holds the same bulletins in the same order (a missing one does not).
  bool twins_match() const { return colour_exists && same_bulletins(bulletins, colour_bulletins); }
};

// Reads both files; the error names the file that cannot be read or is missing (the plain
// one must be there; a missing twin is no error).
dos::Result<BulletinTwins, std::string> read_bulletin_twins(const BullPaths& paths);

// A twin that holds other bulletins than its plain file: left alone and the edit refused,
// or made anew from the edited plain file (its own colours are lost).
enum class TwinRule { Refuse, Remake };

// Does `edit` to bulletin `index` of paths.bbs and to the same bulletin of its twin, as one
// change: both files or neither. The files are read again first, and `seen` must still be
// that bulletin's heading (the host may have added one meanwhile). A missing twin is made
// from the edited plain file (with `colours`); so is one that does not match, under
// TwinRule::Remake. The colour file ends with the reset sequence.
BullWriteResult edit_bulletin(const BullPaths& paths, size_t index, const BullHeading& seen,
                              BulletinEdit edit, const BullColours& colours, TwinRule rule);

// Writes `cbs` as the colour twin of the plain bulletin file `bbs`; a twin that holds just
// that already is left alone (Done, not changed).
BullWriteResult colour_bulletin_file(std::string_view bbs, std::string_view cbs,
                                     const BullColours& c);

}  // namespace orv
