// ORV: a batch run when a command word is given; otherwise start-up in the order the program
// needs it (terminal and screen, Alt-X and F1, the host's locations, the switches, background,
// settings, title), then the main menu, which never returns. Every way out goes through
// normal_exit or error_exit.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/batch.h"
#include "app/main_menu.h"
#include "app/startup.h"
#include "app/tty_wait.h"
#include "child/shell.h"
#include "dos/backup.h"
#include "dos/change_set.h"
#include "dos/path.h"
#include "genrl/config.h"
#include "kit/clock.h"
#include "kit/help.h"
#include "kit/session.h"
#include "main/background.h"
#include "main/board_lock.h"
#include "main/cmdline.h"
#include "main/dialogs.h"
#include "main/exit.h"
#include "main/glob.h"
#include "main/gtcnf.h"
#include "main/quit.h"
#include "main/title.h"
#include "net/netmail.h"
#include "term/curses.h"

namespace {

// The real terminal; giving it back at exit puts the sysop's screen back as it was.
std::unique_ptr<term::CursesTerminal> terminal;

// Everything from the settings on, with the session standing: the main menu never returns.
[[noreturn]] void run_program(int argc, char** argv, kit::Session& session) {
  using namespace orv;
  session.hot_keys[kit::keys::AltX] = confirm_quit;
  MyHelpPath = help_file_in(own_directory(MyPath));
  kit::HelpConfig help;
  help.file = MyHelpPath;
  help.window_attr = 0x4E;
  help.text_attr = 0x4F;
  help.link_attr = 0x4F;
  help.bar_attr = 0x74;
  help.open_hook = add_shadow;
  kit::help_install(help);

  const std::string recovered = init_host_locations();
  show_board_lock_waits();
  // Both exits send the GM/GQ batch waiting in the host directory before the screen goes.
  add_exit_hook(send_gmgq_at_exit);
  session.show_cursor(false);
  parse_cmd_line(argc, argv);
  set_handed_over_key_wait(wait_key_on_tty);

  BackWindows back = open_back_wind();
  if (!recovered.empty()) error_msg("\n %s", recovered.c_str());
  get_config();
  open_titl_wind();
  main_menu();
}

[[noreturn]] void run(int argc, char** argv) {
  using namespace orv;
  MyPath = argc > 0 && argv[0] ? argv[0] : "ORV";
  dos::init_drives_from_env();
  dos::init_backup_from_env();
  dos::detail::change_fault_from_env();

  // A command word runs that command without the screen (for cron); no terminal is taken.
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (is_batch_command_line(args)) std::exit(run_batch(args));

  // Ctrl-C and Ctrl-\ must not end the program with the screen half drawn, nor while a
  // child program has the terminal (the child gets them, in the same process group).
  std::signal(SIGINT, SIG_IGN);

  try {
    // Keys come from standard input: without a terminal there, none would ever come. The
    // screen goes to standard output: into a file or pipe, the sysop would see nothing.
    if (!::isatty(STDIN_FILENO))
      throw std::runtime_error("Cannot use the terminal: standard input is not a terminal");
    if (!::isatty(STDOUT_FILENO))
      throw std::runtime_error("Cannot use the terminal: standard output is not a terminal");
    terminal = std::make_unique<term::CursesTerminal>();
  } catch (const std::exception& e) {
    // No screen could be taken, so none is given back: the reason, then the exit's own text.
    std::fprintf(stderr, "%s\n", e.what());
    error_exit(exit_code::Memory);
  }
  // After the backend, which installs its restore-and-die handler on SIGQUIT too.
  std::signal(SIGINT, SIG_IGN);
  std::signal(SIGQUIT, SIG_IGN);
  kit::SystemClock clock;
  kit::Session session(*terminal, clock);
  if (!terminal->has_colour()) session.set_monochrome(true);
  set_screen_restore([] { terminal.reset(); });
  try {
    run_program(argc, argv, session);
  } catch (const std::bad_alloc&) {
    error_exit(exit_code::Memory);
  } catch (const std::exception& e) {
    // Anything unforeseen still leaves through the orderly way, with its text.
    session.set_error(kit::Error::KitFailure, e.what());
    error_exit(exit_code::Kit);
  }
}

}  // namespace

int main(int argc, char** argv) {
  try {
    run(argc, argv);
  } catch (const std::bad_alloc&) {
    orv::error_exit(orv::exit_code::Memory);
  }
}
