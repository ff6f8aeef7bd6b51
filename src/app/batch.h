// A batch run: one command of the program without the screen, for cron and scripts. The
// commands run the same code as their menu entries, with a report that prints instead of
// drawing and the questions answered by the options. Nothing needs a terminal.
#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/batch_args.h"
#include "areas/area_list.h"

namespace orv {

// Exit statuses of a batch run besides the start-up's (4 GTPATH not set, 5 GT.CNF).
namespace batch_status {
constexpr int Done = 0;
constexpr int SomeFailed = 1;
constexpr int Usage = 2;
}  // namespace batch_status

// Runs the command line (without the program name) and returns the exit status. The host's
// locations and settings are read as the screen program reads them; a start-up failure ends
// the process with its status.
int run_batch(const std::vector<std::string>& args);

// The command itself, once the host's locations and settings are there (tests call it).
int run_batch_command(const BatchArgs& args, std::FILE* out, std::FILE* err);

// Runs `work` for the command, inside a preview on a dry run; then prints the diff of what
// would change, each change first put in the form it is read in (`readable`, for a record
// file). Returns the work's status.
int with_dry_run(const BatchArgs& args, std::FILE* out, const std::function<int()>& work,
                 const std::function<std::string(const std::string&)>& readable = {});

// The areas of an area list named by the operands (ALL, a number from 1, a directory), in the
// list's order and each once; nullopt after an operand that names no area, told on `err`
// as "no <what> X in <list>" with `status` set to Usage.
std::optional<std::vector<size_t>> chosen_areas(const AreaTable& t,
                                                const std::vector<std::string>& operands,
                                                std::string_view what, std::string_view list,
                                                std::FILE* err, int& status);

// "GTDIR.BBS cannot be found in C:\GT or C:\GT\BBS": a host table that is in neither the
// host directory nor the BB directory, where the host looks for it.
std::string host_table_not_found(std::string_view name);

// The commands of the table (batch_commands.cpp) over the menu commands' code.
int validate_command(const BatchArgs& args, std::FILE* out, std::FILE* err);
int colourise_command(const BatchArgs& args, std::FILE* out, std::FILE* err);
int tidy_command(const BatchArgs& args, std::FILE* out, std::FILE* err);
int send_requests_command(const BatchArgs& args, std::FILE* out, std::FILE* err);
// DELREN over message areas (batch_messages.cpp).
int purge_messages_command(const BatchArgs& args, std::FILE* out, std::FILE* err);
int renumber_messages_command(const BatchArgs& args, std::FILE* out, std::FILE* err);
// The rules of their options, checked before anything runs.
bool finish_purge_messages(BatchArgs& args, std::string& error);
bool finish_renumber_messages(BatchArgs& args, std::string& error);

}  // namespace orv
