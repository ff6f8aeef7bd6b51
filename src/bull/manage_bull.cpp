// Bulletins/Manage: the bulletins inside one bulletin file as a list (number, date, time,
// subject; newest first, as stored), where Del deletes one and U and D move it up or down,
// in the plain file and its colour twin together.
#include <algorithm>
#include <cstdio>

#include "bull/bull_files.h"
#include "bull/bull_menu.h"
#include "dispfile/get_select.h"
#include "dispfile/select_path.h"
#include "dispfile/twin.h"
#include "dos/fileops.h"
#include "help/categories.h"
#include "kit/input.h"
#include "kit/session.h"
#include "main/dialogs.h"
#include "main/exit.h"

namespace orv {
namespace {

constexpr uint8_t kBorder = 0x1B, kInside = 0x1F, kHeading = 0x1E, kCurrent = 0x71;
constexpr int kTop = 2, kBottom = 22;        // the window's rows, border included
constexpr int kListed = kBottom - kTop - 2;  // rows of the list, under its heading line

std::string row_text(size_t number, const BullHeading& h) {
  char buf[128];
  std::snprintf(buf, sizeof buf, " %4zu  %-18.18s  %-8.8s  %.40s", number, h.date.c_str(),
                h.time.c_str(), shown_subject(h).c_str());
  return buf;
}

// The list window, its rows drawn from `top` with `current` highlighted.
void draw(kit::Window& w, const std::vector<BulletinSpan>& list, size_t top, size_t current) {
  w.print_at(0, 0, kHeading, " " + std::string(w.cols() - 1, ' '));
  w.print_at(0, 0, kHeading, "  No.  Date                Time      Subject");
  for (int row = 0; row < kListed; ++row) {
    const size_t i = top + static_cast<size_t>(row);
    std::string text = i < list.size() ? row_text(i + 1, list[i].heading) : std::string();
    text.resize(static_cast<size_t>(w.cols()), ' ');
    w.print_at(row + 1, 0, i == current ? kCurrent : kInside, text);
  }
  kit::Session::current().refresh();
}

// What became of an edit the sysop asked for.
enum class Applied { Declined, Failed, Done };

// The edit on the files. A twin that holds other bulletins is made anew only when the
// sysop says so; a missing one is made.
Applied apply(const BullPaths& paths, const BulletinTwins& t, size_t i, BulletinEdit edit) {
  TwinRule rule = TwinRule::Refuse;
  if (t.colour_exists && !t.twins_match()) {
    kit::Window w = open_question({2, 3, 7, 76, kit::Border::Single, 0x3F, 0x3F});
    w.puts("\n " + path_for_question(paths.cbs, 60) + " holds other bulletins");
    w.puts("\n than " + path_for_question(paths.bbs, 60) + ".");
    if (close_yes_no(w, "\n Make it anew from the plain file (its own colours are lost)", 'N') !=
        'Y')
      return Applied::Declined;
    rule = TwinRule::Remake;
  }
  const BullWriteResult r =
      edit_bulletin(paths, i, t.bulletins[i].heading, edit, bull_colours_from_settings(), rule);
  if (r.outcome == BullWriteResult::Outcome::Unchanged) {
    error_msg("\n Nothing was changed:\n %.150s", r.error.c_str());
    return Applied::Failed;
  }
  if (r.outcome == BullWriteResult::Outcome::TwinsDiffer) {
    error_msg(
        "\n The change of both files was interrupted:\n %.100s\n The next start of ORV "
        "completes it.",
        r.error.c_str());
    return Applied::Failed;
  }
  if (!t.colour_exists)
    say_done(path_for_question(paths.cbs, 50) + " was made from the plain file");
  return Applied::Done;
}

}  // namespace

void manage_bull() {
  const std::optional<FileChoice> chosen = get_select(bulletin_list(), "bbs");
  if (!chosen) return;
  if (!dos::exists(chosen->path) || dos::is_directory(chosen->path)) {
    missing_file(chosen->path);
    return;
  }
  const BullPaths paths{chosen->path, new_file_path(cbs_twin(chosen->path))};
  kit::CategoryScope help(help::BullManage);
  size_t current = 0, top = 0;
  for (;;) {
    dos::Result<BulletinTwins, std::string> read = read_bulletin_twins(paths);
    if (!read) {
      error_msg("\n %.200s", read.error().c_str());
      return;
    }
    const BulletinTwins& t = *read;
    if (t.bulletins.empty()) {
      file_notice("\n " + path_for_question(paths.bbs, 50) + "\n holds no bulletins.");
      return;
    }
    kit::Window w = kit::Window::open({kTop, 1, kBottom, 78, kit::Border::Double, kBorder, kInside},
                                      add_shadow);
    if (!w) error_exit(exit_code::Kit);
    const size_t n = t.bulletins.size();
    w.title("[ " + std::to_string(n) + (n == 1 ? " Bulletin in " : " Bulletins in ") +
                path_for_question(paths.bbs, 50) + " ]",
            kit::TitlePos::Left, kBorder);
    w.message(" [Del]=Delete [U]=Move Up [D]=Move Down [Esc]=Quit ", 12, kBorder);
    kit::Session::current().show_cursor(false);
    current = std::min(current, n - 1);
    // One change made: the list is read again, the bulletin moved still the current one.
    std::optional<size_t> changed_to;
    while (!changed_to) {
      if (current < top) top = current;
      if (current >= top + kListed) top = current - kListed + 1;
      draw(w, t.bulletins, top, current);
      const kit::Key key = kit::get_key();
      const uint8_t letter = static_cast<uint8_t>(kit::key_char(key) & ~0x20);
      std::optional<BulletinEdit> edit;
      switch (key) {
        case kit::keys::Esc:
          return;
        case kit::keys::Up:
          current = current > 0 ? current - 1 : 0;
          break;
        case kit::keys::Down:
          current = std::min(current + 1, n - 1);
          break;
        case kit::keys::PgUp:
          current = current > kListed ? current - kListed : 0;
          break;
        case kit::keys::PgDn:
          current = std::min(current + kListed, n - 1);
          break;
        case kit::keys::Home:
          current = 0;
          break;
        case kit::keys::End:
          current = n - 1;
          break;
        case kit::keys::Delete:
          if (ask("\n Delete the bulletin \"" + shown_subject(t.bulletins[current].heading) +
                  "\"") == 'Y')
            edit = BulletinEdit::Delete;
          break;
        default:
          if (letter == 'U' && current > 0) edit = BulletinEdit::MoveUp;
          if (letter == 'D' && current + 1 < n) edit = BulletinEdit::MoveDown;
          break;
      }
      if (!edit) continue;
      switch (apply(paths, t, current, *edit)) {
        case Applied::Declined:
          break;
        case Applied::Failed:  // read again: the file may have changed meanwhile
          changed_to = current;
          break;
        case Applied::Done:
          changed_to = *edit == BulletinEdit::MoveUp     ? current - 1
                       : *edit == BulletinEdit::MoveDown ? current + 1
                                                         : current;
          break;
      }
    }
    current = *changed_to;
  }
}

}  // namespace orv
