// The echo commands without the screen: "add-echo REF" and "delete-echo REF" with the add
// form's values as options; --dry-run shows the diff of every table (GMGQ.ORV included) and
// changes nothing.
#pragma once
#include <cstdio>
#include <string>

namespace orv {

struct BatchArgs;

// Adds (with --update, changes) the echo of the one operand: routing, distribution, GTMDIR.BBS,
// the hub's node and consolidation lines and the GM request, as one change; then its
// directories and bag file.
int add_echo_command(const BatchArgs& a, std::FILE* out, std::FILE* err);
bool finish_add_echo(BatchArgs& a, std::string& error);
// Removes the echo of the one operand from the tables and queues its GQ request, as one
// change; --delete-dir also deletes its directory when nothing else uses it.
int delete_echo_command(const BatchArgs& a, std::FILE* out, std::FILE* err);
bool finish_delete_echo(BatchArgs& a, std::string& error);

}  // namespace orv
