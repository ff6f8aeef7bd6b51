// Context help: the reader of the help file and the F1 viewer. Window positions are
// window-relative from 0 inside the border; the help window is rows 3-21, columns 8-71.
#include "kit/help.h"

#include <algorithm>
#include <fstream>

#include "dos/ascii.h"
#include "kit/input.h"
#include "kit/session.h"

namespace kit {

// ---- Reader ----

namespace {

// Each byte is widened before its shift, so a top byte of 0x80 or more does not overflow a signed
// int.
uint32_t le32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// One line of at most kHelpLineMax characters; the CR LF that ends it is consumed, a longer
// line leaves its rest for the next call. False at the end of the stream.
bool read_line(std::istream& in, std::string& line) {
  line.clear();
  int c = in.get();
  if (c == EOF) return false;
  for (; c != EOF; c = in.get()) {
    if (c == '\n') return true;
    if (c == '\r' && in.peek() == '\n') {
      in.get();
      return true;
    }
    line += static_cast<char>(c);
    // At the limit the line end is swallowed too, so a line of exactly 79 characters is not
    // followed by a false empty one. A CR without LF is put back and starts the next line.
    if (line.size() == static_cast<size_t>(kHelpLineMax)) {
      int next = in.peek();
      if (next == '\n') {
        in.get();
      } else if (next == '\r') {
        in.get();
        if (in.peek() == '\n')
          in.get();
        else
          in.unget();
      }
      return true;
    }
  }
  in.clear();  // a last line without CR LF is a line
  return true;
}

// The exact length matters: "*Page" or an indented "*P" is ordinary text. Pass m in upper case,
// because only the line's letter is folded.
bool is_marker(const std::string& line, char m) {
  return line.size() == 2 && line[0] == '*' && dos::ascii_upper(line[1]) == m;
}

// Walks the index from the start of the file, stopping where `stop` says so.
template <typename Stop>
std::optional<HelpIndexEntry> walk_index(std::istream& in, Stop stop) {
  // An earlier read may have left the stream in a failed state, in which seekg would do nothing.
  in.clear();
  in.seekg(0);
  std::string first;
  if (!in || !read_line(in, first) || first != "*I") return std::nullopt;
  unsigned char rec[kHelpRecordSize];
  // Records are raw 36-byte blocks straight after the header line. That line takes 4 bytes with
  // its CR LF, so the first record starts at byte 4 and the second at 40. A cut-off last record
  // fails the read and ends the walk like the end mark.
  while (in.read(reinterpret_cast<char*>(rec), kHelpRecordSize)) {
    HelpIndexEntry e;
    e.number = static_cast<uint16_t>(rec[0] | rec[1] << 8);
    e.offset = le32(rec + 32);
    if (e.offset == kHelpIndexEnd) break;
    const char* name = reinterpret_cast<const char*>(rec + 2);
    e.name.assign(name, std::find(name, name + kHelpNameSize, '\0'));
    if (stop(e)) return e;
  }
  in.clear();
  return std::nullopt;
}

}  // namespace

std::vector<HelpIndexEntry> help_read_index(std::istream& in) {
  std::vector<HelpIndexEntry> all;
  walk_index(in, [&](const HelpIndexEntry& e) {
    all.push_back(e);
    return false;
  });
  return all;
}

std::optional<HelpIndexEntry> help_find(std::istream& in, uint16_t number) {
  return walk_index(in, [&](const HelpIndexEntry& e) { return e.number == number; });
}

std::optional<HelpIndexEntry> help_find(std::istream& in, std::string_view name) {
  return walk_index(in, [&](const HelpIndexEntry& e) { return dos::iequal(e.name, name); });
}

// Pages have no index of their own: each call starts at offset and counts markers, so page 2
// begins after the second "*P". Meeting "*E" or the end of the stream before that leaves exists
// false.
HelpPage help_read_page(std::istream& in, uint32_t offset, int page) {
  HelpPage result;
  in.clear();
  in.seekg(offset);
  if (!in) {
    in.clear();
    result.exists = page == 0;  // a text beyond the end of the file is empty
    return result;
  }
  std::string line;
  int skipped = 0;
  while (skipped < page) {
    if (!read_line(in, line) || is_marker(line, 'E')) return result;
    if (is_marker(line, 'P')) ++skipped;
  }
  result.exists = true;
  while (read_line(in, line)) {
    if (is_marker(line, 'E')) break;
    if (is_marker(line, 'P')) {
      // Set on the marker alone, so a "*P" directly before "*E" announces one more page, which
      // then exists but is empty.
      result.has_next = true;
      break;
    }
    result.lines.push_back(line);
  }
  in.clear();
  return result;
}

// add_text joins neighbouring plain pieces, so "a^^b" gives the single span "a^b". "See ^MENU^
// now" gives "See ", the link "MENU" and " now".
std::vector<HelpSpan> help_split_line(std::string_view line) {
  std::vector<HelpSpan> spans;
  auto add_text = [&](std::string_view text) {
    if (text.empty()) return;
    if (spans.empty() || spans.back().link) spans.push_back({"", false});
    spans.back().text += text;
  };
  size_t i = 0;
  while (i < line.size()) {
    size_t caret = line.find('^', i);
    if (caret == std::string_view::npos) {
      add_text(line.substr(i));
      break;
    }
    add_text(line.substr(i, caret - i));
    // Tested before looking for a link, so no link has an empty name. A doubled caret counts only
    // outside a link: "^A^^B^" is the two links A and B.
    if (caret + 1 < line.size() && line[caret + 1] == '^') {
      add_text("^");
      i = caret + 2;
      continue;
    }
    size_t close = line.find('^', caret + 1);
    if (close == std::string_view::npos) {  // no closing caret: plain text
      add_text(line.substr(caret));
      break;
    }
    spans.push_back({std::string(line.substr(caret + 1, close - caret - 1)), true});
    i = close + 1;
  }
  return spans;
}

// ---- Viewer ----

namespace {

HelpConfig g_config;
// True for the life of a Restore. It keeps F1, pressed at one of the viewer's own key waits, from
// opening a second viewer.
bool g_open = false;

constexpr WindowSpec help_window_spec(const HelpConfig& c) {
  return {3, 8, 21, 71, Border::Single, c.window_attr, c.text_attr};
}
constexpr int kHintOffset = 52;
constexpr uint8_t kLine = 0xC4;

struct LinkItem {
  int row = 0, col = 0;
  std::string name;
  std::vector<Cell> cells;  // as drawn, for taking the bar off again
};

void wait_any_key() {
  for (;;) {
    Key k = get_key();
    if (k != keys::None) return;
  }
}

// run() repeats one cycle: show_page() reads and draws the page and rebuilds links_, choose()
// waits for a key that applies to it, and run() then changes page_ or follows a link. The window
// and file are held by reference and must outlive the viewer.
class Viewer {
 public:
  Viewer(Window& w, std::ifstream& file) : w_(w), file_(file) {}

