// The Alt-X handler: asks whether to quit and, on yes, leaves through normal_exit.
#pragma once

namespace orv {

// Window rows 9-13, columns 26-65, 0x6F, default Y. A second Alt-X while the question is
// open is ignored; N or Esc returns to where Alt-X was pressed.
void confirm_quit();

}  // namespace orv
