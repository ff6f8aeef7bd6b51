// Archives written in memory with libarchive.
#include "upload_archive.h"

#include <archive.h>
#include <archive_entry.h>

#include <memory>
#include <stdexcept>

namespace hosttree {

namespace {

struct WriterFree {
  void operator()(archive* a) const { archive_write_free(a); }
};
struct EntryFree {
  void operator()(archive_entry* e) const { archive_entry_free(e); }
};

// libarchive writes into a buffer of fixed capacity, so a failed attempt is repeated from the
// start with double the room, from 1 MiB up to a last try at 256 MiB. `store` affects ZIP only.
std::string write_archive(ArchiveKind kind, const Members& members, bool store,
                          size_t capacity = size_t{1} << 20) {
  std::unique_ptr<archive, WriterFree> a(archive_write_new());
  int r = ARCHIVE_OK;
  switch (kind) {
    case ArchiveKind::Zip:
      r = archive_write_set_format_zip(a.get());
      if (r == ARCHIVE_OK && store) r = archive_write_set_options(a.get(), "zip:compression=store");
      break;
    case ArchiveKind::SevenZip:
      r = archive_write_set_format_7zip(a.get());
      break;
    case ArchiveKind::TarGz:
      r = archive_write_set_format_pax_restricted(a.get());
      if (r == ARCHIVE_OK) r = archive_write_add_filter_gzip(a.get());
      break;
  }
  if (r != ARCHIVE_OK) throw std::runtime_error(archive_error_string(a.get()));
  // The writer keeps a pointer into this string, so it must not be resized before the close below.
  std::string out(capacity, '\0');
  size_t used = 0;
  if (archive_write_open_memory(a.get(), out.data(), out.size(), &used) != ARCHIVE_OK)
    throw std::runtime_error(archive_error_string(a.get()));
  bool ok = true;
  for (const auto& [name, bytes] : members) {
    std::unique_ptr<archive_entry, EntryFree> e(archive_entry_new());
    archive_entry_set_pathname(e.get(), name.c_str());
    archive_entry_set_filetype(e.get(), AE_IFREG);
    archive_entry_set_perm(e.get(), 0644);
    archive_entry_set_size(e.get(), static_cast<la_int64_t>(bytes.size()));
    archive_entry_set_mtime(e.get(), 946728000, 0);
    if (archive_write_header(a.get(), e.get()) != ARCHIVE_OK ||
        archive_write_data(a.get(), bytes.data(), bytes.size()) < 0) {
      ok = false;
      break;
    }
  }
  // Closing writes the end of the archive, such as the ZIP directory, so `used` is final only
  // afterwards and the cut must wait for it.
  if (ok && archive_write_close(a.get()) == ARCHIVE_OK) {
    out.resize(used);
    return out;
  }
  // The memory was too small (or the writer failed): once more with twice as much.
  if (capacity >= (size_t{1} << 28)) throw std::runtime_error(archive_error_string(a.get()));
  return write_archive(kind, members, store, capacity * 2);
}

}  // namespace

std::string archive_bytes(ArchiveKind kind, const Members& members) {
  return write_archive(kind, members, false);
}

std::string zip_of_size(const Members& members, std::size_t size) {
  Members padded = members;
  // The empty padding member is part of the measured archive, so its headers are already counted:
  // with a base of 400 bytes and a wanted size of 1000, it gets 600 bytes.
  padded.emplace_back("PADDING.BIN", "");
  // A stored member grows the archive by exactly its length.
  const std::string base = write_archive(ArchiveKind::Zip, padded, true);
  if (base.size() > size) throw std::runtime_error("members larger than the archive size");
  padded.back().second.assign(size - base.size(), 'p');
  std::string out = write_archive(ArchiveKind::Zip, padded, true);
  // Guards the assumption that only the member's data grew between the two writes.
  if (out.size() != size) throw std::runtime_error("zip padding did not come out exact");
  return out;
}

}  // namespace hosttree
