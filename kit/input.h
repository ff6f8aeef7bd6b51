// The key reader. Every wait runs the idle hook about once a second and the hot keys
// (Alt-X, F1) of the current session; after a hot key's handler ran, a wait without a
// time-out returns keys::None so callers see "nothing", and a timed wait goes on until its
// deadline. A hot key pressed while its own handler runs is passed to that handler's waits
// as usual (the handler guards itself against re-entry).
#pragma once
#include <optional>

#include "kit/keys.h"
#include "kit/terminal.h"

namespace kit {

// Waits for a key (mouse events are kept for mouse_status()).
Key get_key();
// Waits for a key or a mouse event; menus and pickers take both. Hot keys as get_key.
// With ticks >= 0, nullopt after that many ticks without input.
std::optional<InputEvent> get_event(int ticks = -1);
// Whether a key is waiting (does not block).
bool key_waiting();
// Throws away keys typed ahead.
void clear_typeahead();
// Waits for a key or `ticks` clock ticks, whichever comes first; nullopt on time-out.
std::optional<Key> wait_key(int ticks);
// Waits for a key or `ticks` clock ticks without taking the key: true when one came (the
// next read gets it). For a notice that goes away as soon as the sysop goes on.
bool await_key(int ticks);
// Sounds the bell.
void beep();

// Mouse, for the pickers.
struct MouseStatus {
  int row = 0, col = 0;
  bool left = false, right = false;
  int left_releases = 0, right_releases = 0;  // since the last clear
};
MouseStatus mouse_status();
void clear_mouse_releases();
// The terminal draws its own pointer: these only keep the state.
void mouse_show(bool visible);
bool mouse_visible();

}  // namespace kit
