// DOS text mode, from files and in memory: reading turns CR LF into "\n" and stops at
// Ctrl-Z; writing turns "\n" into CR LF. A lone CR is kept. The file reader gives pieces as
// C fgets into a buffer of `size` bytes does: at most size-1 characters, the "\n" kept when
// it fits. Appending to a file that ends in a Ctrl-Z first drops that end mark. Text held in
// memory (a file read whole) is split by the same rules into whole lines of any length.
#pragma once
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/handles.h"

namespace dos {

constexpr char kCtrlZ = '\x1a';  // the end of DOS text

// Calls fn(line) for each line of DOS text bytes, without its line end. A last line
// without a line end is a line; text that ends with a line end has no empty line after it.
template <class Fn>
void for_each_text_line(std::string_view bytes, Fn&& fn) {
  if (auto z = bytes.find(kCtrlZ); z != std::string_view::npos) bytes = bytes.substr(0, z);
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t nl = bytes.find('\n', pos);
    size_t end = nl == std::string_view::npos ? bytes.size() : nl;
    size_t cut = end;
    if (nl != std::string_view::npos && cut > pos && bytes[cut - 1] == '\r') --cut;
    fn(bytes.substr(pos, cut - pos));
    if (nl == std::string_view::npos) break;
    pos = nl + 1;
  }
}

// Those lines collected (views into `bytes`).
std::vector<std::string_view> text_lines(std::string_view bytes);

// A line of DOS text and whether a line end closed it: only the last line of a text can
// lack one. A table rewritten from its lines (append_text_line with `ended`) gives back a
// last line without a line end as it was, and every other line as CR LF text.
struct TextLine {
  std::string_view text;  // without its line end
  bool ended = false;     // a line end followed it
};

// Calls fn(TextLine) for each line of DOS text bytes, in order, without collecting them;
// the lines are those of for_each_text_line.
template <class Fn>
void for_each_line(std::string_view bytes, Fn&& fn) {
  const char* const stop = bytes.data() + bytes.size();
  for_each_text_line(bytes, [&](std::string_view l) {
    // Only the last line can lack its line end: when the text stops right after it.
    const char* after = l.data() + l.size();
    fn(TextLine{l, after < stop && *after != kCtrlZ});
  });
}
// Those lines collected (views into `bytes`).
std::vector<TextLine> split_text_lines(std::string_view bytes);

// Appends a line and, when `ended`, CR LF.
void append_text_line(std::string& out, std::string_view text, bool ended = true);

// Appends text to out with every "\n" written as CR LF.
void append_crlf(std::string& out, std::string_view text);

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
