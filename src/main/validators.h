// The shared field validators of the data-entry forms. Each is called with the field's
// edited text and returns 0 to accept it, non-zero to keep the cursor in the field (after
// showing why in an error box). The last three read other fields of the add-echo form by
// position: row 2, column 23 is the hub, row 3, column 23 the directory. "Blank" means only
// blanks, or nothing.
#pragma once
#include <string>

namespace orv {

// Rejects a blank field.
int blank_fld(const std::string& text);
// Accepts anything when the directory field begins with "SKIP"; otherwise rejects a blank.
int blank_fld2(const std::string& text);
// The CRC field: an echo sponsored here (hub = myNetNode) needs one, any other must not
// have one. A field of blanks and "-" counts as empty.
int blank_fld3(const std::string& text);
// Rejects SKIP for an echo sponsored here; otherwise rejects a blank field.
int blank_fld4(const std::string& text);

}  // namespace orv
