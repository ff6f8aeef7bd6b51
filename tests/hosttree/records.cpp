// The host's binary records, field by field in little-endian order.
#include "records.h"

#include <stdexcept>

#include "dos/le.h"

namespace hosttree {

namespace {

// The text must be strictly shorter than `size`, so at least one NUL of the zeroed record stays
// behind it: a 31-byte field takes at most 30 characters, and 31 throw. `rec` must already reach
// past the field, as nothing here grows it.
void put_text(std::string& rec, size_t offset, const std::string& text, size_t size) {
  if (text.size() >= size) throw std::logic_error("record text too long: " + text);
  for (size_t i = 0; i < text.size(); ++i) rec[offset + i] = text[i];
}

// The low byte goes first: 0x1234 is stored as 34 12.
void put16(std::string& rec, size_t offset, uint16_t v) {
  rec[offset] = char(v & 0xFF);
  rec[offset + 1] = char(v >> 8);
}

void put32(std::string& rec, size_t offset, uint32_t v) {
  put16(rec, offset, uint16_t(v & 0xFFFF));
  put16(rec, offset + 2, uint16_t(v >> 16));
}

}  // namespace

std::string user_record(const User& u) {
  // The zero fill supplies the padding that put_text relies on and does not write itself.
  std::string r(kUserRecordSize, '\0');
  r[0] = u.deleted ? 1 : 0;
  put_text(r, 1, u.name, 31);
  put_text(r, 32, u.first_date, 9);
  put_text(r, 41, u.first_time, 6);
  put_text(r, 47, u.last_date, 9);
  put_text(r, 56, u.last_time, 6);
  put16(r, 62, u.credits);
  put16(r, 64, u.charges);
  put16(r, 66, uint16_t(u.times_called));
  r[68] = u.banned ? 1 : 0;
  r[69] = u.expert ? 1 : 0;
  r[70] = char(u.spare70);
  // A raw field uses all 31 bytes, which put_text would refuse for want of a NUL, so it is copied
  // here and its length must match exactly.
  if (u.raw_from) {
    if (u.from.size() != 31) throw std::logic_error("raw from field needs 31 characters");
    for (size_t i = 0; i < 31; ++i) r[71 + i] = u.from[i];
  } else {
    put_text(r, 71, u.from, 31);
  }
  put_text(r, 102, u.phone, 11);
  put_text(r, 113, u.password, 21);
  r[134] = u.access;
  put16(r, 135, uint16_t(u.total_calls));
  put16(r, 137, uint16_t(u.total_time));
  r[139] = u.protocol;
  put16(r, 140, uint16_t(u.screen_length));
  put16(r, 142, uint16_t(u.upload_kb));
  put16(r, 144, uint16_t(u.upload_files));
  put16(r, 146, uint16_t(u.download_kb));
  put16(r, 148, uint16_t(u.download_files));
  put32(r, 150, uint32_t(u.caller_no));
  // Bytes 154-175 belong to the host; the builder fills them with a pattern so that a
  // rewrite that does not keep them shows.
  for (size_t i = 154; i < kUserRecordSize; ++i) r[i] = char(0xA0 + (i - 154));
  return r;
}

std::string message_record(const MessageHeader& m) {
  // Bytes 0, 114, 119-121 and 124-127 are not assigned below and stay zero.
  std::string r(kMessageRecordSize, '\0');
  put16(r, 1, m.number);
  put_text(r, 3, m.from, 31);
  put_text(r, 34, m.to, 31);
  put_text(r, 65, m.subject, 31);
  put_text(r, 96, m.date, 9);
  put16(r, 105, m.dest_net);
  put_text(r, 107, m.time, 6);
  r[113] = char(m.weekday);
  r[115] = char(m.byte115);
  put16(r, 116, m.dest_node);
  r[118] = m.netmail ? 1 : 0;
  put16(r, 122, m.word122);
  return r;
}

std::string gconsol_record(uint16_t net, uint16_t node, uint16_t group, uint16_t number,
                           uint16_t value) {
  // The string starts empty and grows by appending, so the order of these five calls is the record
  // layout.
  std::string r;
  dos::le::append16(r, net);
  dos::le::append16(r, node);
  dos::le::append16(r, group);
  dos::le::append16(r, number);
  dos::le::append16(r, value);
  return r;
}

// With a count of 0 the result is the 6-byte header alone and `offers` is not read; two offers
// give 6 + 2 * 6 = 18 bytes.
std::string eco_file(int16_t day, const EcoOffer* offers, size_t count) {
  std::string f;
  dos::le::append16(f, uint16_t(day));
  dos::le::append16(f, 0);
  dos::le::append16(f, 0);
  for (size_t i = 0; i < count; ++i) {
    dos::le::append16(f, uint16_t(offers[i].group));
    dos::le::append16(f, uint16_t(offers[i].number));
    dos::le::append16(f, uint16_t(offers[i].day));
  }
  return f;
}

}  // namespace hosttree
