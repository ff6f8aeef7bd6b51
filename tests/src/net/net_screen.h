// What the net screen tests share: a key for a character, and whether a captured screen
// shows a text anywhere.
#pragma once
#include "main/orv_fixture.h"

namespace nettest {

using orvtest::ch;
using orvtest::shows;

}  // namespace nettest
