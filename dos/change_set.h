// A change set: a change of several host files made as one act, whole or not at all.
//
// While a ChangeSet is open (alive and not yet committed), every safe replacement of
// replace.h on this thread is staged instead of put in place: its new version is written
// whole and flushed beside its target as usual (".NAME.orv" and six characters), with the
// target's mode and owner, but the target is not touched. Reading the target through a DOS
// or Linux path (dos::resolve, so read_all, TextReader and the rest) gives the staged
// version, so a command can build on its own earlier steps (two sections of one file). A
// command stages its appends as whole new versions (stage_append), a file it creates as a
// new file (stage_new_file), and a file it deletes as a removal (stage_removal).
//
// commit() then, under the board lock:
//   1. keeps a backup copy (backup.h) of each target whose content changes, and its present
//      bytes beside it (a hard link, else a copy, under the same hidden naming),
//   2. completes the journal (ORV.JNL beside the board lock) with the list of renames and
//      removals and its end line, flushed to the disk,
//   3. renames each staged version over its target and removes each file to remove, in
//      the order they were staged,
//   4. removes the journal, then the kept bytes.
// A failure in 1 or 2 removes what was staged: nothing changed. A failure in 3 puts back
// what was already renamed (from the kept bytes); when even that fails, it finishes the
// rest. The outcome says in which state the board is. A ChangeSet that ends without commit
// removes everything staged (nothing changed).
//
// The journal (text, LF lines; paths are Linux paths with '%', tab, CR and LF written %XX):
//   ORVJNL 1
//   S <staged file>                       written as each version is staged
//   K <kept bytes>                        written as each present version is kept
//   R <target> TAB <staged> TAB <kept>    a rename; <kept> is "-" for a new file,
//   N <target> TAB <staged>               a new file that must not overwrite one
//   D <target> TAB <kept>                 a removal
//   END
// After a crash (kill -9, power) recover_journal(), at the next start and under the board
// lock, finds it: without its END it removes the staged and kept files it names (nothing
// changed); with it, it finishes every rename or removal not yet done (a staged file still
// there, a removed file still there), or puts everything back when finishing fails. It
// trusts only a journal that is a regular file of this user, and only names beside their
// target that follow the hidden naming.
//
// A ChangeSet opened while another is open joins it: what it stages goes into the outer
// one, its commit only reports success, and the outer one does the work. So a service that
// writes several files (a netmail message: its text and its MESSAGE.CTL record) opens its
// own set, and becomes part of a command's change when the command has one open. While a
// ReplacePreview is alive, previews take precedence.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/replace.h"

namespace dos {

class TempFile;

// How a commit ended.
struct ChangeOutcome {
  enum class State {
    Old,      // nothing changed: the board is as it was
    New,      // every change is made
    Pending,  // neither could be reached: the journal stays and the next start completes it
  };
  State state = State::New;
  std::string error;                 // the first failure, for the sysop; empty when none
  std::vector<std::string> targets;  // the DOS paths changed (or that would have been)
  bool ok() const { return state == State::New && error.empty(); }
  // The state in words, for the end of a message: "nothing was changed", ...
  std::string state_text() const;
};

class ChangeSet {
 public:
  ChangeSet();
  ~ChangeSet();
  ChangeSet(const ChangeSet&) = delete;
  ChangeSet& operator=(const ChangeSet&) = delete;

  // The same as replace_file_bytes while the set is open.
  ReplaceResult stage_bytes(std::string_view target, std::string_view bytes);
  // The target's present content (its staged version if any; none for a missing file)
  // followed by `bytes`.
  ReplaceResult stage_append(std::string_view target, std::string_view bytes);
  // A file that must not exist yet: staging refuses an existing one, and commit will not
  // overwrite one that appeared meanwhile. Taking the change back removes it.
  ReplaceResult stage_new_file(std::string_view target, std::string_view bytes);
  // The target is removed with the change (its backup copy is kept first). A missing file
  // is refused.
  ReplaceResult stage_removal(std::string_view target);

  // Whether nothing is staged (for a joined set: in the change it joined). A committed set
  // is empty.
  bool empty() const;
  // Whether this set joined an outer one.
  bool joined() const { return joined_; }

  // Puts the staged changes in place as one act (see above). Once committed, the set is
  // closed: later replacements are made one by one again. Committing an empty set changes
  // nothing and succeeds.
  ChangeOutcome commit();

 private:
  bool joined_ = false;
  bool open_ = false;
};

// Whether a change set is open on this thread (a service's writes then belong to it).
bool change_set_open();

// Looks for the journal of a change that did not finish (see above) and completes it or
// takes it back, under the board lock. Returns the one line that says what was done
// ("An unfinished change was completed: C:\GT\ROUTING, ..."), or an empty text when there
// was no journal.
std::string recover_journal();

// Where the journal is: ORV.JNL in the directory of the board lock file; empty when no
// board lock is set (no journal is written then, and a crash is not recovered).
std::string journal_path();
// Whether a journal of an unfinished change is on the board; replacements are refused
// while it is, so that nothing builds on a half-made change.
bool journal_pending();

namespace detail {
// Called by replace.h as soon as the temporary file of a replacement is made, while a change
// set is open: the journal names it before anything is written into it, so that a crash
// leaves nothing the next start does not remove. Nullopt when no change set is open, else
// success or why the file cannot be staged (the board lock, the journal).
std::optional<ReplaceResult> note_staging_file(const std::string& given, const std::string& temp);
// Called by replace.h when a replacement is finished: stages the temporary file `temp`
// (complete, flushed, mode and owner set) as the new version of `target` (`given` is the
// DOS path). Returns false when no change set is open (the caller puts it in place).
bool stage_replacement(const std::string& given, const std::string& target, TempFile& temp,
                       ReplaceResult& result);

// Fault injection for tests: the commit's steps (staging of each file, keeping, the
// journal, each rename, the end), and each replacement made outside a change set just
// before its rename, are counted from 1 after each call; at step `step` the step fails (as
// a failed system call would), or the process is killed (SIGKILL) when `kill`. 0 switches
// it off. ORV_TEST_CHANGE_FAULT ("fail:N", "kill:N" or "term:N") sets it at start.
void set_change_fault(int step, bool kill);
// The same with the signal `sig` raised at the step (0: the step fails).
void set_change_signal(int step, int sig);
// Called by replace.h before the rename of a replacement outside a change set: whether the
// step is to fail.
bool replacement_fault();
// Whether the fault set was reached since it was set.
bool change_fault_reached();
void change_fault_from_env();
}  // namespace detail

}  // namespace dos
