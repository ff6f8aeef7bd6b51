// links: orv_files_core
// Uploads from outside: any bytes read as an archive that may hold a FILE_ID.DIZ, and any
// bytes taken as DIZ text. A DIZ found is never over the size limit nor binary; the
// description made of it holds no control characters and takes at most ten lines written.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "files/file_id_diz.h"
#include "files/listing.h"

namespace {

void check_description(std::string_view diz, int start_col) {
  std::optional<orv::DizDescription> d = orv::diz_description(diz, start_col);
  if (!d) return;
  if (d->desc.empty()) std::abort();
  for (std::string_view t : {std::string_view(d->desc), std::string_view(d->more)})
    for (char ch : t)
      if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) std::abort();
  std::string out;
  orv::write_more(out, d->more, start_col);
  if (std::count(out.begin(), out.end(), '\n') > orv::kDizMaxLines - 1) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  int start_col = size ? data[0] % 80 : 24;
  orv::DizRead r = orv::file_id_diz_in(bytes);
  if (r.failure == orv::DizFailure::None) {
    if (r.text.size() > orv::kDizMaxBytes || orv::diz_is_binary(r.text)) std::abort();
    check_description(r.text, start_col);
  } else if (!r.text.empty()) {
    std::abort();
  }
  check_description(bytes, start_col);
  return 0;
}
