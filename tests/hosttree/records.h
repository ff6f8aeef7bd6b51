// The host's binary records as the board builder writes them: byte strings built field by
// field in little-endian order, each exactly the size the host reads.
#pragma once
#include <cstdint>
#include <string>

namespace hosttree {

// One 176-byte USER.CTL record. Text fields are NUL-padded unless `raw_from` is set, which
// fills the from field to its full 31 bytes without any NUL (a record the host left so).
struct User {
  bool deleted = false;
  std::string name, first_date, first_time, last_date, last_time;
  uint16_t credits = 0, charges = 0;
  int16_t times_called = 0;
  bool banned = false, expert = false;
  uint8_t spare70 = 0;  // the byte at offset 70, kept by the program as it is
  std::string from, phone, password;
  char access = 0;
  int16_t total_calls = 0, total_time = 0;
  char protocol = 0;
  int16_t screen_length = 24, upload_kb = 0, upload_files = 0, download_kb = 0, download_files = 0;
  int32_t caller_no = 0;
  bool raw_from = false;
};
inline constexpr size_t kUserRecordSize = 176;
std::string user_record(const User& u);

// One 128-byte MESSAGE.CTL record.
struct MessageHeader {
  uint16_t number = 0;
  std::string from, to, subject;
  std::string date;  // "%2d-%2d-%02d"
  std::string time;  // "%2d:%2d"
  uint16_t dest_net = 0, dest_node = 0;
  uint8_t weekday = 1;  // Sunday 1 .. Saturday 7
  uint8_t byte115 = 0;  // host bytes the program copies from the last record
  uint16_t word122 = 0;
  bool netmail = false;  // the byte at 118
};
inline constexpr size_t kMessageRecordSize = 128;
std::string message_record(const MessageHeader& m);

// One 10-byte GCONSOL.CTL record.
std::string gconsol_record(uint16_t net, uint16_t node, uint16_t group, uint16_t number,
                           uint16_t value);

// A .ECO offer file: the 6-byte header with day `day`, then one 6-byte record per offer.
struct EcoOffer {
  int16_t group, number, day;
};
std::string eco_file(int16_t day, const EcoOffer* offers, size_t count);

}  // namespace hosttree
