// The program's two ways out. Both first run the registered exit hooks (a module that
// must finish work before the program ends, such as sending pending netmail requests,
// registers one), then give the terminal back as it was found, then end the process.
#pragma once
#include <functional>
#include <string>

namespace orv {

// The exit status of a failure, never 0. The named failures below have this type, so that
// error_exit given one is known never to return; it reads as the int status it holds.
struct ExitFailure {
  int code;
  constexpr operator int() const { return code; }
};

// Exit codes.
namespace exit_code {
constexpr int Ok = 0;
constexpr ExitFailure Kit{1};       // a window, menu or form of the window kit failed
constexpr ExitFailure Syntax{2};    // command-line syntax
constexpr ExitFailure Memory{3};    // memory exhausted
constexpr ExitFailure NoGtPath{4};  // GTPATH not set
constexpr ExitFailure NoGtCnf{5};   // GT.CNF cannot be opened
}  // namespace exit_code

// Ends the program with status 0.
[[noreturn]] void normal_exit();
// Ends the program with the failure's status and prints its text on the restored terminal
// as "\n%s\n".
[[noreturn]] void error_exit(ExitFailure failure);
// The same for a status held as a number: returns at once, doing nothing, when `code` is 0.
void error_exit(int code);

// The text error_exit prints for a code: code 1 takes the window kit's description of its
// last error, code 5 names the file that could not be opened (GT_cnf).
std::string error_text(int code);

// Hooks run, in the order they were added, at the start of both exits. A hook that calls
// an exit itself is not run again. A hook that throws does not stop the exit: its reason is
// printed after the exit's text, and normal_exit then ends with status 1.
void add_exit_hook(std::function<void()> hook);
// How the terminal is given back (restores the screen found at start and the cursor);
// set by the program's start-up once the terminal is taken.
void set_screen_restore(std::function<void()> restore);

// The process exit itself; tests replace it with one that throws, to observe the code.
// The function must not return (if it does, the process ends anyway).
void set_process_exit(std::function<void(int)> exit_fn);
// Where the exit text is printed (standard output unless a test replaces it).
void set_exit_printer(std::function<void(const std::string&)> print);
// Forgets every exit hook (tests).
void clear_exit_hooks();

}  // namespace orv
