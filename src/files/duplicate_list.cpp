// Duplicate uploads on the screen, and the board's areas with the CRC cache.
#include "files/duplicate_list.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "dos/fileops.h"
#include "dos/path.h"
#include "dos/textfile.h"
#include "files/all_files_list.h"
#include "kit/session.h"
#include "main/dialogs.h"
#include "main/paths.h"
#include "pktxt/orvpicktxt.h"

namespace orv {

namespace {

// Writes the cache whole beside itself, then renames it into place.
std::string write_cache(const std::string& linux_path, const std::string& text) {
  // The temporary file lies in the same directory, so the rename stays within one file system and
  // the old cache remains whole until the new one is complete.
  const std::string temp = linux_path + ".new";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return std::strerror(errno);
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // Kept at once because fclose may overwrite errno; it is used when the write came up short.
  const int e = errno;
  // fclose stands first so that the file is closed even after a short write. Its result counts
  // too, since buffered bytes may fail only when they are flushed at the close.
  if (std::fclose(f) != 0 || !written) {
    std::remove(temp.c_str());
    return std::strerror(written ? errno : e);
  }
  if (std::rename(temp.c_str(), linux_path.c_str()) != 0) {
    // Saved before the cleanup, which may set errno itself.
    const int r = errno;
    std::remove(temp.c_str());
    return std::strerror(r);
  }
  return {};
}

}  // namespace

std::string crc_cache_path() { return dos::join(host_paths().GTPath, "ORV.CRC"); }

dos::Result<BoardDuplicates, std::string> board_duplicates(bool keep_cache) {
  dos::Result<AllFilesSource, std::string> source = read_all_files_areas();
  if (!source) return dos::Failed{source.error()};
  BoardDuplicates d;
  // The strings are moved out of `source`, so from here on only d.areas holds the names,
  // directories and listings.
  for (AllFilesArea& a : source->areas)
    d.areas.push_back({std::move(a.name), std::move(a.dir), std::move(a.listing)});
  const std::optional<std::string> cache_file = dos::resolve(crc_cache_path());
  std::string text;
  CrcCache cache;
  // With no readable cache file, the search starts from an empty cache.
  if (cache_file && dos::read_all(*cache_file, text)) cache = parse_crc_cache(text);
  d.found = find_duplicates(d.areas, cache);
  if (keep_cache) {
    // A cache that cannot be written only sets cache_error; the duplicates already found are still
    // returned.
    if (!cache_file)
      d.cache_error = "cannot write " + crc_cache_path() + ": its drive is not mapped";
    else if (std::string why = write_cache(*cache_file, crc_cache_text(cache)); !why.empty())
      d.cache_error = "cannot write " + crc_cache_path() + ": " + why;
  }
  return d;
}

void duplicates() {
  dos::Result<BoardDuplicates, std::string> d = board_duplicates();
  if (!d) {
    error_msg("\n %s", d.error().c_str());
    return;
  }
  for (const std::string& p : d->found.problems) error_msg("\n %s", p.c_str());
  if (!d->cache_error.empty()) error_msg("\n %s", d->cache_error.c_str());
  if (d->found.groups.empty()) {
    say_done("No duplicate files in the file areas");
    return;
  }
  // One row of the list per line of the text, cut to the window's width.
  constexpr size_t kWidth = 76;
  std::vector<std::string> rows;
  dos::for_each_text_line(duplicates_text(d->areas, d->found), [&](std::string_view line) {
    // Each row is a copy, because the text from duplicates_text is a temporary that ends with this
    // call. A line of 90 characters keeps its first 76.
    rows.emplace_back(line.substr(0, kWidth));
  });
  TextPicker picker;
  int flags = 0;
  for (;;) {
    picker.orvpicktxt(3, 1, 21, 78, kPickSingleLine, 0x7e, 0x7f, 0x1f, rows, add_shadow, flags);
    // kPickOk opens the list again with the same flags, so choosing a row does not leave it; any
    // other result does.
    if (picker.error() != kPickOk) break;
  }
  picker.close(flags);
  kit::Session::current().refresh();
}

}  // namespace orv
