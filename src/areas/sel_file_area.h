// The area picker: the sysop chooses one area, or all of them, from GTDIR.BBS (file areas)
// or GTMDIR.BBS (message areas), and an action runs on each chosen area's directory and
// name. The picker stays on the screen between actions.
#pragma once
#include <functional>
#include <string>

namespace orv {

// An area action: given the area's directory and name; -1 ends the picker.
using AreaAction = std::function<int(const std::string& dir, const std::string& name)>;

// Flags: 1 offers the all-areas entry first; 0x80 picks message areas.
constexpr int kAreaAll = 0x01;
constexpr int kAreaMessages = 0x80;

// Runs the actions of one pick (one area, or every area for the all-areas entry) through
// `run_pick`, which returns the last action's result; a wrapper may do something before and
// after them (the preview of changes) and returns that result.
using AreaPickWrap = std::function<int(const std::function<int()>& run_pick)>;

// Returns the entry chosen last (from 0, the all-areas entry counted) when an action ended
// the picker, or -1 when the sysop left with Esc or the area list cannot be found. With
// `wrap`, each pick's actions run inside it.
int sel_file_area(const AreaAction& action, int flags, const AreaPickWrap& wrap = {});

}  // namespace orv
