// The General menu's commands besides Configure: the DOS shell, Edit any File and the
// host's tables in the text editor.
#pragma once

namespace orv {

// "Dos Shell": the command interpreter in the current directory.
void os_shell();

// The host's tables in the text editor (EditPath): SCHEDULE.BBS, and the section files
// named by the settings (an empty setting is reported, nothing is started).
void ed_schedule();
void ed_routing();
void ed_consol();
void ed_distrib();
void ed_inbound();
void ed_outbound();
void ed_windows();
// "Edit any File": the text editor on a file; with working copies it first asks for the
// file (a name, or none for the file picker).
void ed_file();

}  // namespace orv
