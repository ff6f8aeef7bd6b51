// Little-endian record fields.
#include "dos/le.h"

#include <gtest/gtest.h>

namespace {

TEST(LittleEndian, FieldsReadAndWriteLowByteFirst) {
  struct Case {
    std::string bytes;
    uint16_t v16;
    uint32_t v32;
  };
  // Explicit lengths keep the zero bytes, which would otherwise end the string. For 01 02 03 04
  // the 16-bit value is 0x01 + 0x02 * 256 = 0x0201. The 0x8000 row has the top bit set, so a sign
  // extension would show.
  const Case cases[] = {
      {std::string("\x01\x02\x03\x04", 4), 0x0201, 0x04030201},
      {std::string("\xff\xff\xff\xff", 4), 0xFFFF, 0xFFFFFFFF},
      {std::string("\x00\x80\x00\x80", 4), 0x8000, 0x80008000},
      {std::string("\x34\x12\x00\x00", 4), 0x1234, 0x1234},
  };
  for (const Case& k : cases) {
    auto p = reinterpret_cast<const unsigned char*>(k.bytes.data());
    EXPECT_EQ(dos::le::get8(p), static_cast<unsigned char>(k.bytes[0]));
    EXPECT_EQ(dos::le::get16(p), k.v16);
    EXPECT_EQ(dos::le::get32(p), k.v32);

    unsigned char buf[4] = {};
    dos::le::put32(buf, k.v32);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 4), k.bytes);
    unsigned char b16[2] = {};
    dos::le::put16(b16, k.v16);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(b16), 2), k.bytes.substr(0, 2));

    std::string built;
    // The appends go onto one string in turn, giving seven bytes: four, then two, then one.
    dos::le::append32(built, k.v32);
    dos::le::append16(built, k.v16);
    dos::le::append8(built, 0x7F);
    EXPECT_EQ(built, k.bytes + k.bytes.substr(0, 2) + "\x7f");
  }
}

TEST(LittleEndian, TextFieldsArePaddedOrCut) {
  struct Case {
    std::string text;
    size_t size;
    std::string field;
  };
  // A short text is filled with NULs to the field size, a long one is cut and gets no terminator:
  // SYSOP takes three NULs in eight bytes.
  const Case cases[] = {
      {"SYSOP", 8, std::string("SYSOP\0\0\0", 8)},
      {"ABCDEFGHIJ", 4, "ABCD"},
      {"", 3, std::string(3, '\0')},
  };
  for (const Case& k : cases) {
    // The leading "#" proves that the field goes after what the string already holds.
    std::string s = "#";
    dos::le::append_text(s, k.text, k.size);
    EXPECT_EQ(s, "#" + k.field);
  }
}

}  // namespace
