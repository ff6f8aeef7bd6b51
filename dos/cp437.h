// Code page 437 and UTF-8, both ways, through iconv. A character without a code-page-437
// form becomes "?".
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace dos {

std::string cp437_to_utf8(std::string_view cp437);
std::string utf8_to_cp437(std::string_view utf8);
// The same, counting in `replaced` the characters that became "?" (a "?" of the text itself
// is not counted).
std::string utf8_to_cp437(std::string_view utf8, size_t& replaced);
// Whether `text` is well-formed UTF-8 (no stray continuation byte, no overlong form, no
// surrogate, nothing past U+10FFFF). Plain ASCII is.
bool is_utf8(std::string_view text);
// Code page 437 in another character set that iconv knows (a terminal's 8-bit one:
// "ISO-8859-1", "KOI8-R"); a character the set lacks becomes "?".
std::string cp437_to_charset(std::string_view cp437, const std::string& charset);
// The other way: text in such a set as code page 437, "?" for what code page 437 lacks.
std::string charset_to_cp437(std::string_view text, const std::string& charset);
// The Unicode code point shown for one code-page-437 byte (control bytes as their glyphs:
// 0x01 is U+263A, 0x1B is U+2190, ...), for the terminal.
char32_t cp437_glyph(unsigned char byte);

}  // namespace dos
