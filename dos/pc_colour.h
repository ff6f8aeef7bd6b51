// PC text colours (0-15: blue is 1, red 4; bit 3 bright) and the ANSI colour numbers 0-7 of
// terminals (red is 1, blue 4), for the colour files the host shows its callers.
#pragma once

namespace dos {

// The ANSI colour of a PC colour number: its low three bits with red and blue swapped.
constexpr int ansi_colour(long pc) {
  constexpr int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return ansi[pc & 7];
}

}  // namespace dos
