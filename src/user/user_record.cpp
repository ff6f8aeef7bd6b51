// The USER.CTL record layout and the conversions between record and form.
#include "user/user_record.h"

#include <cstdio>

#include "dos/ascii.h"
#include "dos/le.h"
#include "dos/number.h"

namespace orv {

namespace {

using K = UserFieldKind;

// Byte 0 is the deleted flag; the name's 30 characters and closing NUL fill bytes 1 to 31, right
// up to the first date at 32.
constexpr std::size_t kNameOffset = 1;
constexpr std::size_t kNameMax = 30;

// A text field as read: up to its first NUL or its maximum length.
std::string_view stored_text(const UserRecord& r, std::size_t offset, std::size_t max) {
  const char* p = reinterpret_cast<const char*>(r.data() + offset);
  std::size_t n = 0;
  while (n < max && p[n] != '\0') ++n;
  // The view points into the record itself, so it must not outlive the record or be kept across a
  // change to it.
  return {p, n};
}

std::string padded(std::string_view text, int width) {
  std::string s(text.substr(0, static_cast<std::size_t>(width)));
  s.resize(static_cast<std::size_t>(width), ' ');
  return s;
}

// Left-justified in at least `width` characters; a longer number stays whole.
std::string number_text(long long value, int width) {
  // A 64-bit number takes at most 20 characters and the widths in the table go up to 8, so nothing
  // is cut here.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%-*lld", width, value);
  return buf;
}

}  // namespace

const std::array<UserField, 24>& user_fields() {
  // Each row gives the member, offset, size in bytes, width in the form and kind. For the text
  // kinds the width is the size less one for the NUL, so map cuts nothing that was stored.
  static const std::array<UserField, 24> fields = {{
      {&UserForm::deleted, 0, 1, 1, K::Flag},
      {&UserForm::name, kNameOffset, 31, 30, K::Name},
      {&UserForm::first_date, 32, 9, 8, K::Text},
      {&UserForm::first_time, 41, 6, 5, K::Text},
      {&UserForm::last_date, 47, 9, 8, K::Text},
      {&UserForm::last_time, 56, 6, 5, K::Text},
      {&UserForm::credits, 62, 2, 5, K::Unsigned},
      {&UserForm::charges, 64, 2, 5, K::Unsigned},
      {&UserForm::times_called, 66, 2, 5, K::Signed},
      {&UserForm::banned, 68, 1, 1, K::Flag},
      {&UserForm::expert, 69, 1, 1, K::Flag},
      {&UserForm::from, 71, 31, 30, K::TextTrim},
      {&UserForm::phone, 102, 11, 10, K::TextTrim},
      {&UserForm::password, 113, 21, 20, K::TextTrim},
      {&UserForm::access, 134, 1, 1, K::Char},
      {&UserForm::total_calls, 135, 2, 5, K::Signed},
      {&UserForm::total_time, 137, 2, 8, K::Signed},
      {&UserForm::protocol, 139, 1, 1, K::Char},
      {&UserForm::screen_length, 140, 2, 3, K::Signed},
      {&UserForm::upload_kb, 142, 2, 8, K::Signed},
      {&UserForm::upload_files, 144, 2, 5, K::Signed},
      {&UserForm::download_kb, 146, 2, 8, K::Signed},
      {&UserForm::download_files, 148, 2, 5, K::Signed},
      {&UserForm::caller_no, 150, 4, 8, K::Long},
  }};
  return fields;
}

void map(UserForm& form, const UserRecord& r) {
  form = UserForm{};
  for (const UserField& f : user_fields()) {
    const unsigned char* p = r.data() + f.offset;
    std::string& out = form.*f.member;
    switch (f.kind) {
      case K::Flag:
        out = std::string(1, p[0] ? 'Y' : 'N');
        break;
      case K::Name:
      case K::Text:
      case K::TextTrim:
        // The last byte is never read as text: a field without a NUL ends after size - 1
        // characters.
        out = padded(stored_text(r, f.offset, f.size - 1), f.width);
        break;
      case K::Char:
        out = p[0] ? std::string(1, static_cast<char>(p[0])) : std::string();
        break;
      case K::Unsigned:
        out = number_text(dos::le::get16(p), f.width);
        break;
      case K::Signed:
        // The cast carries the sign: bytes FF FF show as -1 here, but as 65535 in an Unsigned
        // field.
        out = number_text(static_cast<int16_t>(dos::le::get16(p)), f.width);
        break;
      case K::Long:
        out = number_text(static_cast<int32_t>(dos::le::get32(p)), f.width);
        break;
    }
  }
}

void unmap(const UserForm& form, UserRecord& r) {
  for (const UserField& f : user_fields()) {
    unsigned char* p = r.data() + f.offset;
    const std::string& text = form.*f.member;
    switch (f.kind) {
      case K::Name:
        break;
      case K::Flag:
        // Only a capital Y sets the flag; "y", a blank or an empty text clears it.
        p[0] = !text.empty() && text[0] == 'Y' ? 1 : 0;
        break;
      case K::Text:
      case K::TextTrim: {
        // The padding also cuts an overlong text, so with the NUL exactly f.size bytes are copied
        // and the next field stays untouched.
        std::string bytes = padded(text, static_cast<int>(f.size - 1));
        bytes.push_back('\0');
        std::copy(bytes.begin(), bytes.end(), p);
        if (f.kind == K::TextTrim) {
          // "555" in the phone field (size 11) gets a NUL at index 3, with blanks left at 4 to 9
          // and the closing NUL at 10. An all-blank text gets its NUL at index 0 and so reads back
          // as empty.
          std::size_t end = f.size - 1;
          while (end > 0 && p[end - 1] == ' ') --end;
          p[end] = '\0';
        }
        break;
      }
      case K::Char:
        p[0] = text.empty() ? 0 : static_cast<unsigned char>(text[0]);
        break;
      case K::Unsigned:
      case K::Signed:
        // Only the low 16 bits are kept: "-1" is stored as FFFF and reads back as -1 when signed,
        // while "70000" becomes 4464.
        dos::le::put16(p, static_cast<uint16_t>(form_number(text)));
        break;
      case K::Long:
        dos::le::put32(p, form_number(text));
        break;
    }
  }
}

uint32_t form_number(std::string_view text) {
  // As 32-bit unsigned arithmetic gives it: "-1" is 0xFFFFFFFF, 2^32 + 1 is 1.
  constexpr dos::NumberRule kField{0, 0xFFFFFFFF, dos::Beyond::Wrap};
  return static_cast<uint32_t>(dos::read_number(text, kField).value);
}

bool field_holds(const unsigned char* p, std::size_t max, std::string_view text) {
  // A plain inline loop: fields are short, and library calls per field cost more than the
  // work. A NUL inside the window never equals a character of `text`.
  const std::size_t m = text.size();
  if (m == 0 || m > max) return false;
  const char first = text[0];
  // The bound keeps p[i + j] inside the field: with max 30 and a text of 5 the last start is 25.
  // Stopping at the NUL keeps leftover bytes behind it from matching.
  for (std::size_t i = 0; i + m <= max && p[i] != 0; ++i) {
    // Only the record's side is folded to upper case, so a lower-case letter in `text` would never
    // match.
    if (dos::ascii_upper(static_cast<char>(p[i])) != first) continue;
    std::size_t j = 1;
    while (j < m && dos::ascii_upper(static_cast<char>(p[i + j])) == text[j]) ++j;
    if (j == m) return true;
  }
  return false;
}

std::string_view record_name(const UserRecord& record) {
  return stored_text(record, kNameOffset, kNameMax);
}

}  // namespace orv
