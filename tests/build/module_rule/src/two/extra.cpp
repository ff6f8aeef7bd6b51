// Returns 2 as its own constant: unlike two_value(), it does not follow base_value().
int extra_value() { return 2; }
