// "ORV allfiles": the all-files list and its colour twin in the display directory, or with
// --html DIR the web pages of the file areas; --new-days N says how recent a new upload is.
#pragma once
#include <cstdio>
#include <string>

#include "app/batch_args.h"

namespace orv {

int allfiles_command(const BatchArgs& args, std::FILE* out, std::FILE* err);
// --new-days must be a whole number from 1 to 9999, --html a directory.
bool finish_allfiles(BatchArgs& args, std::string& error);

}  // namespace orv
