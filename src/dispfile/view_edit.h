// What the screen and bulletin commands do with a display file once it is chosen: view it
// through the pager, or choose one and edit it.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dispfile/get_select.h"

namespace orv {

// The file viewer on the file chosen (nothing without one): a name ending in ".cbs" is shown
// as a colour screen, any other as plain text.
void view_file(const std::optional<FileChoice>& chosen);

// Chooses a file of `list` with `ext`; a missing one is made only after the "Create"
// question is answered Y; then the editor command runs on it.
void edit_chosen(const std::vector<std::string>& list, std::string_view ext,
                 const std::string& editor);

}  // namespace orv
