// "ORV bulletin-add" and "ORV bulletin-list": a bulletin posted from a script (a file or
// standard input) on top of a bulletin file and its colour twin, as Bulletins, Add does;
// and the bulletins of a file listed.
#pragma once
#include <cstdio>
#include <string>

#include "app/batch_args.h"

namespace orv {

// --subject TEXT [--list FILE] [--charset=utf-8|cp437] [TEXTFILE|-]; without TEXTFILE (or
// with "-") the text comes from standard input.
int bulletin_add_command(const BatchArgs& args, std::FILE* out, std::FILE* err);
// The subject is there, not blank, at most 40 characters and without control characters.
bool finish_bulletin_add(BatchArgs& args, std::string& error);

// [--list FILE]: one line per bulletin, as stored (newest first): number, date, time, subject.
int bulletin_list_command(const BatchArgs& args, std::FILE* out, std::FILE* err);

}  // namespace orv
