// Terminal input bytes to PC key codes and mouse events: a pure decoder, fed bytes and
// told when no more are coming soon (a lone ESC is the Esc key only after a pause).
// Printable characters get their US-layout scan codes; UTF-8 text (or the text of an 8-bit
// character set) becomes code page 437;
// Ctrl-J (line feed) stands for Ctrl-Enter; ESC and a key is Alt and that key.
// Mouse: xterm reports (X10 and SGR forms), rows and columns from 0.
#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "kit/terminal.h"

namespace term {

class InputDecoder {
 public:
  // Bytes read from the terminal, in order.
  void feed(std::string_view bytes) { buf_.append(bytes); }
  // The next event. With `paused` false, a byte sequence that may still grow into a longer
  // one (ESC, an unfinished escape sequence or UTF-8 character) waits for more bytes; with
  // `paused` true it is decoded as what it is so far. Bytes that mean nothing are dropped.
  std::optional<kit::InputEvent> next(bool paused);
  // Whether bytes wait for more (the reader should wait briefly, then call next(true)).
  bool pending() const { return !buf_.empty(); }
  // For a terminal with an 8-bit character set (ISO-8859-1, KOI8-R) instead of UTF-8: the
  // code-page-437 byte of each of its bytes 0x80-0xFF, 0 where it has none (dropped).
  void use_8bit_charset(const std::array<unsigned char, 128>& cp437_of_high_bytes) {
    high_ = cp437_of_high_bytes;
  }

 private:
  enum class Status { Event, NeedMore, Skip };
  struct Result {
    Status status;
    size_t used = 0;
    kit::InputEvent event{};
  };
  Result decode(std::string_view b, bool paused);
  Result decode_csi(std::string_view b, bool paused);
  Result decode_ss3(std::string_view b, bool paused);
  Result decode_mouse_x10(std::string_view b, bool paused);
  Result decode_utf8(std::string_view b, bool paused);
  kit::InputEvent mouse_event(int button, bool release, bool motion, int x, int y);

  std::string buf_;
  std::optional<std::array<unsigned char, 128>> high_;
  bool left_ = false, right_ = false;
};

}  // namespace term
