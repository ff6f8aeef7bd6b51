// Child programs: shell, the normal way to run one (terminal handed over, screen, drive and
// directory restored). The editors are in child/edit.h, the file viewer in child/view.h.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// Runs `command` (a program word and its arguments, separated by blanks). With `path`, the
// child runs on that path's drive, in its directory part ("C:\BBS\GT" runs in C:\BBS).
// With ORVPAUSE set, "Press ENTER to continue" waits for a line after the child (or after
// a start that failed). A start that fails is reported in an error box naming the program
// word, once the screen is back.
void shell(std::string_view command, std::optional<std::string_view> path = std::nullopt);
// Where a child's standard output and standard error go: to the terminal, or to the null
// device (the child's own streams only; the pause prompt still shows).
enum class ChildOutput { Shown, Discarded };
// Whether a DOS program gets the DOS emulator's window (and the keyboard), or runs without
// one (headless), as a tool that needs no keyboard can, also without a display.
enum class ChildWindow { Window, Headless };
// The same with the words already split: a word may hold blanks (a Linux path). `params` are
// data words (paths, names from the board's files): under "COMMAND /C" they reach the
// interpreter as "$1", "$2"... and never inside its command text (dos::command_with_data
// builds both from a command and its data); for other programs they are the last arguments.
void shell_words(const std::vector<std::string>& words,
                 std::optional<std::string_view> path = std::nullopt,
                 ChildOutput output = ChildOutput::Shown,
                 const std::vector<std::string>& params = {},
                 ChildWindow window = ChildWindow::Window);

// How a key is awaited while the terminal is handed over (the pager's last page stays on
// the real screen). The program's start-up sets it for a real terminal; without one the
// wait goes through the kit after the terminal is taken back.
void set_handed_over_key_wait(std::function<void()> wait);

}  // namespace orv
