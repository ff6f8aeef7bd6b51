// A kit session on the memory terminal with a fake clock, for screen tests.
#pragma once
#include "kit/clock.h"
#include "kit/session.h"
#include "term/memory.h"

namespace kit_test {

struct KitFixture {
  kit::FakeClock clock;
  term::MemoryTerminal term{&clock};
  kit::Session session{term, clock};
};

}  // namespace kit_test
