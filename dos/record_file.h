// Binary record files on DOS paths (MESSAGE.CTL and the host's other record files, and any
// file that must grow by whole pieces): read at an offset, appended to at the end, cut back
// to an earlier length, so that an append that fails half way can be taken back whole.
// Writes honour the injected write failures of replace.h.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dos/handles.h"

namespace dos {

class RecordFile {
 public:
  enum class Open {
    Existing,  // an existing file, for reading and writing; never created
    New,       // a file that must not exist yet: created, never an existing one overwritten
  };
  explicit RecordFile(std::string_view path, Open how = Open::Existing);
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  bool is_open() const { return bool(fd_); }
  // The errno of the last failure (0 while all went well).
  int error_code() const { return error_; }

  // The file's length in bytes; nullopt when it cannot be told.
  std::optional<uint64_t> size();
  // Exactly `n` bytes from `offset` into `out`; false (out untouched) when fewer are there.
  bool read_at(uint64_t offset, size_t n, std::string& out);
  // All of `bytes` at the end of the file, flushed to the disk; false when any failed (what
  // was written stays: cut it back with truncate).
  bool append(std::string_view bytes);
  // Cuts the file to `length` bytes (or extends it with zero bytes).
  bool truncate(uint64_t length);
  // Writes over bytes inside the file's present length, as when a file cut back gets its
  // old last byte again. That needs no new room on the disk, so injected write failures do
  // not apply; false when the bytes would reach past the end.
  bool overwrite(uint64_t offset, std::string_view bytes);

 private:
  bool fail(int e);
  UniqueFd fd_;
  int error_ = 0;
};

}  // namespace dos
