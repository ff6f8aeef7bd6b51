// Echo days: whole days from 1 January 1987, 00:00:00 local time.
#pragma once
#include <cstdint>
#include <ctime>

namespace orv {

// The echo day of the moment `now` (seconds since the epoch). The daylight-saving flag of
// the reference moment is taken from the local time of `now`.
int16_t echo_day_at(std::time_t now);
// Today's echo day (through dos::now()).
int16_t get_echo_day();

}  // namespace orv
