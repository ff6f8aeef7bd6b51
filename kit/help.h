// Context help: the F1 viewer over the program's help file, and the reader of that file.
// Window positions are screen rows and columns from 0; the file is read afresh on every
// request and nothing of it stays in memory between requests.
//
// The program calls help_install() once at start-up, with the path of ORVANE.HLP beside its
// own executable and add_shadow as the open hook; from then on F1 at any key wait shows the
// category in force (Session::category_in_force). Commands set, push and pop categories on
// the Session (screen_category, push_category, pop_category); menus and forms set
// item_category for the entry or field under the cursor.
//
// Help file layout (little-endian): the line "*I" CR LF; index records of 36 bytes (number
// u16, name of 30 bytes NUL-terminated, offset u32 of the text's first line) ended by a record
// whose offset is 0xFFFFFFFF or by the end of the file; then the texts: CR LF lines of at most
// 79 characters, "*P" ending a page, "*E" (or the end of the file) ending the category.
// Text between two carets is a link to the category of that name; "^^" is one caret.
#pragma once
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/window.h"

namespace kit {

// ---- The viewer ----

struct HelpConfig {
  std::string file;            // the help file as the program names it (a Linux path)
  uint8_t window_attr = 0x4E;  // border, title and page hint
  uint8_t text_attr = 0x4F;
  uint8_t link_attr = 0x4F;
  uint8_t bar_attr = 0x74;     // selection bar over a link
  Window::OpenHook open_hook;  // run when the help window opens (the program's add_shadow)
};

// Remembers the configuration and binds F1 in the current session's hot keys to
// help_show(category_in_force()).
void help_install(const HelpConfig& config);
// The configuration in use (defaults until help_install).
const HelpConfig& help_config();

// Shows the viewer for a category (0: none in force) and returns when the sysop leaves it
// with Esc, or after the key that follows a message. Everything on the screen, the text
// cursor and the help categories are as they were afterwards. Does nothing when called while
// the viewer is already open.
void help_show(int category);
// The same for the category in force.
void help_show_in_force();

// ---- The reader (pure over a stream; the viewer and the tests use it) ----

inline constexpr int kHelpNameSize = 30;  // name field, NUL included
inline constexpr int kHelpRecordSize = 36;
inline constexpr int kHelpLineMax = 79;    // longer lines are read as several lines
inline constexpr int kHelpPageLinks = 20;  // links on a page beyond this are plain text
inline constexpr uint32_t kHelpIndexEnd = 0xFFFFFFFFu;

struct HelpIndexEntry {
  uint16_t number = 0;
  std::string name;  // up to its NUL (or all 30 bytes)
  uint32_t offset = 0;
  bool operator==(const HelpIndexEntry&) const = default;
};

// The whole index; empty when the file does not begin with the "*I" line.
std::vector<HelpIndexEntry> help_read_index(std::istream& in);
// The first record with that number / with that name (compared without regard to case).
std::optional<HelpIndexEntry> help_find(std::istream& in, uint16_t number);
std::optional<HelpIndexEntry> help_find(std::istream& in, std::string_view name);

struct HelpPage {
  std::vector<std::string> lines;  // without CR LF, each at most 79 characters
  bool has_next = false;           // ended by "*P"
  bool exists = false;             // false: the category has fewer pages
};
// Page `page` (from 0) of the text starting at `offset`, found by counting "*P" lines.
HelpPage help_read_page(std::istream& in, uint32_t offset, int page);

// A text line cut into plain text and links ("^^" already turned into one caret).
struct HelpSpan {
  std::string text;
  bool link = false;
  bool operator==(const HelpSpan&) const = default;
};
std::vector<HelpSpan> help_split_line(std::string_view line);

}  // namespace kit
