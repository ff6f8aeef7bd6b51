// DOS text <-> editor text. Lines are compared as UTF-8 to tell which ones the edit left
// alone; conversion goes through cp437.h (iconv).
#include "dos/linux_text.h"

#include <cstdlib>

#include "dos/ascii.h"
#include "dos/cp437.h"
#include "dos/textfile.h"

namespace dos {
namespace {

struct Line {
  std::string_view text;
  bool ended = false;  // a LF followed it
};

// The lines of LF-ended text; a last line without LF counts, a LF at the very end opens no
// further line.
std::vector<Line> lf_lines(std::string_view s) {
  std::vector<Line> out;
  while (!s.empty()) {
    size_t nl = s.find('\n');
    if (nl == std::string_view::npos) {
      out.push_back({s, false});
      break;
    }
    out.push_back({s.substr(0, nl), true});
    s.remove_prefix(nl + 1);
  }
  return out;
}

bool same(const Line& a, const Line& b) { return a.ended == b.ended && a.text == b.text; }

void append_end(std::string& out, LineEnd end) {
  if (end == LineEnd::CrLf) out += "\r\n";
  if (end == LineEnd::Lf) out += '\n';
}

}  // namespace

LinuxText to_linux_text(std::string_view dos_bytes) {
  LinuxText out;
  size_t text_end = dos_bytes.find_last_not_of(kCtrlZ) + 1;
  out.end_mark = dos_bytes.substr(text_end);
  size_t crlf = 0, lf = 0;
  std::string_view rest = dos_bytes.substr(0, text_end);
  while (!rest.empty()) {
    size_t nl = rest.find('\n');
    std::string_view text = rest.substr(0, nl);
    LineEnd end = LineEnd::None;
    if (nl != std::string_view::npos) {
      end = text.ends_with('\r') ? LineEnd::CrLf : LineEnd::Lf;
      if (end == LineEnd::CrLf) text.remove_suffix(1);
      ++(end == LineEnd::CrLf ? crlf : lf);
    }
    out.utf8 += cp437_to_utf8(text);
    if (end != LineEnd::None) out.utf8 += '\n';
    out.ends.push_back(end);
    rest.remove_prefix(nl == std::string_view::npos ? rest.size() : nl + 1);
  }
  out.style = lf > crlf ? LineEnd::Lf : LineEnd::CrLf;
  return out;
}

DosText to_dos_text(const LinuxText& from, std::string_view edited) {
  if (edited.starts_with("\xEF\xBB\xBF")) edited.remove_prefix(3);
  const std::vector<Line> old_lines = lf_lines(from.utf8);
  const std::vector<Line> new_lines = lf_lines(edited);
  const size_t n = old_lines.size(), m = new_lines.size();
  size_t head = 0;
  while (head < n && head < m && same(old_lines[head], new_lines[head])) ++head;
  size_t tail = 0;
  while (tail < n - head && tail < m - head &&
         same(old_lines[n - 1 - tail], new_lines[m - 1 - tail]))
    ++tail;

  DosText out;
  out.bytes.reserve(edited.size() + m);
  for (size_t i = 0; i < m; ++i) {
    const bool kept = i < head || i >= m - tail;
    std::string_view text = new_lines[i].text;
    // An editor that writes DOS line ends itself: its CR LF is a line end too.
    if (!kept && new_lines[i].ended && text.ends_with('\r')) text.remove_suffix(1);
    size_t replaced = 0;
    out.bytes += utf8_to_cp437(text, replaced);
    if (replaced > 0 && out.unmappable == 0) out.first_unmappable = i + 1;
    out.unmappable += replaced;
    LineEnd end = new_lines[i].ended ? from.style : LineEnd::None;
    if (i < head)
      end = from.ends[i];
    else if (i >= m - tail)
      end = from.ends[n - (m - i)];
    append_end(out.bytes, end);
  }
  out.bytes += from.end_mark;
  return out;
}

bool utf8_locale(const char* lc_all, const char* lc_ctype, const char* lang) {
  const char* value = nullptr;
  for (const char* v : {lc_all, lc_ctype, lang}) {
    if (v && *v) {
      value = v;
      break;
    }
  }
  if (!value) return false;
  // The codeset follows the "." of language_TERRITORY.codeset@modifier.
  std::string_view name(value);
  size_t dot = name.find('.');
  if (dot == std::string_view::npos) return false;
  std::string_view codeset = name.substr(dot + 1, name.find('@', dot) - dot - 1);
  return iequal(codeset, "UTF-8") || iequal(codeset, "utf8");
}

bool utf8_locale() {
  return utf8_locale(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
}

}  // namespace dos
