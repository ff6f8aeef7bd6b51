// A key read straight from the terminal while it is handed over to a child (the child's
// last screen stays visible meanwhile).
#pragma once

namespace orv {

// Waits for one key on /dev/tty in raw mode, then swallows the rest of an escape sequence.
// Returns at once when there is no terminal.
void wait_key_on_tty();

}  // namespace orv
