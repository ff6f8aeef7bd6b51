// Real DOS programs for the tests of the DOS emulator runs: small .COM programs assembled
// with nasm at test time, run by the real emulator (dosbox). Without nasm or dosbox those
// tests are skipped, or fail under CI.
#pragma once
#include <gtest/gtest.h>

#include <string>

namespace dosprog {

// Empty when nasm and dosbox are both found along PATH, else what is missing.
std::string missing_tools();
// Whether the tests run under CI: CI is set to anything but "", "0" or "false".
bool under_ci();

// The recorder: appends to the file `record` (a DOS path, "C:\REC.TXT") the lines
//   tail:<its command tail as DOS gave it, without the closing CR>
//   dir:<current drive>:\<current directory>
//   file:<NAME.EXT>   for each file of the current directory (no directories)
// each ending in CR LF; prints "ran:<tail>" CR LF to standard output; and ends with
// `errorlevel`. Assembles it into the Linux file `out`, as a .COM image or an MZ
// executable; returns what went wrong, or empty.
enum class Format { Com, Exe };
// Assembles the nasm source file `source` into the flat binary `out`; returns what went
// wrong, or empty.
std::string assemble_file(const std::string& source, const std::string& out);
std::string assemble_recorder(const std::string& out, const std::string& record, int errorlevel,
                              Format format = Format::Com);

}  // namespace dosprog

// In a test: skips it when nasm or dosbox is missing, or fails it under CI.
#define DOSPROG_REQUIRE_TOOLS()                                                       \
  do {                                                                                \
    const std::string dosprog_missing = ::dosprog::missing_tools();                   \
    if (!dosprog_missing.empty()) {                                                   \
      if (::dosprog::under_ci()) FAIL() << dosprog_missing << " (required under CI)"; \
      GTEST_SKIP() << dosprog_missing;                                                \
    }                                                                                 \
  } while (0)
