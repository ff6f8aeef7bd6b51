/*
 * Passes base_value() on unchanged, so one_value() is 1 and follows a change there.
 */
#include "base/base.h"

int one_value() { return base_value(); }
