// PC key codes for characters: the US-layout scan code of the key that types each one.
#include "kit/keys.h"

#include <array>

#include "dos/ascii.h"

namespace kit {

namespace {

// Scan code by ASCII character (0 where no key types it).
constexpr std::array<uint8_t, 128> make_scan_table() {
  std::array<uint8_t, 128> t{};
  auto set = [&t](const char* chars, uint8_t first) {
    for (int i = 0; chars[i] != '\0'; ++i) t[static_cast<unsigned char>(chars[i])] = first + i;
  };
  set("1234567890-=", 0x02);
  set("!@#$%^&*()_+", 0x02);
  set("qwertyuiop[]", 0x10);
  set("QWERTYUIOP{}", 0x10);
  set("asdfghjkl;'`", 0x1E);
  set("ASDFGHJKL:\"~", 0x1E);
  set("\\zxcvbnm,./", 0x2B);
  set("|ZXCVBNM<>?", 0x2B);
  t[' '] = 0x39;
  t[0x08] = 0x0E;  // Backspace
  t[0x09] = 0x0F;  // Tab
  t[0x0D] = 0x1C;  // Enter
  t[0x0A] = 0x1C;  // Ctrl-Enter
  t[0x1B] = 0x01;  // Esc
  // Ctrl-letters carry the letter's scan code (Ctrl-H, I, J, M are the keys above).
  for (int c = 1; c <= 26; ++c) {
    if (t[c] == 0) t[c] = t['a' + c - 1];
  }
  return t;
}

constexpr auto kScan = make_scan_table();

}  // namespace

Key key_for_char(uint8_t ch) {
  uint8_t scan = ch < 128 ? kScan[ch] : 0;
  return static_cast<Key>((scan << 8) | ch);
}

Key alt_key(char letter) {
  unsigned char c = static_cast<unsigned char>(dos::ascii_lower(letter));
  if (c < 'a' || c > 'z') return keys::None;
  return static_cast<Key>(kScan[c] << 8);
}

}  // namespace kit
