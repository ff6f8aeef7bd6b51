// DOS text mode over Linux files and in memory: CR LF to "\n" and the Ctrl-Z end on
// reading, "\n" to CR LF on writing, and the fgets-shaped piece reader the line-based code
// relies on.
#include "dos/textfile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <vector>

#include "dos/fileops.h"
#include "dos/path.h"
#include "dos/write_fault.h"

namespace dos {
namespace {

// Gives null both for a path that does not resolve and for a failed open, so callers test only the
// returned file.
UniqueFile open_resolved(std::string_view path, const char* mode) {
  auto p = resolve(path);
  if (!p) return nullptr;
  return fopen_regular(*p, mode);
}

// Opening for append drops a Ctrl-Z that ends the file, so that what is appended is not
// hidden behind the end mark from every reader.
UniqueFile open_append(std::string_view path) {
  // "r+b" allows the last byte to be read but does not create a missing file; "ab" then does.
  UniqueFile file = open_resolved(path, "r+b");
  if (!file) return open_resolved(path, "ab");
  FILE* f = file.get();
  if (std::fseek(f, 0, SEEK_END) == 0) {
    long end = std::ftell(f);
    if (end > 0 && std::fseek(f, end - 1, SEEK_SET) == 0 && std::fgetc(f) == kCtrlZ) {
      std::fflush(f);
      if (::ftruncate(fileno(f), end - 1) != 0) return nullptr;
    }
    // C requires a reposition between reading and writing on one stream, and the end may have
    // moved: a 10-byte file ending in Ctrl-Z is cut to 9, and writing starts at offset 9.
    std::fseek(f, 0, SEEK_END);
  }
  return file;
}

}  // namespace

std::vector<std::string_view> text_lines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  for_each_text_line(bytes, [&](std::string_view line) { lines.push_back(line); });
  return lines;
}

std::vector<TextLine> split_text_lines(std::string_view bytes) {
  std::vector<TextLine> lines;
  // Only a guess of 40 bytes a line; shorter lines make the vector grow.
  lines.reserve(bytes.size() / 40 + 1);
  for_each_line(bytes, [&](const TextLine& l) { lines.push_back(l); });
  return lines;
}

void append_text_line(std::string& out, std::string_view text, bool ended) {
  out.append(text);
  if (ended) out.append("\r\n");
}

void append_crlf(std::string& out, std::string_view text) {
  out.reserve(out.size() + text.size() + text.size() / 32);
  size_t pos = 0;
  // A CR already before the "\n" is copied too, so "a\r\n" comes out as "a\r\r\n".
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) {
      out.append(text.substr(pos));
      break;
    }
    out.append(text.substr(pos, nl - pos));
    out.append("\r\n");
    pos = nl + 1;
  }
}

TextReader::TextReader(std::string_view path) : file_(open_resolved(path, "rb")) {}

int TextReader::getc() {
  if (eof_ || !file_) return EOF;
  int c;
  // A byte read ahead passes the same tests as a fresh one: "\r\r\n" gives "\r" and then "\n", and
  // a Ctrl-Z after a lone CR still ends the text.
  if (pending_ >= 0) {
    c = pending_;
    pending_ = -1;
  } else {
    c = std::fgetc(file_.get());
  }
  if (c == EOF || c == kCtrlZ) {
    eof_ = true;
    return EOF;
  }
  if (c == '\r') {
    int n = std::fgetc(file_.get());
    if (n == '\n') return '\n';
    pending_ = n;  // a lone CR stays as it is
  }
  return c;
}

std::optional<std::string> TextReader::read_piece(size_t size) {
  // A smaller size would leave room for no character, and the empty piece would look like the end.
  // With 128, a line of 200 characters comes as 127, then 73 and its "\n".
  if (size < 2) size = 2;
  std::string piece;
  while (piece.size() < size - 1) {
    int c = getc();
    if (c == EOF) break;
    piece.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  if (piece.empty()) return std::nullopt;
  return piece;
}

// An empty line gives an empty string, distinct from nullopt at the end.
std::optional<std::string> TextReader::read_line() {
  std::string line;
  int c = getc();
  if (c == EOF) return std::nullopt;
  while (c != EOF && c != '\n') {
    line.push_back(static_cast<char>(c));
    c = getc();
  }
  return line;
}

TextWriter::TextWriter(std::string_view path, Mode mode)
    : file_(mode == Mode::Append ? open_append(path) : open_resolved(path, "wb")) {
  if (!file_) failed(errno);
}

bool TextWriter::failed(int e) {
  // Only the first failure is recorded, and never as 0, which error_code() uses for success.
  if (ok_) error_ = e ? e : EIO;
  ok_ = false;
  return false;
}

bool TextWriter::put(std::string_view bytes) {
  if (!file_) return failed(EBADF);
  if (!ok_) return false;
  // With a short allowance the permitted front part is still written before ENOSPC is reported.
  size_t allowed = detail::write_allowance(bytes.size());
  if (allowed && std::fwrite(bytes.data(), 1, allowed, file_.get()) != allowed)
    return failed(errno);
  if (allowed < bytes.size()) return failed(ENOSPC);
  return true;
}

bool TextWriter::write(std::string_view text) {
  std::string out;
  append_crlf(out, text);
  return put(out);
}

bool TextWriter::printf(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  va_list copy;
  va_copy(copy, ap);
  // The first pass only measures, on a copy, because vsnprintf uses up the list it is given.
  int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  std::string text;
  if (n > 0) {
    // One extra byte holds the terminating NUL, cut off again below.
    text.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(text.data(), text.size(), fmt, ap);
    text.resize(static_cast<size_t>(n));
  }
  va_end(ap);
  if (n < 0) return failed(EINVAL);
  return write(text);
}

bool TextWriter::sync() {
  if (!file_) return failed(EBADF);
  if (!ok_) return false;
  // fsync sees only what has left the stdio buffer, so the flush comes first.
  if (std::fflush(file_.get()) != 0 || ::fsync(fileno(file_.get())) != 0) return failed(errno);
  return true;
}

bool TextWriter::close() {
  // A second close returns false, even after a good first one.
  if (!file_) return ok_ ? failed(EBADF) : false;
  if (std::fflush(file_.get()) != 0) failed(errno);
  // release() gives up ownership first, so the stream is not closed twice; this runs even when the
  // flush failed.
  if (std::fclose(file_.release()) != 0) failed(errno);
  return ok_;
}

}  // namespace dos
