// The twin rule of display files: a plain ".bbs" file and its colour ".cbs" twin share a
// name. The extension is found without regard to case, its first occurrence anywhere in
// the path, and only its second letter changes.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace orv {

// ".bbs" becomes ".cbs"; a path without ".bbs" gets ".cbs" appended.
std::string cbs_twin(std::string_view path);
// ".cbs" becomes ".bbs"; nullopt for a path without ".cbs" (it has no twin to name).
std::optional<std::string> bbs_twin(std::string_view path);

}  // namespace orv
