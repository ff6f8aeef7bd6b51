// The text-line picker: a list of short lines in a window, laid out in as many columns as fit,
// chosen with the keys or the mouse. A TextPicker is owned by its caller and holds the window,
// the layout and position record and the last error; one-shot or persistent (the window stays
// open between calls) through the caller's flags word. Screen coordinates, rows and columns
// from 0.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "kit/window.h"
#include "pktxt/pickstate.h"

namespace orv {

// Border styles of the picker's window.
constexpr int kPickSingleLine = 0;
constexpr int kPickDoubleLine = 1;
constexpr int kPickNoBorder = 5;

// Bits of the flags word.
constexpr int kPickIsOpen = 1;      // set by the picker: window open, layout made
constexpr int kPickCloseOnEnd = 2;  // close the window before returning

// Error codes of the last call (TextPicker::error()).
constexpr int kPickOk = 0;        // an item was chosen
constexpr int kPickEsc = 1;       // the sysop left with Esc (or right click)
constexpr int kPickNoWindow = 2;  // the window could not be opened (the kit's error says why)
constexpr int kPickTooWide = 8;   // the longest item is wider than the window

using PickOpenHook = kit::Window::OpenHook;

// One list choice, or one persistent list, of its owner. Its window closes when the picker
// goes (or with close()). Example, a one-shot choice:
//   orv::TextPicker picker;
//   int flags = orv::kPickCloseOnEnd;
//   int i = picker.orvpicktxt(5, 4, 20, -1, orv::kPickDoubleLine, 0x7e, 0x7f, 0x1f, names,
//                             orv::add_shadow, flags);
class TextPicker {
 public:
  TextPicker() = default;
  TextPicker(const TextPicker&) = delete;
  TextPicker& operator=(const TextPicker&) = delete;

  // Shows `items` in the window srow..erow, scol..ecol (border included; ecol -1: just wide
  // enough for the longest item) and returns the index of the chosen item, or -1.
  // btype: kPickSingleLine, kPickDoubleLine or kPickNoBorder; battr border, wattr items,
  // sattr current item. `open` runs once right after the window opens (e.g. add_shadow).
  // flags: kPickCloseOnEnd for a one-shot choice (pass a fresh int holding 2); 0 for a
  // persistent list: later calls with the same int resume on the same page and item, and the
  // caller closes the window with close(). The items must stay the same between persistent
  // calls; a list of another length starts a new layout.
  int orvpicktxt(int srow, int scol, int erow, int ecol, int btype, uint8_t battr, uint8_t wattr,
                 uint8_t sattr, const std::vector<std::string>& items, const PickOpenHook& open,
                 int& flags);

  // The error code of the last call: kPickOk, kPickEsc, kPickNoWindow, kPickTooWide. The kit
  // session's error is set as well (None, Esc, or the reason).
  int error() const { return error_; }

  // Closes the window a persistent list left open and clears kPickIsOpen in `flags`.
  void close(int& flags);

  // The layout and position record of the list shown last.
  const PickState& state() const { return state_; }

  // Mouse support (scroll arrows on the border, clicks). On by default.
  void set_mouse(bool on) { mouse_ = on; }
  bool mouse() const { return mouse_; }

 private:
  int set_up(int srow, int scol, int erow, int ecol, int btype, uint8_t battr, uint8_t wattr,
             uint8_t sattr, const std::vector<std::string>& items, const PickOpenHook& open);
  int finish(int& flags, int result, int code);
  void set_error(int code);

  PickState state_;
  kit::Window window_;
  int error_ = kPickOk;
  bool mouse_ = true;
};

}  // namespace orv
