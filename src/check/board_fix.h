// The board check's repair: of the findings, those with one safe answer are mended as one
// change of the board (dos::ChangeSet: every file or none): GCONSOL.CTL tidied (records the
// tidy drops, a partial record at the end), entries of gone files marked offline, FILES.CBS
// coloured again from FILES.BBS, and an echo's missing GTMDIR.BBS line made from its
// MESSAGE DISTRIBUTION line. Under a dos::ReplacePreview it writes nothing and the preview
// holds every file it would write, byte for byte.
#pragma once
#include <string>
#include <vector>

#include "check/board_places.h"
#include "check/finding.h"
#include "dos/change_set.h"
#include "dos/replace.h"
#include "dos/result.h"

namespace orv::check {

struct BoardFixed {
  std::vector<std::string> written;  // the DOS paths rewritten (or that would be)
  int mended = 0;                    // findings mended
};
struct FixError {
  std::string text;  // what failed; the board is as the state says
  dos::ChangeOutcome::State state = dos::ChangeOutcome::State::Old;
};
using FixResult = dos::Result<BoardFixed, FixError>;

FixResult fix_board(const BoardPlaces& at, const std::vector<Finding>& findings);

// The preview's changes as the sysop reads them: GCONSOL.CTL in the text form Edit GCONSOL
// gives it, the other files as they are.
void readable_changes(const BoardPlaces& at, std::vector<dos::PendingChange>& changes);

}  // namespace orv::check