  // Shows the text at `offset` page by page until Esc.
  void run(uint32_t offset) {
    offset_ = offset;
    page_ = 0;
    int selected = 0;
    for (;;) {
      HelpPage page = show_page(selected);
      Key k = choose(page, selected);
      if (k == keys::Esc) return;
      if (k == keys::PgDn && page.has_next) {
        ++page_;
        selected = 0;
      } else if (k == keys::PgUp && page_ > 0) {
        --page_;
        selected = 0;
      } else if (k == keys::Enter && selected < static_cast<int>(links_.size())) {
        follow(links_[selected].name, selected);
      }
    }
  }

 private:
  HelpPage show_page(int selected) {
    HelpPage page = help_read_page(file_, offset_, page_);
    const HelpConfig& c = g_config;
    w_.set_attr(c.text_attr);
    w_.clear();
    links_.clear();
    for (size_t i = 0; i < page.lines.size(); ++i) {
      if (i > 0) w_.puts("\n");
      for (const HelpSpan& span : help_split_line(page.lines[i])) {
        // A link past the limit is drawn without its carets in the text colour, and the bar cannot
        // reach it.
        if (!span.link || links_.size() >= static_cast<size_t>(kHelpPageLinks)) {
          w_.puts(span.text);
          continue;
        }
        LinkItem item{w_.row(), w_.col(), span.text, {}};
        uint8_t before = w_.attr();
        w_.set_attr(c.link_attr);
        w_.puts(span.text);
        w_.set_attr(before);
        for (int k = 0; k < static_cast<int>(span.text.size()); ++k)
          item.cells.push_back(w_.get_cell(item.row, item.col + k));
        links_.push_back(std::move(item));
      }
    }
    // Each hint is 9 characters long, such as 5 fillers plus "PgDn", so it fully overwrites the
    // one left by the page before.
    std::string hint;
    bool first = page_ == 0, last = !page.has_next;
    if (first && last)
      hint.assign(9, static_cast<char>(kLine));
    else if (first)
      hint = std::string(5, static_cast<char>(kLine)) + "PgDn";
    else if (last)
      hint = std::string(5, static_cast<char>(kLine)) + "PgUp";
    else
      hint = "PgUp/PgDn";
    w_.message(hint, kHintOffset, c.window_attr);
    if (!links_.empty()) bar(std::min<int>(selected, links_.size() - 1), true);
    return page;
  }

