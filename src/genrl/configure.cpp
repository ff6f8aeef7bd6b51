// Placeholder for the configuration menu until its dialogs are in.
#include "genrl/configure.h"

#include "kit/input.h"
#include "main/dialogs.h"

namespace orv {

void configure() {
  kit::Window w = orvMessage("\n Configure");
  kit::wait_key(91);
}

}  // namespace orv
