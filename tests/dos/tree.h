// Test fixtures of the dos tests: a real temporary directory tree that is removed again,
// and environment variables set for one test and put back afterwards.
#pragma once
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dostest {

class TempTree {
 public:
  TempTree();
  ~TempTree();
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const std::string& root() const { return root_; }
  // The Linux path of `rel` below the root.
  std::string path(std::string_view rel) const;
  // Creates a file (and its parent directories) with these bytes and mode.
  void file(std::string_view rel, std::string_view bytes, mode_t mode = 0644) const;
  void dir(std::string_view rel) const;
  std::string read(std::string_view rel) const;
  // The names in a directory, sorted.
  std::vector<std::string> list(std::string_view rel) const;

 private:
  std::string root_;
};

// A child process of a test, killed and reaped when the test leaves early.
class ChildGuard {
 public:
  explicit ChildGuard(pid_t pid) : pid_(pid) {}
  ~ChildGuard();
  ChildGuard(const ChildGuard&) = delete;
  ChildGuard& operator=(const ChildGuard&) = delete;
  // Waits for the child to end and returns its wait status (-1 when waiting failed).
  int wait();

 private:
  pid_t pid_;
};

class EnvVar {
 public:
  EnvVar(const char* name, std::optional<std::string> value);
  ~EnvVar();
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace dostest
