// The seam between the kit and a real or test terminal. The kit draws into its Screen and
// hands it to present(); the backend shows what changed and turns input into PC key codes.
#pragma once
#include <cstdint>
#include <optional>

#include "kit/keys.h"
#include "kit/screen.h"

namespace kit {

struct MouseEvent {
  int row = 0, col = 0;  // screen cell under the pointer
  bool left = false;     // button states after the event
  bool right = false;
  bool left_released = false;  // this event released a button
  bool right_released = false;
};

struct InputEvent {
  enum class Kind { Key, Mouse, Resize } kind = Kind::Key;
  Key key = 0;
  MouseEvent mouse{};
};

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Make the real terminal show `screen`, sending only what changed since the last call.
  virtual void present(const Screen& screen) = 0;
  // Text cursor: screen position and visibility (shown on the next present).
  virtual void set_cursor(int row, int col, bool visible) = 0;
  // Wait up to timeout_ms (-1: no limit) for input. No busy loop: the wait blocks.
  virtual std::optional<InputEvent> poll(int timeout_ms) = 0;
  virtual void beep() = 0;
  // Whether the terminal shows colours; without, the kit maps attributes to monochrome.
  virtual bool has_colour() const = 0;
  // The kit shows monochrome attributes (normal, bright, reverse, underline): a terminal
  // with colours then shows them as its own bold, reverse and underline, not as colours.
  virtual void set_monochrome(bool /*on*/) {}
  // Hand the terminal to a child program (real screen cleared, light grey on black) and
  // take it back afterwards; the next present() redraws everything.
  virtual void suspend() = 0;
  virtual void resume() = 0;
};

}  // namespace kit
