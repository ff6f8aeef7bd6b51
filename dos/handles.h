// Owners of the C library's and the kernel's file handles: each closes its handle when it
// goes out of scope, so no early return leaks one.
#pragma once
#include <cstdio>
#include <memory>

namespace dos {

// A FILE* that is closed with fclose (a null pointer is left alone).
struct FileCloser {
  void operator()(FILE* f) const {
    if (f) std::fclose(f);
  }
};
using UniqueFile = std::unique_ptr<FILE, FileCloser>;

// A file descriptor, closed unless it is negative. Move-only.
class UniqueFd {
 public:
  explicit UniqueFd(int fd = -1) : fd_(fd) {}
  ~UniqueFd() { reset(); }
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  // Closes the descriptor held and takes `fd`.
  void reset(int fd = -1);
  // Gives the descriptor up without closing it.
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Closes now and reports whether close succeeded (errno tells why not).
  bool close();

 private:
  int fd_;
};

}  // namespace dos
