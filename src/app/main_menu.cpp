// main_menu: the bar, its pull-downs, and the loop that rebuilds them after Esc on the bar.
#include "app/main_menu.h"

#include <memory>
#include <string>

#include "app/exec_menu.h"
#include "app/module_commands.h"
#include "genrl/configure.h"
#include "genrl/shell.h"
#include "kit/session.h"
#include "main/dialogs.h"
#include "main/exit.h"
#include "main/glob.h"
#include "main/settings.h"

namespace orv {
namespace {

namespace mc = menu_commands;

struct Entry {
  const char* label;
  char letter;
  int help;
  std::function<void()> command;
};

// A pull-down at rows 1..erow, columns scol..ecol, with the look every pull-down shares.
std::shared_ptr<kit::Menu> pulldown(int erow, int scol, int ecol, int bar_width) {
  auto m = std::make_shared<kit::Menu>();
  m->kind = kit::Menu::Kind::Vertical;
  m->window = {1, scol, erow, ecol, kit::Border::Double, 0x17, 0x10};
  m->colours = {0x1E, 0x1B, 0x71};
  m->bar_width = bar_width;
  m->open_hook = add_shadow;
  return m;
}

void add_entries(kit::Menu& m, std::initializer_list<Entry> entries) {
  for (const Entry& e : entries) {
    kit::MenuItem item;
    item.label = e.label;
    item.letter = e.letter;
    item.help = e.help;
    item.row = static_cast<int>(m.items.size());
    item.command = e.command;
    m.add(std::move(item));
  }
}

void add_bar(kit::Menu& bar, const char* label, int col, char letter, int help,
             std::shared_ptr<kit::Menu> menu) {
  kit::MenuItem item;
  item.label = label;
  item.letter = letter;
  item.help = help;
  item.col = col;
  item.pulldown = std::move(menu);
  bar.add(std::move(item));
}

}  // namespace

kit::Menu build_main_menu() {
  kit::Menu bar;
  bar.kind = kit::Menu::Kind::Bar;
  bar.window = {0, 0, 0, 79, kit::Border::None, 0x13, 0x13};
  bar.colours = {0x1E, 0x1F, 0x71};
  bar.bar_width = 0;

  auto users = pulldown(4, 1, 9, 5);
  add_entries(*users, {{"Scan", 'c', 75, mc::scan_users()}});
  if (sysopMenu) add_entries(*users, {{"Sysop", 'y', 76, mc::call_sysop()}});
  add_bar(bar, "Users", 1, 'U', 2, users);

  if (messageMenu) {
    auto msgs = pulldown(5, 7, 18, 8);
    add_entries(*msgs, {{"Delete", 'D', 7, mc::del_msgs()},
                        {"Renumber", 'R', 8, mc::ren_msgs()},
                        {"MMR", 'M', 73, mc::exec_mmr()}});
    add_bar(bar, "Messages", 7, 'M', 6, msgs);
  }

  auto files = pulldown(6, 16, 33, 14);
  add_entries(*files, {{"Validate", 'V', 11, mc::validate()},
                       {"Colourise", 'C', 12, mc::colourise()},
                       {"Edit FILES.BBS", 'F', 36, mc::ed_files_bbs()},
                       {"Edit GTDIR.BBS", 'G', 36, mc::ed_gtdir()}});
  add_bar(bar, "Files", 16, 'F', 10, files);

  auto net = pulldown(7, 22, 37, 12);
  add_entries(*net, {{"Add echo", 'A', 23, mc::add_echo()},
                     {"Delete echo", 'D', 24, mc::del_echo()},
                     {"Tidy GCONSOL", 'T', 25, mc::tidy_gconsol()},
                     {"Edit GCONSOL", 'E', 43, mc::edit_gconsol()},
                     {"Edit GTMDIR", 'G', 36, ed_gtmdir}});
  add_bar(bar, "Netmail", 22, 'N', 13, net);

  auto bull = pulldown(8, 30, 48, 15);
  add_entries(*bull, {{"Add to GTBULLET", 'G', 46, mc::add_bull()},
                      {"Colourise", 'C', 47, mc::colour_bull()},
                      {"Delete", 'D', 48, mc::del_bull()},
                      {"View", 'V', 50, mc::view_bull()},
                      {"Edit", 'E', 49, mc::edit_bull()},
                      {"ANSI Edit", 'A', 52, mc::ansi_edit_bull()}});
  add_bar(bar, "Bulletins", 30, 'B', 45, bull);

  auto scr = pulldown(6, 40, 53, 10);
  add_entries(*scr, {{"Delete", 'D', 54, mc::del_scr()},
                     {"View", 'V', 56, mc::view_scr()},
                     {"Edit", 'E', 55, mc::edit_scr()},
                     {"ANSI Edit", 'A', 57, mc::ansi_edit_scr()}});
  add_bar(bar, "Screens", 40, 'S', 53, scr);

  auto gen = pulldown(12, 48, 66, 15);
  add_entries(*gen, {{"Configure", 'f', 35, configure},
                     {"Dos Shell", 'S', 37, os_shell},
                     {"Edit any File", 'E', 44, ed_file},
                     {"Edit ROUTING", 'R', 36, ed_routing},
                     {"Edit CONSOL", 'C', 36, ed_consol},
                     {"Edit DISTRIB", 'D', 36, ed_distrib},
                     {"Edit INBOUND", 'I', 36, ed_inbound},
                     {"Edit OUTBOUND", 'O', 36, ed_outbound},
                     {"Edit WINDOWS", 'W', 36, ed_windows},
                     {"Edit SCHEDULE", 'H', 36, ed_schedule}});
  add_bar(bar, "General", 48, 'G', 38, gen);

  int in_use = 0;
  for (const UserExecRec& rec : settings().UserExec) in_use += exec_in_use(rec) ? 1 : 0;
  if (in_use > 0) {
    auto exec = pulldown(in_use + 2, 56, 68, 9);
    // Opens on record 0's entry when it is in use, else on the first: the top entry.
    exec->remember = false;
    exec->start = 0;
    for (int n = 0; n < kUserExecCount; ++n) {
      const UserExecRec& rec = settings().UserExec[n];
      if (!exec_in_use(rec)) continue;
      kit::MenuItem item;
      item.label = rec.name;
      item.letter = rec.key.empty() ? 0 : rec.key[0];
      item.help = 9;
      item.row = static_cast<int>(exec->items.size());
      item.value = n;
      item.command = [n] { execUserExec(n); };
      exec->add(std::move(item));
    }
    add_bar(bar, "Execute", 56, 'E', 9, exec);
  }

  auto ex = pulldown(3, 67, 77, 7);
  add_entries(*ex, {{"Confirm", 'C', 77, [] { normal_exit(); }}});
  add_bar(bar, "Exit", 75, 'x', 1, ex);
  bar.start = static_cast<int>(bar.items.size()) - 1;
  return bar;
}

void main_menu() {
  kit::Session& s = kit::Session::current();
  s.push_category(1);
  s.show_cursor(false);
  for (;;) {
    kit::Menu menu = build_main_menu();
    kit::MenuResult r = run_menu(menu);
    if (r.end == kit::MenuEnd::Failure) error_exit(exit_code::Kit);
  }
}

}  // namespace orv
