// Terminal input bytes to PC keys and mouse events.
#include "term/input_decoder.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "kit/keys.h"

namespace {

using kit::Key;
namespace keys = kit::keys;

// All keys the bytes decode to, with a pause after them.
std::vector<Key> decode_keys(const std::string& bytes) {
  term::InputDecoder d;
  d.feed(bytes);
  std::vector<Key> out;
  // Passing true says that no more bytes follow for now, so an unfinished sequence is given out as
  // keys: a lone ESC byte becomes Esc. The loop ends when nothing is left.
  while (auto ev = d.next(true)) {
    if (ev->kind == kit::InputEvent::Kind::Key) out.push_back(ev->key);
  }
  return out;
}

TEST(InputDecoder, KeysFromBytes) {
  // A key holds the scan code in its high byte and the character in its low byte: N is 0x314E and
  // n is 0x316E, one key with two characters. Alt-Q, 0x1000, has a zero character, and e acute,
  // 0x0082, a zero scan code. A q or t after dropped bytes shows that decoding picks up again
  // right behind them.
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<Key> keys;
  } cases[] = {
      {"letters with scan codes", "Nn", {0x314E, 0x316E}},
      {"digits and symbols", "1!/ ", {0x0231, 0x0221, 0x352F, 0x3920}},
      {"enter", "\r", {keys::Enter}},
      {"ctrl-j is ctrl-enter", "\n", {keys::CtrlEnter}},
      {"tab and backspace", "\t\x7f\b", {keys::Tab, keys::Backspace, keys::Backspace}},
      {"ctrl letter", "\x01\x19", {0x1E01, 0x1519}},
      {"lone esc", "\x1b", {keys::Esc}},
      {"esc esc", "\x1b\x1b", {keys::Esc, keys::Esc}},
      {"alt letter", "\x1bx\x1bQ", {keys::AltX, 0x1000}},
      {"alt digit",
       "\x1b"
       "1\x1b"
       "0",
       {0x7800, 0x8100}},
      {"xterm arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {keys::Up, keys::Down, keys::Right, keys::Left}},
      {"application arrows", "\x1bOA\x1bOD", {keys::Up, keys::Left}},
      {"application keypad",
       "\x1bOp\x1bOy\x1bOj\x1bOk\x1bOm\x1bOn\x1bOo\x1bOM",
       {0x0B30, 0x0A39, 0x092A, 0x0D2B, 0x0C2D, 0x342E, 0x352F, keys::Enter}},
      {"home end",
       "\x1b[H\x1b[F\x1b[1~\x1b[4~\x1b[7~\x1b[8~\x1bOH\x1bOF",
       {keys::Home, keys::End, keys::Home, keys::End, keys::Home, keys::End, keys::Home,
        keys::End}},
      {"editing keys",
       "\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
       {keys::Insert, keys::Delete, keys::PgUp, keys::PgDn}},
      {"f1-f4 ss3", "\x1bOP\x1bOQ\x1bOR\x1bOS", {keys::F1, keys::F2, keys::F3, keys::F4}},
      {"f1-f5 vt",
       "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~",
       {keys::F1, keys::F2, keys::F3, keys::F4, keys::F5}},
      {"f6-f10",
       "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
       {keys::F6, keys::F7, keys::F8, keys::F9, keys::F10}},
      {"linux console f1 f5", "\x1b[[A\x1b[[E", {keys::F1, keys::F5}},
      {"shift tab", "\x1b[Z", {keys::ShiftTab}},
      {"linux console shift tab", "\x1b\t", {keys::ShiftTab}},
      {"rxvt modifier finals",
       "\x1b[7$\x1b[8^\x1b[2$\x1b[11^\x1b[3@",
       {keys::Home, keys::CtrlEnd, keys::Insert, 0x5E00, 0x9300}},
      {"rxvt shift and ctrl arrows",
       "\x1b[a\x1b[d\x1bOc\x1bOb",
       {keys::Up, keys::Left, keys::CtrlRight, 0x9100}},
      {"ss3 with a modifier digit", "\x1bO2P\x1bO5D\x1bO3S", {0x5400, keys::CtrlLeft, 0x6B00}},
      {"terminal reports are dropped", "\x1b[?1;2c\x1b[>0;95;0c\x1b[?1;2$yq", {0x1071}},
      {"ctrl cursor keys",
       "\x1b[1;5C\x1b[1;5D\x1b[1;5H\x1b[1;5F\x1b[5;5~\x1b[6;5~",
       {keys::CtrlRight, keys::CtrlLeft, keys::CtrlHome, keys::CtrlEnd, keys::CtrlPgUp,
        keys::CtrlPgDn}},
      {"modified function keys", "\x1b[1;2P\x1b[15;5~\x1b[21;3~", {0x5400, 0x6200, 0x7100}},
      {"utf-8 to code page 437", "\xc3\xa9\xe2\x94\x80\xc3\x9f", {0x0082, 0x00C4, 0x00E1}},
      {"no code-page-437 form is dropped", "\xe2\x82\xact", {0x1474}},
      {"broken utf-8 is dropped", "\xc3(\x80z", {0x0A28, 0x2C7A}},
      {"unknown sequences are dropped", "\x1b[99~\x1b[?1;2cq", {0x1071}},
      {"unfinished sequence after a pause", "\x1b[", {keys::Esc, 0x1A5B}},
      {"malformed mouse reports are dropped",
       "\x1b[M\x01\x01\x01\x1b[<0;0;5M\x1b[<0;1234567;5Mq",
       {0x1071}},
  };
  // decode_keys makes a new decoder each time, so an unfinished sequence in one case cannot reach
  // the next.
  for (const Case& c : cases) EXPECT_EQ(decode_keys(c.bytes), c.keys) << c.name;
}

// A terminal with an 8-bit character set: its bytes 0x80-0xFF by the table, never as UTF-8.
TEST(InputDecoder, EightBitCharsetBytesByTheTable) {
  // Indexed by the byte minus 0x80, so 0xE9 uses entry 0x69. An entry left at zero means that the
  // set has no character there, and the byte is dropped.
  std::array<unsigned char, 128> latin1{};
  latin1[0xE9 - 0x80] = 0x82;  // e acute
  latin1[0xC3 - 0x80] = 0x8E;  // a lead byte of UTF-8 is a character of its own here
  term::InputDecoder d;
  d.use_8bit_charset(latin1);
  // Bytes below 0x80 have no entry in the table: x and the escape sequence for Up decode as usual.
  d.feed("\xe9\xc3\xa9\x80x\x1b[A");  // 0x80: none in the table, dropped
  std::vector<Key> out;
  while (auto ev = d.next(true)) out.push_back(ev->key);
  // "\xc3\xa9", e acute in UTF-8, is two bytes of the set: A umlaut by the table, 0xA9 none.
  EXPECT_EQ(out, (std::vector<Key>{0x0082, 0x008E, 0x2D78, keys::Up}));
}

TEST(InputDecoder, SequencesSplitAcrossReadsWaitForTheRest) {
  term::InputDecoder d;
  d.feed("\x1b");
  // With false more bytes may still come, so a single ESC is held back: it may be the Esc key or
  // the start of a sequence.
  EXPECT_FALSE(d.next(false));
  EXPECT_TRUE(d.pending());
  d.feed("[1;5");
  EXPECT_FALSE(d.next(false));
  // The C completes Ctrl-Right, while E2 94 starts a three-byte UTF-8 character that the next feed
  // ends with 82: U+2502, the vertical line, 0xB3 in code page 437.
  d.feed("C\xe2\x94");
  EXPECT_EQ(d.next(false)->key, keys::CtrlRight);
  EXPECT_FALSE(d.next(false));
  d.feed("\x82");
  EXPECT_EQ(d.next(false)->key, 0x00B3);
  EXPECT_FALSE(d.pending());
}

TEST(InputDecoder, MouseReports) {
  // Reports give the column, then the row, counted from 1, so 11;4 is row 3, column 10. In the X10
  // form each value is one byte with 32 added: 0x2A is 42 - 32 = 10, so column 9, and 0x25 gives
  // row 4.
  struct Step {
    std::string bytes;
    int row, col;
    bool left, right, left_released, right_released;
  } steps[] = {
      {"\x1b[<0;11;4M", 3, 10, true, false, false, false},    // left press
      {"\x1b[<32;12;5M", 4, 11, true, false, false, false},   // drag
      {"\x1b[<0;12;5m", 4, 11, false, false, true, false},    // left release
      {"\x1b[<2;1;1M", 0, 0, false, true, false, false},      // right press
      {"\x1b[<2;80;25m", 24, 79, false, false, false, true},  // right release
      {"\x1b[<64;5;5M", 4, 4, false, false, false, false},    // wheel: no button
      {"\x1b[M \x2a\x25", 4, 9, true, false, false, false},   // X10 left press
      {"\x1b[M#\x2a\x25", 4, 9, false, false, true, false},   // X10 release
  };
  // One decoder takes all steps in order: an X10 release does not say which button went up, so
  // left_released has to come from the press seen before it.
  term::InputDecoder d;
  for (const Step& s : steps) {
    d.feed(s.bytes);
    auto ev = d.next(false);
    // An assertion, since the lines below read through ev. The message leaves out the leading ESC
    // byte, so printing it does not start a sequence on the terminal.
    ASSERT_TRUE(ev) << s.bytes.substr(1);
    ASSERT_EQ(ev->kind, kit::InputEvent::Kind::Mouse);
    EXPECT_EQ(ev->mouse.row, s.row) << s.bytes.substr(1);
    EXPECT_EQ(ev->mouse.col, s.col) << s.bytes.substr(1);
    EXPECT_EQ(ev->mouse.left, s.left) << s.bytes.substr(1);
    EXPECT_EQ(ev->mouse.right, s.right) << s.bytes.substr(1);
    EXPECT_EQ(ev->mouse.left_released, s.left_released) << s.bytes.substr(1);
    EXPECT_EQ(ev->mouse.right_released, s.right_released) << s.bytes.substr(1);
  }
}

}  // namespace
