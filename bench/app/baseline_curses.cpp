// The baseline of the start-up benchmark: an ncurses program that draws one full screen of
// text with a bar on the top row and exits.
#include <curses.h>

#include <clocale>

int main() {
  std::setlocale(LC_ALL, "");
  initscr();
  raw();
  noecho();
  start_color();
  init_pair(1, COLOR_YELLOW, COLOR_BLUE);
  for (int r = 0; r < 24; ++r)
    for (int c = 0; c < 80; ++c) mvaddch(r, c, ACS_CKBOARD);
  attron(COLOR_PAIR(1));
  mvaddstr(0, 0, " Users  Files  Netmail  Bulletins  Screens  General                   Exit ");
  attroff(COLOR_PAIR(1));
  refresh();
  endwin();
  return 0;
}
