// Code page 437 <-> UTF-8 through iconv (glibc's IBM437). What cannot be converted becomes
// "?" in place, so the rest of a text is never lost. The glyphs of the control bytes, which
// iconv keeps as controls, come from the PC character set for the terminal.
#include "dos/cp437.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <memory>

namespace dos {
namespace {

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(::iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) ::iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts `in`; at a byte sequence that cannot be converted, `skip` says how many bytes
  // to pass over, and "?" is written for them.
  template <class Skip>
  std::string run(std::string_view in, Skip skip, size_t* replaced = nullptr) {
    std::string out;
    if (!ok()) return std::string(in.size(), '?');
    ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    out.resize(in.size() * 4 + 16);
    char* src = const_cast<char*>(in.data());
    size_t src_left = in.size();
    char* dst = out.data();
    size_t dst_left = out.size();
    while (src_left > 0) {
      if (::iconv(cd_, &src, &src_left, &dst, &dst_left) != static_cast<size_t>(-1)) break;
      if (errno == E2BIG) {
        size_t used = out.size() - dst_left;
        out.resize(out.size() * 2);
        dst = out.data() + used;
        dst_left = out.size() - used;
        continue;
      }
      // EILSEQ: a character without a form in the target, or a broken one; EINVAL: a
      // character cut off at the end.
      size_t n = skip(std::string_view(src, src_left));
      src += n;
      src_left -= n;
      if (dst_left == 0) {
        size_t used = out.size();
        out.resize(out.size() * 2);
        dst = out.data() + used;
        dst_left = out.size() - used;
      }
      *dst++ = '?';
      --dst_left;
      if (replaced) ++*replaced;
    }
    out.resize(out.size() - dst_left);
    return out;
  }

 private:
  iconv_t cd_;
};

// The length of the UTF-8 sequence at the start of `s`, 1 when it is not a valid one.
size_t utf8_length(std::string_view s) {
  auto b = static_cast<unsigned char>(s[0]);
  size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  if (n == 0 || n > s.size()) return 1;
  for (size_t i = 1; i < n; ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 1;
  return n;
}

// How many bytes a "?" stands for where iconv stopped: a whole character, or the longest
// start of one that is cut off or broken (a stray byte alone).
size_t utf8_skip(std::string_view s) {
  auto b = static_cast<unsigned char>(s[0]);
  size_t n = (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
  size_t i = 1;
  while (i < n && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  return i;
}

Converter& to_utf8() {
  thread_local Converter c("UTF-8", "IBM437");
  return c;
}

Converter& from_utf8() {
  thread_local Converter c("IBM437", "UTF-8");
  return c;
}

char32_t decode_utf8(std::string_view s) {
  size_t n = utf8_length(s);
  auto b = static_cast<unsigned char>(s[0]);
  if (n == 1) return b < 0x80 ? b : U'?';
  char32_t cp = b & (0x7F >> n);
  for (size_t i = 1; i < n; ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
  return cp;
}

// The PC glyphs of the bytes 0x00 to 0x1F (0x00 shows as a blank).
constexpr std::array<char32_t, 32> control_glyphs = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};

std::array<char32_t, 256> build_glyphs() {
  std::array<char32_t, 256> g{};
  for (int b = 0; b < 256; ++b) {
    if (b < 0x20) {
      g[b] = control_glyphs[b];
    } else if (b < 0x7F) {
      g[b] = static_cast<char32_t>(b);
    } else if (b == 0x7F) {
      g[b] = U'\u2302';
    } else {
      char c = static_cast<char>(b);
      g[b] = decode_utf8(cp437_to_utf8(std::string_view(&c, 1)));
    }
  }
  return g;
}

}  // namespace

std::string cp437_to_utf8(std::string_view cp437) {
  return to_utf8().run(cp437, [](std::string_view) { return size_t{1}; });
}

std::string utf8_to_cp437(std::string_view utf8) { return from_utf8().run(utf8, utf8_skip); }

namespace {

// Converts between code page 437 and an 8-bit set, one byte a character. One converter
// for the pair last asked for: a view converts line by line.
std::string run_8bit(const std::string& to, const std::string& from, std::string_view text) {
  thread_local std::string pair;
  thread_local std::unique_ptr<Converter> c;
  if (!c || pair != to + '\n' + from) {
    c = std::make_unique<Converter>(to.c_str(), from.c_str());
    pair = to + '\n' + from;
  }
  return c->run(text, [](std::string_view) { return size_t{1}; });
}

}  // namespace

std::string cp437_to_charset(std::string_view cp437, const std::string& charset) {
  return run_8bit(charset, "IBM437", cp437);
}

std::string charset_to_cp437(std::string_view text, const std::string& charset) {
  return run_8bit("IBM437", charset, text);
}

bool is_utf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t len = 0;
    char32_t cp = 0, least = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      len = 2, cp = c & 0x1F, least = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3, cp = c & 0x0F, least = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4, cp = c & 0x07, least = 0x10000;
    } else {
      return false;
    }
    if (i + len > text.size()) return false;
    for (size_t k = 1; k < len; ++k) {
      const auto n = static_cast<unsigned char>(text[i + k]);
      if ((n & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (n & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

std::string utf8_to_cp437(std::string_view utf8, size_t& replaced) {
  replaced = 0;
  return from_utf8().run(utf8, utf8_skip, &replaced);
}

char32_t cp437_glyph(unsigned char byte) {
  static const std::array<char32_t, 256> glyphs = build_glyphs();
  return glyphs[byte];
}

}  // namespace dos
