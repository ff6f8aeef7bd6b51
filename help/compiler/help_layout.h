// Writing the help file: the "*I" line, the index of 36-byte records (number, name, offset,
// little-endian) closed by an end record, then each topic's lines in CR LF ended by "*E".
#pragma once
#include <string>
#include <vector>

#include "help/compiler/topic_source.h"

namespace helpc {

// The help file's bytes for checked topics, in order of category number.
std::string write_help_file(std::vector<Topic> topics);

}  // namespace helpc
