// DOS programs among the children: the host's companion tools are DOS executables that run
// only through a DOS emulator, while Linux programs and scripts are run directly.
#pragma once
#include <string>

namespace dos {

// Whether the file at the Linux path `program` is a DOS program: an MZ executable (its
// first two bytes "MZ" or "ZM"), or a .COM or .BAT file that is neither an ELF program nor a
// script beginning with "#!". A file that cannot be read is not one.
bool is_dos_program(const std::string& program);

}  // namespace dos
