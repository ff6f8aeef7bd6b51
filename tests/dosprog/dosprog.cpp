// The recorder's source, and nasm run on it.
#include "dosprog.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

// Builds a nasm source text, runs nasm on it as a child process, and checks beforehand which tools
// are installed. assemble_recorder puts the settings and a format-dependent header in front of one
// fixed program text, writes that to a file and passes it to assemble_file. Both report failure as
// a non-empty string, so a caller tests for empty. The environment declared here is handed on to
// nasm unchanged.
extern char** environ;

namespace dosprog {
namespace {

bool on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::stringstream dirs(path);
  std::string dir;
  // Empty PATH entries are skipped, so they do not stand for the current directory.
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && ::access((dir + "/" + name).c_str(), X_OK) == 0) return true;
  return false;
}

// 16-bit DOS, loaded at 100h; the DTA moved off the command tail at 80h.
const char* const kRecorder = R"(
  mov dx, dta
  mov ah, 1Ah
  int 21h
  mov dx, recname
  mov ax, 3D02h
  int 21h
  jnc opened
  mov dx, recname
  xor cx, cx
  mov ah, 3Ch
  int 21h
  jc failed
opened:
  mov [handle], ax
  mov bx, ax
  mov ax, 4202h
  xor cx, cx
  xor dx, dx
  int 21h
  mov dx, s_tail
  mov cx, 5
  call write
  xor ch, ch
  mov cl, [80h]
  mov dx, 81h
  call write
  call newline
  mov ah, 19h
  int 21h
  add al, 'A'
  mov [s_dir+4], al
  mov dx, s_dir
  mov cx, 7
  call write
  mov ah, 47h
  xor dl, dl
  mov si, curdir
  int 21h
  mov dx, curdir
  call writez
  call newline
  mov dx, pattern
  xor cx, cx
  mov ah, 4Eh
  int 21h
  jc listed
next:
  mov dx, s_file
  mov cx, 5
  call write
  mov dx, dta+1Eh
  call writez
  call newline
  mov ah, 4Fh
  int 21h
  jnc next
listed:
  mov bx, [handle]
  mov ah, 3Eh
  int 21h
  mov bx, 1
  mov dx, s_ran
  mov cx, 4
  mov ah, 40h
  int 21h
  mov bx, 1
  xor ch, ch
  mov cl, [80h]
  mov dx, 81h
  mov ah, 40h
  int 21h
  mov bx, 1
  mov dx, crlf
  mov cx, 2
  mov ah, 40h
  int 21h
  mov ax, 4C00h + LEVEL
  int 21h
failed:
  mov ax, 4CFFh
  int 21h
write:
  mov bx, [handle]
  mov ah, 40h
  int 21h
  ret
writez:
  mov si, dx
  xor cx, cx
count:
  cmp byte [si], 0
  je counted
  inc si
  inc cx
  jmp count
counted:
  jmp write
newline:
  mov dx, crlf
  mov cx, 2
  jmp write
handle dw 0
s_tail db 'tail:'
s_dir db 'dir:?:\'
s_file db 'file:'
s_ran db 'ran:'
crlf db 13, 10
pattern db '*.*', 0
recname db RECORD, 0
curdir times 68 db 0
dta times 128 db 0
)";

// An MZ header (two paragraphs) whose initial CS:IP (-10h:100h, as SS:SP -10h:FFFEh) puts
// the image at offset 100h of the PSP's segment, as a .COM program has it; the code is
// padded to 2048 bytes, so the file has 2080: 5 pages, the last of 32 bytes.
const char* const kExeHeader = R"(section header start=0
  db 'MZ'
  dw 32, 5, 0, 2, 10h, 0FFFFh, 0FFF0h, 0FFFEh, 0, 100h, 0FFF0h, 1Eh, 0
  times 32-($-$$) db 0
section code follows=header vstart=100h
)";

}  // namespace

std::string missing_tools() {
  std::string missing;
  for (const char* tool : {"nasm", "dosbox"})
    if (!on_path(tool)) missing += std::string(missing.empty() ? "" : " and ") + tool;
  return missing.empty() ? "" : missing + " not installed";
}

bool under_ci() {
  const char* ci = std::getenv("CI");
  if (ci == nullptr) return false;
  const std::string_view v = ci;
  // The comparison is exact: "FALSE" or "no" still counts as CI.
  return !v.empty() && v != "0" && v != "false";
}

std::string assemble_file(const std::string& source, const std::string& out) {
  std::vector<std::string> args = {"nasm", "-f", "bin", "-o", out, source};
  std::vector<char*> argv;
  // argv points into the strings of args, so args must stay unchanged until nasm has been spawned.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // No shell is involved, so spaces in the paths need no quoting.
  if (::posix_spawnp(&pid, "nasm", nullptr, nullptr, argv.data(), environ) != 0)
    return "nasm cannot be started";
  int status = 0;
  // WEXITSTATUS has meaning only after WIFEXITED; a nasm ended by a signal counts as failed too.
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "nasm failed on " + source;
  return {};
}

std::string assemble_recorder(const std::string& out, const std::string& record, int errorlevel,
                              Format format) {
  const std::string source = out + ".asm";
  {
    // The block closes the stream, so the whole text is in the file before nasm reads it.
    std::ofstream f(source, std::ios::binary);
    // LEVEL is added to 4C00h, so it must be 0 to 255: 256 would give 4D00h, another DOS function.
    // 255 equals the recorder's own failure exit. Single quotes keep the backslashes of `record`
    // literal, but it must not contain a single quote.
    f << "%define LEVEL " << errorlevel << "\n%define RECORD '" << record << "'\n"
      << (format == Format::Exe ? kExeHeader : "org 100h\n") << kRecorder;
    // This must follow the recorder, since $-$$ measures the code so far; code beyond 2048 bytes
    // makes the count negative and nasm fails.
    if (format == Format::Exe) f << "  times 2048-($-$$) db 0\n";
    if (!f) return "cannot write " + source;
  }
  std::string error = assemble_file(source, out);
  // On failure the .asm file stays beside `out`.
  if (!error.empty()) return error;
  std::remove(source.c_str());
  return {};
}

}  // namespace dosprog
