// Building and reading the section files' echo lines.
#include "net/table_lines.h"

#include <algorithm>

#include "dos/number.h"

namespace orv {
namespace {

// A position past the end counts as a mismatch, so a string that is too short gives false instead
// of being read out of bounds.
bool digits(std::string_view s, size_t from, size_t count) {
  for (size_t i = from; i < from + count; ++i)
    if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
  return true;
}

// The number in the `count` characters at `from` (a field of an echo reference).
int number_at(std::string_view s, size_t from, size_t count) {
  constexpr dos::NumberRule kRefField{0, 999, dos::Beyond::Clamp, false};
  // Without this test, substr would throw for a reference shorter than `from`; such a reference
  // gives 0.
  if (from >= s.size()) return 0;
  return static_cast<int>(dos::read_number(s.substr(from, count), kRefField).value);
}

}  // namespace

bool is_echo_ref(std::string_view s) {
  return s.size() == 7 && s[0] == 'E' && digits(s, 1, 2) && s[3] == '/' && digits(s, 4, 3);
}

int echo_group(std::string_view ref) { return number_at(ref, 1, 2); }
int echo_number(std::string_view ref) { return number_at(ref, 4, 3); }

std::string routing_line(std::string_view ref, std::string_view hub) {
  return "   ACCEPT     " + std::string(ref) + " -> " + std::string(hub);
}

std::string sponsored_routing_line(std::string_view ref, std::string_view crc) {
  // At most eight characters are used, split four and four: 1234ABCD becomes $1234-ABCD. With four
  // or fewer, nothing follows the dash.
  std::string c(crc.substr(0, 8));
  return "   ACCEPT     " + std::string(ref) + "    $" + c.substr(0, 4) + "-" +
         (c.size() > 4 ? c.substr(4, 4) : std::string());
}

std::string bag_field(std::string_view retain_days) {
  // Only the first character decides whether there is a bag field. A value of 7 gives ",7 " and 14
  // gives ",14", the padding keeping both three columns wide.
  if (retain_days.empty() || retain_days[0] < '0' || retain_days[0] > '9') return "    ";
  std::string f = "," + std::string(retain_days.substr(0, 2));
  f.resize(3, ' ');
  return f;
}

std::string distribution_line(std::string_view ref, std::string_view bag, std::string_view dir,
                              std::string_view text, std::string_view password) {
  std::string line = "   " + std::string(ref) + std::string(bag) + " -> ";
  // A pass-through line ends here, so a text or password passed with SKIP is dropped.
  if (dir == "SKIP") return line + "SKIP";
  std::string t(text);
  for (char& c : t)
    if (c == ' ') c = '_';
  line += std::string(dir) + " , " + t;
  if (!password.empty()) line += "(" + std::string(password) + ")";
  return line;
}

std::string hide_password(std::string_view line) {
  std::string shown(line);
  const size_t arrow = shown.find("->");
  if (arrow == std::string::npos) return shown;
  // The search starts at the arrow because the bag field before it can hold a comma of its own.
  const size_t text = shown.find(',', arrow);
  if (text == std::string::npos) return shown;
  // The arrow was found, so the line has a character that is not blank and `close` is a valid
  // index.
  const size_t close = shown.find_last_not_of(' ');
  if (shown[close] != ')') return shown;
  const size_t open = shown.rfind('(', close);
  // A parenthesis left of the comma belongs to the directory, not to a password.
  if (open == std::string::npos || open < text) return shown;
  // Only the characters between the parentheses are overwritten, so (ABC) becomes (***) and the
  // line keeps its length.
  std::fill(shown.begin() + static_cast<std::ptrdiff_t>(open + 1),
            shown.begin() + static_cast<std::ptrdiff_t>(close), '*');
  return shown;
}

std::string consolidation_line(std::string_view hub) { return "    " + std::string(hub) + ",ZQ"; }

std::string node_line(std::string_view hub) { return "    " + std::string(hub); }

// The result points into the caller's line and is valid only as long as that text is.
std::string_view distribution_ref(std::string_view line) {
  size_t b = line.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return line.substr(b, 7);
}

std::optional<std::string> arrow_field(std::string_view line) {
  size_t a = line.find("->");
  if (a == std::string_view::npos) return std::nullopt;
  std::string_view rest = line.substr(a + 2);
  size_t b = rest.find_first_not_of(' ');
  // An arrow with nothing after it gives an empty string, which callers can tell from the nullopt
  // of a line without an arrow.
  if (b == std::string_view::npos) return std::string();
  rest = rest.substr(b);
  size_t e = rest.find_first_of(" ,\r\n");
  return std::string(rest.substr(0, e));
}

std::optional<DistributionFields> distribution_fields(std::string_view line) {
  std::optional<std::string> dir = arrow_field(line);
  if (!dir) return std::nullopt;
  DistributionFields f;
  f.dir = *dir;
  const size_t b = line.find_first_not_of(' ');
  const size_t arrow = line.find("->");
  // The reference takes seven characters, so a bag comma stands at b + 7. Requiring that to lie
  // before the arrow also keeps arrow - b - 8 from wrapping below zero.
  if (b != std::string_view::npos && b + 7 < arrow && line[b + 7] == ',') {
    std::string_view days = line.substr(b + 8, std::min<size_t>(2, arrow - b - 8));
    for (char c : days)
      if (c >= '0' && c <= '9') f.bag += c;
  }
  std::string_view rest = line.substr(arrow + 2);
  // When only blanks are left the search gives npos, and min turns that into the full size,
  // leaving `rest` empty.
  rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(' ')));
  rest.remove_prefix(std::min(rest.size(), dir->size()));
  const size_t comma = rest.find(',');
  // A SKIP line as distribution_line writes it ends here, with text and password empty.
  if (comma == std::string_view::npos) return f;
  rest = rest.substr(comma + 1);
  rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(' ')));
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\r' || rest.back() == '\n'))
    rest.remove_suffix(1);
  if (!rest.empty() && rest.back() == ')') {
    const size_t open = rest.rfind('(');
    if (open != std::string_view::npos) {
      // The 2 takes off both parentheses: for T(AB), size 5 and open 1 leave two characters, AB.
      f.password = std::string(rest.substr(open + 1, rest.size() - open - 2));
      rest = rest.substr(0, open);
    }
  }
  f.text = std::string(rest);
  return f;
}

std::optional<std::string> routing_crc(std::string_view line) {
  if (line.find("->") != std::string_view::npos) return std::nullopt;
  const size_t dollar = line.find('$');
  // The dollar sign, four digits, dash and four digits make ten characters; the length is tested
  // first so that the index dollar + 5 stays inside the line.
  if (dollar == std::string_view::npos || dollar + 10 > line.size() || line[dollar + 5] != '-')
    return std::nullopt;
  return std::string(line.substr(dollar + 1, 4)) + std::string(line.substr(dollar + 6, 4));
}

}  // namespace orv
