// normal_exit and error_exit: exit hooks first, then the terminal given back, then the
// text for the code on the restored terminal, then the process exit.
#include "main/exit.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

#include "dos/cp437.h"
#include "kit/session.h"
#include "main/gtcnf.h"
#include "main/paths.h"

namespace orv {
namespace {

std::vector<std::function<void()>>& hooks() {
  static std::vector<std::function<void()>> list;
  return list;
}
std::function<void()>& screen_restore() {
  static std::function<void()> fn;
  return fn;
}
std::function<void(int)>& process_exit() {
  static std::function<void(int)> fn;
  return fn;
}
std::function<void(const std::string&)>& printer() {
  static std::function<void(const std::string&)> fn;
  return fn;
}

bool exiting = false;  // an exit is under way: hooks are not run a second time

// Clears the flag when a test's exit function throws through the exit.
struct ExitingGuard {
  bool outer;
  ExitingGuard() : outer(!exiting) { exiting = true; }
  ~ExitingGuard() {
    if (outer) exiting = false;
  }
};

[[noreturn]] void leave(int code, bool print_text) {
  bool run_hooks = !exiting;
  ExitingGuard guard;
  // A hook that fails does not stop the exit (nor the hooks after it); its reason is
  // printed with the exit's own text, and an orderly exit becomes error 1.
  std::string failures;
  if (run_hooks)
    for (auto& hook : hooks()) {
      try {
        hook();
      } catch (const std::exception& e) {
        failures += failures.empty() ? "" : "\n";
        failures += e.what();
      }
    }
  // The text is taken before the terminal goes: code 1 reads the kit's last error.
  std::string text = print_text ? error_text(code) : std::string();
  if (!failures.empty()) {
    if (code == exit_code::Ok) code = exit_code::Kit;
    text = print_text && !text.empty() ? text + "\n" + failures : failures;
    print_text = true;
  }
  if (auto& restore = screen_restore()) {
    auto fn = std::move(restore);
    restore = nullptr;
    fn();
  }
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGQUIT, SIG_DFL);
  std::signal(SIGABRT, SIG_DFL);
  if (print_text) {
    std::string shown = "\n" + dos::cp437_to_utf8(text) + "\n";
    if (printer())
      printer()(shown);
    else {
      std::fputs(shown.c_str(), stdout);
      std::fflush(stdout);
    }
  }
  if (process_exit()) process_exit()(code);
  std::exit(code);
}

}  // namespace

void normal_exit() { leave(exit_code::Ok, false); }

void error_exit(ExitFailure failure) { leave(failure.code, true); }

void error_exit(int code) {
  if (code == exit_code::Ok) return;
  leave(code, true);
}

std::string error_text(int code) {
  switch (code) {
    case exit_code::Kit: {
      kit::Session* s = kit::Session::find_current();
      return s ? s->error_text() : std::string();
    }
    case exit_code::Syntax:
      return "Syntax:  ORV [-switches]\n\n\t -c = CGA snow reduction\n\t -b = BIOS screen "
             "writing\n\t -m = force monochrome text attributes";
    case exit_code::Memory:
      return "Memory allocation error";
    case exit_code::NoGtPath:
      return "GTPATH not set";
    case exit_code::NoGtCnf:
      return "Cannot open the host's configuration file " + host_paths().GT_cnf + "\n" +
             gt_cnf_failure(host_paths().GT_cnf);
    default:
      return {};
  }
}

void add_exit_hook(std::function<void()> hook) { hooks().push_back(std::move(hook)); }
void clear_exit_hooks() { hooks().clear(); }
void set_screen_restore(std::function<void()> restore) { screen_restore() = std::move(restore); }
void set_process_exit(std::function<void(int)> exit_fn) { process_exit() = std::move(exit_fn); }
void set_exit_printer(std::function<void(const std::string&)> print) {
  printer() = std::move(print);
}

}  // namespace orv
