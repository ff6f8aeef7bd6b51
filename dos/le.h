// Little-endian fields of the host's record files, read and written byte by byte.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace dos::le {

inline uint8_t get8(const unsigned char* p) { return p[0]; }
inline uint16_t get16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t get32(const unsigned char* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline void put8(unsigned char* p, uint8_t v) { p[0] = v; }
inline void put16(unsigned char* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
inline void put32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
// Appending to a byte string, for building records.
inline void append8(std::string& s, uint8_t v) { s.push_back(char(v)); }
inline void append16(std::string& s, uint16_t v) {
  append8(s, uint8_t(v));
  append8(s, uint8_t(v >> 8));
}
inline void append32(std::string& s, uint32_t v) {
  append16(s, uint16_t(v));
  append16(s, uint16_t(v >> 16));
}
// A fixed-size NUL-padded text field.
inline void append_text(std::string& s, std::string_view text, size_t size) {
  std::string f(text.substr(0, size));
  f.resize(size, '\0');
  s += f;
}

}  // namespace dos::le
