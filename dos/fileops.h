// File operations on DOS paths (resolved through path.h).
#pragma once
#include <sys/types.h>

#include <string>
#include <string_view>

#include "dos/handles.h"

namespace dos {

bool exists(std::string_view path);  // a file or directory
bool is_directory(std::string_view path);
// Whether the path itself is a symbolic link (not followed).
bool is_link(std::string_view path);
bool remove_file(std::string_view path);
// Why remove_file(path) would fail on an existing file, empty when nothing is seen to stop
// it: the file or its directory immutable or append-only (chattr), or the directory not
// writable. Changes nothing, so a caller can look before it does what cannot be undone.
std::string removal_refusal(std::string_view path);
bool make_dir(std::string_view path);
bool remove_dir(std::string_view path);
bool rename_file(std::string_view from, std::string_view to);
// Whole contents of a file as raw bytes; false when it cannot be read.
bool read_all(std::string_view path, std::string& out);
// Whether the files at the two Linux paths can be read and hold the same bytes (compared a
// piece at a time, so that neither is held in memory whole).
bool same_file_content(const std::string& a, const std::string& b);

// Opens a Linux path with open(2) flags (O_CLOEXEC added), refusing all but a regular file:
// a named pipe, a device or a socket where a host file belongs would keep a reader or
// writer waiting for a peer, or feed it without end. A refusal sets errno to EISDIR for a
// directory, else to ENXIO, which file_error_text() puts in words. A file without its
// owner's write permission (read-only in the DOS view) is not opened for writing, also by
// root: EACCES, its bytes untouched.
UniqueFd open_regular(const std::string& linux_path, int flags, mode_t mode = 0666);
// The same for the C library's modes "rb", "r+b", "wb" and "ab".
UniqueFile fopen_regular(const std::string& linux_path, const char* mode);
// strerror(e), with open_regular's refusal of a special file said as such.
std::string file_error_text(int e);

}  // namespace dos
