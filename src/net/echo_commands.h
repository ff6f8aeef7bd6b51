// The Netmail menu's echo commands: Add echo (echo list, hub offers, the "[ New Echo Data ]"
// form, lag messages, the table updates, the GM request and the directories) and Delete
// echo (distribution list, the "[ Delete Echo Data ]" form, do_delete one echo after another,
// the tidy of GCONSOL.CTL at the end). The form values live for the whole run.
#pragma once
#include <string>
#include <string_view>

#include "net/echo_tables.h"

namespace orv {

// The values of the echo forms, kept from one command to the next.
struct EchoFormValues {
  std::string EchoRef = "   /   ", EchoSrc, EchoBag, EchoCRC, EchoDir, MdirTxt, DistTxt, PassWrd,
              AccLvl;
};
EchoFormValues& echo_form();

// The table paths of the run (host_paths() and MMR's copy of GTMDIR.BBS when it exists).
EchoTablePaths echo_table_paths();

void add_echo();
void del_echo();
// What an update keeps of the echo whose entries it clears first.
struct KeptByUpdate {
  std::string hub;      // the hub stays: no GQ request (and so no GQ/GM pair), its node lines stay
  std::string dir;      // the directory stays: never offered for deletion
  bool ask_dir = true;  // false: no directory is offered (a preview of the change)
};
// Removes the echo `echoref` from the host's tables, queues its GQ request and may delete
// its directory (asked). False when a table could not be updated (said on the screen).
bool do_delete(std::string_view echoref, const KeptByUpdate* update = nullptr);

// Form checks of typed values, in the style of the form's other checks (message, 1).
int check_echo_ref(const std::string& text);

}  // namespace orv
