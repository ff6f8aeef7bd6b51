// "ORV restore": the backup copies listed (of every file, or of one), or one copy put back in
// place of its file through safe replacement, so the content it replaces is kept in turn.
#pragma once
#include <cstdio>

#include "app/batch_args.h"

namespace orv {

// Operands: none (every file's copies), FILE (its copies), FILE N (copy N back: 1 is the
// newest, or a copy's stamp). With --dry-run, the diff of putting it back.
int restore_command(const BatchArgs& args, std::FILE* out, std::FILE* err);

}  // namespace orv
