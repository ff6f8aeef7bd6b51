// The kit's state for one run: the Screen, the terminal it is shown on, the clock, the stack
// of open windows, the key reader's hooks, the help categories and the last kit error.
// One Session is current at a time (the program's, or a test's); the kit's free functions
// and Window act on the current one.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/clock.h"
#include "kit/keys.h"
#include "kit/screen.h"
#include "kit/terminal.h"

namespace kit {

class WindowImpl;
struct InputState;  // the key reader's state (kit/input_state.h)

// The kit's error codes, as a failed open or run reports them.
enum class Error { None = 0, NoMemory, BadPosition, NoWindow, Esc, KitFailure };

class Session {
 public:
  Session(Terminal& terminal, Clock& clock);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The current session; there must be one.
  static Session& current();
  // The current session, or null when there is none.
  static Session* find_current();

  Screen& screen() { return screen_; }
  Terminal& terminal() { return terminal_; }
  Clock& clock() { return clock_; }

  // Show the Screen and the cursor on the terminal (only what changed is sent).
  void refresh();

  // Hand the terminal to a child program and take it back; resume() redraws everything.
  void suspend();
  void resume();

  // Monochrome: every attribute shown as normal, bright, reverse or underline, so that the
  // parts of a menu, form or dialog that differ in colour still differ (session.cpp).
  void set_monochrome(bool on);
  bool monochrome() const { return monochrome_; }
  // The attribute as it is shown (mapped when monochrome).
  uint8_t shown_attr(uint8_t attr) const;

  // Text cursor, in screen coordinates.
  void set_cursor(int row, int col);
  void show_cursor(bool visible);
  bool cursor_visible() const { return cursor_visible_; }
  int cursor_row() const { return cursor_row_; }
  int cursor_col() const { return cursor_col_; }

  // The last error of the kit and its text for error_exit(1).
  void set_error(Error e, std::string text);
  Error error() const { return error_; }
  const std::string& error_text() const { return error_text_; }

  // Key reader hooks (see input.h).
  std::function<void()> idle_hook;
  std::map<Key, std::function<void()>> hot_keys;

  // Help categories. The one in force for F1: the item category (the menu entry under the
  // bar or the form field being edited, 0 when none), else the screen category, else the
  // top of the stack (at most 20 entries; a push beyond that is ignored, with its pop).
  // The last set wins: a push sets the item and screen categories aside until its pop; a
  // menu entry's category stays in force while its command runs.
  int item_category = 0;
  int screen_category = 0;
  void push_category(int cat);
  void pop_category();
  int category_in_force() const;
  std::vector<int> category_stack;

  // Windows, innermost last (managed by Window).
  std::vector<WindowImpl*>& windows() { return windows_; }
  WindowImpl* active_window() { return windows_.empty() ? nullptr : windows_.back(); }

  // The key reader's type-ahead, mouse state and idle timing (used by input.cpp).
  InputState& input_state() { return *input_; }

 private:
  Terminal& terminal_;
  Clock& clock_;
  Screen screen_;
  std::vector<WindowImpl*> windows_;
  bool monochrome_ = false;
  bool cursor_visible_ = false;
  int cursor_row_ = 0, cursor_col_ = 0;
  Error error_ = Error::None;
  std::string error_text_;
  Session* previous_ = nullptr;
  std::unique_ptr<InputState> input_;
  int category_overflow_ = 0;  // pushes ignored beyond the limit
  struct SetAside {
    int item, screen;
  };
  std::vector<SetAside> set_aside_;  // the categories each push set aside
};

// Pushes a help category on the current session for the object's life, and pops it.
class CategoryScope {
 public:
  explicit CategoryScope(int cat) { Session::current().push_category(cat); }
  ~CategoryScope() { Session::current().pop_category(); }
  CategoryScope(const CategoryScope&) = delete;
  CategoryScope& operator=(const CategoryScope&) = delete;
};

}  // namespace kit
