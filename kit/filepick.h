// The kit's file picker: a window listing the files of a directory that match a DOS
// wildcard, with the directories to move through ("..\" and "NAME\") and the mapped drives
// ("[C:]"). Choosing a file returns its full DOS path; Esc returns none.
// Keys: arrows, PgUp/PgDn, Home/End, a letter jumps to the next entry starting with it,
// Enter chooses (a directory or drive is entered), Backspace goes to the parent directory,
// Esc leaves. Mouse: a left click on an entry chooses it, a right click is Esc.
// Screen coordinates, rows and columns from 0, border included.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kit/window.h"

namespace kit {

struct FilePickWindow {
  int srow = 4, scol = 10, erow = 18, ecol = 64;  // the window, border included
  Border border = Border::Double;
  uint8_t battr = 0x7E;   // border, path title and key hint
  uint8_t wattr = 0x7F;   // entries
  uint8_t sattr = 0x1F;   // the entry under the bar
  Window::OpenHook open;  // run right after the window opens (e.g. add_shadow)
};

// mask: a DOS path whose last component is the wildcard: "C:*.*" (the current directory of
// drive C), "C:\GT\*.BBS", "*.CBS" (current drive and directory). Returns the full DOS path
// of the chosen file ("C:\GT\GTBYE.BBS"), or nullopt after Esc or when the window cannot be
// opened (the session's error tells which: Error::Esc, or the kit's reason).
std::optional<std::string> pick_file(std::string_view mask, const FilePickWindow& place = {});

}  // namespace kit
