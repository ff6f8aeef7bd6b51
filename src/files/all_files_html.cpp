// The all-files web pages.
#include "files/all_files_html.h"

#include <cstdio>

#include "dos/ascii.h"
#include "dos/cp437.h"
#include "files/listing.h"

namespace orv {

namespace {

// Builds a set of linked web pages: one for each area with a table of its files, and an index that
// leads to them. One pass over the areas parses each listing, writes its page and adds its row to
// the index, which is completed after the loop when the total is known. Text from the listings is
// escaped as it goes in but stays in code page 437 until the end, when each page is converted to
// UTF-8 once.
constexpr std::string_view kStyle =
    "body{font-family:sans-serif;margin:0 auto;padding:0.5em;max-width:60em;line-height:1.4}"
    "h1{font-size:1.4em}table{border-collapse:collapse;width:100%}"
    "th,td{text-align:left;vertical-align:top;padding:0.3em;border-bottom:1px solid #ccc}"
    "td.size{text-align:right;white-space:nowrap}td.date{white-space:nowrap}"
    ".new{background:#060;color:#fff;padding:0 0.3em;border-radius:0.2em;font-size:0.8em}"
    ".offline{color:#888}.desc{overflow-wrap:anywhere}"
    // On a phone's narrow screen each file is a block: name, size and date on one line,
    // the description below them.
    "@media (max-width:36em){thead{display:none}table,tbody{display:block}"
    "tr{display:block;border-bottom:1px solid #ccc;padding:0.3em 0}"
    "td{display:inline-block;border:0;padding:0.1em 0.3em}td.desc{display:block}}";

// Leaves body and html open for the caller to close. The title goes in as it stands, so it must be
// escaped already.
std::string page_head(std::string_view title) {
  std::string s = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  s += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  s += "<title>" + std::string(title) + "</title>\n<style>" + std::string(kStyle) +
       "</style>\n</head>\n<body>\n";
  return s;
}

// Numbers start at 1 and three digits are a minimum: index 0 gives area001.html, index 999 gives
// area1000.html. The buffer holds even the largest 64-bit number.
std::string area_page_name(size_t i) {
  char name[32];
  std::snprintf(name, sizeof name, "area%03zu.html", i + 1);
  return name;
}

std::string trimmed(std::string_view s) { return std::string(dos::trim(s)); }

// Code page 437 text with the characters HTML gives a meaning as references (all of them
// ASCII, the same in both sets) and its control characters dropped; still code page 437,
// so that a whole page is made UTF-8 at once.
std::string escaped(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() + 16);
  for (char c : cp437) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        // The cast matters where char is signed: bytes from 0x80 up would be negative there and be
        // dropped with the control characters.
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f) break;
        out.push_back(c);
    }
  }
  return out;
}

}  // namespace

// Escaping comes first because it works on single code page 437 bytes. The result is UTF-8
// already, so it must not go into a page that is still to be converted below.
std::string html_text(std::string_view cp437) { return dos::cp437_to_utf8(escaped(cp437)); }

std::vector<HtmlPage> all_files_html(const std::vector<AllFilesArea>& areas,
                                     const AllFilesOptions& opt) {
  std::vector<HtmlPage> pages;
  std::string rows;
  int total = 0;
  for (size_t i = 0; i < areas.size(); ++i) {
    const AllFilesArea& a = areas[i];
    // Escaped once here for the title, the heading and the index row; escaping it again would turn
    // "&amp;" into "&amp;amp;".
    const std::string name = escaped(trimmed(a.name));
    const FbbsListing listing = parse_fbbs(a.listing);
    std::string body;
    int files = 0, fresh = 0;
    for (const FbbsSection& s : listing.sections)
      for (const fbbs_entry& e : s.entries) {
        if (!e.kept.empty()) continue;  // a line that names no file
        ++files;
        // The test finds the date by column, so it is given the entry as a whole line and not the
        // date field.
        const bool is_new = is_new_upload(entry_line(e), opt.today, opt.new_days);
        fresh += is_new;
        const bool offline = e.flag == '*';
        body += offline ? "<tr class=\"offline\">" : "<tr>";
        body += "<td>" + escaped(trimmed(e.name));
        if (is_new) body += " <span class=\"new\">new</span>";
        if (offline) body += " (offline)";
        body += "</td><td class=\"size\">" + escaped(trimmed(e.size)) + "</td>";
        body += "<td class=\"date\">" + escaped(trimmed(e.ul_date)) + "</td>";
        std::string desc = e.desc;
        // Trimming follows the join, so an empty description leaves no blank before the added
        // text.
        if (!e.more.empty()) desc += " " + e.more;
        body += "<td class=\"desc\">" + escaped(trimmed(desc)) + "</td></tr>\n";
      }
    total += files;
    std::string page = page_head(name);
    page += "<p><a href=\"index.html\">All file areas</a></p>\n<h1>" + name + "</h1>\n";
    page += "<p>" + std::to_string(files) + (files == 1 ? " file" : " files") + ", " +
            std::to_string(fresh) + " new</p>\n";
    // An area without files still gets a page with its counts, only without a table.
    if (files > 0) {
      page +=
          "<table>\n<thead><tr><th>Name</th><th>Size</th><th>Uploaded</th>"
          "<th>Description</th></tr></thead>\n<tbody>\n" +
          body + "</tbody>\n</table>\n";
    }
    page += "</body>\n</html>\n";
    // The page and its link in the index take their name from the same index, so they agree even
    // when areas share a name.
    pages.push_back({area_page_name(i), std::move(page)});
    rows += "<tr><td><a href=\"" + area_page_name(i) + "\">" + name +
            "</a></td><td class=\"size\">" + std::to_string(files) + "</td><td class=\"size\">" +
            std::to_string(fresh) + "</td></tr>\n";
  }
  std::string index = page_head("File areas");
  index += "<h1>File areas</h1>\n<p>" + std::to_string(areas.size()) + " areas, " +
           std::to_string(total) + " files, listed on " + escaped(opt.date) + "</p>\n";
  index += "<table>\n<thead><tr><th>Area</th><th>Files</th><th>New</th></tr></thead>\n<tbody>\n" +
           rows + "</tbody>\n</table>\n</body>\n</html>\n";
  // The index goes in front, which moves the page of area i to position i + 1.
  pages.insert(pages.begin(), {"index.html", std::move(index)});
  // This must stay the only conversion: a second one would read the UTF-8 bytes as code page 437
  // and garble every character outside ASCII.
  for (HtmlPage& p : pages) p.text = dos::cp437_to_utf8(p.text);
  return pages;
}

}  // namespace orv
