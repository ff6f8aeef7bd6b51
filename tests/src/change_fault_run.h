// Running a change with the change set's fault set at one step (dos/change_set.h), as the
// tests of "a change is whole or not made at all" do step after step until the change gets
// past every step.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "dos/change_set.h"

namespace orvtest {

// Runs `act` (true when it succeeded) with the fault at `step`: with `kill` in a child
// killed there, else in this process, failing there, `ok` then what `act` returned. True
// when `act` got past every step: the child ended of itself, or the fault was not reached.
template <class Act>
bool run_with_change_fault(int step, bool kill, Act&& act, bool& ok) {
  if (kill) {
    const pid_t pid = ::fork();
    EXPECT_GE(pid, 0);
    if (pid < 0) return true;
    if (pid == 0) {
      dos::detail::set_change_fault(step, true);
      ::_exit(act() ? 0 : 1);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    return WIFEXITED(status);
  }
  dos::detail::set_change_fault(step, false);
  ok = act();
  const bool finished = !dos::detail::change_fault_reached();
  dos::detail::set_change_fault(0, false);
  return finished;
}

}  // namespace orvtest
