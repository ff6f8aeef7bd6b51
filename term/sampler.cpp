// kit-sampler: the kit's windows on the real terminal, to try the curses backend by hand.
// Usage: kit-sampler [-m] [-p MASK]   (-m: monochrome attributes; -p: the file picker's mask,
// a DOS wildcard path over the ORVDRIVES drives or a Linux path; "*.*" when not given)
#include <cstdio>
#include <cstring>
#include <string>

#include "dos/path.h"
#include "kit/clock.h"
#include "kit/session.h"
#include "term/curses.h"
#include "term/sampler_app.h"

int main(int argc, char** argv) {
  bool mono = false;
  std::string mask = "*.*";
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-m") == 0) {
      mono = true;
    } else if (std::strcmp(argv[i], "-p") == 0 && i + 1 < argc) {
      mask = argv[++i];
    } else {
      std::fprintf(stderr, "Usage: kit-sampler [-m] [-p MASK]\n");
      return 2;
    }
  }
  dos::init_drives_from_env();
  kit::SystemClock clock;
  term::CursesTerminal terminal;
  kit::Session session(terminal, clock);
  session.set_monochrome(mono);
  return term::run_sampler(session, mask, [] {
    std::printf("This stands for a child program. Press Enter to go back.\n");
    std::fflush(stdout);
    int c;
    while ((c = std::getchar()) != '\n' && c != EOF) {
    }
  });
}
