/*
 * Declares two_value() and also brings in base/base.h, through which two.cpp sees base_value().
 */
#pragma once
#include "base/base.h"

int two_value();
