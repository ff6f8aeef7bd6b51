// The fields of a new MESSAGE.CTL record and the text files of message numbers.
#include "net/message_ctl.h"

#include <cstdio>

#include "dos/le.h"

namespace orv::netmail {
namespace {

// `text` cut to size - 1 bytes and its zero byte, over the copied field.
void put_text(std::string& r, std::size_t at, std::size_t size, std::string_view text) {
  text = text.substr(0, size - 1);
  r.replace(at, text.size(), text);
  r[at + text.size()] = '\0';
}

void put16(std::string& r, std::size_t at, uint16_t v) {
  dos::le::put16(reinterpret_cast<unsigned char*>(r.data() + at), v);
}

std::string formatted(const char* fmt, int a, int b, int c = 0) {
  char buf[32];
  std::snprintf(buf, sizeof buf, fmt, a, b, c);
  return buf;
}

}  // namespace

uint16_t record_number(std::string_view record) {
  return dos::le::get16(reinterpret_cast<const unsigned char*>(record.data() + field::Number));
}

std::string next_record(std::string_view last, const RecordFields& f, const std::tm& when) {
  std::string r(last.substr(0, kRecordSize));
  r.resize(kRecordSize, '\0');
  r[0] = '\0';
  put16(r, field::Number, uint16_t(record_number(last) + 1));
  put_text(r, field::From, field::FromSize, f.from);
  put_text(r, field::To, field::ToSize, f.to_name);
  put_text(r, field::Subject, field::SubjectSize, f.subject);
  put_text(r, field::Date, field::DateSize,
           formatted("%2d-%2d-%02d", when.tm_mon + 1, when.tm_mday, when.tm_year % 100));
  put16(r, field::DestNet, f.dest_net);
  put_text(r, field::Time, field::TimeSize, formatted("%2d:%2d", when.tm_hour, when.tm_min));
  r[field::Weekday] = char(when.tm_wday + 1);
  r[114] = '\0';
  put16(r, field::DestNode, f.dest_node);
  r[field::Netmail] = 1;
  r[119] = '\0';
  put16(r, 120, 0);
  put16(r, 124, 0);
  put16(r, 126, 0);
  return r;
}

TextPlace single_place(unsigned n) { return {formatted("%05d.MSG", int(n), 0), -1}; }

TextPlace bundle_place(unsigned n) {
  // Ten messages to a file: file 1 holds messages 1 to 10 in slots 0 to 9.
  unsigned file = n % 10 == 0 ? n / 10 : n / 10 + 1;
  int slot = n % 10 == 0 ? 9 : int(n % 10) - 1;
  return {formatted("%05d.MES", int(file), 0), slot};
}

}  // namespace orv::netmail
