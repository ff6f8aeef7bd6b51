// view_file and edit_chosen.
#include "dispfile/view_edit.h"

#include "child/edit.h"
#include "child/view.h"
#include "dispfile/get_select.h"
#include "dispfile/notices.h"
#include "dispfile/select_path.h"
#include "dos/ascii.h"
#include "dos/fileops.h"
#include "main/dialogs.h"

namespace orv {

// Viewing takes a choice already made and lets the last four characters of its path pick the pager
// mode; editing runs the chooser itself and checks the path before the editor gets it.
void view_file(const std::optional<FileChoice>& chosen) {
  if (!chosen) return;
  const std::string& path = chosen->path;
  const bool colour =
      path.size() >= 4 && dos::iequal(std::string_view(path).substr(path.size() - 4), ".cbs");
  do_view(path, colour ? ViewAs::Colour : ViewAs::Plain);
}

void edit_chosen(const std::vector<std::string>& list, std::string_view ext,
                 const std::string& editor) {
  const std::optional<FileChoice> chosen = get_select(list, ext);
  if (!chosen) return;
  const std::string& path = chosen->path;
  // Tested first, so that a directory reaches neither the create question nor the editor.
  if (dos::is_directory(path)) {
    error_msg("\n <%.150s>\n is a directory: there is no file to edit", path.c_str());
    return;
  }
  if (!dos::exists(path) && !create_asked(path)) return;
  // An existing file passes through with its path unchanged.
  edit_and_say(editor, new_file_path(path));
}

}  // namespace orv
