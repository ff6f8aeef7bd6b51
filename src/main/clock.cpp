// update_clock, through dos::local_now() so tests can fix the time.
#include "main/clock.h"

#include <cstdio>

#include "dos/clock.h"
#include "kit/session.h"
#include "kit/window.h"
#include "main/glob.h"

namespace orv {

void update_clock() {
  std::tm t = dos::local_now();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02u:%02u:%02u", unsigned(t.tm_hour) % 100,
                unsigned(t.tm_min) % 100, unsigned(t.tm_sec) % 100);
  kit::print_screen(23, 71, 0x1F, buf);
  kit::Session::current().refresh();
  if (!ignoreDV) give_dv_time();
}

void give_dv_time() {}

}  // namespace orv
