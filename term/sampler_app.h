// The kit sampler: a few windows that show the colours, the box and symbol characters and
// an echo of every key and mouse event, on whatever terminal the session has. Used by the
// kit-sampler program and by the tests that compare the real backend with the memory one.
#pragma once
#include <functional>

#include "kit/session.h"

namespace term {

// Runs until Alt-X is answered with yes. `run_child` is called for the S key between the
// session's suspend() and resume().
int run_sampler(kit::Session& session, const std::function<void()>& run_child = {});

}  // namespace term
