/*
 * Supplies the constant 1 from which one_value() and two_value() are computed.
 */
#include "base/base.h"

int base_value() { return 1; }
