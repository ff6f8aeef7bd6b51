// Section files: the header and end-line rules, and the one walk over a file's lines that
// the add, remove, find and list routines share.
#include "net/section_file.h"

#include <array>

#include "dos/ascii.h"
#include "dos/fileops.h"
#include "dos/path.h"
#include "dos/replace.h"
#include "dos/textfile.h"
#include "net/contains_nocase.h"

namespace orv {
namespace {

bool starts_with_nocase(std::string_view line, std::string_view word) {
  return line.size() >= word.size() && dos::iequal(line.substr(0, word.size()), word);
}

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Where a line stands in the walk over one section name.
struct LineRole {
  bool body = false;  // in a section's body (its end line included)
  bool end = false;   // the end line of that body
};

// Calls fn(line, role) for every line of `bytes`, in order; returns whether the text ended
// inside a section body, and counts the headers seen.
template <class Fn>
bool walk_sections(std::string_view bytes, std::string_view section, int& headers, Fn&& fn) {
  bool inside = false;
  headers = 0;
  dos::for_each_line(bytes, [&](const dos::TextLine& l) {
    if (!inside) {
      fn(l, LineRole{});
      if (is_section_header(l.text, section)) {
        inside = true;
        ++headers;
      }
      return;
    }
    bool end = endOfSection(l.text);
    fn(l, LineRole{true, end});
    if (end) {
      inside = is_section_header(l.text, section);
      if (inside) ++headers;
    }
  });
  return inside;
}

std::string_view without_newline(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

UpdateResult failed(UpdateResult::Status s, std::string error) {
  UpdateResult r;
  r.status = s;
  r.error = std::move(error);
  return r;
}

// Puts `out` in place of the file; a failure goes into the result.
UpdateResult rewritten(std::string_view path, std::string_view out, UpdateResult result) {
  if (dos::ReplaceResult r = dos::replace_file_bytes(path, out); !r) {
    result.status = UpdateResult::Status::WriteFailed;
    result.error = r.error();
  }
  return result;
}

// Appending goes through safe replacement too, so that a failure never leaves half a line
// at the end of a table. A missing file is made; a last line without a line end gets one.
UpdateResult append_line(std::string_view path, std::string_view line) {
  std::string bytes;
  if (!dos::read_all(path, bytes) && dos::exists(path))
    return failed(UpdateResult::Status::WriteFailed, "cannot read " + dos::full_path(path));
  std::string out;
  out.reserve(bytes.size() + line.size() + 4);
  for (const dos::TextLine& l : dos::split_text_lines(bytes)) dos::append_text_line(out, l.text);
  dos::append_text_line(out, line);
  return rewritten(path, out, UpdateResult{});
}

}  // namespace

bool endOfSection(std::string_view line) {
  static constexpr std::array<std::string_view, 9> kEndWords = {
      "END", "INBOUND", "OUTBOUND", "CALL", "ROUTING", "BAG", "REQUEST", "MESSAGE", "PREFIXES"};
  if (line.empty() || !is_letter(line[0])) return false;
  for (std::string_view w : kEndWords)
    if (starts_with_nocase(line, w)) return true;
  return false;
}

bool is_section_header(std::string_view line, std::string_view section) {
  // "END OF ROUTING INSTRUCTIONS" names the section it closes: it opens none.
  return !line.empty() && is_letter(line[0]) && !starts_with_nocase(line, "END") &&
         contains_nocase(line, section);
}

UpdateResult file_update(std::string_view path, UpdateMode mode,
                         std::optional<std::string_view> section, std::string_view line) {
  if (mode == UpdateMode::Add) line = without_newline(line);
  if (mode == UpdateMode::Add && !section) return append_line(path, line);

  std::string bytes;
  if (!dos::read_all(path, bytes))
    return failed(UpdateResult::Status::NoFile, "cannot read " + dos::full_path(path));
  UpdateResult result;
  std::string out;
  if (mode != UpdateMode::Find) out.reserve(bytes.size() + line.size() + 4);
  bool removed = false;
  auto keep = [&](const dos::TextLine& l) {
    if (mode != UpdateMode::Find) dos::append_text_line(out, l.text, l.ended);
  };
  // Tests one line against the search text (modes 2 and 3) and keeps it unless removed.
  auto search = [&](const dos::TextLine& l) {
    if (contains_nocase(l.text, line)) {
      result.match = std::string(l.text);
      if (mode == UpdateMode::Remove) {
        removed = true;
        return;
      }
    }
    keep(l);
  };

  if (!section) {
    dos::for_each_line(bytes, search);
  } else {
    int headers = 0;
    bool last_ended = true;
    bool open_at_end =
        walk_sections(bytes, *section, headers, [&](const dos::TextLine& l, LineRole r) {
          last_ended = l.ended;
          if (!r.body) return keep(l);
          if (mode != UpdateMode::Add) return search(l);
          if (r.end && result.inserted == 0) {
            dos::append_text_line(out, line);
            ++result.inserted;
          }
          keep(l);
        });
    if (mode == UpdateMode::Add) {
      if (headers == 0)
        return failed(UpdateResult::Status::NoSection,
                      dos::full_path(path) + " holds no " + std::string(*section) + " section");
      if (open_at_end && result.inserted == 0) {
        // The section runs to the end of the file: the line goes at its end.
        if (!last_ended) out += "\r\n";
        dos::append_text_line(out, line);
        ++result.inserted;
      }
    }
  }

  if (mode == UpdateMode::Find || (mode == UpdateMode::Remove && !removed)) return result;
  return rewritten(path, out, std::move(result));
}

UpdateResult file_remove_if(std::string_view path,
                            const std::function<bool(std::string_view)>& drop) {
  std::string bytes;
  if (!dos::read_all(path, bytes))
    return failed(UpdateResult::Status::NoFile, "cannot read " + dos::full_path(path));
  UpdateResult result;
  std::string out;
  out.reserve(bytes.size());
  for (const dos::TextLine& l : dos::split_text_lines(bytes)) {
    if (drop(l.text))
      result.match = std::string(l.text);
    else
      dos::append_text_line(out, l.text, l.ended);
  }
  if (!result.match) return result;
  return rewritten(path, out, std::move(result));
}

std::vector<std::string_view> section_lines(std::string_view bytes, std::string_view section) {
  std::vector<std::string_view> list;
  int headers = 0;
  walk_sections(bytes, section, headers, [&](const dos::TextLine& l, LineRole r) {
    if (r.body && !r.end) list.push_back(l.text);
  });
  return list;
}

std::optional<std::vector<std::string>> build_list(std::string_view path,
                                                   std::string_view section) {
  std::string bytes;
  if (!dos::read_all(path, bytes)) return std::nullopt;
  std::vector<std::string_view> views = section_lines(bytes, section);
  return std::vector<std::string>(views.begin(), views.end());
}

bool find_list(const std::vector<std::string>& list, std::string_view text) {
  for (const std::string& l : list)
    if (contains_nocase(l, text)) return true;
  return false;
}

}  // namespace orv
