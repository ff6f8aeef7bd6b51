// The board check from the program: its places taken from the start-up and the settings,
// the batch command `check` and the General menu's "Check Board".
#pragma once
#include <cstdio>

#include "check/board_places.h"

namespace orv {

struct BatchArgs;

// Where the running program finds the host's tables, and its settings.
check::BoardPlaces board_places();

// ORV check [--fix] [--format=text|json]: the findings on `out`, one a line (or one JSON
// document); with --fix the repairs first (a dry run shows their diff), then what is left.
// Status 0 for a clean board, 1 for findings or a failure.
int check_command(const BatchArgs& args, std::FILE* out, std::FILE* err);

// General, Check Board.
void check_board_entry();

}  // namespace orv
