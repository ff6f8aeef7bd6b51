// The bulletin list files: where GTBULLET.BBS and GTBULLET.CBS are, adding a bulletin at the
// top of both, and making the colour twin of a plain bulletin file. Every rewrite goes
// through safe replacement from complete content, so a failure leaves a file as it was.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bull/bull_block.h"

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
// lines above the old content of paths.cbs (a file that does not exist has none). Both old
// files are read, and both checked for a rewrite they would refuse, before anything is
// written; the two are written as one change (dos/change_set.h): both or neither.
BullWriteResult add_bulletin(const BullPaths& paths, const std::vector<std::string>& plain,
                             const std::vector<std::string>& colour);

// Writes `cbs` as the colour twin of the plain bulletin file `bbs`; a twin that holds just
// that already is left alone (Done, not changed).
BullWriteResult colour_bulletin_file(std::string_view bbs, std::string_view cbs,
                                     const BullColours& c);

}  // namespace orv
