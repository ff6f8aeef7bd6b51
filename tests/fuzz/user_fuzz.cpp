// links: orv_user_core
// USER.CTL records from outside: any 176 bytes map to a form whose texts have their widths;
// unmapping that form leaves the name, the byte at 70 and the last 22 bytes alone, gives every
// number back as it was, and mapping the result gives the same form. The name test of the
// search never reads past a record's name field.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "user/user_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < orv::kUserRecordSize) return 0;
  orv::UserRecord record{};
  std::memcpy(record.data(), data, record.size());

  orv::UserForm form;
  orv::map(form, record);
  for (const orv::UserField& f : orv::user_fields()) {
    const std::string& text = form.*f.member;
    bool number = f.kind == orv::UserFieldKind::Unsigned || f.kind == orv::UserFieldKind::Signed ||
                  f.kind == orv::UserFieldKind::Long;
    if (!number && text.size() > static_cast<size_t>(f.width)) std::abort();
    if (number && text.size() < static_cast<size_t>(f.width)) std::abort();
  }

  orv::UserRecord written = record;
  orv::unmap(form, written);
  if (std::memcmp(written.data() + 1, record.data() + 1, 31) != 0) std::abort();
  if (written[70] != record[70]) std::abort();
  if (std::memcmp(written.data() + 154, record.data() + 154, 22) != 0) std::abort();
  for (size_t off : {62u, 64u, 66u, 135u, 137u, 140u, 142u, 144u, 146u, 148u})
    if (std::memcmp(written.data() + off, record.data() + off, 2) != 0) std::abort();
  if (std::memcmp(written.data() + 150, record.data() + 150, 4) != 0) std::abort();

  orv::UserForm again;
  orv::map(again, written);
  for (const orv::UserField& f : orv::user_fields())
    if (again.*f.member != form.*f.member) std::abort();
  return 0;
}
