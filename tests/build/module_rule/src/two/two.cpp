/*
 * Adds 1 to base_value(), so two_value() is 1 + 1 = 2.
 */
#include "two/two.h"

int two_value() { return base_value() + 1; }
