// A unified diff of two versions of a host file, as the dry run and the preview show it:
// lines are compared without their CR LF ends (DOS text, up to a Ctrl-Z); control bytes are
// shown in caret form (ESC as "^["), so colour sequences are read rather than obeyed. The text
// stays in code page 437; whoever shows it converts it.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/replace.h"

namespace orv {

// "--- name" / "+++ name" and the hunks with `context` lines around each change; empty when
// the two hold the same lines. A file that does not exist yet (`before` empty) reads as
// "/dev/null" in the first header. A file with a NUL byte in either version is records, not
// text: its bytes are compared as they are and one line tells the sizes and how many differ.
std::string unified_diff(std::string_view name, const std::optional<std::string>& before,
                         std::string_view after, int context = 3);

// The diffs of every change that alters its file, one after another.
std::string diff_of_changes(const std::vector<dos::PendingChange>& changes);

// A line with its control bytes in caret form.
std::string caret_form(std::string_view line);

}  // namespace orv
