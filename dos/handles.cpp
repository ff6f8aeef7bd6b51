// File descriptor ownership: the close calls live here, away from <unistd.h> in headers.
#include "dos/handles.h"

#include <unistd.h>

namespace dos {

void UniqueFd::reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

bool UniqueFd::close() {
  if (fd_ < 0) return true;
  int fd = release();
  return ::close(fd) == 0;
}

}  // namespace dos
