// Watching the mouse between keys: the picker waits for input (no busy loop), and while the
// left button is held on a scroll arrow it scrolls one row per clock tick.
#include "pktxt/pickmouse.h"

#include "kit/input.h"

namespace orv {
namespace {

int border_of(const PickRun& r) { return r.win.spec().border == kit::Border::None ? 0 : 1; }

enum class Arrow { None, Up, Down };

Arrow arrow_at(const PickRun& r, int row, int col) {
  if (!r.s.arrows) return Arrow::None;
  const kit::WindowSpec& w = r.win.spec();
  if (col != w.ecol) return Arrow::None;
  if (row == w.srow + 1) return Arrow::Up;
  if (row == w.erow - 1) return Arrow::Down;
  return Arrow::None;
}

}  // namespace

int item_at(const PickRun& r, int row, int col) {
  const PickState& s = r.s;
  const kit::WindowSpec& w = r.win.spec();
  const int b = border_of(r);
  const int wr = row - (w.srow + b);
  const int wc = col - (w.scol + b);
  if (wr < 0 || wr >= s.rows || wc < 0 || wc >= s.inner_width) return -1;
  const int from = wc - s.margin - s.gap;
  if (from < 0 || s.width <= 0) return -1;
  const int k = from / (s.width + s.gap);
  if (k >= s.cols || from - k * (s.width + s.gap) >= s.width) return -1;
  const int i = s.first + wr * s.cols + k;
  return i <= s.lastshown ? i : -1;
}

kit::Key watch_mouse(PickRun& r) {
  kit::clear_mouse_releases();
  for (;;) {
    if (kit::key_waiting()) return kit::get_key();
    const kit::MouseStatus m = kit::mouse_status();
    if (m.right_releases > 0) return kit::keys::Esc;
    int wait_ticks = -1;
    const int item = item_at(r, m.row, m.col);
    if (item >= 0) {
      if (m.left_releases > 0) {
        r.s.current = item;
        return kit::keys::Enter;
      }
    } else if (const Arrow a = arrow_at(r, m.row, m.col); a != Arrow::None && m.left) {
      if (a == Arrow::Up)
        scroll_up(r, 3);
      else
        scroll_down(r, 3);
      // One tick between rows; the wait ends early when input comes.
      wait_ticks = 1;
      kit::clear_mouse_releases();
    } else {
      kit::clear_mouse_releases();
    }
    auto ev = kit::get_event(wait_ticks);
    if (ev && ev->kind == kit::InputEvent::Kind::Key) return ev->key;
  }
}

}  // namespace orv
