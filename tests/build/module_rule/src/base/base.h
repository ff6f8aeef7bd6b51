/*
 * Gives one.cpp, and two.cpp by way of two/two.h, the declaration of base_value().
 */
#pragma once
int base_value();
