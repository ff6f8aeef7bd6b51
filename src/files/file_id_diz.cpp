// FILE_ID.DIZ: found in an archive through libarchive, cleaned and laid out as a description.
#include "files/file_id_diz.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "dos/ascii.h"
#include "dos/cp437.h"
#include "dos/textfile.h"
#include "files/archive_library.h"

namespace orv {

namespace {

// Entries looked at before an archive counts as holding no FILE_ID.DIZ: a damaged or
// hostile archive with endless headers must not hold up the run.
constexpr int kMaxEntries = 100000;
// The entry line's columns before the description (name, size, dates, mark, blanks).
constexpr std::size_t kDescColumn = 43;
// Longest written line, as the continuation lines keep it.
constexpr std::size_t kLineWidth = 79;

struct ArchiveFree {
  void operator()(archive* a) const { archive_library()->read_free(a); }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveFree>;

// A reader for the archive formats uploads come in. Only decompression filters built into
// the library are enabled: a filter the library lacks would run an outside program on
// the caller's upload, so a reader that cannot have them all is not used.
ArchivePtr make_reader() {
  const ArchiveLibrary* lib = archive_library();
  if (!lib) return nullptr;
  ArchivePtr a(lib->read_new());
  if (!a) return a;
  using Support = int (*)(archive*);
  const Support formats[] = {lib->support_format_zip,  lib->support_format_lha,
                             lib->support_format_rar,  lib->support_format_rar5,
                             lib->support_format_7zip, lib->support_format_cab,
                             lib->support_format_tar};
  for (Support f : formats)
    if (f(a.get()) != ARCHIVE_OK) return nullptr;
  const Support filters[] = {lib->support_filter_gzip, lib->support_filter_bzip2,
                             lib->support_filter_xz};
  for (Support f : filters)
    if (f(a.get()) != ARCHIVE_OK) return nullptr;
  return a;
}

// The entry's path names FILE_ID.DIZ at the archive's root ("./" and "/" in front allowed,
// either separator).
bool is_root_diz(const char* path) {
  if (!path) return false;
  std::string_view p(path);
  while (p.starts_with("./") || p.starts_with(".\\") || p.starts_with('/') || p.starts_with('\\'))
    p.remove_prefix(p.starts_with('.') ? 2 : 1);
  return dos::iequal(p, "FILE_ID.DIZ");
}

DizRead read_opened(archive* a) {
  const ArchiveLibrary& lib = *archive_library();
  archive_entry* entry = nullptr;
  for (int n = 0; n < kMaxEntries; ++n) {
    int r = lib.next_header(a, &entry);
    if (r == ARCHIVE_EOF) return {DizFailure::NotFound, {}};
    if (r != ARCHIVE_OK && r != ARCHIVE_WARN) return {DizFailure::Unreadable, {}};
    if (lib.entry_filetype(entry) != AE_IFREG || !is_root_diz(lib.entry_pathname(entry))) continue;
    if (lib.entry_size_is_set(entry) && lib.entry_size(entry) > la_int64_t(kDizMaxBytes))
      return {DizFailure::Huge, {}};
    DizRead out;
    char buf[4096];
    for (;;) {
      la_ssize_t got = lib.read_data(a, buf, sizeof buf);
      if (got < 0) return {DizFailure::Unreadable, {}};
      if (got == 0) break;
      out.text.append(buf, static_cast<std::size_t>(got));
      if (out.text.size() > kDizMaxBytes) return {DizFailure::Huge, {}};
    }
    if (diz_is_binary(out.text)) return {DizFailure::Binary, {}};
    return out;
  }
  return {DizFailure::NotFound, {}};
}

DizRead read_with(const std::function<int(archive*)>& open) {
  ArchivePtr a = make_reader();
  if (!a || open(a.get()) != ARCHIVE_OK) return {DizFailure::Unreadable, {}};
  return read_opened(a.get());
}

bool is_blank(unsigned char c) { return c == ' ' || c == '\t'; }

// One DIZ line without ANSI sequences and control characters; a tab becomes a blank.
std::string clean_line(std::string_view line) {
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    if (c == 0x1b) {
      // ESC [ parameters intermediates final, or ESC and one more character.
      if (i + 1 < line.size() && line[i + 1] == '[') {
        i += 2;
        while (i < line.size() && static_cast<unsigned char>(line[i]) >= 0x20 &&
               static_cast<unsigned char>(line[i]) <= 0x3f)
          ++i;
        // i stands on the final character (or past the end); the loop steps over it.
      } else {
        ++i;
      }
      continue;
    }
    if (c == '\t') {
      out.push_back(' ');
      continue;
    }
    if (c < 0x20 || c == 0x7f) continue;
    out.push_back(static_cast<char>(c));
  }
  return out;
}

std::vector<std::string_view> words_of(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && is_blank(static_cast<unsigned char>(text[pos]))) ++pos;
    std::size_t end = pos;
    while (end < text.size() && !is_blank(static_cast<unsigned char>(text[end]))) ++end;
    if (end > pos) words.push_back(text.substr(pos, end - pos));
    pos = end;
  }
  return words;
}

