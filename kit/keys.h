// PC key codes as the program sees them: 16 bits, scan code high, character low.
// Printable characters carry their US-layout scan code (N is 0x314E, n 0x316E).
#pragma once
#include <cstdint>

namespace kit {

using Key = uint16_t;

namespace keys {
constexpr Key None = 0x0000;  // returned after a hot key ran: "nothing happened"
constexpr Key Enter = 0x1C0D;
constexpr Key CtrlEnter = 0x1C0A;  // a terminal sends Ctrl-J for it
constexpr Key Esc = 0x011B;
constexpr Key Tab = 0x0F09;
constexpr Key ShiftTab = 0x0F00;
constexpr Key Backspace = 0x0E08;
constexpr Key Space = 0x3920;
constexpr Key F1 = 0x3B00, F2 = 0x3C00, F3 = 0x3D00, F4 = 0x3E00, F5 = 0x3F00;
constexpr Key F6 = 0x4000, F7 = 0x4100, F8 = 0x4200, F9 = 0x4300, F10 = 0x4400;
constexpr Key Home = 0x4700, Up = 0x4800, PgUp = 0x4900;
constexpr Key Left = 0x4B00, Right = 0x4D00;
constexpr Key End = 0x4F00, Down = 0x5000, PgDn = 0x5100;
constexpr Key Insert = 0x5200, Delete = 0x5300;
constexpr Key CtrlHome = 0x7700, CtrlEnd = 0x7500, CtrlLeft = 0x7300, CtrlRight = 0x7400;
constexpr Key CtrlPgUp = 0x8400, CtrlPgDn = 0x7600;
constexpr Key AltX = 0x2D00;
}  // namespace keys

// The key code for a printable character: its US-layout scan code and the character.
Key key_for_char(uint8_t ch);
// Alt and a letter (a-z, either case): scan code of the letter, character 0.
Key alt_key(char letter);
// The character part of a key (0 for extended keys).
inline uint8_t key_char(Key k) { return static_cast<uint8_t>(k & 0xFF); }
inline uint8_t key_scan(Key k) { return static_cast<uint8_t>(k >> 8); }

}  // namespace kit
