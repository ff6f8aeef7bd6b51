// How an entry of a screen-file list becomes a path. Entries are screen names without
// extension; an upper-case "X" marks a variable name whose "X" (and all after it) the
// sysop's variant replaces; an upper-case "M" in a variable name puts the file in a
// message area's directory. Paths are DOS strings built as "%s\%s.%s".
#pragma once
#include <string>
#include <string_view>

namespace orv {

// Every list starts with these two entries; the rest are names without extension, where
// an upper-case "X" marks a variable name and an "M" in one a message area's file.
inline constexpr std::string_view kFilePicker = "FILE PICKER";
inline constexpr std::string_view kEnterPath = "ENTER PATH";

// Where the host keeps its display files.
struct ScreenDirs {
  std::string gt_path;  // GTPath
  std::string cbs_bbs;  // CbsBbs, the second place
  std::string dd_base;  // DDbase, for the entry "X" alone
};

bool is_variable(std::string_view entry);
bool in_message_area(std::string_view entry);  // variable and holding an "M"

// The entry with its first "X" and everything after it replaced by the variant, whose
// blanks at either end are dropped first.
std::string variant_name(std::string_view entry, std::string_view variant);

// "<GTPath>\<name>.<ext>" when that file exists, else the same in CbsBbs.
std::string host_screen_path(std::string_view name, std::string_view ext, const ScreenDirs& d);

// The path of a variable entry with its variant: the entry "X" alone gives DDbase\<variant>
// with the extension only when it is "cbs" (in any case); an "M" entry gives the file in
// `area_dir`; any other lies where host_screen_path finds it.
std::string variable_path(std::string_view entry, std::string_view variant, std::string_view ext,
                          const ScreenDirs& d, std::string_view area_dir);

// The path under which a file is made: an existing file's path as it is; for a new one, the
// path with its file name in upper case, the name the DOS view gives it (a list entry names
// its file in lower case, a twin gets a lower-case "c").
std::string new_file_path(std::string_view path);

}  // namespace orv
