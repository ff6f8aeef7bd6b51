// The ending-signal handler: cleanup steps, then the default action of the signal itself.
#include "dos/signals.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace dos {
namespace {

constexpr size_t kMaxSteps = 16;
struct Step {
  EndingPhase phase;
  EndingSignalStep run;
};
std::array<Step, kMaxSteps> steps{};
volatile sig_atomic_t step_count = 0;

void on_ending_signal(int sig) {
  // The other ending signals are blocked while this runs (sa_mask): the steps run once.
  for (EndingPhase phase : {EndingPhase::Children, EndingPhase::Files, EndingPhase::Terminal})
    for (sig_atomic_t i = 0; i < step_count; ++i)
      if (steps[static_cast<size_t>(i)].phase == phase) steps[static_cast<size_t>(i)].run(sig);
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(sig, &dfl, nullptr);
  sigset_t just;
  sigemptyset(&just);
  sigaddset(&just, sig);
  ::raise(sig);  // pending until the signal is unblocked below
  ::sigprocmask(SIG_UNBLOCK, &just, nullptr);
  // A signal whose default action was not carried out (it cannot happen for these, but a
  // step may have changed things): end as the signal would have.
  ::_exit(128 + sig);
}

}  // namespace

const std::vector<int>& ending_signals() {
  static const std::vector<int> list = [] {
    std::vector<int> v = {SIGHUP,  SIGINT,    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                          SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
                          SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGSYS,  SIGXFSZ};
#ifdef SIGSTKFLT
    v.push_back(SIGSTKFLT);
#endif
#ifdef SIGPWR
    v.push_back(SIGPWR);
#endif
    for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) v.push_back(s);
    return v;
  }();
  return list;
}

void add_ending_signal_step(EndingPhase phase, EndingSignalStep step) {
  for (sig_atomic_t i = 0; i < step_count; ++i)
    if (steps[static_cast<size_t>(i)].run == step) return;
  if (static_cast<size_t>(step_count) >= kMaxSteps) return;
  steps[static_cast<size_t>(step_count)] = {phase, step};
  step_count = step_count + 1;  // the step is in place before the handler can see it
}

void catch_ending_signals() {
  struct sigaction sa {};
  sa.sa_handler = on_ending_signal;
  sigemptyset(&sa.sa_mask);
  for (int s : ending_signals()) sigaddset(&sa.sa_mask, s);
  sa.sa_flags = SA_RESTART;
  for (int s : ending_signals()) {
    struct sigaction old {};
    if (::sigaction(s, nullptr, &old) != 0) continue;
    if (old.sa_handler == SIG_IGN) continue;
    ::sigaction(s, &sa, nullptr);
  }
}

}  // namespace dos
