// The board check's window, its repair's preview and question.
#include "check/check_screen.h"

#include <algorithm>
#include <cstdio>

#include "areas/results_window.h"
#include "check/board_check.h"
#include "check/board_fix.h"
#include "child/view.h"
#include "dos/replace.h"
#include "kit/input.h"
#include "kit/session.h"
#include "main/dialogs.h"
#include "main/text_diff.h"

namespace orv::check {
namespace {

// The results window's inner width (columns 1 to 78).
constexpr size_t kWidth = 76;

// Each finding's line, broken at blanks to the window's width; its next lines indented.
std::vector<std::string> window_lines(const std::vector<Finding>& findings) {
  std::vector<std::string> out;
  for (const Finding& f : findings) {
    std::string text = finding_line(f), indent;
    // The first line may hold 76 characters, later ones 72 after their indent of four. The blank
    // is sought up to index room itself, so a word that ends exactly at the edge stays on its
    // line. A text of 100 with its last such blank at 70 gives a line of 70, drops the blank and
    // leaves 29. A text with no blank to break at is cut hard at room, so each pass shortens it
    // and the loop ends.
    while (text.size() > kWidth - indent.size()) {
      const size_t room = kWidth - indent.size();
      size_t cut = text.rfind(' ', room);
      if (cut == std::string::npos || cut == 0) cut = room;
      out.push_back(indent + text.substr(0, cut));
      text = text.substr(cut + (text[cut] == ' ' ? 1 : 0));
      indent = "    ";
    }
    out.push_back(indent + text);
  }
  return out;
}

// False when the sysop left the window with Esc.
bool show_findings(const std::vector<Finding>& findings) {
  return show_results_window(" Board Check: " + std::to_string(findings.size()) + " finding" +
                                 (findings.size() == 1 ? " " : "s "),
                             window_lines(findings));
}

void offer_fix(const BoardPlaces& at, const std::vector<Finding>& findings, int fixable) {
  char question[80];
  std::snprintf(question, sizeof question, "\n Mend the %d finding%s with one safe answer", fixable,
                fixable == 1 ? "" : "s");
  if (ask(question) != 'Y') return;
  std::vector<dos::PendingChange> changes;
  {
    // While this object lives, fix_board only fills the preview. The block must end before the
    // real repair below, or that would write nothing either.
    dos::ReplacePreview preview;
    FixResult r = fix_board(at, findings);
    if (!r) {
      error_msg("\n Nothing was written:\n %.160s", r.error().text.c_str());
      return;
    }
    changes = preview.differing();
  }
  // A copy, since readable_changes turns the GCONSOL.CTL bytes into text; the raw bytes in changes
  // are needed for the comparison further down.
  std::vector<dos::PendingChange> shown = changes;
  readable_changes(at, shown);
  if (!changes.empty() && !view_text(diff_of_changes(shown))) {
    error_msg("\n The changes cannot be shown: nothing was written");
    return;
  }
  if (!write_changes_wanted(changes.size())) return;
  // What is written must be what was shown: a board changed meanwhile is left alone.
  {
    dos::ReplacePreview again;
    FixResult r = fix_board(at, findings);
    std::vector<dos::PendingChange> now = again.differing();
    // The sizes are compared first because std::equal gets no end for changes and would read past
    // it if now were longer. Targets and new bytes must agree in the same order.
    const bool same = r && now.size() == changes.size() &&
                      std::equal(now.begin(), now.end(), changes.begin(),
                                 [](const dos::PendingChange& a, const dos::PendingChange& b) {
                                   return a.target == b.target && a.after == b.after;
                                 });
    if (!same) {
      error_msg("\n The board changed since the preview:\n nothing was written");
      return;
    }
  }
  FixResult r = fix_board(at, findings);
  kit::Session::current().refresh();
  if (!r) {
    error_msg("\n The repair was not made:\n %.160s", r.error().text.c_str());
    return;
  }
  // The whole check runs again, so the count also takes in findings the repair does not mend and
  // any that came up meanwhile.
  const size_t left = check_board(at).size();
  kit::Window w = orvMessage("\n %d finding%s mended, %zu file%s written;\n %zu finding%s left",
                             r->mended, r->mended == 1 ? "" : "s", r->written.size(),
                             r->written.size() == 1 ? "" : "s", left, left == 1 ? "" : "s");
  kit::wait_key(91);
}

}  // namespace

void check_board_screen(const BoardPlaces& at) {
  std::vector<Finding> findings;
  {
    kit::Window w = orvMessage("\n Checking the board ...");
    // The message window belongs to this block alone and is gone before the results window opens.
    findings = check_board(at);
  }
  if (findings.empty()) {
    kit::Window w = orvMessage("\n The board is clean: nothing to report.");
    kit::wait_key(91);
    return;
  }
  if (!show_findings(findings)) return;  // Esc: no repair is offered
  int fixable = 0;
  for (const Finding& f : findings) fixable += f.fixable ? 1 : 0;
  if (fixable > 0) offer_fix(at, findings, fixable);
}

}  // namespace orv::check