  void bar(int index, bool on) {
    const LinkItem& item = links_[index];
    for (size_t k = 0; k < item.cells.size(); ++k) {
      const Cell& cell = item.cells[k];
      w_.put_cell(item.row, item.col + static_cast<int>(k), cell.ch,
                  on ? g_config.bar_attr : cell.attr);
    }
  }

  // Reads keys until one the page acts on; moves the bar over the links on the way.
  Key choose(const HelpPage& page, int& selected) {
    const int n = static_cast<int>(links_.size());
    // The same clamp as in show_page(), so the index matches the link already under the bar.
    selected = n ? std::min(selected, n - 1) : 0;
    for (;;) {
      Key k = get_key();
      if (k == keys::Esc || (k == keys::PgDn && page.has_next) || (k == keys::PgUp && page_ > 0))
        return k;
      // Without links only Esc and the usable page keys count. This also keeps a zero n out of the
      // modulo below.
      if (n == 0) continue;
      if (k == keys::Enter) return k;
      int next = selected;
      if (k == keys::Down || k == keys::Right) next = (selected + 1) % n;
      // Adding n first keeps the value from going negative: with 3 links, Up from link 0 gives (0
      // + 3 - 1) % 3 = 2.
      if (k == keys::Up || k == keys::Left) next = (selected + n - 1) % n;
      if (next != selected) {
        bar(selected, false);
        selected = next;
        bar(selected, true);
      }
    }
  }

  // name refers into links_, which must stay unchanged until this returns. When the category is
  // not found, offset_, page_ and selected keep their values, so run() redraws the same page with
  // the bar on the same link.
  void follow(const std::string& name, int& selected) {
    if (auto entry = help_find(file_, name)) {
      offset_ = entry->offset;
      page_ = 0;
      selected = 0;
      return;
    }
    w_.set_attr(g_config.text_attr);
    w_.clear();
    w_.puts("Help category not found:  ");
    w_.puts(name);
    w_.puts("\nPress a key to continue.");
    wait_any_key();
  }

  Window& w_;
  std::ifstream& file_;
  uint32_t offset_ = 0;
  int page_ = 0;
  std::vector<LinkItem> links_;
};

// Everything F1 changes outside its own window, put back when it closes.
class Restore {
 public:
  explicit Restore(Session& s)
      : s_(s),
        item_(s.item_category),
        screen_(s.screen_category),
        stack_(s.category_stack),
        cursor_visible_(s.cursor_visible()),
        row_(s.cursor_row()),
        col_(s.cursor_col()),
        mouse_(mouse_visible()) {
    g_open = true;
  }
  ~Restore() {
    s_.item_category = item_;
    s_.screen_category = screen_;
    s_.category_stack = stack_;
    s_.set_cursor(row_, col_);
    s_.show_cursor(cursor_visible_);
    mouse_show(mouse_);
    g_open = false;
  }
  Restore(const Restore&) = delete;
  Restore& operator=(const Restore&) = delete;

 private:
  Session& s_;
  int item_, screen_;
  std::vector<int> stack_;
  bool cursor_visible_;
  int row_, col_;
  bool mouse_;
};

}  // namespace

void help_install(const HelpConfig& config) {
  g_config = config;
  // Bound in the session that is current at this call. The category is looked up when F1 is
  // pressed, not here.
  Session::current().hot_keys[keys::F1] = [] { help_show_in_force(); };
}

const HelpConfig& help_config() { return g_config; }

void help_show_in_force() { help_show(Session::current().category_in_force()); }

void help_show(int category) {
  if (g_open) return;
  Session& s = Session::current();
  // Declared before the window and so destroyed after it: the window closes first, then the
  // cursor, mouse and categories are put back. The early returns below are covered too.
  Restore restore(s);
  mouse_show(false);
  s.show_cursor(false);
  Window w = Window::open(help_window_spec(g_config), g_config.open_hook);
  if (!w) return;
  w.title("[ Help ]", TitlePos::Centre, g_config.window_attr);
  w.set_attr(g_config.text_attr);

  if (category <= 0) {
    w.puts("No help category defined.\nPress a key to continue.");
    wait_any_key();
    return;
  }
  // Binary mode keeps every byte as stored; the index offsets and the fixed-size records depend on
  // that.
  std::ifstream file(g_config.file, std::ios::binary);
  if (!file) {
    w.puts("Help file not found:  ");
    w.puts(g_config.file);
    w.puts("\nPress a key to continue.");
    wait_any_key();
    return;
  }
  auto entry = help_find(file, static_cast<uint16_t>(category));
  if (!entry) {
    w.puts("Help category not found:  " + std::to_string(category) + "\nPress a key to continue.");
    wait_any_key();
    return;
  }
  Viewer(w, file).run(entry->offset);
}

}  // namespace kit
