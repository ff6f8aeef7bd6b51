// The configuration menu and its dialogs.
#pragma once

namespace orv {

// The configuration menu; returns after reloading the settings (get_config).
void configure();

}  // namespace orv
