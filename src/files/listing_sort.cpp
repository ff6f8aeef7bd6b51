// Sorting the sections of a listing.
#include "files/listing_sort.h"

#include <algorithm>

#include "dos/number.h"

namespace orv {

namespace {

// A decimal number of 1 to 4 digits after optional blanks, without a sign; false when there
// is none or it has more digits.
bool read_number(std::string_view s, size_t& pos, int32_t& value) {
  constexpr dos::NumberRule kDatePart{0, 9999, dos::Beyond::Clamp, false};
  const dos::NumberRead n = dos::read_number(s.substr(pos), kDatePart);
  if (n.digits == 0 || n.digits > 4) return false;
  pos += n.end;
  value = static_cast<int32_t>(n.value);
  return true;
}

bool read_separator(std::string_view s, size_t& pos) {
  if (pos < s.size() && (s[pos] == '-' || s[pos] == '/')) {
    ++pos;
    return true;
  }
  return false;
}

int fold(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

int sign(int64_t d) { return d < 0 ? -1 : d > 0 ? 1 : 0; }

int directed(int result, int vSort) { return (vSort & kSortDescending) ? -result : result; }

}  // namespace

int32_t julian(std::string_view date) {
  size_t pos = 0;
  int32_t month = 0, day = 0, year = 0;
  if (!read_number(date, pos, month) || !read_separator(date, pos) ||
      !read_number(date, pos, day) || !read_separator(date, pos) || !read_number(date, pos, year))
    return 0;
  if (year < 100) year += year < 80 ? 2000 : 1900;
  return year * 10000 + month * 100 + day;
}

int a_sort(const fbbs_entry& a, const fbbs_entry& b, int vSort) {
  size_t n = std::min(a.name.size(), b.name.size());
  int r = 0;
  for (size_t i = 0; i < n && r == 0; ++i)
    r = sign(fold(static_cast<unsigned char>(a.name[i])) -
             fold(static_cast<unsigned char>(b.name[i])));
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
  if (vSort <= 0) return;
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
