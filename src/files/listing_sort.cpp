// Sorting the sections of a listing.
#include "files/listing_sort.h"

#include <algorithm>

#include "dos/host_date.h"

namespace orv {

namespace {

// Orders the entries inside each section of a listing; entries never move between sections. The
// comparators share the helpers here: a difference is cut down to -1, 0 or 1, then negated when
// the descending bit is set. sort_fbbs uses them as strict "less than" tests.
int fold(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

int sign(int64_t d) { return d < 0 ? -1 : d > 0 ? 1 : 0; }

int directed(int result, int vSort) { return (vSort & kSortDescending) ? -result : result; }

}  // namespace

int a_sort(const fbbs_entry& a, const fbbs_entry& b, int vSort) {
  size_t n = std::min(a.name.size(), b.name.size());
  int r = 0;
  for (size_t i = 0; i < n && r == 0; ++i)
    r = sign(fold(static_cast<unsigned char>(a.name[i])) -
             fold(static_cast<unsigned char>(b.name[i])));
  // When one name begins the other, the shorter comes first: "AB" before "ABC". Trailing spaces
  // count as characters.
  if (r == 0) r = sign(static_cast<int64_t>(a.name.size()) - static_cast<int64_t>(b.name.size()));
  return directed(r, vSort);
}

int ud_sort(const fbbs_entry& a, const fbbs_entry& b, int vSort) {
  return directed(sign(int64_t{julian(a.ul_date)} - julian(b.ul_date)), vSort);
}

int fd_sort(const fbbs_entry& a, const fbbs_entry& b, int vSort) {
  return directed(sign(int64_t{julian(a.file_date)} - julian(b.file_date)), vSort);
}

void sort_fbbs(FbbsListing& listing, int vSort) {
  // Turns away 0 (no sort) and also -1, whose low bits would otherwise pass for an order.
  if (vSort <= 0) return;
  // Drops the descending bit: 0x82 gives 2, the upload date.
  int order = vSort & 0x0f;
  for (FbbsSection& s : listing.sections) {
    auto& v = s.entries;
    std::stable_sort(v.begin(), v.end(), [&](const fbbs_entry& a, const fbbs_entry& b) {
      return a_sort(a, b, vSort) < 0;
    });
    if (order == kSortUlDate)
      std::stable_sort(v.begin(), v.end(), [&](const fbbs_entry& a, const fbbs_entry& b) {
        return ud_sort(a, b, vSort) < 0;
      });
    else if (order == kSortFileDate)
      std::stable_sort(v.begin(), v.end(), [&](const fbbs_entry& a, const fbbs_entry& b) {
        return fd_sort(a, b, vSort) < 0;
      });
  }
}

}  // namespace orv
