// The memory terminal: a scripted input queue and the presented screen, for tests.
#include "term/memory.h"

#include <cstdio>

namespace term {

// Puts a key event at the back of script_ and returns the terminal so that calls can be chained.
// The delay starts to count when the item has come to the front and a wait reaches it, not when it
// is queued.
MemoryTerminal& MemoryTerminal::key(kit::Key k, int delay_ms) {
  Item it;
  it.event = kit::InputEvent{kit::InputEvent::Kind::Key, k, {}};
  it.delay_ms = delay_ms;
  script_.push_back(std::move(it));
  return *this;
}

MemoryTerminal& MemoryTerminal::keys(std::initializer_list<kit::Key> ks) {
  for (kit::Key k : ks) key(k);
  return *this;
}

MemoryTerminal& MemoryTerminal::text(std::string_view cp437) {
  for (unsigned char ch : cp437) key(kit::key_for_char(ch));
  return *this;
}

MemoryTerminal& MemoryTerminal::mouse(const kit::MouseEvent& m, int delay_ms) {
  Item it;
  it.event = kit::InputEvent{kit::InputEvent::Kind::Mouse, 0, m};
  it.delay_ms = delay_ms;
  script_.push_back(std::move(it));
  return *this;
}

MemoryTerminal& MemoryTerminal::resize() {
  Item it;
  it.event = kit::InputEvent{kit::InputEvent::Kind::Resize, 0, {}};
  script_.push_back(std::move(it));
  return *this;
}

MemoryTerminal& MemoryTerminal::action(std::function<void()> fn) {
  Item it;
  it.kind = Item::Kind::Action;
  it.fn = std::move(fn);
  script_.push_back(std::move(it));
  return *this;
}

// poll() looks at the front item alone, so a type-ahead key queued behind an ordinary one stays
// hidden from a non-blocking look until the items before it are gone.
MemoryTerminal& MemoryTerminal::type_ahead(kit::Key k) {
  Item it;
  it.event = kit::InputEvent{kit::InputEvent::Kind::Key, k, {}};
  it.ahead = true;
  script_.push_back(std::move(it));
  return *this;
}

std::string MemoryTerminal::row_trimmed(int row) const {
  std::string t = row_text(row);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

std::string MemoryTerminal::attr_hex(int row, int scol, int ecol) const {
  std::string out;
  char buf[3];
  for (int c = scol; c <= ecol; ++c) {
    // Two hex digits and the closing NUL just fill the three bytes of buf.
    std::snprintf(buf, sizeof buf, "%02X", attr(row, c));
    out += buf;
  }
  return out;
}

std::string MemoryTerminal::region_text(int srow, int scol, int erow, int ecol) const {
  std::string out;
  for (int r = srow; r <= erow; ++r) out += row_text(r, scol, ecol) + "\n";
  return out;
}

std::string MemoryTerminal::region_attrs(int srow, int scol, int erow, int ecol) const {
  std::string out;
  for (int r = srow; r <= erow; ++r) out += attr_hex(r, scol, ecol) + "\n";
  return out;
}

// Each row is searched by itself, so a text that runs on from one row to the next is not found. An
// empty text matches at row 0, column 0.
std::optional<std::pair<int, int>> MemoryTerminal::find(std::string_view cp437) const {
  for (int r = 0; r < kit::kRows; ++r) {
    auto pos = row_text(r).find(cp437);
    if (pos != std::string::npos) return std::make_pair(r, static_cast<int>(pos));
  }
  return std::nullopt;
}

void MemoryTerminal::present(const kit::Screen& screen) {
  // The screen is stored and counted before the hook runs, so on_present can look at the new
  // content through screen() and presents().
  screen_.restore(screen.cells());
  ++presents_;
  if (on_present) on_present();
}

void MemoryTerminal::set_cursor(int row, int col, bool visible) {
  cursor_row_ = row;
  cursor_col_ = col;
  cursor_visible_ = visible;
}

void MemoryTerminal::advance(int64_t ms) {
  if (clock_ != nullptr && ms > 0) clock_->advance(ms);
}

std::optional<kit::InputEvent> MemoryTerminal::poll(int timeout_ms) {
  for (;;) {
    if (script_.empty()) {
      if (timeout_ms < 0) throw ScriptEnd();
      if (timeout_ms == 0) return std::nullopt;
      // The limit itself is still allowed: with the default 3,600,000 ms and waits of 1000 ms,
      // 3600 waits time out and the next one throws.
      idle_since_end_ms_ += timeout_ms;
      if (idle_since_end_ms_ > idle_limit_ms) throw ScriptEnd();
      advance(timeout_ms);
      return std::nullopt;
    }
    Item& front = script_.front();
    if (timeout_ms == 0 && !front.ahead) return std::nullopt;
    if (front.kind == Item::Kind::Action) {
      // The function is taken out and its item removed before the call, so an action that queues
      // more items or polls again does not meet itself at the front. The loop then looks at the
      // next item within the same wait.
      auto fn = std::move(front.fn);
      script_.pop_front();
      fn();
      continue;
    }
    if (front.delay_ms > 0) {
      // A wait too short for the delay uses up part of it. With a delay of 250 ms and waits of 100
      // ms, 150 and then 50 ms are left, and the third wait moves the clock by 50 and delivers the
      // event. A negative time-out waits the whole delay at once.
      if (timeout_ms >= 0 && timeout_ms < front.delay_ms) {
        front.delay_ms -= timeout_ms;
        advance(timeout_ms);
        return std::nullopt;
      }
      advance(front.delay_ms);
      front.delay_ms = 0;
    }
    kit::InputEvent ev = front.event;
    script_.pop_front();
    return ev;
  }
}

}  // namespace term
