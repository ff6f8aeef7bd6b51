// The ending-signal handler: its steps run phase by phase, then the process ends with the
// signal's own status; a signal the program ignores stays ignored. Each case runs in a
// child process of the test, which the test kills by its process id.
#include "dos/signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "tree.h"

namespace {

int marks_fd = -1;  // where the steps of the child write what they did

void mark(const char* what) {
  ssize_t ignored = ::write(marks_fd, what, std::strlen(what));
  (void)ignored;
}
void terminal_step(int) { mark("terminal;"); }
void files_step(int) { mark("files;"); }
void children_step(int) { mark("children;"); }

// Forks a child that adds the steps (in the reverse of their phase order), ignores
// `ignored` when it is not 0, catches the ending signals and waits; returns its pid once it
// is ready.
pid_t start_child(const std::string& marks, int ignored) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  pid_t pid = ::fork();
  if (pid == 0) {
    marks_fd = ::open(marks.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0600);
    dos::add_ending_signal_step(dos::EndingPhase::Terminal, terminal_step);
    dos::add_ending_signal_step(dos::EndingPhase::Files, files_step);
    dos::add_ending_signal_step(dos::EndingPhase::Children, children_step);
    dos::add_ending_signal_step(dos::EndingPhase::Files, files_step);  // once only
    if (ignored != 0) ::signal(ignored, SIG_IGN);
    dos::catch_ending_signals();
    ssize_t ignored_write = ::write(ready[1], "r", 1);
    (void)ignored_write;
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char c;
  ssize_t got = ::read(ready[0], &c, 1);
  ::close(ready[0]);
  return got == 1 ? pid : -1;
}

TEST(EndingSignals, StepsRunInPhaseOrderThenTheSignalEndsTheProcess) {
  dostest::TempTree t;
  for (int sig : {SIGTERM, SIGHUP, SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGVTALRM, SIGRTMIN + 3}) {
    SCOPED_TRACE(strsignal(sig));
    pid_t pid = start_child(t.path("marks"), 0);
    ASSERT_GT(pid, 0);
    dostest::ChildGuard child(pid);
    ::kill(pid, sig);
    int status = child.wait();
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), sig);
    EXPECT_EQ(t.read("marks"), "children;files;terminal;");
  }
}

TEST(EndingSignals, AnIgnoredSignalStaysIgnored) {
  dostest::TempTree t;
  pid_t pid = start_child(t.path("marks"), SIGUSR1);
  ASSERT_GT(pid, 0);
  dostest::ChildGuard child(pid);
  ::kill(pid, SIGUSR1);
  // The child goes on; SIGTERM, sent after, is the one that ends it.
  ::kill(pid, SIGTERM);
  int status = child.wait();
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_EQ(t.read("marks"), "children;files;terminal;");
}

TEST(EndingSignals, ListHoldsTheSignalsThatEndAProcessAndNoOthers) {
  const auto& list = dos::ending_signals();
  auto has = [&](int s) { return std::find(list.begin(), list.end(), s) != list.end(); };
  for (int s : {SIGHUP, SIGTERM, SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGSEGV, SIGRTMAX})
    EXPECT_TRUE(has(s)) << strsignal(s);
  for (int s : {SIGKILL, SIGSTOP, SIGTSTP, SIGCONT, SIGCHLD, SIGWINCH, SIGURG, SIGTTIN})
    EXPECT_FALSE(has(s)) << strsignal(s);
}

}  // namespace
