// links: orv_net_core
// GCONSOL.CTL from outside: any bytes as records give back their whole records; their edit
// text reads back as the same records; any bytes as an edited text give records whose text
// lines read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "net/gconsol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);

  std::vector<orv::GconsolRecord> recs = orv::parse_gconsol(bytes);
  if (orv::gconsol_bytes(recs) != bytes.substr(0, size - size % orv::kGconsolRecordSize))
    std::abort();
  orv::GconsolText back = orv::parse_gconsol_edit(orv::gconsol_edit_text(recs));
  if (back.bad != 0 || back.records != recs) std::abort();

  orv::GconsolText edited = orv::parse_gconsol_edit(bytes);
  if (edited.bad == 0 && !edited.first_bad.empty()) std::abort();
  for (const orv::GconsolRecord& r : edited.records) {
    orv::GconsolRecord again;
    if (!orv::parse_gconsol_line(orv::gconsol_text(r), again) || !(again == r)) std::abort();
  }
  return 0;
}
