// "ORV users": the callers of USER.CTL for scripts. --inactive-days N lists those whose last
// call is older than N days (text, or --format=csv), and with --mark-deleted sets their
// deleted flag, one byte a record, after one backup copy of the file; --find TEXT lists the
// records whose name, from or phone holds TEXT, as the name search compares.
#pragma once
#include <cstdio>
#include <string>

#include "app/batch_args.h"

namespace orv {

int users_command(const BatchArgs& args, std::FILE* out, std::FILE* err);
// The rules across its options, checked before anything runs.
bool finish_users(BatchArgs& args, std::string& error);

}  // namespace orv
