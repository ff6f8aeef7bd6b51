// A terminal in memory, for tests: it keeps the last Screen presented, the cursor, the bells
// and suspensions, and plays a script of input. Rows and columns from 0, whole screen.
//
// Script items are delivered when the kit waits for input. An item may ask for a delay
// first: a wait shorter than the delay times out (the fake clock moves by the wait) and the
// item comes in a later wait. Items queued with type_ahead() count as typed already: a
// non-blocking look (key_waiting, clear_typeahead) sees them. An action item runs a
// function when the kit reaches it, with the screen as presented at that moment.
// When the script is used up, waits with a time-out let the fake clock run; once it has
// run for idle_limit_ms without input, or a wait without time-out comes, the terminal throws
// ScriptEnd so that a test cannot hang.
#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/clock.h"
#include "kit/keys.h"
#include "kit/screen.h"
#include "kit/terminal.h"

namespace term {

struct ScriptEnd : std::runtime_error {
  ScriptEnd()
      : std::runtime_error("memory terminal: the program waits for input after the script ended") {}
};

class MemoryTerminal final : public kit::Terminal {
 public:
  explicit MemoryTerminal(kit::FakeClock* clock = nullptr, bool colour = true)
      : clock_(clock), colour_(colour) {}

  // Script.
  MemoryTerminal& key(kit::Key k, int delay_ms = 0);
  MemoryTerminal& keys(std::initializer_list<kit::Key> ks);
  // Printable text as key codes (each byte with its US-layout scan code).
  MemoryTerminal& text(std::string_view cp437);
  MemoryTerminal& mouse(const kit::MouseEvent& m, int delay_ms = 0);
  MemoryTerminal& resize();
  MemoryTerminal& action(std::function<void()> fn);
  // Keys typed before the program looks: seen by non-blocking checks too.
  MemoryTerminal& type_ahead(kit::Key k);
  bool script_done() const { return script_.empty(); }
  int64_t idle_limit_ms = 3600 * 1000;

  // What was presented.
  const kit::Screen& screen() const { return screen_; }
  std::string row_text(int row, int scol = 0, int ecol = kit::kCols - 1) const {
    return screen_.row_text(row, scol, ecol);
  }
  // The same row with trailing blanks removed.
  std::string row_trimmed(int row) const;
  uint8_t attr(int row, int col) const { return screen_.get(row, col).attr; }
  uint8_t ch(int row, int col) const { return screen_.get(row, col).ch; }
  // Attributes of a row segment as hex, two digits a cell ("1F1F1E...").
  std::string attr_hex(int row, int scol, int ecol) const;
  // A region as text lines and as attribute lines (two hex digits a cell), one line a row
  // ending in "\n": a failed comparison reads like the screen.
  std::string region_text(int srow, int scol, int erow, int ecol) const;
  std::string region_attrs(int srow, int scol, int erow, int ecol) const;
  // Where a text is on the screen (first from the top left), if anywhere.
  std::optional<std::pair<int, int>> find(std::string_view cp437) const;
  bool contains(std::string_view cp437) const { return find(cp437).has_value(); }

  int cursor_row() const { return cursor_row_; }
  int cursor_col() const { return cursor_col_; }
  bool cursor_visible() const { return cursor_visible_; }
  int bells() const { return bells_; }
  bool suspended() const { return suspended_; }
  // Run when the terminal is handed to a child, with the screen as presented last.
  std::function<void()> on_suspend;
  // Run after each screen is presented, with that screen: a key queued with type_ahead()
  // there is one the user pressed the moment the screen showed.
  std::function<void()> on_present;
  int presents() const { return presents_; }
  void set_colour(bool on) { colour_ = on; }

  // kit::Terminal
  void present(const kit::Screen& screen) override;
  void set_cursor(int row, int col, bool visible) override;
  std::optional<kit::InputEvent> poll(int timeout_ms) override;
  void beep() override { ++bells_; }
  bool has_colour() const override { return colour_; }
  void suspend() override {
    suspended_ = true;
    if (on_suspend) on_suspend();
  }
  void resume() override { suspended_ = false; }

 private:
  struct Item {
    enum class Kind { Event, Action } kind = Kind::Event;
    kit::InputEvent event{};
    std::function<void()> fn;
    int delay_ms = 0;
    bool ahead = false;
  };
  void advance(int64_t ms);

  kit::FakeClock* clock_;
  bool colour_;
  std::deque<Item> script_;
  int64_t idle_since_end_ms_ = 0;
  kit::Screen screen_;
  int cursor_row_ = 0, cursor_col_ = 0;
  bool cursor_visible_ = false;
  int bells_ = 0;
  int presents_ = 0;
  bool suspended_ = false;
};

}  // namespace term
