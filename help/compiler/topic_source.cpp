// Parsing and checking the help source (format in topic_source.h).
#include "help/compiler/topic_source.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <optional>
#include <set>

#include "dos/ascii.h"

namespace helpc {
namespace {

// Turns help source text into topics whose lines hold finished help-file bytes, and collects
// problems as diagnostics instead of stopping at the first. parse_source cuts the text into lines,
// passes topic text through translate_line and tests the resulting bytes, so limits and markers
// apply to what is stored, not to what was typed. end_topic trims and measures a topic's pages
// once it is complete. check_topics runs after parsing, on the gathered topics, because links and
// duplicates can cross files. parse_required supplies its list of needed categories, which
// categories_header also turns into constants.
constexpr int kLineMax = 79;
constexpr int kNameMax = 29;
constexpr int kPageLinks = 20;
constexpr char kEsc = 0x1B;

// Blanks and tabs at both ends, and the CR of a CR LF line end.
std::string_view trim(std::string_view s) {
  return dos::trim_right(dos::trim_left(s, " \t"), " \t\r");
}

// Accepts digits only, with no sign, blank or prefix, and gives nothing for any other input. The
// limit of 6 characters keeps the sum inside a long: the largest results are 999999 in base 10 and
// FFFFFF in base 16. Leading zeros count towards the 6. Callers check the range themselves.
std::optional<long> parse_number(std::string_view s, int base) {
  if (s.empty() || s.size() > 6) return std::nullopt;
  long v = 0;
  for (char c : s) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return std::nullopt;
    v = v * base + d;
  }
  return v;
}

// Bytes a control code may not carry: they would end a line or a string, or start a link.
bool bad_arg(long v) { return v < 1 || v > 255 || v == '\n' || v == '\r' || v == 0x1A || v == '^'; }

// A non-empty error means failure, and bytes is then empty; callers test error first.
struct CodeResult {
  std::string bytes;
  std::string error;
};

// One brace code, given the text between the braces.
CodeResult translate_code(std::string_view code) {
  // Codes without an argument. The match is exact and case-sensitive, so {Bright} falls through to
  // the unknown-code error. The std::less<> comparator lets find() take the string_view without
  // building a string.
  static const std::map<std::string, std::string, std::less<>> simple = {{"bright", {kEsc, 'I'}},
                                                                         {"blink", {kEsc, 'L'}},
                                                                         {"swap", {kEsc, 'X'}},
                                                                         {"+", {kEsc, '+'}},
                                                                         {"-", {kEsc, '-'}},
                                                                         {"eol", {kEsc, 'E', 'L'}},
                                                                         {"eos", {kEsc, 'E', 'S'}},
                                                                         {"cls", {kEsc, 'E', 'W'}},
                                                                         {"tab", "\t"},
                                                                         {"bell", "\a"}};
  if (auto it = simple.find(code); it != simple.end()) return {it->second, ""};
  auto colon = code.find(':');
  if (colon == std::string_view::npos) return {"", "unknown code {" + std::string(code) + "}"};
  std::string_view key = code.substr(0, colon), arg = code.substr(colon + 1);
  // Gives the argument as one byte, or nothing when it is malformed or refused by bad_arg. The
  // value passes through char, so bytes from 80 hex up may turn negative; they are only stored or
  // compared as char afterwards.
  auto byte_arg = [&](std::string_view a, int base) -> std::optional<char> {
    auto v = parse_number(a, base);
    if (!v || bad_arg(*v)) return std::nullopt;
    return static_cast<char>(*v);
  };
  static const std::map<std::string, char, std::less<>> hex_codes = {
      {"attr", 'A'}, {"bg", 'B'}, {"fg", 'F'}};
  static const std::map<std::string, char, std::less<>> dec_codes = {{"col", 'C'}, {"row", 'R'}};
  std::string bad = "bad value in {" + std::string(code) + "}";
  // The value follows the escape and the letter as a raw byte: {attr:4F} becomes the three bytes
  // 1B 'A' 4F. visible_width relies on these lengths to step over a code, so a new code with
  // arguments must be added there too.
  if (auto it = hex_codes.find(key); it != hex_codes.end()) {
    auto b = byte_arg(arg, 16);
    if (!b) return {"", bad};
    return {std::string{kEsc, it->second, *b}, ""};
  }
  if (auto it = dec_codes.find(key); it != dec_codes.end()) {
    // The number itself becomes the byte, so bad_arg also rules out some ordinary positions:
    // {col:10}, {col:13}, {col:26} and {col:94} are refused, as their bytes are a line feed, a
    // carriage return, 1A and a caret.
    auto v = parse_number(arg, 10);
    // Positions from 0 are written as bytes; 0 and the bytes that end a line cannot be.
    if (!v || bad_arg(*v)) return {"", bad};
    return {std::string{kEsc, it->second, static_cast<char>(*v)}, ""};
  }
  if (key == "x") {
    auto b = byte_arg(arg, 16);
    // A bare escape byte would make the text after it read as a control code, so {x:1B} is refused
    // here. As the argument of another code, as in {attr:1B}, the same byte is accepted, because
    // its place in the sequence makes it plain data.
    if (!b || *b == kEsc) return {"", bad};
    return {std::string(1, *b), ""};
  }
  // Hex character, then decimal count: {rep:C4:20} becomes 1B 'D' C4 14, four bytes for 20
  // columns. The count is a byte as well and obeys bad_arg, so 0, 10, 13, 26 and 94 are refused
  // along with values over 255.
  if (key == "rep") {
    auto colon2 = arg.find(':');
    if (colon2 == std::string_view::npos) return {"", bad};
    auto c = byte_arg(arg.substr(0, colon2), 16);
    auto n = byte_arg(arg.substr(colon2 + 1), 10);
    if (!c || !n) return {"", bad};
    return {std::string{kEsc, 'D', *c, *n}, ""};
  }
  return {"", "unknown code {" + std::string(code) + "}"};
}

// A text line of the source into help-file bytes.
CodeResult translate_line(std::string_view src) {
  std::string out;
  for (size_t i = 0; i < src.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(src[i]);
    if (c == '{') {
      // The doubled brace must be tested before the search for '}', or "{{" would be taken as the
      // start of a code. A '}' outside a code needs no escape and is copied as it is.
      if (i + 1 < src.size() && src[i + 1] == '{') {
        out += '{';
        ++i;
        continue;
      }
      auto close = src.find('}', i);
      if (close == std::string_view::npos) return {"", "'{' without '}' (write {{ for a brace)"};
      auto r = translate_code(src.substr(i + 1, close - i - 1));
      if (!r.error.empty()) return r;
      out += r.bytes;
      // The loop's ++i then steps past the closing brace.
      i = close;
      continue;
    }
    if (c == '\t') return {"", "tab character (write {tab})"};
    // The test needs the unsigned value: with a signed char, bytes from 80 hex up would be
    // negative. Only typed characters are checked here; bytes produced by a brace code have
    // already been added without this test.
    if (c < 0x20 || c >= 0x7F) return {"", "character outside printable ASCII (write {x:HH})"};
    out += static_cast<char>(c);
  }
  return {out, ""};
}

// Link texts of a compiled line, in order; an unclosed caret makes an error text.
struct Links {
  std::vector<std::string> names;
  bool unclosed = false;
};
// Scans the raw bytes without decoding control codes. That works because bad_arg refuses a caret
// as an argument, so each '^' in a compiled line comes from the text itself. In "^A^^B^" the first
// link ends at the second caret, and the scan goes on behind it, giving the names A and B.
Links find_links(std::string_view bytes) {
  Links links;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '^') continue;
    // Two carets at a point where a link could open stand for a literal caret, so a link name is
    // never empty.
    if (i + 1 < bytes.size() && bytes[i + 1] == '^') {
      ++i;
      continue;
    }
    auto close = bytes.find('^', i + 1);
    if (close == std::string_view::npos) {
      links.unclosed = true;
      break;
    }
    links.names.emplace_back(bytes.substr(i + 1, close - i - 1));
    i = close;
  }
  return links;
}

