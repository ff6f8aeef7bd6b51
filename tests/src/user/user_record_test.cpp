// The record layout and its conversions: map and unmap over records built field by field by
// the board builder, as tables of cases.
#include "user/user_record.h"

#include <gtest/gtest.h>

#include <functional>

#include "records.h"

namespace {

using orv::UserForm;
using orv::UserRecord;

// A string shorter than the record leaves zeros at its end. The length is not checked here, so the
// caller must pass no more bytes than the record holds.
UserRecord to_record(const std::string& bytes) {
  UserRecord r{};
  std::copy(bytes.begin(), bytes.end(), r.begin());
  return r;
}

// Several values sit at the edge of their type or print wider than their form field, so cutting
// them would show: -32768 takes six characters, the caller number eleven.
hosttree::User sample() {
  hosttree::User u;
  u.name = "Anna Kowalski";
  u.first_date = "01-02-95";
  u.first_time = "10:15";
  u.last_date = "12-24-98";
  u.last_time = "23:59";
  u.credits = 65535;
  u.charges = 3;
  u.times_called = -32768;
  u.from = "Krakow";
  u.phone = "0123456789";
  u.password = "SECRET";
  u.access = 'B';
  u.total_calls = 120;
  u.total_time = 3600;
  u.protocol = 'Z';
  u.screen_length = 1000;
  u.upload_kb = 512;
  u.upload_files = -10000;
  u.download_kb = 2048;
  u.download_files = 77;
  u.caller_no = -2147483647 - 1;
  // Nonzero, so the round trip can tell an untouched byte 70 from a cleared one.
  u.spare70 = 0x5A;
  return u;
}

UserRecord sample_record() {
  UserRecord r = to_record(hosttree::user_record(sample()));
  // The cast keeps the low eight bits, so the run goes from 0x3A at 154 (0xA0 + 0x9A = 0x13A) to
  // 0x4F at 175. No two bytes are alike and none is zero, so clearing or shifting them would show.
  for (size_t i = 154; i < 176; ++i) r[i] = static_cast<unsigned char>(0xA0 + i);
  return r;
}

// The explicit length keeps NUL bytes in the result, which the expected strings rely on. Offset
// plus size must stay inside the record.
std::string bytes_at(const UserRecord& r, size_t offset, size_t size) {
  return std::string(reinterpret_cast<const char*>(r.data() + offset), size);
}

TEST(UserRecordMap, FieldsTest) {
  struct Case {
    const char* what;
    std::function<void(hosttree::User&)> change;
    std::function<void(UserRecord&)> patch;  // raw bytes the builder cannot write
    std::string UserForm::*member;
    std::string expected;
  };
  // Expected texts carry their padding: "Anna Kowalski" is 13 characters plus 17 blanks. The two
  // cases without a NUL overwrite 31 bytes, the terminator's place included, and still expect 30
  // characters.
  const Case cases[] = {
      {"name padded to 30", nullptr, nullptr, &UserForm::name, "Anna Kowalski                 "},
      {"date padded", nullptr, nullptr, &UserForm::first_date, "01-02-95"},
      {"time", nullptr, nullptr, &UserForm::last_time, "23:59"},
      {"unsigned full range", nullptr, nullptr, &UserForm::credits, "65535"},
      {"unsigned padded", nullptr, nullptr, &UserForm::charges, "3    "},
      {"signed wider than its field stays whole", nullptr, nullptr, &UserForm::times_called,
       "-32768"},
      {"screen length of 1000 stays whole", nullptr, nullptr, &UserForm::screen_length, "1000"},
      {"total time padded to 8", nullptr, nullptr, &UserForm::total_time, "3600    "},
      {"files below -9999 stay whole", nullptr, nullptr, &UserForm::upload_files, "-10000"},
      {"caller number of 11 characters stays whole", nullptr, nullptr, &UserForm::caller_no,
       "-2147483648"},
      {"password padded", nullptr, nullptr, &UserForm::password, "SECRET              "},
      {"access character", nullptr, nullptr, &UserForm::access, "B"},
      {"zero access byte is an empty field", [](hosttree::User& u) { u.access = 0; }, nullptr,
       &UserForm::access, ""},
      {"clear flag", nullptr, nullptr, &UserForm::banned, "N"},
      {"flag 1", [](hosttree::User& u) { u.deleted = true; }, nullptr, &UserForm::deleted, "Y"},
      {"flag of another nonzero value reads as set", nullptr, [](UserRecord& r) { r[69] = 0x80; },
       &UserForm::expert, "Y"},
      {"text without NUL read to its maximum", nullptr,
       [](UserRecord& r) { std::fill(r.begin() + 71, r.begin() + 102, 'x'); }, &UserForm::from,
       std::string(30, 'x')},
      {"name without NUL read to 30", nullptr,
       [](UserRecord& r) { std::fill(r.begin() + 1, r.begin() + 32, 'N'); }, &UserForm::name,
       std::string(30, 'N')},
  };
  for (const Case& c : cases) {
    hosttree::User u = sample();
    if (c.change) c.change(u);
    UserRecord r = to_record(hosttree::user_record(u));
    // Patched after the build, because the record does not exist as bytes before it.
    if (c.patch) c.patch(r);
    UserForm form;
    orv::map(form, r);
    EXPECT_EQ(form.*c.member, c.expected) << c.what;
  }
}

TEST(UserRecordUnmap, FieldsTest) {
  struct Case {
    const char* what;
    std::function<void(UserForm&)> edit;
    size_t offset;
    // Its length also sets how many bytes are compared, so a case must spell out its NULs and
    // blanks; the s suffix keeps the NULs at which a plain literal would end.
    std::string expected;
  };
  using namespace std::string_literals;
  // Berlin fills its whole field: 6 + 1 + 23 + 1 = 31 bytes, 71 to 101. Numbers are stored low
  // byte first and lose the bits that do not fit: 70000 is 0x11170, so two bytes keep 0x1170
  // (4464) as 70 11, while the four-byte caller number keeps 70 11 01 00. Likewise -5 becomes
  // 0xFFFB, stored as FB FF.
  const Case cases[] = {
      {"six-letter from: NUL, 23 blanks, NUL", [](UserForm& f) { f.from = "Berlin"; }, 71,
       "Berlin\0"s + std::string(23, ' ') + "\0"s},
      {"all-blank phone: NUL, nine blanks, NUL",
       [](UserForm& f) { f.phone = std::string(10, ' '); }, 102,
       "\0"s + std::string(9, ' ') + "\0"s},
      {"password keeps its case, trailing blanks cut", [](UserForm& f) { f.password = "Pw 1"; },
       113, "Pw 1\0"s + std::string(15, ' ') + "\0"s},
      {"date keeps its blank padding", [](UserForm& f) { f.first_date = "1-2"; }, 32,
       "1-2     \0"s},
      {"time cut to its width", [](UserForm& f) { f.last_time = "12:345"; }, 56, "12:34\0"s},
      {"blanks before a number", [](UserForm& f) { f.charges = "  12"; }, 64, "\x0c\0"s},
      {"letters after a number", [](UserForm& f) { f.charges = "12ab"; }, 64, "\x0c\0"s},
      {"letters alone give 0", [](UserForm& f) { f.charges = "ab"; }, 64, "\0\0"s},
      {"70000 is stored as 4464", [](UserForm& f) { f.total_calls = "70000"; }, 135, "\x70\x11"s},
      {"negative number", [](UserForm& f) { f.screen_length = "-5"; }, 140, "\xfb\xff"s},
      {"caller number in 32 bits", [](UserForm& f) { f.caller_no = "70000"; }, 150,
       "\x70\x11\x01\0"s},
      {"empty access field gives a zero byte", [](UserForm& f) { f.access = ""; }, 134, "\0"s},
      {"protocol takes the first character", [](UserForm& f) { f.protocol = "XY"; }, 139, "X"},
      {"lower-case y clears a flag", [](UserForm& f) { f.banned = "y"; }, 68, "\0"s},
      {"upper-case Y sets a flag", [](UserForm& f) { f.expert = "Y"; }, 69, "\x01"s},
      {"the name is never written", [](UserForm& f) { f.name = "Somebody Else"; }, 1,
       "Anna Kowalski\0"s},
  };
  const UserRecord base = sample_record();
  for (const Case& c : cases) {
    UserForm form;
    // The form is filled from the record first, so the edit is the only difference that unmap
    // sees.
    orv::map(form, base);
    c.edit(form);
    UserRecord r = base;
    orv::unmap(form, r);
    EXPECT_EQ(bytes_at(r, c.offset, c.expected.size()), c.expected) << c.what;
  }
}

TEST(UserRecordUnmap, RoundTripKeepsWhatIsNotEditedTest) {
  UserRecord base = sample_record();
  base[0] = 7;   // deleted with an odd value
  base[68] = 2;  // banned with an odd value
  // From field without any NUL, as the host may leave it.
  std::fill(base.begin() + 71, base.begin() + 102, 'x');
  UserForm form;
  orv::map(form, base);
  // Starting from a copy matters: unmap leaves the name, byte 70 and bytes 154-175 alone, so a
  // zeroed record would fail those checks.
  UserRecord r = base;
  orv::unmap(form, r);
  EXPECT_EQ(r[0], 1) << "set flags are written as 1";
  EXPECT_EQ(r[68], 1);
  EXPECT_EQ(r[69], 0);
  EXPECT_EQ(r[70], 0x5A) << "byte 70 untouched";
  EXPECT_EQ(bytes_at(r, 154, 22), bytes_at(base, 154, 22)) << "bytes 154-175 untouched";
  EXPECT_EQ(bytes_at(r, 1, 31), bytes_at(base, 1, 31)) << "name untouched";
  // Byte 101 held an x before. The form carried only 30 characters, which leaves the field's last
  // byte for the NUL.
  EXPECT_EQ(r[71 + 30], 0) << "a text field ends with a NUL once written";
  EXPECT_EQ(bytes_at(r, 71, 30), std::string(30, 'x'));
  // Every number, however wide its text, comes back as it was.
  for (size_t off : {62u, 64u, 66u, 135u, 137u, 140u, 142u, 144u, 146u, 148u, 150u})
    EXPECT_EQ(bytes_at(r, off, off == 150 ? 4 : 2), bytes_at(base, off, off == 150 ? 4 : 2))
        << "number at " << off;
}

TEST(UserRecordNumber, FormNumberTest) {
  struct Case {
    const char* text;
    uint32_t value;
  };
  // Leading blanks and tabs are skipped, a sign may follow, and reading stops at the first
  // character that is no digit: the second 9 is not read, and a blank after the minus gives 0. The
  // result wraps at 32 bits, so 4294967297, which is 2^32 + 1, gives 1.
  const Case cases[] = {{"", 0},           {"   ", 0},    {"  12", 12},
                        {"12ab", 12},      {"+7", 7},     {"-1", 0xFFFFFFFFu},
                        {"4294967297", 1}, {"\t 9 9", 9}, {"- 5", 0}};
  for (const Case& c : cases) EXPECT_EQ(orv::form_number(c.text), c.value) << c.text;
}

}  // namespace
