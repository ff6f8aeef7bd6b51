// Loading the archive library on first need, through its versioned name.
#include "files/archive_library.h"

#include <dlfcn.h>

#include <type_traits>

namespace orv {
namespace {

// Every function found in the library, or none.
bool load(ArchiveLibrary& l) {
  void* so = ::dlopen(ORV_LIBARCHIVE_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (!so) return false;
  bool all = true;
  auto get = [&](auto& fn, const char* name) {
    fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(::dlsym(so, name));
    all = all && fn != nullptr;
  };
  get(l.read_new, "archive_read_new");
  get(l.read_free, "archive_read_free");
  get(l.support_format_zip, "archive_read_support_format_zip");
  get(l.support_format_lha, "archive_read_support_format_lha");
  get(l.support_format_rar, "archive_read_support_format_rar");
  get(l.support_format_rar5, "archive_read_support_format_rar5");
  get(l.support_format_7zip, "archive_read_support_format_7zip");
  get(l.support_format_cab, "archive_read_support_format_cab");
  get(l.support_format_tar, "archive_read_support_format_tar");
  get(l.support_filter_gzip, "archive_read_support_filter_gzip");
  get(l.support_filter_bzip2, "archive_read_support_filter_bzip2");
  get(l.support_filter_xz, "archive_read_support_filter_xz");
  get(l.open_filename, "archive_read_open_filename");
  get(l.open_memory, "archive_read_open_memory");
  get(l.next_header, "archive_read_next_header");
  get(l.read_data, "archive_read_data");
  get(l.entry_filetype, "archive_entry_filetype");
  get(l.entry_pathname, "archive_entry_pathname");
  get(l.entry_size, "archive_entry_size");
  get(l.entry_size_is_set, "archive_entry_size_is_set");
  // The library stays loaded for the rest of the run, as a linked one would.
  return all;
}

}  // namespace

const ArchiveLibrary* archive_library() {
  static ArchiveLibrary library{};
  static const bool loaded = load(library);
  return loaded ? &library : nullptr;
}

}  // namespace orv
