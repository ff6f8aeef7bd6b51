// Where the host keeps its netmail: GTMDIR.BBS in the host directory (else in the BB
// directory), and in it the first line holding a "~", whose following text up to the next
// blank names the netmail area's directory.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::netmail {

// The DOS path of GTMDIR.BBS: "<gtpath>\gtmdir.bbs" when it exists, else the same in
// `cbsbbs` when that exists; nullopt when neither does.
std::optional<std::string> find_gtmdir(std::string_view gtpath, std::string_view cbsbbs);

// The netmail directory named by GTMDIR.BBS lines: the text after the "~" of the first line
// that holds one, up to the next blank or tab after its first character (or the line's end);
// nullopt when no line holds a "~" with text after it.
std::optional<std::string> netmail_dir_in(const std::vector<std::string_view>& lines);

}  // namespace orv::netmail
