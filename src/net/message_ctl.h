// MESSAGE.CTL of a message area: 128-byte records, one per message, the newest last, and the
// places of message texts in its gtmsgs directory. A new netmail record starts as a copy of
// the last record; the fields of the new message are set over it (16-bit numbers little-
// endian; texts end with a zero byte, the bytes after it keep the copied values).
#pragma once
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace orv::netmail {

inline constexpr std::size_t kRecordSize = 128;

// Offsets and sizes of the fields the writer sets.
namespace field {
constexpr std::size_t Number = 1;  // 16 bits
constexpr std::size_t From = 3, FromSize = 31;
constexpr std::size_t To = 34, ToSize = 31;
constexpr std::size_t Subject = 65, SubjectSize = 31;
constexpr std::size_t Date = 96, DateSize = 9;
constexpr std::size_t DestNet = 105;  // 16 bits
constexpr std::size_t Time = 107, TimeSize = 6;
constexpr std::size_t Weekday = 113;   // Sunday 1 .. Saturday 7
constexpr std::size_t DestNode = 116;  // 16 bits
constexpr std::size_t Netmail = 118;   // 1 for the messages written here
}  // namespace field

// What a new record says of its message.
struct RecordFields {
  std::string from;  // "Orvane <version>"
  std::string to_name;
  std::string subject;
  uint16_t dest_net = 0;
  uint16_t dest_node = 0;
};

// The message number of a record (at offset 1).
uint16_t record_number(std::string_view record);

// The record that follows `last` (128 bytes): number + 1, the fields of `f`, the date
// "%2d-%2d-%02d" and time "%2d:%2d" of `when` with its day of the week, the rest as written
// for a netmail message or copied from `last`.
std::string next_record(std::string_view last, const RecordFields& f, const std::tm& when);

// Where the text of message `n` goes.
struct TextPlace {
  std::string file;  // file name in gtmsgs: "00042.MSG" (single style) or "00005.MES" (bundle)
  int slot = -1;     // the bundle slot 0-9; -1 in the single style
};
TextPlace single_place(unsigned n);
TextPlace bundle_place(unsigned n);

}  // namespace orv::netmail
