// Sort orders of a listing's sections: by name, by upload date or by file date, each
// ascending or descending. `vSort`: 0 no sort, 1 name, 2 upload date, 3 file date, plus
// 0x80 for descending.
#pragma once
#include <cstdint>
#include <string_view>

#include "dos/host_date.h"
#include "files/listing.h"

namespace orv {

constexpr int kSortNone = 0, kSortAlpha = 1, kSortUlDate = 2, kSortFileDate = 3;
constexpr int kSortDescending = 0x80;

// A listing's dates are read by the host's one date rule (dos/host_date.h).
using dos::julian;

// Comparators: negative, zero or positive. Names compare as they stand with A-Z folded to
// a-z; dates by their day numbers, oldest first. Bit 0x80 of vSort reverses each.
int a_sort(const fbbs_entry& a, const fbbs_entry& b, int vSort);
int ud_sort(const fbbs_entry& a, const fbbs_entry& b, int vSort);
int fd_sort(const fbbs_entry& a, const fbbs_entry& b, int vSort);

// Reorders the entries of every section: by name, then, for the date orders, by the date.
// Both passes are stable, so entries with equal dates stay in name order.
void sort_fbbs(FbbsListing& listing, int vSort);

}  // namespace orv
