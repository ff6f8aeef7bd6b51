// Reading and writing the FILES.BBS listing model.
#include "files/listing.h"

#include <algorithm>

#include "dos/ascii.h"
#include "dos/fileops.h"
#include "dos/path.h"
#include "dos/textfile.h"

namespace orv {

namespace {

// Turns the text of a FILES.BBS into sections of entries and writes such a model back. parse_fbbs
// sorts each line by line_kind: blank and header lines gather until an entry opens the next
// section, and continuation lines add their words to the entry read last. write_fbbs puts the
// lines together again through entry_line and write_more. Entry columns are fixed, so
// parse_entry_line and entry_line must agree on them. Continuation text is kept as words only, so
// its old line breaks are not preserved but laid out afresh.
constexpr std::string_view kNoDescription = "No description provided when Uploaded";

// Field `s` left-aligned (or right-aligned) in exactly `width` columns.
void put_field(std::string& out, std::string_view s, size_t width, bool right) {
  // A field that is too long loses its end rather than pushing the later columns out of place.
  if (s.size() >= width) {
    out.append(s.substr(0, width));
    return;
  }
  if (right) out.append(width - s.size(), ' ');
  out.append(s);
  if (!right) out.append(width - s.size(), ' ');
}

// Columns [from, from+len) of a line counted from 0, padded with spaces past its end.
std::string column(std::string_view line, size_t from, size_t len) {
  std::string s(len, ' ');
  // substr throws when it starts past the end, so a short line must skip it and gives blanks only.
  if (from < line.size()) {
    std::string_view part = line.substr(from, len);
    std::copy(part.begin(), part.end(), s.begin());
  }
  return s;
}

}  // namespace

bool begins_with_white(std::string_view line) {
  return !line.empty() &&
         std::string_view(" \t\n\r\v\f").find(line.front()) != std::string_view::npos;
}

LineKind line_kind(std::string_view line) {
  if (line.empty()) return LineKind::Blank;
  // This test must come before the header test, since a continuation line usually starts with a
  // blank too. A line of blanks only is a header; one that starts with a tab is an entry.
  if (isorvdesc(line)) return LineKind::Continuation;
  if (line.front() == ' ') return LineKind::Header;
  return LineKind::Entry;
}

std::string_view stripnl(std::string_view line) {
  size_t nl = line.find('\n');
  return nl == std::string_view::npos ? line : line.substr(0, nl);
}

bool isorvdesc(std::string_view line) {
  // Only blanks may stand before the bar; after a tab it does not count.
  size_t p = line.find_first_not_of(' ');
  return p != std::string_view::npos && line[p] == '|';
}

// Appends each word after the first bar with one blank behind it, so calls for several lines can
// follow one another: "  | a  b" adds "a b ". A bar with no words adds the stock text instead.
void add_desc(std::string& more, std::string_view line) {
  size_t bar = line.find('|');
  std::string_view text = bar == std::string_view::npos ? std::string_view{} : line.substr(bar + 1);
  bool any = false;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t b = text.find_first_not_of(' ', pos);
    if (b == std::string_view::npos) break;
    size_t e = text.find(' ', b);
    if (e == std::string_view::npos) e = text.size();
    more.append(text.substr(b, e - b));
    more.push_back(' ');
    any = true;
    pos = e;
  }
  if (!any) {
    more.append(kNoDescription);
    more.push_back(' ');
  }
}

fbbs_entry new_fbbs() { return fbbs_entry{}; }

// The reference holds only until another entry is added to the section, as the vector may then
// move its entries.
fbbs_entry& new_fbbs(FbbsSection& section) { return section.entries.emplace_back(); }

void fbbs_alloc_space(fbbs_entry& entry) {
  entry.name.clear();
  entry.size.clear();
  entry.ul_date.clear();
  entry.file_date.clear();
  entry.flag = ' ';
  entry.desc.clear();
}

// Short lines are allowed: the four column fields come out padded to full width, the flag as a
// blank and the description empty. Counted from 0, the flag is column 41 and the description
// starts at 43.
fbbs_entry parse_entry_line(std::string_view line) {
  fbbs_entry e;
  e.name = column(line, 0, 12);
  e.size = column(line, 13, 8);
  e.ul_date = column(line, 23, 8);
  e.file_date = column(line, 33, 8);
  e.flag = line.size() > 41 ? line[41] : ' ';
  if (line.size() > 43) e.desc = std::string(dos::trim(line.substr(43)));
  // Such a line, one starting with a tab for instance, is held whole, and entry_line writes it
  // back as it was; changes to the other fields of the entry then do not reach the file.
  if (begins_with_white(line)) e.kept = std::string(line);
  return e;
}

std::string entry_line(const fbbs_entry& e) {
  if (!e.kept.empty()) return e.kept;
  std::string out;
  out.reserve(44 + e.desc.size());
  put_field(out, e.name, 12, false);
  out.push_back(' ');
  put_field(out, e.size, 8, true);
  out.append("  ");
  put_field(out, e.ul_date, 8, true);
  out.append("  ");
  put_field(out, e.file_date, 8, true);
  out.push_back(e.flag);
  out.push_back(' ');
  out.append(dos::trim(e.desc));
  return out;
}

