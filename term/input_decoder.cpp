// Decoding terminal input into PC keys: escape sequences of xterm, the Linux console and
// rxvt, UTF-8 text, control characters, xterm mouse reports.
#include "term/input_decoder.h"

#include <cstdlib>
#include <string_view>
#include <vector>

#include "dos/cp437.h"
#include "kit/keys.h"

namespace term {

namespace {

using kit::InputEvent;
using kit::Key;
namespace keys = kit::keys;

InputEvent key_event(Key k) { return InputEvent{InputEvent::Kind::Key, k, {}}; }

// Modifier numbers of xterm sequences ("1;5C"): 2 Shift, 3 Alt, 5 Ctrl (bits of n - 1).
struct Mods {
  bool shift = false, alt = false, ctrl = false;
};
// The modifier number is a bit set plus one: 6 gives 5, which is Shift (1) and Ctrl (4). Values of
// 0 or 1 mean no modifiers, and bits above 4 are ignored.
Mods mods_of(int n) {
  Mods m;
  if (n > 1) {
    m.shift = (n - 1) & 1;
    m.alt = (n - 1) & 2;
    m.ctrl = (n - 1) & 4;
  }
  return m;
}

// Cursor and editing keys with their Ctrl and Alt forms.
struct NavKey {
  // Codes sent for one key; there is no Shift form, so Shift with these keys gives the plain code.
  Key plain, ctrl, alt;
};
constexpr NavKey kUp{keys::Up, 0x8D00, 0x9800}, kDown{keys::Down, 0x9100, 0xA000},
    kLeft{keys::Left, keys::CtrlLeft, 0x9B00}, kRight{keys::Right, keys::CtrlRight, 0x9D00},
    kHome{keys::Home, keys::CtrlHome, 0x9700}, kEnd{keys::End, keys::CtrlEnd, 0x9F00},
    kPgUp{keys::PgUp, keys::CtrlPgUp, 0x9900}, kPgDn{keys::PgDn, keys::CtrlPgDn, 0xA100},
    kIns{keys::Insert, 0x9200, 0xA200}, kDel{keys::Delete, 0x9300, 0xA300};

// Ctrl wins when both Ctrl and Alt are held.
Key nav(const NavKey& k, const Mods& m) {
  if (m.ctrl) return k.ctrl;
  if (m.alt) return k.alt;
  return k.plain;
}

// F1-F12 (n from 1) with Shift, Ctrl and Alt.
Key function_key(int n, const Mods& m) {
  // The key code sits in the high byte with a zero low byte. Later tests override earlier ones, so
  // Alt beats Ctrl and Ctrl beats Shift. Ctrl-F5 is 0x5E + 4 = 0x62, returned as 0x6200.
  if (n >= 1 && n <= 10) {
    int base = 0x3B;
    if (m.shift) base = 0x54;
    if (m.ctrl) base = 0x5E;
    if (m.alt) base = 0x68;
    return static_cast<Key>((base + n - 1) << 8);
  }
  // F11 and F12 need their own bases because their codes don't follow on from F10. Shift-F12 is
  // 0x87 + 1, returned as 0x8800.
  if (n == 11 || n == 12) {
    int base = 0x85;
    if (m.shift) base = 0x87;
    if (m.ctrl) base = 0x89;
    if (m.alt) base = 0x8B;
    return static_cast<Key>((base + n - 11) << 8);
  }
  return keys::None;
}

// Alt with a printable key: letters and the digit row have their own codes.
Key alt_of(uint8_t ch) {
  if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'))
    return kit::alt_key(static_cast<char>(ch));
  // Alt-3 is 0x78 + 2, returned as 0x7A00. Zero comes after nine on the digit row, so it can't use
  // this formula and has its own line.
  if (ch >= '1' && ch <= '9') return static_cast<Key>((0x78 + ch - '1') << 8);
  if (ch == '0') return 0x8100;
  if (ch == '-') return 0x8200;
  if (ch == '=') return 0x8300;
  return keys::None;
}

Key control_key(uint8_t ch) {
  // Terminals differ in which of the two bytes Backspace sends, so both are taken; Ctrl-H
  // therefore also arrives as Backspace.
  if (ch == 0x7F || ch == 0x08) return keys::Backspace;
  if (ch == 0x00) return 0x0300;  // Ctrl-Space / Ctrl-@
  return kit::key_for_char(ch);
}

}  // namespace

// Takes bytes off the front of buf_ until one event is complete, dropping skipped input on the
// way. NeedMore leaves the buffer untouched so that later bytes can finish the sequence. With
// paused set, decode never answers NeedMore, so an ambiguous start is settled at once. Every Skip
// must use at least one byte or this loop would not end.
std::optional<kit::InputEvent> InputDecoder::next(bool paused) {
  while (!buf_.empty()) {
    Result r = decode(buf_, paused);
    if (r.status == Status::NeedMore) return std::nullopt;
    buf_.erase(0, r.used);
    if (r.status == Status::Event) return r.event;
  }
  return std::nullopt;
}

// Decodes one item at the front of b, which must not be empty, and reports how many bytes it used.
// It changes no buffer itself; only the mouse paths alter state, the held buttons.
InputDecoder::Result InputDecoder::decode(std::string_view b, bool paused) {
  const uint8_t c = static_cast<uint8_t>(b[0]);
  if (c == 0x1B) {
    if (b.size() == 1) {
      // A lone ESC may be the Esc key or the start of a sequence; only a pause in the input tells
      // them apart.
      if (!paused) return {Status::NeedMore};
      return {Status::Event, 1, key_event(keys::Esc)};
    }
    const uint8_t c1 = static_cast<uint8_t>(b[1]);
    if (c1 == '[') {
      Result r = decode_csi(b, paused);
      if (r.status != Status::NeedMore || !paused) return r;
      // Only the ESC is used up, so the bytes after it are decoded again as ordinary keys.
      return {Status::Event, 1, key_event(keys::Esc)};  // an unfinished sequence after a pause
    }
    if (c1 == 'O') return decode_ss3(b, paused);
    // The second ESC stays in the buffer because it may start a sequence: ESC ESC [ A gives Esc,
    // then Up.
    if (c1 == 0x1B) return {Status::Event, 1, key_event(keys::Esc)};
    if (c1 >= 0x20 && c1 < 0x7F) {
      Key k = alt_of(c1);
      // Both bytes go, so an Alt combination without a code doesn't turn into a plain character.
      if (k == keys::None) return {Status::Skip, 2};
      return {Status::Event, 2, key_event(k)};
    }
    if (c1 == 0x7F || c1 == 0x08) return {Status::Event, 2, key_event(0x0E00)};  // Alt-Backspace
    if (c1 == 0x0D) return {Status::Event, 2, key_event(0x1C00)};                // Alt-Enter
    // The Linux console sends ESC Tab for Shift-Tab.
    if (c1 == 0x09) return {Status::Event, 2, key_event(keys::ShiftTab)};
    return {Status::Event, 1, key_event(keys::Esc)};
  }
  if (c < 0x20 || c == 0x7F) return {Status::Event, 1, key_event(control_key(c))};
  if (c < 0x80) return {Status::Event, 1, key_event(kit::key_for_char(c))};
  // With an 8-bit table set, high bytes are looked up there and never tried as UTF-8. The table
  // starts at byte 0x80, and a zero entry means the byte has no key.
  if (high_) {
    const unsigned char cp = (*high_)[c - 0x80];
    if (cp == 0) return {Status::Skip, 1};
    return {Status::Event, 1, key_event(kit::key_for_char(cp))};
  }
  return decode_utf8(b, paused);
}

// ESC O, an optional modifier digit (ESC O 2 P is Shift-F1 in some terminals), a final
// byte: F1-F4, the cursor keys, the keypad; lower-case a-d are rxvt's Ctrl-arrows.
InputDecoder::Result InputDecoder::decode_ss3(std::string_view b, bool paused) {
  size_t i = 2;
  int mod = 1;
  // ESC O 5 A sets mod to 5 and so gives Ctrl-Up.
  if (i < b.size() && b[i] >= '1' && b[i] <= '9') mod = b[i++] - '0';
  if (i >= b.size()) {
    if (!paused) return {Status::NeedMore};
    // ESC O with nothing usable after it is taken as Alt-O. A modifier digit already read is not
    // counted, so it is decoded next as a key of its own.
    return {Status::Event, 2, key_event(kit::alt_key('o'))};
  }
  const Mods m = mods_of(mod);
  Mods ctrl;
  ctrl.ctrl = true;
  Key k = keys::None;
  switch (b[i]) {
    case 'P':
      k = function_key(1, m);
      break;
    case 'Q':
      k = function_key(2, m);
      break;
    case 'R':
      k = function_key(3, m);
      break;
    case 'S':
      k = function_key(4, m);
      break;
    case 'A':
      k = nav(kUp, m);
      break;
    case 'B':
      k = nav(kDown, m);
      break;
    case 'C':
      k = nav(kRight, m);
      break;
    case 'D':
      k = nav(kLeft, m);
      break;
    case 'H':
      k = nav(kHome, m);
      break;
    case 'F':
      k = nav(kEnd, m);
      break;
    case 'a':
      k = nav(kUp, ctrl);
      break;
    case 'b':
      k = nav(kDown, ctrl);
      break;
    case 'c':
      k = nav(kRight, ctrl);
      break;
    case 'd':
      k = nav(kLeft, ctrl);
      break;
    case 'M':
      k = keys::Enter;
      break;
    default: {
      // The keypad in application mode (left on by a child program): ESC O p to y are its
      // digits, j to o and X its * + , - . / and =.
      constexpr std::string_view pad_finals = "jklmnopqrstuvwxyX";
      constexpr std::string_view pad_chars = "*+,-./0123456789=";
      // The two strings run in parallel: 'p' is at index 6 in the first, and index 6 of the second
      // is '0'. Modifiers have no effect on these keys.
      const size_t at = pad_finals.find(b[i]);
      if (at != std::string_view::npos) k = kit::key_for_char(static_cast<uint8_t>(pad_chars[at]));
      break;
    }
  }
  if (k == keys::None) return {Status::Skip, i + 1};
  return {Status::Event, i + 1, key_event(k)};
}

InputDecoder::Result InputDecoder::decode_utf8(std::string_view b, bool paused) {
  const uint8_t c = static_cast<uint8_t>(b[0]);
  size_t len = 0;
  // C0 and C1 could only begin overlong forms, and nothing above F4 is valid. Those bytes and
  // stray continuation bytes are dropped singly.
  if (c >= 0xC2 && c <= 0xDF)
    len = 2;
  else if (c >= 0xE0 && c <= 0xEF)
    len = 3;
  else if (c >= 0xF0 && c <= 0xF4)
    len = 4;
  else
    return {Status::Skip, 1};
  for (size_t i = 1; i < len; ++i) {
    if (i >= b.size()) return paused ? Result{Status::Skip, i} : Result{Status::NeedMore};
    // The byte that breaks the character is kept and decoded by itself: E2 followed by 'A' drops
    // E2 and still delivers 'A'.
    if ((static_cast<uint8_t>(b[i]) & 0xC0) != 0x80) return {Status::Skip, i};
  }
  std::string cp = dos::utf8_to_cp437(b.substr(0, len));
  // A '?' here can only mean a failed conversion, since a typed one is ASCII and is handled before
  // this method.
  if (cp.size() != 1 || cp[0] == '?') return {Status::Skip, len};  // no code-page-437 form
  return {Status::Event, len, key_event(kit::key_for_char(static_cast<uint8_t>(cp[0])))};
}

// Parses ESC [ sequences. An unfinished one may give NeedMore even when paused; decode then turns
// it into Esc.
InputDecoder::Result InputDecoder::decode_csi(std::string_view b, bool paused) {
  // ESC [ [ A-E: the Linux console's F1-F5.
  if (b.size() >= 3 && b[2] == '[') {
    if (b.size() < 4) return {Status::NeedMore};
    if (b[3] >= 'A' && b[3] <= 'E')
      return {Status::Event, 4, key_event(function_key(b[3] - 'A' + 1, {}))};
    return {Status::Skip, 4};
  }
  // This must come before the parameter loop, because the three bytes after M are raw values and
  // not digits or a final byte.
  if (b.size() >= 3 && b[2] == 'M') return decode_mouse_x10(b, paused);
  // Parameters, then one final byte.
  size_t i = 2;
  bool sgr_mouse = false;
  if (i < b.size() && b[i] == '<') {
    sgr_mouse = true;
    ++i;
  }
  std::vector<int> params;
  std::string num;
  bool too_long = false;
  bool marked = false;  // private markers or intermediates: a report, never a key
  for (;; ++i) {
    if (i >= b.size()) return {Status::NeedMore};
    const char ch = b[i];
    if (ch >= '0' && ch <= '9') {
      // Six digits at most keep the value well within int for atoi.
      if (num.size() < 6)
        num.push_back(ch);
      else
        too_long = true;  // no sequence has such numbers: dropped whole
    } else if (ch == ';') {
      params.push_back(num.empty() ? 0 : std::atoi(num.c_str()));
      num.clear();
    } else if ((ch >= 0x40 && ch <= 0x7E) || (ch == '$' && !marked)) {
      break;  // '$' ends rxvt's Shift forms (ESC [ 7 $ is Shift-Home)
    } else if (ch < 0x20 || ch > 0x7E || i > 32) {
      // The offending byte is left in the buffer, so an ESC that cuts a sequence short can start a
      // new one.
      return {Status::Skip, i};  // not a sequence after all
    } else {
      marked = true;
    }
  }
  // The last number has no ';' after it and is stored here, so params is never empty.
  params.push_back(num.empty() ? 0 : std::atoi(num.c_str()));
  const char final = b[i];
  const size_t used = i + 1;
  if (too_long || marked) return {Status::Skip, used};
  // A missing parameter and a zero both give the default.
  auto param = [&](size_t n, int dflt) {
    return n < params.size() && params[n] != 0 ? params[n] : dflt;
  };
  if (sgr_mouse) {
    if ((final != 'M' && final != 'm') || params.size() < 3 || params[1] < 1 || params[2] < 1)
      return {Status::Skip, used};
    const int cb = params[0];
    return {Status::Event, used,
            mouse_event(cb & 0x43, final == 'm', cb & 32, params[1], params[2])};
  }
  // ESC [ 1 ; 5 C has 5 as its second parameter, giving Ctrl-Right.
  Mods m = mods_of(param(1, 1));
  // rxvt marks modifiers in the final byte: '$' Shift, '^' Ctrl, '@' Ctrl-Shift.
  char final_key = final;
  if (final == '$' || final == '^' || final == '@') {
    m.shift = final != '^';
    m.ctrl = final != '$';
    // Rewriting the final byte lets these forms share the '~' table: ESC [ 7 ^ becomes Ctrl-Home.
    final_key = '~';
  }
  Key k = keys::None;
  switch (final_key) {
    case 'A':
    case 'a':
      k = nav(kUp, m);
      break;
    case 'B':
    case 'b':
      k = nav(kDown, m);
      break;  // lower case: rxvt's Shift-arrows
    case 'C':
    case 'c':
      k = nav(kRight, m);
      break;
    case 'D':
    case 'd':
      k = nav(kLeft, m);
      break;
    case 'H':
      k = nav(kHome, m);
      break;
    case 'F':
      k = nav(kEnd, m);
      break;
    case 'Z':
      k = keys::ShiftTab;
      break;
    case 'P':
      k = function_key(1, m);
      break;
    case 'Q':
      k = function_key(2, m);
      break;
    case 'R':
      k = function_key(3, m);
      break;
    case 'S':
      k = function_key(4, m);
      break;
    case '~':
      switch (param(0, 0)) {
        case 1:
        case 7:
          k = nav(kHome, m);
          break;
        case 2:
          k = nav(kIns, m);
          break;
        case 3:
          k = nav(kDel, m);
          break;
        case 4:
        case 8:
          k = nav(kEnd, m);
          break;
        case 5:
          k = nav(kPgUp, m);
          break;
        case 6:
          k = nav(kPgDn, m);
          break;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
          // The numbering has gaps at 16 and 22, hence the three offsets: 15 is F5, 17 is F6, 21
          // is F10 and 23 is F11.
          k = function_key(param(0, 0) - 10, m);
          break;
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
          k = function_key(param(0, 0) - 11, m);
          break;
        case 23:
        case 24:
          k = function_key(param(0, 0) - 12, m);
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
  // An unknown sequence is used up whole so that its bytes don't appear as typed text.
  if (k == keys::None) return {Status::Skip, used};
  return {Status::Event, used, key_event(k)};
}

// The older report is six bytes: ESC [ M, then button, column and row, each sent with 32 added.
// Column 5 arrives as 37.
InputDecoder::Result InputDecoder::decode_mouse_x10(std::string_view b, bool paused) {
  if (b.size() < 6) {
    if (!paused) return {Status::NeedMore};
    return {Status::Skip, b.size()};
  }
  const int cb = static_cast<uint8_t>(b[3]) - 32;
  const int x = static_cast<uint8_t>(b[4]) - 32;
  const int y = static_cast<uint8_t>(b[5]) - 32;
  if (cb < 0 || x < 1 || y < 1) return {Status::Skip, 6};  // not a report after all
  // Low bits of 3 mean release without saying which button, so -1 is passed on. Motion with no
  // button held has the same bits, but its motion flag keeps mouse_event from treating it as a
  // release.
  const bool release = (cb & 3) == 3;
  return {Status::Event, 6, mouse_event(release ? -1 : (cb & 0x43), release, cb & 32, x, y)};
}

// button: 0 left, 1 middle, 2 right, 64+ wheel, -1 "a button" (X10 release).
kit::InputEvent InputDecoder::mouse_event(int button, bool release, bool motion, int x, int y) {
  kit::MouseEvent m;
  m.row = y - 1;
  m.col = x - 1;
  // Motion and wheel reports leave the held state alone, so a drag still shows its button as down.
  if (!motion && button < 64) {
    if (release) {
      // A release counts only if the press was seen. An unnamed release (-1) lets go of both
      // buttons.
      if ((button == 0 || button == -1) && left_) {
        left_ = false;
        m.left_released = true;
      }
      if ((button == 2 || button == -1) && right_) {
        right_ = false;
        m.right_released = true;
      }
    } else {
      if (button == 0) left_ = true;
      if (button == 2) right_ = true;
    }
  }
  // These give the state after this report, so a release has left false and left_released true.
  m.left = left_;
  m.right = right_;
  return InputEvent{InputEvent::Kind::Mouse, 0, m};
}

}  // namespace term
