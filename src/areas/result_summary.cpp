// The summary window: the text-line picker over one line per area, in one column.
#include "areas/result_summary.h"

#include <algorithm>

#include "areas/results_window.h"
#include "dos/ascii.h"

namespace orv {
namespace {

// The results window's lines of 74 characters (columns 1 to 78, the picker keeping a blank
// column on either side of its items).
constexpr size_t kLine = 74;

}  // namespace

namespace {

// What became of an area, in words.
std::string outcome(const ItemResult& result) {
  if (result.failed()) return "left as it was: " + result.error.substr(0, result.error.find('\n'));
  std::string what = result.summary.empty() ? std::string("done") : result.summary;
  if (!result.changed) what += " (unchanged)";
  return what;
}

// Breaks `text` into pieces of at most `room` characters: after a ", " where it can (a count
// stays whole), else at a blank, else anywhere.
std::vector<std::string> pieces(const std::string& text, size_t room) {
  std::vector<std::string> out;
  std::string rest = text;
  while (rest.size() > room) {
    size_t cut = rest.rfind(", ", room - 1);
    if (cut != std::string::npos && cut > 0) {
      cut += 1;  // the comma stays with the count before it
    } else {
      cut = rest.rfind(' ', room);
      if (cut == std::string::npos || cut == 0) cut = room;
    }
    out.push_back(rest.substr(0, cut));
    const size_t next = rest.find_first_not_of(' ', cut);
    rest = next == std::string::npos ? std::string() : rest.substr(next);
  }
  out.push_back(rest);
  return out;
}

}  // namespace

std::vector<std::string> summary_area_lines(const ItemResult& result, size_t name_width) {
  std::string name(dos::trim(result.name));
  name.resize(name_width, ' ');
  const size_t room = kLine - name_width - 2;
  std::vector<std::string> lines;
  for (const std::string& piece : pieces(outcome(result), room))
    lines.push_back((lines.empty() ? " " + name : std::string(name_width + 1, ' ')) + " " + piece);
  return lines;
}

std::vector<std::string> summary_lines(const std::vector<ItemResult>& results) {
  size_t width = 20;
  for (const ItemResult& r : results) width = std::max(width, dos::trim(r.name).size());
  width = std::min<size_t>(width, 40);
  std::vector<std::string> lines;
  lines.reserve(results.size());
  for (const ItemResult& r : results)
    for (std::string& line : summary_area_lines(r, width)) lines.push_back(std::move(line));
  return lines;
}

void show_summary(std::string_view title, const std::vector<ItemResult>& results) {
  if (results.empty()) return;
  std::vector<std::string> lines = summary_lines(results);
  // Every line as wide as the window, so that the picker shows them in one column at one
  // place (short lines stood two to a row, at different places).
  for (std::string& line : lines) line.resize(kLine, ' ');
  show_results_window(title, lines);
}

}  // namespace orv
