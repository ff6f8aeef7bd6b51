// File operations on DOS paths (resolved through path.h).
#pragma once
#include <string>
#include <string_view>

namespace dos {

bool exists(std::string_view path);  // a file or directory
bool is_directory(std::string_view path);
// Whether the path itself is a symbolic link (not followed).
bool is_link(std::string_view path);
bool remove_file(std::string_view path);
bool make_dir(std::string_view path);
bool remove_dir(std::string_view path);
bool rename_file(std::string_view from, std::string_view to);
// Whole contents of a file as raw bytes; false when it cannot be read.
bool read_all(std::string_view path, std::string& out);

}  // namespace dos
