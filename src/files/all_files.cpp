// The all-files list built from the areas' listings.
#include "files/all_files.h"

#include "dos/host_date.h"
#include "dos/textfile.h"
#include "files/listing.h"

namespace orv {

namespace {

// Turns the areas' raw listings into one text and its coloured copy. Each listing is filtered line
// by line into entries and two counts, which go into the area's heading and then into the totals
// at the top. Dates and marks are placed by fixed column, so entry lines must keep their layout
// until the mark is in.
constexpr size_t kDescColumn = 43;  // column 44, counted from 0
constexpr size_t kUlDate = 23, kDateWidth = 8;

std::string plural(int n, std::string_view one) {
  // Only 1 is singular: 0 gives "0 files".
  return std::to_string(n) + " " + std::string(one) + (n == 1 ? "" : "s");
}

}  // namespace

bool is_new_upload(std::string_view line, int64_t today, int new_days) {
  // A shorter line has no date, and substr would throw if it began past the end.
  if (line.size() <= kUlDate) return false;
  const std::optional<int64_t> day = dos::date_days(line.substr(kUlDate, kDateWidth));
  // With new_days 7, an upload 6 days old is new and one 7 days old is not.
  return day && today - *day < new_days;
}

void all_files_entries(std::string& out, std::string_view listing, const AllFilesOptions& opt,
                       int& files, int& fresh) {
  // Kept outside the lambda because it must last from line to line. It starts false, so
  // continuation lines before the first entry are dropped.
  bool in_entry = false;  // a continuation line belongs to an entry shown
  dos::for_each_text_line(listing, [&](std::string_view line) {
    switch (line_kind(line)) {
      case LineKind::Continuation:
        if (in_entry) {
          out.append(line);
          out.push_back('\n');
        }
        return;
      case LineKind::Blank:
      case LineKind::Header:
        return;
      case LineKind::Entry:
        break;
    }
    // A line that begins with a tab names no file: it is the listing's own text.
    in_entry = !begins_with_white(line);
    if (!in_entry) return;
    ++files;
    if (is_new_upload(line, opt.today, opt.new_days)) {
      ++fresh;
      std::string marked(line);
      // insert throws past the end of a string, so a line of 30 characters is first padded to 43.
      if (marked.size() < kDescColumn) marked.resize(kDescColumn, ' ');
      marked.insert(kDescColumn, kNewMark);
      out.append(marked);
    } else {
      out.append(line);
    }
    out.push_back('\n');
  });
}

std::string all_files_text(const std::vector<AllFilesArea>& areas, const AllFilesOptions& opt) {
  std::string body;
  int files = 0, fresh = 0;
  for (const AllFilesArea& a : areas) {
    // Collected apart, because the heading that goes before the entries needs their counts.
    std::string entries;
    int n = 0, f = 0;
    all_files_entries(entries, a.listing, opt, n, f);
    files += n;
    fresh += f;
    std::string title = " " + a.name + " (" + plural(n, "file");
    if (f > 0) title += ", " + std::to_string(f) + " new";
    title += ")";
    // The title's leading blank is not underlined: " Games (3 files)" has 16 characters and gets
    // 15 line characters.
    body += "\n" + title + "\n " + std::string(title.size() - 1, '\xC4') + "\n";
    if (!a.listed)
      body += " No files are listed in this area.\n";
    else if (n == 0)
      body += " No files.\n";
    body += entries;
  }
  std::string head = "\n All files of the board on " + opt.date + ": " +
                     plural(static_cast<int>(areas.size()), "area") + ", " + plural(files, "file") +
                     ", " + std::to_string(fresh) + " new\n";
  head += " " + std::string(kNewMark) + "marks a file uploaded in the last " +
          plural(opt.new_days, "day") + "\n";
  head += " Made by Orvane " + opt.version + "\n";
  return head + body;
}

AllFilesBytes all_files_bytes(const std::vector<AllFilesArea>& areas, const AllFilesOptions& opt,
                              const ColourSet& colours) {
  AllFilesBytes b;
  dos::append_crlf(b.plain, all_files_text(areas, opt));
  // Coloured from the finished plain bytes, so both come from the same text with CR LF already in
  // place.
  b.colour = colourise_text(b.plain, colours);
  return b;
}

}  // namespace orv