bool is_page_break(std::string_view bytes) { return bytes == "*P" || bytes == "*p"; }
bool is_marker(std::string_view bytes) {
  return bytes.size() == 2 && bytes[0] == '*' && std::strchr("EeIiPp", bytes[1]) != nullptr;
}

// Finishes a topic in place; parse_source calls it when the next @topic line or the end of the
// text is reached. The lines "a", "", "*P", "b", "" become "a", "*P", "b". Only lines without
// bytes are dropped, so a line of spaces stays. Trimming comes first so that the page count
// ignores the dropped lines.
void end_topic(Topic& topic, const Limits& limits, std::vector<Diagnostic>& errors) {
  // Blank lines at the end of a page are the source's spacing, not text.
  auto& lines = topic.lines;
  std::vector<TopicLine> kept;
  for (auto& l : lines) {
    if (l.bytes == "*P") {
      while (!kept.empty() && kept.back().bytes.empty()) kept.pop_back();
    }
    kept.push_back(l);
  }
  while (!kept.empty() && kept.back().bytes.empty()) kept.pop_back();
  lines = std::move(kept);
  if (limits.max_lines > 0) {
    int count = 0;
    int page_start = topic.source_line;
    // Runs one step past the last line so that the final page, which has no "*P" after it, is
    // measured too. The test for i == lines.size() must come first, as it keeps lines[i] from
    // being read there.
    for (size_t i = 0; i <= lines.size(); ++i) {
      if (i == lines.size() || lines[i].bytes == "*P") {
        if (count > limits.max_lines)
          errors.push_back({topic.file, page_start,
                            "page of " + std::to_string(count) + " lines (at most " +
                                std::to_string(limits.max_lines) + ")"});
        count = 0;
        // A later page is reported at the line of the break that opens it, the first page at its
        // @topic line.
        if (i < lines.size()) page_start = lines[i].source_line;
        continue;
      }
      ++count;
    }
  }
}