// Counts the continuation lines the listing writer makes of words, as it lays them out.
class ContinuationLayout {
 public:
  explicit ContinuationLayout(int start_col)
      : indent_(start_col > 1 ? static_cast<std::size_t>(start_col) : 1) {}
  // The lines written once `word` is added.
  int lines_with(std::string_view word) const {
    if (lines_ == 0) return 1;
    return length_ + word.size() > kLineWidth - 1 ? lines_ + 1 : lines_;
  }
  void add(std::string_view word) {
    if (lines_ == 0 || length_ + word.size() > kLineWidth - 1) {
      ++lines_;
      length_ = indent_;
    }
    length_ += 1 + word.size();
  }

 private:
  std::size_t indent_;  // the indent's length: the "|" stands in its last column
  std::size_t length_ = 0;
  int lines_ = 0;
};

}  // namespace

DizRead read_file_id_diz(const std::string& linux_path) {
  return read_with([&](archive* a) {
    return archive_library()->open_filename(a, linux_path.c_str(), 64 * 1024);
  });
}

DizRead file_id_diz_in(std::string_view archive_bytes) {
  return read_with([&](archive* a) {
    return archive_library()->open_memory(a, archive_bytes.data(), archive_bytes.size());
  });
}

bool diz_is_binary(std::string_view diz) {
  std::size_t controls = 0;
  for (char ch : diz) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c == 0) return true;
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != 0x1b && c != 0x1a)
      ++controls;
  }
  return controls * 16 > diz.size();
}

std::string diz_as_cp437(std::string_view diz) {
  // A byte-order mark says UTF-8 and is no part of the text; so is text that is well-formed
  // UTF-8 with letters beyond ASCII (code page 437 text hardly ever is).
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  const bool bom = diz.starts_with(kBom);
  if (bom) diz.remove_prefix(kBom.size());
  const bool beyond_ascii = std::any_of(
      diz.begin(), diz.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  if (beyond_ascii && (bom || dos::is_utf8(diz))) return dos::utf8_to_cp437(diz);
  return std::string(diz);
}

std::optional<DizDescription> diz_description(std::string_view diz_bytes, int start_col) {
  const std::string text = diz_as_cp437(diz_bytes);
  std::string_view diz = text;
  if (std::size_t z = diz.find(static_cast<char>(dos::kCtrlZ)); z != std::string_view::npos)
    diz = diz.substr(0, z);
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos <= diz.size() && lines.size() < static_cast<std::size_t>(kDizMaxLines)) {
    // A CR alone ends a line too: its words must not run into the next line's.
    std::size_t end = diz.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = diz.size();
    std::string line = clean_line(diz.substr(pos, end - pos));
    if (!words_of(line).empty()) lines.push_back(std::move(line));
    pos = end + 1;
  }
  if (lines.empty()) return std::nullopt;

  DizDescription out;
  std::vector<std::string_view> rest;
  for (std::string_view w : words_of(lines.front())) {
    bool fits = out.desc.empty() ||
                (rest.empty() && kDescColumn + out.desc.size() + 1 + w.size() <= kLineWidth);
    if (fits) {
      if (!out.desc.empty()) out.desc.push_back(' ');
      out.desc.append(w);
    } else {
      rest.push_back(w);
    }
  }
  for (std::size_t i = 1; i < lines.size(); ++i)
    for (std::string_view w : words_of(lines[i])) rest.push_back(w);

  ContinuationLayout layout(start_col);
  for (std::string_view w : rest) {
    if (layout.lines_with(w) > kDizMaxLines - 1) break;
    layout.add(w);
    out.more.append(w);
    out.more.push_back(' ');
  }
  return out;
}

}  // namespace orv
