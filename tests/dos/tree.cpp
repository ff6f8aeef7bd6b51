// The temporary tree and environment fixtures of the dos tests.
#include "tree.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace dostest {

// Builds a scratch directory and environment settings for a test and undoes them in destructors,
// so that cleanup also happens when a test returns early. Relative names go through path(), which
// puts them below the root made here. ChildGuard does the same for a process.
TempTree::TempTree() {
  std::string templ = (fs::temp_directory_path() / "dostestXXXXXX").string();
  if (!::mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
  root_ = templ;
}

TempTree::~TempTree() {
  // The error_code form does not throw on a failed removal, as a destructor must not.
  std::error_code ec;
  fs::remove_all(root_, ec);
}

std::string TempTree::path(std::string_view rel) const {
  return rel.empty() ? root_ : root_ + "/" + std::string(rel);
}

void TempTree::file(std::string_view rel, std::string_view bytes, mode_t mode) const {
  fs::path p = path(rel);
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closed before chmod, so the bytes are written while the file still has its default mode; chmod
  // also sets the exact mode whatever the umask.
  out.close();
  ::chmod(p.c_str(), mode);
}

void TempTree::dir(std::string_view rel) const { fs::create_directories(path(rel)); }

std::string TempTree::read(std::string_view rel) const {
  std::ifstream in(path(rel), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> TempTree::list(std::string_view rel) const {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(path(rel))) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

EnvVar::EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
  // Copied before setenv, which may invalidate the pointer.
  if (const char* v = std::getenv(name)) old_ = v;
  if (value)
    ::setenv(name, value->c_str(), 1);
  else
    ::unsetenv(name);
}

EnvVar::~EnvVar() {
  if (old_)
    ::setenv(name_.c_str(), old_->c_str(), 1);
  else
    ::unsetenv(name_.c_str());
}

ChildGuard::~ChildGuard() {
  // wait() sets the pid to -1, and kill with -1 would signal every process it may reach.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
}

int ChildGuard::wait() {
  int status = 0;
  pid_t got;
  do {
    got = ::waitpid(pid_, &status, 0);
  } while (got < 0 && errno == EINTR);
  pid_ = -1;
  return got < 0 ? -1 : status;
}

}  // namespace dostest
