// The archive library (libarchive), loaded the first time an archive is read rather than at
// the program's start: a start that reads no archive does not pay for loading it and the
// dozen libraries it brings. The functions keep the library's own names and types.
#pragma once
#include <archive.h>
#include <archive_entry.h>

namespace orv {

struct ArchiveLibrary {
  decltype(&::archive_read_new) read_new;
  decltype(&::archive_read_free) read_free;
  decltype(&::archive_read_support_format_zip) support_format_zip;
  decltype(&::archive_read_support_format_lha) support_format_lha;
  decltype(&::archive_read_support_format_rar) support_format_rar;
  decltype(&::archive_read_support_format_rar5) support_format_rar5;
  decltype(&::archive_read_support_format_7zip) support_format_7zip;
  decltype(&::archive_read_support_format_cab) support_format_cab;
  decltype(&::archive_read_support_format_tar) support_format_tar;
  decltype(&::archive_read_support_filter_gzip) support_filter_gzip;
  decltype(&::archive_read_support_filter_bzip2) support_filter_bzip2;
  decltype(&::archive_read_support_filter_xz) support_filter_xz;
  decltype(&::archive_read_open_filename) open_filename;
  decltype(&::archive_read_open_memory) open_memory;
  decltype(&::archive_read_next_header) next_header;
  decltype(&::archive_read_data) read_data;
  decltype(&::archive_entry_filetype) entry_filetype;
  decltype(&::archive_entry_pathname) entry_pathname;
  decltype(&::archive_entry_size) entry_size;
  decltype(&::archive_entry_size_is_set) entry_size_is_set;
};

// The library's functions, loaded once; nullptr when the library or one of them cannot be
// loaded (no archive can then be read).
const ArchiveLibrary* archive_library();

}  // namespace orv
