// "Preview changes first" for Add echo and Delete echo: the change is made once with nothing
// written, one diff of every file it would write (the tables, GMGQ.ORV, MESSAGE.CTL as its
// records, a message's text) goes to the pager, and the sysop says whether to write it.
#pragma once
#include <functional>
#include <optional>

namespace orv {

// The echo forms' closing question, "Is this information correct (P = preview first)":
// true on Y or P (P sets `preview`), false on anything else.
bool info_correct_or_preview(bool& preview);

// Runs `change` with every replacement held back, shows the diff, and asks "Write these
// changes"; true on Y. With nothing that would change: says so, and false.
bool previewed_and_wanted(const std::function<void()>& change);

}  // namespace orv
