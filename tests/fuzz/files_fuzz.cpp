// links: orv_files_core orv_areas_core
// FILES.BBS from outside: any bytes read as a listing, written back and read again give
// the same model (sections, header blocks, entries, footer); colourising and reading them as
// an area list are safe.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "areas/area_list.h"
#include "dos/textfile.h"
#include "files/colour.h"
#include "files/listing.h"
#include "files/listing_sort.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  int start_col = size ? data[0] % 80 : 24;

  orv::FbbsListing first = orv::parse_fbbs(bytes);
  first.existed = true;
  orv::FbbsWriteOptions opt;
  opt.start_col = start_col;
  std::string text;
  orv::write_fbbs(text, first, opt);
  std::string crlf;
  dos::append_crlf(crlf, text);
  orv::FbbsListing second = orv::parse_fbbs(crlf);
  if (second.sections != first.sections || second.footer != first.footer ||
      second.old_count != first.old_count)
    std::abort();

  orv::sort_fbbs(second, 1 + (size ? data[size - 1] : 0) % 3);
  std::string cbs = orv::colourise_text(bytes, orv::ColourSet{"N", "S", "U", "D", "O", "T", "H"});
  (void)cbs;
  orv::AreaTable areas = orv::parse_area_list(bytes, true, size % 2);
  if (areas.dirs.size() != areas.names.size()) std::abort();
  for (const std::string& d : areas.dirs)
    if (d.empty()) std::abort();
  return 0;
}
