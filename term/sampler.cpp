// kit-sampler: the kit's windows on the real terminal, to try the curses backend by hand.
// Usage: kit-sampler [-m]   (-m: monochrome attributes)
#include <cstdio>
#include <cstring>
#include <string>

#include "kit/clock.h"
#include "kit/session.h"
#include "term/curses.h"
#include "term/sampler_app.h"

int main(int argc, char** argv) {
  bool mono = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-m") == 0) {
      mono = true;
    } else {
      std::fprintf(stderr, "Usage: kit-sampler [-m]\n");
      return 2;
    }
  }
  kit::SystemClock clock;
  term::CursesTerminal terminal;
  kit::Session session(terminal, clock);
  session.set_monochrome(mono);
  return term::run_sampler(session, [] {
    std::printf("This stands for a child program. Press Enter to go back.\n");
    std::fflush(stdout);
    int c;
    while ((c = std::getchar()) != '\n' && c != EOF) {
    }
  });
}
