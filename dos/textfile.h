// Text files in DOS text mode: reading turns CR LF into "\n" and stops at Ctrl-Z; writing
// turns "\n" into CR LF. The line reader gives pieces as C fgets into a buffer of `size`
// bytes does: at most size-1 characters, the "\n" kept when it fits. A lone CR is kept.
// Appending to a file that ends in a Ctrl-Z first drops that end mark.
#pragma once
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dos/handles.h"

namespace dos {

class TextReader {
 public:
  // Opens a DOS path for reading; is_open() tells whether it worked.
  explicit TextReader(std::string_view path);
  bool is_open() const { return file_ != nullptr; }
  // The next piece of at most size-1 characters (128: 127), nullopt at the end.
  std::optional<std::string> read_piece(size_t size = 128);
  // The next whole line without its "\n" (any length), nullopt at the end.
  std::optional<std::string> read_line();

 private:
  int getc();
  UniqueFile file_;
  bool eof_ = false;
  int pending_ = -1;
};

class TextWriter {
 public:
  enum class Mode { Truncate, Append };
  explicit TextWriter(std::string_view path, Mode mode = Mode::Truncate);
  bool is_open() const { return file_ != nullptr; }
  // Writes text with "\n" turned into CR LF; false once any write failed.
  bool write(std::string_view text);
  bool printf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  bool ok() const { return ok_; }
  // The errno of the first failure, 0 while all went well.
  int error_code() const { return error_; }
  // Flushes to the disk (fsync) and stays open; false when anything failed.
  bool sync();
  // Flushes and closes; false when anything failed. errno tells why a write failed.
  bool close();

 private:
  bool put(std::string_view bytes);
  UniqueFile file_;
  bool ok_ = true;
  int error_ = 0;
  bool failed(int e);
};

}  // namespace dos
