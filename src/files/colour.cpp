// Colour sequences and the FILES.CBS text.
#include "files/colour.h"

#include <cstdio>
#include <limits>

#include "dos/fileops.h"
#include "dos/number.h"
#include "dos/path.h"
#include "dos/pc_colour.h"
#include "dos/replace.h"
#include "dos/textfile.h"
#include "files/listing.h"

namespace orv {

namespace {

// Turns listing lines into coloured ones and writes them as an area's FILES.CBS. colour_sequence
// builds the escape sequences that fill a ColourSet; colourise_line puts them around the fixed
// columns of a line, colourise_text does so for a whole listing, and colourise_area reads and
// replaces the files. Each coloured line ends with this reset, so its colours do not run into the
// next one.
constexpr std::string_view kReset = "\x1b[0m";

// The decimal number at the start of a setting text (blanks first), as atoi reads it; a
// text longer than 16 characters is cut there first.
long setting_number(std::string_view s) {
  constexpr dos::NumberRule kColourSetting{std::numeric_limits<long>::min(),
                                           std::numeric_limits<long>::max()};
  return static_cast<long>(dos::read_number(s.substr(0, 16), kColourSetting).value);
}

// A start at or past the end gives an empty field, where substr would throw for a start past the
// end; a length that runs over the end is cut.
std::string_view field(std::string_view line, size_t from, size_t len) {
  if (from >= line.size()) return {};
  return line.substr(from, len);
}

// Pads but does not cut: callers limit the field to `width` first.
void padded(std::string& out, std::string_view s, size_t width) {
  out.append(s);
  if (s.size() < width) out.append(width - s.size(), ' ');
}

}  // namespace

int gtmap(std::string_view setting) { return dos::ansi_colour(setting_number(setting)); }

std::string colour_sequence(std::string_view fg, std::string_view bg) {
  // The foreground "15" with the background "0" gives "\x1b[1;37;40m": 15 has bit 3 set, hence
  // "1;", and its low three bits are 7.
  char buf[32];
  snprintf(buf, sizeof buf, "\x1b[%s%2d;%2dm", (setting_number(fg) & 8) ? "1;" : "", 30 + gtmap(fg),
           40 + gtmap(bg));
  return buf;
}

void colourise_line(std::string& out, std::string_view line, const ColourSet& c) {
  // Lines that are empty or start with white space have no columns to split, so they are coloured
  // whole, as description or heading.
  if (line.empty() || begins_with_white(line)) {
    out.append(isorvdesc(line) ? c.desc : c.heading);
    out.append(line);
    out.append(kReset);
    return;
  }
  out.append(c.name);
  padded(out, field(line, 0, 12), 12);
  out.push_back(' ');
  out.append(c.size);
  padded(out, field(line, 13, 8), 8);
  out.push_back(' ');
  out.append(c.ul_date);
  // Offsets here count from 0. The size field covers 13 to 20 and the date starts at 23, so the
  // two characters between are dropped and the single space pushed above stands for them.
  padded(out, field(line, 23, 8), 8);
  out.push_back(' ');
  out.append(c.file_date);
  padded(out, field(line, 33, 8), 8);
  out.append(c.offline);
  out.push_back(line.size() > 41 ? line[41] : ' ');
  out.push_back(' ');
  out.append(c.desc);
  if (line.size() > 43) out.append(line.substr(43));
  out.append(kReset);
}

std::string colourise_text(std::string_view bbs_bytes, const ColourSet& c) {
  std::string out;
  out.reserve(bbs_bytes.size() * 2 + 16);
  dos::for_each_text_line(bbs_bytes, [&](std::string_view line) {
    colourise_line(out, line, c);
    out.append("\r\n");
  });
  out.append(kReset);
  out.append("\r\n");
  return out;
}

ColouriseResult colourise_area(std::string_view dir, const ColourSet& c) {
  using Failure = ColouriseError::Failure;
  const std::string bbs = dos::join(dir, "FILES.BBS"), cbs = dos::join(dir, "FILES.CBS");
  std::string bytes;
  // A read that fails for whatever reason is reported as NoListing, and FILES.CBS is not touched.
  if (!dos::read_all(bbs, bytes)) return dos::Failed{ColouriseError{Failure::NoListing, {}}};
  dos::ReplaceResult r = dos::replace_file_bytes(cbs, colourise_text(bytes, c));
  if (!r)
    return dos::Failed{
        ColouriseError{Failure::NotWritten, r.error().empty() ? "cannot write " + cbs : r.error()}};
  return Colourised{r.changed(), dos::text_lines(bytes).size()};
}

}  // namespace orv
