// The ncursesw backend. Screen rows and columns from 0, drawn in the middle of a larger
// terminal (org_row_, org_col_ its top left there), as a DOS emulator's window shows it.
#include "term/curses.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <fcntl.h>
#include <langinfo.h>
#include <ncursesw/curses.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <stdexcept>
#include <string>
#include <string_view>

#include "dos/cp437.h"
#include "dos/signals.h"

namespace term {

namespace {

// PC colour number (blue = 1, red = 4) to the curses one (red = 1, blue = 4).
constexpr short kPcToCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                  COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// A lone ESC waits this long for the rest of a sequence.
constexpr int kEscapeWaitMs = 40;

// The program draws nothing on the screen's last row: a terminal of 24 rows is enough (the
// row stays in the Screen and shows where there is room for it).
constexpr int kNeededRows = kit::kRows - 1;

CursesTerminal* g_active = nullptr;
int g_winch_pipe[2] = {-1, -1};

// What giving the terminal back takes, prepared while the backend starts so that a signal
// handler only writes bytes and sets modes: the modes found at start, and the codes that
// switch mouse reporting off, reset the attributes, show the cursor and leave the alternate
// screen (or, on a terminal without one, clear the screen, so that the shell starts clean).
struct GiveBack {
  int in_fd = -1, out_fd = -1;
  bool have_modes = false;
  termios modes{};
  char after_endwin[64] = {};  // mouse off; clear when there is no alternate screen
  char handed_over[256] = {};  // the same and more, when a child had the terminal
};
GiveBack g_give_back;

void write_all(int fd, const char* text) {
  size_t left = std::strlen(text);
  while (left > 0) {
    ssize_t n = ::write(fd, text, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text += n;
    left -= static_cast<size_t>(n);
  }
}

// A capability's string, empty when the terminal has none. Its padding delays ("$<50>" in
// a vt100's clear) are taken out: they are delays for tputs to make, and written
// as they stand they show on the sysop's screen.
std::string capability(const char* name) {
  const char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  std::string out;
  for (std::string_view rest(s); !rest.empty();) {
    if (rest.starts_with("$<")) {
      const size_t close = rest.find('>');
      const std::string_view spec = rest.substr(2, close == std::string_view::npos ? 0 : close - 2);
      const bool padding = close != std::string_view::npos && !spec.empty() &&
                           spec.find_first_not_of("0123456789.*/") == std::string_view::npos;
      if (padding) {
        rest.remove_prefix(close + 1);
        continue;
      }
    }
    out += rest.front();
    rest.remove_prefix(1);
  }
  return out;
}

void prepare_give_back(int in_fd, int out_fd) {
  GiveBack& g = g_give_back;
  g.in_fd = in_fd;
  g.out_fd = out_fd;
  static const char mouse_off[] = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
  const std::string rmcup = capability("rmcup");
  const std::string clear = capability("smcup").empty() ? capability("clear") : std::string();
  std::snprintf(g.after_endwin, sizeof g.after_endwin, "%s%s", mouse_off,
                clear.size() < 32 ? clear.c_str() : "");
  const std::string more = capability("sgr0") + capability("cnorm") + rmcup + clear;
  std::snprintf(g.handed_over, sizeof g.handed_over, "%s%s", mouse_off,
                more.size() < 200 ? more.c_str() : "");
}

// Gives the terminal back: through ncurses while it has the terminal; otherwise (a child
// had it, and may have been killed in any mode) by the modes and codes prepared at start.
void restore_terminal_now() {
  if (g_active == nullptr) return;
  const GiveBack& g = g_give_back;
  if (!isendwin()) {
    endwin();
    write_all(g.out_fd, g.after_endwin);
    return;
  }
  if (g.have_modes) ::tcsetattr(g.in_fd, TCSADRAIN, &g.modes);
  write_all(g.out_fd, g.handed_over);
}

void restore_on_signal(int) {
  const int saved = errno;
  restore_terminal_now();
  g_active = nullptr;
  errno = saved;
}

void on_winch(int) {
  const int saved = errno;
  if (g_winch_pipe[1] >= 0) {
    char c = 'w';
    ssize_t ignored = ::write(g_winch_pipe[1], &c, 1);
    (void)ignored;
  }
  errno = saved;
}

void at_exit_restore() { restore_terminal_now(); }

// The terminal's character set is the sysop's locale's where it names an 8-bit one
// (ISO-8859-1, KOI8-R); a UTF-8 locale, or C and POSIX, which tell nothing of the terminal,
// give UTF-8. Returns whether the terminal is an 8-bit one; the process's LC_CTYPE is then
// that locale, so that ncurses writes the terminal's own bytes.
bool take_terminal_charset() {
  if (std::strcmp(std::setlocale(LC_CTYPE, nullptr), "C") == 0) std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  if (std::strcmp(codeset, "UTF-8") == 0) return false;
  if (std::strcmp(codeset, "ANSI_X3.4-1968") != 0) return true;
  std::setlocale(LC_CTYPE, "C.UTF-8");
  return false;
}

// What an 8-bit terminal shows for a glyph its character set lacks: the line drawing,
// shades and arrows of its alternate character set (ncurses puts ASCII in where the
// terminal has none; double lines become single ones), else "?".
const cchar_t* stand_in(char32_t glyph) {
  switch (glyph) {
    case 0x2500:  // ─ ═
    case 0x2550:
      return WACS_HLINE;
    case 0x2502:  // │ ║
    case 0x2551:
      return WACS_VLINE;
    case 0x250C:  // ┌ ╒ ╓ ╔
    case 0x2552:
    case 0x2553:
    case 0x2554:
      return WACS_ULCORNER;
    case 0x2510:  // ┐ ╕ ╖ ╗
    case 0x2555:
    case 0x2556:
    case 0x2557:
      return WACS_URCORNER;
    case 0x2514:  // └ ╘ ╙ ╚
    case 0x2558:
    case 0x2559:
    case 0x255A:
      return WACS_LLCORNER;
    case 0x2518:  // ┘ ╛ ╜ ╝
    case 0x255B:
    case 0x255C:
    case 0x255D:
      return WACS_LRCORNER;
    case 0x251C:  // ├ ╞ ╟ ╠
    case 0x255E:
    case 0x255F:
    case 0x2560:
      return WACS_LTEE;
    case 0x2524:  // ┤ ╡ ╢ ╣
    case 0x2561:
    case 0x2562:
    case 0x2563:
      return WACS_RTEE;
    case 0x252C:  // ┬ ╤ ╥ ╦
    case 0x2564:
    case 0x2565:
    case 0x2566:
      return WACS_TTEE;
    case 0x2534:  // ┴ ╧ ╨ ╩
    case 0x2567:
    case 0x2568:
    case 0x2569:
      return WACS_BTEE;
    case 0x253C:  // ┼ ╪ ╫ ╬
    case 0x256A:
    case 0x256B:
    case 0x256C:
      return WACS_PLUS;
    case 0x2591:  // ░ ▒ ▓
    case 0x2592:
    case 0x2593:
      return WACS_CKBOARD;
    case 0x2588:  // █
      return WACS_BLOCK;
    case 0x2191:  // ↑ ▲
    case 0x25B2:
      return WACS_UARROW;
    case 0x2193:  // ↓ ▼
    case 0x25BC:
      return WACS_DARROW;
    case 0x2190:  // ← ◄
    case 0x25C4:
      return WACS_LARROW;
    case 0x2192:  // → ►
    case 0x25BA:
      return WACS_RARROW;
    case 0x2666:  // ♦
      return WACS_DIAMOND;
    case 0x2219:  // ∙
      return WACS_BULLET;
    case 0x2264:  // ≤
      return WACS_LEQUAL;
    case 0x2265:  // ≥
      return WACS_GEQUAL;
    case 0x03C0:  // π
      return WACS_PI;
    default:
      return nullptr;
  }
}

// Whether the locale's character set holds the character.
bool in_charset(wchar_t wc) {
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  return std::wcrtomb(bytes, wc, &state) != static_cast<size_t>(-1);
}

// The code-page-437 byte of each byte 0x80-0xFF of the locale's 8-bit character set (0 for
// a byte without one).
std::array<unsigned char, 128> cp437_of_high_bytes() {
  const std::string charset = nl_langinfo(CODESET);
  std::array<unsigned char, 128> table{};
  for (int b = 0x80; b <= 0xFF; ++b) {
    const std::string cp = dos::charset_to_cp437(std::string(1, static_cast<char>(b)), charset);
    if (cp.size() == 1 && cp[0] != '?') table[b - 0x80] = static_cast<unsigned char>(cp[0]);
  }
  return table;
}

}  // namespace

CursesTerminal::CursesTerminal(const CursesOptions& options) : opt_(options) {
  const bool eight_bit = take_terminal_charset();
  out_ = opt_.out != nullptr ? opt_.out : stdout;
  if (opt_.signals) {
    if (g_winch_pipe[0] < 0 && ::pipe(g_winch_pipe) == 0) {
      for (int fd : g_winch_pipe) {
        int fl = ::fcntl(fd, F_GETFL);
        ::fcntl(fd, F_SETFL, fl | O_NONBLOCK);
      }
    }
    struct sigaction sa {};
    sa.sa_handler = on_winch;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGWINCH, &sa, nullptr);  // before ncurses, which then leaves it alone
    dos::add_ending_signal_step(dos::EndingPhase::Terminal, restore_on_signal);
    dos::catch_ending_signals();
    static bool registered = false;
    if (!registered) {
      std::atexit(at_exit_restore);
      registered = true;
    }
  }
  termios modes{};
  const bool have_modes = ::tcgetattr(opt_.in_fd, &modes) == 0;
  in_file_.reset(::fdopen(::dup(opt_.in_fd), "r"));
  scr_ = newterm(opt_.term, out_, in_file_.get());
  // A terminal that cannot place the cursor (TERM=dumb, a printing terminal) cannot show
  // the screen: it is refused as one without a description is.
  if (scr_ != nullptr && capability("cup").empty()) {
    endwin();
    delscreen(scr_);
    scr_ = nullptr;
  }
  if (scr_ == nullptr) {
    // No terminal to take: the reason goes to the caller, which decides how to end. (Only a
    // terminal lost in the middle of a wait without time-out ends the process, in poll.)
    in_file_.reset();
    const char* name = opt_.term ? opt_.term : std::getenv("TERM");
    throw std::runtime_error(std::string("Cannot use the terminal (TERM=") + (name ? name : "") +
                             ")");
  }
  set_term(scr_);
  for (int b = 0; b < 256; ++b) {
    const char32_t glyph = dos::cp437_glyph(static_cast<unsigned char>(b));
    glyphs_[b] = static_cast<wchar_t>(glyph);
    if (!eight_bit || in_charset(glyphs_[b])) continue;
    // The alternate character set exists only now that the terminal is known.
    wchar_t text[CCHARW_MAX + 1] = {};
    attr_t attrs = A_NORMAL;
    short pair = 0;
    const cchar_t* alt = stand_in(glyph);
    if (alt != nullptr && getcchar(alt, text, &attrs, &pair, nullptr) != ERR && text[0] != 0) {
      glyphs_[b] = text[0];
      glyph_attrs_[b] = static_cast<int>(attrs & A_ALTCHARSET);
    } else {
      glyphs_[b] = L'?';
    }
  }
  if (eight_bit) decoder_.use_8bit_charset(cp437_of_high_bytes());
  prepare_give_back(opt_.in_fd, ::fileno(out_));
  g_give_back.have_modes = have_modes;
  g_give_back.modes = modes;
  g_active = this;
  active_ = true;
  raw();
  noecho();
  nonl();
  keypad(stdscr, FALSE);
  meta(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  leaveok(stdscr, TRUE);
  curs_set(0);
  if (has_colors() && start_color() == OK) {
    bright16_ = COLORS >= 16 && COLOR_PAIRS >= 128;
    colour_ = bright16_ || (COLORS >= 8 && COLOR_PAIRS >= 64);
    // Pair 0 is the terminal's own default colours (dark on light in some): used for
    // light grey on black only when there is no pair to spare.
    pair_base_ = COLOR_PAIRS > (bright16_ ? 128 : 64) ? 1 : 0;
    // Pair 0 is then never drawn with: as the terminal's own colours, what ncurses sends to
    // go back to it after every update is one short reset instead of three.
    if (pair_base_ == 1) assume_default_colors(-1, -1);
    // The pairs are set up as they are first drawn with (attr_of): a start draws only a
    // few of the 128.
  }
  mouse_reporting(true);
  // Nothing is drawn yet: the program's first screen is the first thing sent (a blank one
  // before it would cost a whole screen of output at every start).
  read_size();
}

CursesTerminal::~CursesTerminal() {
  if (active_) {
    mouse_reporting(false);
    endwin();
    // Without an alternate screen the program's last screen would stay under the shell.
    if (g_active == this) write_all(g_give_back.out_fd, g_give_back.after_endwin);
  }
  if (g_active == this) g_active = nullptr;
  delscreen(scr_);
}

void CursesTerminal::mouse_reporting(bool on) {
  if (!opt_.mouse) return;
  std::fputs(on ? "\x1b[?1000h\x1b[?1002h\x1b[?1006h" : "\x1b[?1006l\x1b[?1002l\x1b[?1000l", out_);
  std::fflush(out_);
}

// Colour pairs: light grey on black comes first, so that with 64 pairs it can be pair 0 and
// the other 63 hold the eight colours (128 the sixteen foregrounds).
short CursesTerminal::pair_index(int fg, int bg) const {
  const int per_bg = bright16_ ? 16 : 8;
  return static_cast<short>(pair_base_ + bg * per_bg + (7 - (fg & 7)) + (fg & 8));
}

int CursesTerminal::attr_of(uint8_t pc, short* pair) {
  int a = A_NORMAL;
  if (pc & 0x80) a |= A_BLINK;
  const int fg = pc & 0x0F, bg = (pc >> 4) & 0x07;
  if (colour_ && !mono_) {
    const int colour_fg = bright16_ ? fg : fg & 7;
    *pair = pair_index(colour_fg, bg);
    if (!bright16_ && (fg & 8)) a |= A_BOLD;
    // Light grey on black in pair 0 is the terminal's own pair: nothing to set up.
    if (*pair != 0 && !pair_ready_[static_cast<size_t>(*pair)]) {
      init_pair(*pair, static_cast<short>(kPcToCurses[colour_fg & 7] + (colour_fg & 8)),
                kPcToCurses[bg]);
      pair_ready_[static_cast<size_t>(*pair)] = true;
    }
    return a;
  }
  // Without colours, or in monochrome mode: the attributes the kit maps everything to.
  *pair = 0;
  if (bg == 7) return a | A_REVERSE;
  if (fg & 8) a |= A_BOLD;
  if ((fg & 7) == 1 && bg == 0) a |= A_UNDERLINE;
  if (fg == 0 && bg == 0) a |= A_INVIS;
  return a;
}

void CursesTerminal::set_monochrome(bool on) {
  if (on == mono_) return;
  mono_ = on;
  valid_ = false;  // every cell again, in the other rendering
}

CursesTerminal::Look CursesTerminal::look_of(const kit::Cell& cell) {
  Look l;
  l.attrs = attr_of(cell.attr, &l.pair) | glyph_attrs_[cell.ch];
  l.glyph = glyphs_[cell.ch];
  return l;
}

namespace {

void set_cchar(cchar_t& cc, wchar_t glyph, int attrs, short pair) {
  wchar_t text[2] = {glyph, L'\0'};
  setcchar(&cc, text, static_cast<attr_t>(attrs), pair, nullptr);
}

}  // namespace

void CursesTerminal::draw_cell(int row, int col, const kit::Cell& cell) {
  const Look l = look_of(cell);
  cchar_t cc;
  set_cchar(cc, l.glyph, l.attrs, l.pair);
  mvadd_wch(row, col, &cc);
}

void CursesTerminal::present(const kit::Screen& screen) {
  wanted_.restore(screen.cells());
  if (!active_) return;
  if (too_small_) {
    draw_too_small();
    return;
  }
  const auto& want = screen.cells();
  const auto& have = drawn_.cells();
  const int rows = std::min(LINES - org_row_, kit::kRows);
  // Each run of changed cells of a row goes to ncurses in one call: its characters are
  // single glyphs that need none of the processing a character added one by one gets.
  cchar_t run[kit::kCols];
  for (int r = 0; r < rows; ++r) {
    const size_t line = static_cast<size_t>(r) * kit::kCols;
    auto changed = [&](int c) { return !valid_ || !(have[line + c] == want[line + c]); };
    for (int c = 0; c < kit::kCols;) {
      if (!changed(c)) {
        ++c;
        continue;
      }
      const int start = c;
      int n = 0;
      for (; c < kit::kCols && changed(c); ++c) {
        const Look l = look_of(want[line + c]);
        set_cchar(run[n++], l.glyph, l.attrs, l.pair);
      }
      mvadd_wchnstr(org_row_ + r, org_col_ + start, run, n);
    }
  }
  drawn_.restore(want);
  valid_ = true;
  flush();
}

void CursesTerminal::flush() {
  if (!too_small_) {
    const bool shown = cur_visible_ && org_row_ + cur_row_ < LINES;
    leaveok(stdscr, shown ? FALSE : TRUE);
    if (shown) move(org_row_ + cur_row_, org_col_ + cur_col_);
    curs_set(shown ? 1 : 0);
  }
  refresh();
}

void CursesTerminal::set_cursor(int row, int col, bool visible) {
  if (row == cur_row_ && col == cur_col_ && visible == cur_visible_) return;
  cur_row_ = std::clamp(row, 0, kit::kRows - 1);
  cur_col_ = std::clamp(col, 0, kit::kCols - 1);
  cur_visible_ = visible;
  if (!active_) return;
  if (too_small_)
    draw_too_small();  // a question may have come up or gone
  else
    flush();
}

// The message, and below it, while the program waits for an answer at the cursor (the quit
// question of Alt-X, a field), the rows of the Screen around the cursor as far as they fit,
// shifted so that the cursor shows.
void CursesTerminal::draw_too_small() {
  erase();
  attrset(A_NORMAL);
  mvaddnstr(0, 0, "Orvane needs a terminal of at least 80x24.", COLS);
  char size[64];
  std::snprintf(size, sizeof size, "This one is %dx%d: please make it larger.", COLS, LINES);
  mvaddnstr(1, 0, size, COLS);
  bool cursor = false;
  if (cur_visible_ && LINES > 3 && COLS > 0) {
    const int first_line = 3;
    const int room = std::min(LINES - first_line, 3);
    const int top = std::clamp(cur_row_ - room / 2, 0, kit::kRows - room);
    const int left = std::clamp(cur_col_ - COLS / 2, 0, std::max(0, kit::kCols - COLS));
    const auto& cells = wanted_.cells();
    for (int r = 0; r < room; ++r)
      for (int c = 0; c < COLS && left + c < kit::kCols; ++c)
        draw_cell(first_line + r, c, cells[(top + r) * kit::kCols + left + c]);
    move(first_line + cur_row_ - top, cur_col_ - left);
    cursor = true;
  }
  curs_set(cursor ? 1 : 0);
  refresh();
  valid_ = false;
}

bool CursesTerminal::passes_while_small(const kit::InputEvent& ev) const {
  // Alt-X asks to quit; the answer to a question at the cursor shows in the view above.
  if (ev.kind != kit::InputEvent::Kind::Key) return false;
  return ev.key == kit::keys::AltX || cur_visible_;
}

kit::InputEvent CursesTerminal::on_screen(kit::InputEvent ev) const {
  if (ev.kind == kit::InputEvent::Kind::Mouse) {
    ev.mouse.row = std::clamp(ev.mouse.row - org_row_, 0, kit::kRows - 1);
    ev.mouse.col = std::clamp(ev.mouse.col - org_col_, 0, kit::kCols - 1);
  }
  return ev;
}

bool CursesTerminal::read_size() {
  struct winsize ws {};
  int fd = ::fileno(out_);
  if (fd >= 0 && ::ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
    resizeterm(ws.ws_row, ws.ws_col);
  too_small_ = LINES < kNeededRows || COLS < kit::kCols;
  // Centred in a larger terminal; at 80x24 the top row stays on the first line.
  org_row_ = too_small_ ? 0 : std::max(0, (LINES - kit::kRows) / 2);
  org_col_ = too_small_ ? 0 : std::max(0, (COLS - kit::kCols) / 2);
  if (too_small_) {
    draw_too_small();
    return false;
  }
  // The next screen clears the terminal and sends every cell.
  erase();
  clearok(curscr, TRUE);
  valid_ = false;
  return true;
}

void CursesTerminal::handle_resize() {
  if (read_size()) present(wanted_);
}

std::optional<kit::InputEvent> CursesTerminal::poll(int timeout_ms) {
  // Bytes that decode to nothing (dropped sequences) must not stretch the wait: it ends at
  // its deadline whatever arrives.
  using Steady = std::chrono::steady_clock;
  const Steady::time_point deadline =
      Steady::now() + std::chrono::milliseconds(std::max(timeout_ms, 0));
  auto remaining = [&]() -> int {
    if (timeout_ms < 0) return -1;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now());
    return static_cast<int>(std::max<int64_t>(left.count(), 0));
  };
  // The terminal is gone (hung up, closed, unusable): nothing will come. A wait with a
  // time-out sleeps it out instead of spinning; a wait without one cannot end.
  auto gone = [&]() -> std::optional<kit::InputEvent> {
    if (timeout_ms < 0) {
      restore_terminal_now();
      std::exit(1);
    }
    const int left = remaining();
    if (left > 0) ::poll(nullptr, 0, left);
    return std::nullopt;
  };
  for (;;) {
    if (auto ev = decoder_.next(false)) {
      // Keys typed on a screen the sysop cannot see are dropped.
      if (too_small_ && !passes_while_small(*ev)) continue;
      return on_screen(*ev);
    }
    const bool partial = decoder_.pending();
    int wait = remaining();
    if (partial && (wait < 0 || wait > kEscapeWaitMs)) wait = kEscapeWaitMs;
    struct pollfd fds[2] = {{opt_.in_fd, POLLIN, 0}, {g_winch_pipe[0], POLLIN, 0}};
    const int n = ::poll(fds, g_winch_pipe[0] >= 0 ? 2 : 1, wait);
    if (n < 0) {
      if (errno == EINTR) continue;
      return gone();
    }
    if (n == 0) {
      if (partial) {
        if (auto ev = decoder_.next(true)) {
          if (!too_small_ || passes_while_small(*ev)) return on_screen(*ev);
        }
        if (remaining() == 0) return std::nullopt;
        continue;
      }
      return std::nullopt;
    }
    if (g_winch_pipe[0] >= 0 && (fds[1].revents & POLLIN)) {
      char drain[64];
      while (::read(g_winch_pipe[0], drain, sizeof drain) > 0) {
      }
      const bool was_small = too_small_;
      handle_resize();
      if (!too_small_ || was_small != too_small_)
        return kit::InputEvent{kit::InputEvent::Kind::Resize, 0, {}};
    }
    if (fds[0].revents & POLLNVAL) return gone();
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      char buf[256];
      const ssize_t got = ::read(opt_.in_fd, buf, sizeof buf);
      if (got > 0) {
        decoder_.feed(std::string_view(buf, static_cast<size_t>(got)));
      } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
        return gone();
      }
    }
    if (remaining() == 0 && !decoder_.pending()) return std::nullopt;
  }
}

void CursesTerminal::beep() { ::beep(); }

void CursesTerminal::suspend() {
  if (!active_) return;
  mouse_reporting(false);
  endwin();
  active_ = false;
  // The child gets a clean screen in light grey on black.
  std::fputs("\x1b[0m", out_);
  std::fputs(capability("clear").c_str(), out_);
  std::fflush(out_);
}

void CursesTerminal::resume() {
  if (active_) return;
  active_ = true;
  reset_prog_mode();
  mouse_reporting(true);
  handle_resize();
}

}  // namespace term