void write_more(std::string& out, std::string_view more, int start_col) {
  // start_col counts from 1 and is where the bar stands: 33 gives 32 blanks and the bar. Values of
  // 1 or less put the bar in the first column.
  std::string indent(start_col > 1 ? static_cast<size_t>(start_col - 1) : 0, ' ');
  indent.push_back('|');
  std::string line = indent;
  bool first = true;
  size_t pos = 0;
  while (pos < more.size()) {
    size_t b = more.find_first_not_of(' ', pos);
    if (b == std::string_view::npos) break;
    size_t e = more.find(' ', b);
    if (e == std::string_view::npos) e = more.size();
    std::string_view word = more.substr(b, e - b);
    pos = e;
    // With the blank before the word, a line reaches 79 characters at most: at 70, a word of 8
    // still fits and one of 9 starts a new line. first stops an overlong first word from leaving a
    // line with only the bar; a word too long for any line is written uncut. ContinuationLayout in
    // file_id_diz.cpp counts lines by this same rule, so the two must change together.
    if (!first && line.size() + word.size() > 78) {
      out.append(line).push_back('\n');
      line = indent;
    }
    first = false;
    line.push_back(' ');
    line.append(word);
  }
  // Text without words writes nothing at all.
  if (line.size() > indent.size()) out.append(line).push_back('\n');
}

FbbsListing parse_fbbs(std::string_view bytes) {
  FbbsListing model;
  std::vector<std::string> pending;  // blank and header lines since the last section
  FbbsSection current;
  // The entry that continuation lines belong to, either in current or in the last closed section.
  // Blank or header lines in between do not detach it.
  fbbs_entry* last = nullptr;
  auto close_section = [&] {
    if (current.entries.empty()) return;
    model.sections.push_back(std::move(current));
    current = FbbsSection{};
    // The section has just moved into the model, so last is pointed at its new place.
    last = &model.sections.back().entries.back();
  };
  dos::for_each_text_line(bytes, [&](std::string_view raw) {
    std::string_view line = stripnl(raw);
    switch (line_kind(line)) {
      case LineKind::Blank:
      case LineKind::Header:
        // The section is closed before the line is stored, so that the line becomes the head of
        // the next section.
        close_section();
        pending.emplace_back(line);
        break;
      case LineKind::Continuation:
        // A continuation line before the first entry has nothing to belong to and is dropped.
        if (last) add_desc(last->more, line);
        break;
      case LineKind::Entry:
        // The moved-from vector is cleared because its state after the move is not specified.
        if (current.entries.empty()) current.head = std::move(pending), pending.clear();
        current.entries.push_back(parse_entry_line(line));
        // Set anew after each push_back, which may have moved the entries.
        last = &current.entries.back();
        break;
    }
  });
  close_section();
  // What is still pending after the last section heads nothing and becomes the footer.
  model.footer = std::move(pending);
  // Sections added to the model later have indexes from this count up, which is how write_fbbs
  // knows them as new.
  model.old_count = model.sections.size();
  return model;
}

FbbsListing read_fbbs(std::string_view dir) {
  const std::string path = dos::join(dir, "FILES.BBS");
  std::string bytes;
  if (!dos::read_all(path, bytes)) return {};
  FbbsListing model = parse_fbbs(bytes);
  model.existed = true;
  return model;
}

std::string new_files_heading(const std::tm& t) {
  static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char buf[96];
  snprintf(buf, sizeof buf, "\n New Files on %.3s %.3s%3d %.2d:%.2d:%.2d %d\n",
           days[((t.tm_wday % 7) + 7) % 7], months[((t.tm_mon % 12) + 12) % 12], t.tm_mday,
           t.tm_hour, t.tm_min, t.tm_sec, 1900 + t.tm_year);
  std::string s = buf;
  s += " =====================================\n\n";
  return s;
}

void write_fbbs(std::string& out, const FbbsListing& listing, const FbbsWriteOptions& opt) {
  if (!listing.existed) {
    out += "\n\n FILES.BBS generated by Orvane ";
    out += opt.version;
    out += "\n\n";
  }
  for (size_t i = 0; i < listing.sections.size(); ++i) {
    const FbbsSection& s = listing.sections[i];
    // The first new section: the old footer goes out ahead of it, so the old text stays together,
    // and then the heading for the new files. With an old count of 2 this happens before the third
    // section.
    if (i == listing.old_count) {
      for (const std::string& line : listing.footer) out.append(line).push_back('\n');
      out += new_files_heading(opt.run_time);
    }
    for (const std::string& line : s.head) out.append(line).push_back('\n');
    for (const fbbs_entry& e : s.entries) {
      out += entry_line(e);
      out.push_back('\n');
      if (!e.more.empty()) write_more(out, e.more, opt.start_col);
    }
  }
  // Without new sections the loop never reached old_count, so the footer is written here; the two
  // conditions exclude each other and it goes out once.
  if (listing.sections.size() <= listing.old_count)
    for (const std::string& line : listing.footer) out.append(line).push_back('\n');
}

}  // namespace orv
