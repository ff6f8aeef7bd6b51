// One caller's record of the host's user file USER.CTL (176 bytes, little-endian, text
// fields closed by a NUL) and its editable text form. map turns a record into the form,
// unmap writes the form's editable fields back into a record, leaving every other byte.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

inline constexpr std::size_t kUserRecordSize = 176;
using UserRecord = std::array<unsigned char, kUserRecordSize>;

// The editable text form of a record, one text per field. map gives each its width (texts
// blank-padded and cut, numbers left-justified and never cut, so a number wider than its
// field stays whole here).
struct UserForm {
  std::string deleted;  // "Y" or "N"
  std::string name;
  std::string first_date, first_time, last_date, last_time;
  std::string credits, charges, times_called;
  std::string banned, expert;  // "Y" or "N"
  std::string from, phone, password;
  std::string access;  // one character, empty for a zero byte
  std::string total_calls, total_time;
  std::string protocol;  // one character, empty for a zero byte
  std::string screen_length, upload_kb, upload_files, download_kb, download_files;
  std::string caller_no;
};

// How a field is stored in the record.
enum class UserFieldKind {
  Flag,      // one byte, set when nonzero; "Y"/"N"; written as 1 or 0
  Name,      // the user's name: shown, never written
  Text,      // text of up to size - 1 characters, written blank-padded and NUL-closed
  TextTrim,  // the same, then cut after its last non-blank character by a NUL
  Char,      // one character; empty for a zero byte
  Unsigned,  // unsigned 16-bit
  Signed,    // signed 16-bit
  Long,      // signed 32-bit
};

// One field of the record and of the form.
struct UserField {
  std::string UserForm::*member;
  std::size_t offset;  // in the record
  std::size_t size;    // bytes in the record
  int width;           // characters in the form
  UserFieldKind kind;
};

// Every field, in the order of the form above.
const std::array<UserField, 24>& user_fields();

// Fills the form from the record.
void map(UserForm& form, const UserRecord& record);
// Writes the form's editable fields into the record (the name, the byte at 70 and the 22
// bytes from 154 stay as they are).
void unmap(const UserForm& form, UserRecord& record);

// The decimal value of a form text as unmap reads it: blanks skipped, an optional sign,
// the digits up to the first other character (none give 0), kept modulo 2^32.
uint32_t form_number(std::string_view text);

// Whether the text field at `p` (up to its NUL, at most `max` characters) holds `upper`
// (upper case, not empty), A to Z compared without regard to case: the name search's test,
// also of the from and phone fields.
bool field_holds(const unsigned char* p, std::size_t max, std::string_view upper);

// The user's name as stored: up to its first NUL, at most 30 characters.
std::string_view record_name(const UserRecord& record);

}  // namespace orv