// The line of `text` that starts at `pos`, without its "\n"; `pos` moves past it.
std::string_view next_line(std::string_view text, size_t& pos) {
  // A last line without "\n" is still returned, and a final "\n" adds no empty line: for "a\nb\n"
  // the calls give "a" and "b", and pos then equals the size, which ends the callers' loops.
  const size_t nl = text.find('\n', pos);
  std::string_view line =
      text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
  pos = nl == std::string_view::npos ? text.size() : nl + 1;
  return line;
}

}  // namespace

std::string Diagnostic::text() const { return file + ":" + std::to_string(line) + ": " + message; }

int visible_width(std::string_view bytes) {
  // col follows the cursor and widest keeps the furthest point reached, so a column code or
  // backspace that moves left does not shrink the result.
  int col = 0, widest = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == kEsc && i + 1 < bytes.size()) {
      char op = bytes[i + 1];
      if (op == 'C' && i + 2 < bytes.size()) col = static_cast<unsigned char>(bytes[i + 2]);
      if (op == 'D' && i + 3 < bytes.size()) col += static_cast<unsigned char>(bytes[i + 3]);
      // Bytes that follow the code letter. 'E' counts one because its codes have a second letter
      // (EL, ES, EW). With the loop's ++i, a code with one such byte advances three in total.
      int args = std::strchr("ABFCRE", op) ? 1 : op == 'D' ? 2 : 0;
      i += 1 + args;
    } else if (c == '^') {
      if (i + 1 < bytes.size() && bytes[i + 1] == '^') {
        ++col;
        ++i;
      }
    } else if (c == '\t') {
      // Column 3 goes to 8, and column 8 goes on to 16.
      col = (col / 8 + 1) * 8;
    } else if (c >= 0x20 || c == 0x08) {
      col += c == 0x08 ? -1 : 1;
    }
    widest = std::max(widest, col);
  }
  return widest;
}

