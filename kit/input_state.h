// The key reader's state inside a Session: input read ahead of its consumer, the mouse as
// the last events left it, and when the idle hook last ran. Times in clock milliseconds.
#pragma once
#include <cstdint>
#include <deque>
#include <optional>

#include "kit/input.h"
#include "kit/terminal.h"

namespace kit {

struct InputState {
  std::deque<InputEvent> pending;  // polled already, not yet consumed
  MouseStatus mouse{};
  bool mouse_visible = false;
  std::optional<int64_t> last_idle_ms;
  bool in_idle_hook = false;
};

}  // namespace kit
