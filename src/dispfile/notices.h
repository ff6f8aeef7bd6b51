// The questions the screen-file and bulletin commands share: the delete question, the
// question whether to create a file, and the confirmation whose default answer is Y. (The
// notice window and the missing-file message are in main/dialogs.h.)
#pragma once
#include <string>
#include <string_view>

namespace orv {

// Deletes one file after "\n Delete <path>" is answered Y; a missing file (or a directory)
// gets missing_file(). A path outside the drive map is refused in an error box.
void delete_file_asked(std::string_view path);

// "\n File <path>\n does not exist ... Create": true on Y.
bool create_asked(std::string_view path);

// "\n Is this information correct? " with Y as default, in a window at rows srow to
// srow + 4, columns 44-77 (single line, 0x3F, shadow): type-ahead discarded, only Y, y, N, n
// and Enter (Y) taken, and Esc as a No when `esc_is_no`. True on Y.
bool correct_default_yes(int srow, bool esc_is_no = false);

}  // namespace orv