void parse_source(std::string_view text, const std::string& file, const Limits& limits,
                  std::vector<Topic>& topics, std::vector<Diagnostic>& errors) {
  // Points into topics, where push_back may move the elements. It is therefore finished with and
  // cleared before a new topic is added, and taken again from back() afterwards.
  Topic* current = nullptr;
  int line_no = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    std::string_view raw = next_line(text, pos);
    ++line_no;
    // Only the CR of the line end goes; other blanks in a text line are content and are kept. Left
    // in place, the CR would fail the printable-character test in translate_line.
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    auto error = [&](std::string msg) { errors.push_back({file, line_no, std::move(msg)}); };

    // Comments are recognised before anything else, inside topics too, and only when '#' is the
    // first character. A text line that should begin with one can use {x:23}.
    if (!raw.empty() && raw.front() == '#') continue;
    if (raw.starts_with("@topic")) {
      if (current) end_topic(*current, limits, errors);
      current = nullptr;
      std::string_view rest = trim(raw.substr(6));
      auto space = rest.find(' ');
      // Without a space, substr(0, npos) takes the whole rest as the number, and the empty name is
      // then refused below.
      auto number = parse_number(rest.substr(0, space), 10);
      std::string_view name =
          space == std::string_view::npos ? std::string_view{} : trim(rest.substr(space));
      if (!number || *number < 1 || *number > 65535) {
        error("topic number must be 1 to 65535");
        continue;
      }
      if (name.empty() || name.size() > kNameMax) {
        error("topic name must be 1 to " + std::to_string(kNameMax) + " characters");
        continue;
      }
      if (std::any_of(name.begin(), name.end(),
                      [](char c) { return c < 0x20 || c >= 0x7F || c == '^' || c == '{'; })) {
        error("topic name may hold printable characters other than ^ and {");
        continue;
      }
      topics.push_back({static_cast<uint16_t>(*number), std::string(name), file, line_no, {}});
      current = &topics.back();
      continue;
    }
    if (!current) {
      if (!trim(raw).empty()) error("text before the first @topic");
      continue;
    }
    // From here on a faulty line is reported and left out of the topic, and parsing goes on, so
    // one run can list many errors.
    auto r = translate_line(raw);
    if (!r.error.empty()) {
      error(r.error);
      continue;
    }
    // Stores "*p" as "*P" too, since end_topic and check_topics compare with the capital form
    // only.
    if (is_page_break(r.bytes)) {
      current->lines.push_back({"*P", line_no});
      continue;
    }
    if (is_marker(r.bytes)) {
      error("line \"" + r.bytes + "\" would be read as a marker");
      continue;
    }
    // Counts stored bytes, including control codes and link carets: {bright} takes 2 of the 79.
    // The visible width is a separate, optional limit below.
    if (r.bytes.size() > static_cast<size_t>(kLineMax)) {
      error("line of " + std::to_string(r.bytes.size()) + " characters (at most " +
            std::to_string(kLineMax) + ")");
      continue;
    }
    if (limits.max_width > 0 && visible_width(r.bytes) > limits.max_width) {
      error("line shows " + std::to_string(visible_width(r.bytes)) + " columns (at most " +
            std::to_string(limits.max_width) + ")");
      continue;
    }
    if (find_links(r.bytes).unclosed) {
      error("'^' without its closing '^' (write ^^ for a caret)");
      continue;
    }
    current->lines.push_back({std::move(r.bytes), line_no});
  }
  if (current) end_topic(*current, limits, errors);
}

