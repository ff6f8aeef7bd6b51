// "ORV duplicates": the files that stand more than once in the file areas (one name in
// several areas, or the same size and content under other names), as text or
// --format=csv. It changes nothing on the board; the CRC cache is kept (not on a dry run).
#pragma once
#include <cstdio>

#include "app/batch_args.h"

namespace orv {

int duplicates_command(const BatchArgs& args, std::FILE* out, std::FILE* err);

}  // namespace orv
