// wait_key_on_tty: one key from /dev/tty without echo, the terminal mode put back.
#include "app/tty_wait.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include "dos/handles.h"

namespace orv {

void wait_key_on_tty() {
  dos::UniqueFd tty(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!tty) return;
  const int fd = tty.get();
  termios old{};
  if (::tcgetattr(fd, &old) != 0) return;
  termios raw = old;
  raw.c_lflag &= ~(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(fd, TCSANOW, &raw);
  unsigned char buf[64];
  ssize_t got = ::read(fd, buf, 1);
  if (got == 1 && buf[0] == 0x1B) {
    // The rest of an escape sequence arrives at once; a tenth of a second ends it.
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 1;
    ::tcsetattr(fd, TCSANOW, &raw);
    while (::read(fd, buf, sizeof buf) > 0) {
    }
  }
  ::tcsetattr(fd, TCSANOW, &old);
}

}  // namespace orv
