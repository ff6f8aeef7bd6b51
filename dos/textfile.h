// Text files in DOS text mode: reading turns CR LF into "\n" and stops at Ctrl-Z; writing
// turns "\n" into CR LF. The line reader gives pieces as C fgets into a buffer of `size`
// bytes does: at most size-1 characters, the "\n" kept when it fits.
#pragma once
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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
  struct Closer {
    void operator()(FILE* f) const { if (f) fclose(f); }
  };
  std::unique_ptr<FILE, Closer> file_;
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
  // Flushes and closes; false when anything failed.
  bool close();

 private:
  struct Closer {
    void operator()(FILE* f) const { if (f) fclose(f); }
  };
  std::unique_ptr<FILE, Closer> file_;
  bool ok_ = true;
};

}  // namespace dos