std::vector<Required> parse_required(std::string_view text, const std::string& file,
                                     std::vector<Diagnostic>& errors) {
  std::vector<Required> out;
  int line_no = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    std::string_view raw = next_line(text, pos);
    ++line_no;
    std::string_view line = trim(raw);
    if (line.empty() || line.front() == '#') continue;
    // The digits are measured first so that "12abc" can be refused for what follows the number.
    // With no digits at all, parse_number gets an empty text and returns nothing.
    size_t digits = 0;
    while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) ++digits;
    auto number = parse_number(line.substr(0, digits), 10);
    if (!number || *number < 1 || *number > 65535 ||
        (digits < line.size() && line[digits] != ' ' && line[digits] != '\t')) {
      errors.push_back({file, line_no, "a line must begin with a category number"});
      continue;
    }
    std::string_view rest = trim(line.substr(digits));
    size_t len = 0;
    while (len < rest.size() &&
           (rest[len] == '_' || std::isalnum(static_cast<unsigned char>(rest[len]))))
      ++len;
    // The name becomes a C++ constant in categories_header, so it may not start with a digit and
    // must end at a blank or at the line's end.
    if (len == 0 || std::isdigit(static_cast<unsigned char>(rest[0])) ||
        (len < rest.size() && rest[len] != ' ' && rest[len] != '\t')) {
      errors.push_back({file, line_no, "a category number must be followed by its name"});
      continue;
    }
    std::string name(rest.substr(0, len));
    auto same =
        std::find_if(out.begin(), out.end(), [&](const Required& r) { return r.name == name; });
    // Only a different number under a known name is an error. The same pair listed again is kept
    // as a further entry.
    if (same != out.end() && same->number != *number) {
      errors.push_back({file, line_no,
                        "name " + name + " is category " + std::to_string(same->number) +
                            " (line " + std::to_string(same->line) + ")"});
      continue;
    }
    out.push_back({static_cast<uint16_t>(*number), file, line_no, std::move(name)});
  }
  return out;
}

std::string categories_header(const std::vector<Required>& required) {
  std::string out =
      "// The help categories by name, made by orvhlpc from the required list.\n"
      "#pragma once\n\nnamespace orv::help {\n\n";
  std::set<std::string> written;
  for (const auto& r : required) {
    // A name may be in the list more than once; writing it again would define the constant twice.
    // The set only filters, and the order comes from the list.
    if (!written.insert(r.name).second) continue;
    out += "inline constexpr int " + r.name + " = " + std::to_string(r.number) + ";\n";
  }
  return out + "\n}  // namespace orv::help\n";
}

void check_topics(const std::vector<Topic>& topics, const std::vector<Required>& required,
                  std::vector<Diagnostic>& errors) {
  // Both maps point into topics, which must stay unchanged meanwhile. emplace keeps the first
  // entry for a key, so later duplicates are reported against the first one. Names are keyed in
  // upper case to make links match in any case.
  std::map<uint16_t, const Topic*> by_number;
  std::map<std::string, const Topic*> by_name;
  for (const auto& t : topics) {
    auto [n, fresh_number] = by_number.emplace(t.number, &t);
    if (!fresh_number)
      errors.push_back({t.file, t.source_line,
                        "duplicate category " + std::to_string(t.number) + " (first at " +
                            n->second->file + ":" + std::to_string(n->second->source_line) + ")"});
    auto [m, fresh_name] = by_name.emplace(dos::ascii_upper(t.name), &t);
    if (!fresh_name)
      errors.push_back({t.file, t.source_line,
                        "duplicate topic name \"" + t.name + "\" (first at " + m->second->file +
                            ":" + std::to_string(m->second->source_line) + ")"});
  }
  // A second pass, because a link may lead to a topic further on, which by_name holds only when
  // the first pass is done.
  for (const auto& t : topics) {
    int page_links = 0;
    int page_start = t.source_line;
    bool reported = false;
    for (const auto& l : t.lines) {
      if (l.bytes == "*P") {
        page_links = 0;
        page_start = l.source_line;
        reported = false;
        continue;
      }
      for (const auto& name : find_links(l.bytes).names) {
        if (!by_name.contains(dos::ascii_upper(name)))
          errors.push_back({t.file, l.source_line, "link to a missing topic \"" + name + "\""});
        // The 21st link on a page raises the error, and reported keeps the ones after it from
        // repeating it. Repeated links to one topic count each time.
        if (++page_links > kPageLinks && !reported) {
          errors.push_back({t.file, l.source_line,
                            "page (from line " + std::to_string(page_start) + ") has more than " +
                                std::to_string(kPageLinks) + " links"});
          reported = true;
        }
      }
    }
  }
  for (const auto& r : required) {
    if (!by_number.contains(r.number))
      errors.push_back({r.file, r.line, "category " + std::to_string(r.number) + " has no topic"});
  }
}

}  // namespace helpc
