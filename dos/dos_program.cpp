// Telling a DOS program from a Linux one by its first bytes and its extension.
#include "dos/dos_program.h"

#include <fcntl.h>
#include <unistd.h>

#include <string_view>

#include "dos/ascii.h"
#include "dos/handles.h"
#include "dos/path.h"

namespace dos {

bool is_dos_program(const std::string& program) {
  UniqueFd fd(::open(program.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.get() < 0) return false;
  char head[4] = {};
  ssize_t got = ::read(fd.get(), head, sizeof head);
  if (got < 0) return false;
  const std::string_view bytes(head, static_cast<size_t>(got));
  if (bytes.starts_with("MZ") || bytes.starts_with("ZM")) return true;
  if (bytes.starts_with("#!") || bytes.starts_with("\x7f"
                                                   "ELF"))
    return false;
  const std::string ext = split_path(program).ext;
  return iequal(ext, ".COM") || iequal(ext, ".BAT");
}

}  // namespace dos
