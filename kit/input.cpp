// The key reader: waits block in the terminal with a time-out, run the idle hook about
// once a second and the session's hot keys, and keep the mouse state for the pickers.
#include "kit/input.h"

#include <algorithm>

#include "kit/input_state.h"
#include "kit/session.h"

namespace kit {

namespace {

constexpr int64_t kIdleIntervalMs = 1000;

void note_mouse(InputState& st, const MouseEvent& m) {
  st.mouse.row = m.row;
  st.mouse.col = m.col;
  st.mouse.left = m.left;
  st.mouse.right = m.right;
  if (m.left_released) ++st.mouse.left_releases;
  if (m.right_released) ++st.mouse.right_releases;
}

void run_idle(Session& s) {
  InputState& st = s.input_state();
  const int64_t now = s.clock().now_ms();
  if (st.last_idle_ms && now - *st.last_idle_ms < kIdleIntervalMs) return;
  st.last_idle_ms = now;
  if (s.idle_hook && !st.in_idle_hook) {
    st.in_idle_hook = true;
    s.idle_hook();
    st.in_idle_hook = false;
  }
}

// Moves everything the terminal holds already into the pending queue.
void drain_terminal(Session& s) {
  InputState& st = s.input_state();
  while (auto ev = s.terminal().poll(0)) {
    if (ev->kind == InputEvent::Kind::Mouse) note_mouse(st, ev->mouse);
    if (ev->kind != InputEvent::Kind::Resize) st.pending.push_back(*ev);
  }
}

// The next event, waiting at most until deadline_ms (none: no limit). Mouse events update
// the mouse state; with keys_only they are consumed here. Hot keys run their handler; an
// open wait then returns keys::None, a timed one goes on waiting.
std::optional<InputEvent> next_event(std::optional<int64_t> deadline_ms, bool keys_only) {
  Session& s = Session::current();
  InputState& st = s.input_state();
  for (;;) {
    run_idle(s);
    std::optional<InputEvent> ev;
    if (!st.pending.empty()) {
      ev = st.pending.front();
      st.pending.pop_front();
    } else {
      s.refresh();
      const int64_t now = s.clock().now_ms();
      const int64_t since_idle = st.last_idle_ms ? now - *st.last_idle_ms : 0;
      int64_t timeout = std::max<int64_t>(kIdleIntervalMs - since_idle, 1);
      if (deadline_ms) timeout = std::clamp<int64_t>(*deadline_ms - now, 0, timeout);
      ev = s.terminal().poll(static_cast<int>(timeout));
      if (ev && ev->kind == InputEvent::Kind::Mouse) note_mouse(st, ev->mouse);
    }
    if (!ev) {
      if (deadline_ms && s.clock().now_ms() >= *deadline_ms) return std::nullopt;
      continue;
    }
    const bool skipped =
        ev->kind == InputEvent::Kind::Resize || (ev->kind == InputEvent::Kind::Mouse && keys_only);
    if (skipped) {
      // A stream of mouse events must not keep a timed wait from ending.
      if (deadline_ms && s.clock().now_ms() >= *deadline_ms) return std::nullopt;
      continue;
    }
    if (ev->kind == InputEvent::Kind::Mouse) return ev;
    auto hot = s.hot_keys.find(ev->key);
    if (hot != s.hot_keys.end() && hot->second) {
      // A copy: the handler may rebind its own key.
      auto handler = hot->second;
      handler();
      s.refresh();
      // A timed wait goes on until its deadline, as if the hot key had not been pressed;
      // an open wait gives the caller the null key so it sees "nothing".
      if (deadline_ms) continue;
      return InputEvent{InputEvent::Kind::Key, keys::None, {}};
    }
    return ev;
  }
}

std::optional<int64_t> deadline_after(int ticks) {
  if (ticks < 0) return std::nullopt;
  return Session::current().clock().now_ms() + ticks_to_ms(ticks);
}

}  // namespace

Key get_key() { return next_event(std::nullopt, true)->key; }

std::optional<InputEvent> get_event(int ticks) { return next_event(deadline_after(ticks), false); }

std::optional<Key> wait_key(int ticks) {
  auto ev = next_event(deadline_after(ticks), true);
  if (!ev) return std::nullopt;
  return ev->key;
}

bool await_key(int ticks) {
  auto ev = next_event(deadline_after(ticks), true);
  if (!ev) return false;
  // A hot key's null key is nothing to keep.
  if (ev->key != keys::None) Session::current().input_state().pending.push_front(*ev);
  return true;
}

bool key_waiting() {
  Session& s = Session::current();
  drain_terminal(s);
  auto& pending = s.input_state().pending;
  return std::any_of(pending.begin(), pending.end(),
                     [](const InputEvent& e) { return e.kind == InputEvent::Kind::Key; });
}

void clear_typeahead() {
  Session& s = Session::current();
  drain_terminal(s);
  auto& pending = s.input_state().pending;
  std::erase_if(pending, [](const InputEvent& e) { return e.kind == InputEvent::Kind::Key; });
}

void beep() { Session::current().terminal().beep(); }

MouseStatus mouse_status() {
  Session& s = Session::current();
  drain_terminal(s);
  return s.input_state().mouse;
}

void clear_mouse_releases() {
  InputState& st = Session::current().input_state();
  st.mouse.left_releases = 0;
  st.mouse.right_releases = 0;
}

void mouse_show(bool visible) { Session::current().input_state().mouse_visible = visible; }

bool mouse_visible() { return Session::current().input_state().mouse_visible; }

}  // namespace kit
