// The kit sampler: a few windows that show the colours, the box and symbol characters and
// an echo of every key and mouse event, on whatever terminal the session has. Used by the
// kit-sampler program and by the tests that compare the real backend with the memory one.
#pragma once
#include <functional>
#include <string>

#include "kit/session.h"

namespace term {

// Runs until Alt-X is answered with yes. `run_child` is called for the S key between the
// session's suspend() and resume().
int run_sampler(kit::Session& session, const std::function<void()>& run_child = {});

// The same, with the file picker (the P key) listing `pick_mask` ("C:\*.*", "/tmp/x/*.*").
// M opens a bar menu, F a small form; each echoes its outcome in the Keys window.
int run_sampler(kit::Session& session, const std::string& pick_mask,
                const std::function<void()>& run_child);

}  // namespace term
