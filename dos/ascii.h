// ASCII case and blanks for DOS names, keys and setting values: only the letters a-z and
// A-Z change case (code page 437 bytes above 0x7F stay as they are, whatever the locale);
// comparisons ignore case the same way. Header only, so the kit can use it as well.
#pragma once
#include <string>
#include <string_view>

namespace dos {

constexpr char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
constexpr char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
// The same for a byte of a cell and for a key's character code.
constexpr unsigned char ascii_upper(unsigned char c) {
  return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}
constexpr int ascii_upper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }
constexpr int ascii_lower(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

inline std::string ascii_upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = ascii_upper(c);
  return out;
}

inline std::string ascii_lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = ascii_lower(c);
  return out;
}

// Equal without regard to ASCII case.
constexpr bool iequal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (ascii_upper(a[i]) != ascii_upper(b[i])) return false;
  return true;
}

// The text without the characters of `blanks` at its start, at its end, or both. A single
// blank is looked for as a character (the set form runs a search of the set per character).
constexpr std::string_view trim_left(std::string_view s, std::string_view blanks = " ") {
  size_t b = blanks.size() == 1 ? s.find_first_not_of(blanks[0]) : s.find_first_not_of(blanks);
  return b == std::string_view::npos ? std::string_view{} : s.substr(b);
}
constexpr std::string_view trim_right(std::string_view s, std::string_view blanks = " ") {
  size_t e = blanks.size() == 1 ? s.find_last_not_of(blanks[0]) : s.find_last_not_of(blanks);
  return e == std::string_view::npos ? std::string_view{} : s.substr(0, e + 1);
}
constexpr std::string_view trim(std::string_view s, std::string_view blanks = " ") {
  return trim_right(trim_left(s, blanks), blanks);
}

}  // namespace dos
