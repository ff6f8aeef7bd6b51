// The board check: reads every table of the host once and reports what makes them disagree,
// one finding per thing wrong (an echo without its ACCEPT line, a listing entry of a gone
// file, a GCONSOL.CTL record the tidy would drop, ...). Nothing is written.
#pragma once
#include <vector>

#include "check/board_places.h"
#include "check/finding.h"

namespace orv::check {

// Every finding, grouped by table: echomail tables and GCONSOL.CTL, file areas and
// bulletins, message bases, USER.CTL, the host's places and settings.
std::vector<Finding> check_board(const BoardPlaces& at);

// The parts, each over the tables it names (findings are appended to `out`).
void check_echo_tables(const BoardPlaces& at, std::vector<Finding>& out);
void check_file_areas(const BoardPlaces& at, std::vector<Finding>& out);
void check_message_bases(const BoardPlaces& at, std::vector<Finding>& out);
void check_users(const BoardPlaces& at, std::vector<Finding>& out);
void check_host(const BoardPlaces& at, std::vector<Finding>& out);

// Whether a DOS path names a drive the drive map does not map ("X:..." only).
bool on_unmapped_drive(std::string_view path);

}  // namespace orv::check
