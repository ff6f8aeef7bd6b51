// Node addresses as the host's tables write them: a three-digit net, "/", a three-digit node
// ("250/401"). An address from outside is checked for this form before it goes into a message.
#pragma once
#include <string_view>

namespace orv::netmail {

inline bool is_node_address(std::string_view a) {
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  return a.size() == 7 && digit(a[0]) && digit(a[1]) && digit(a[2]) && a[3] == '/' && digit(a[4]) &&
         digit(a[5]) && digit(a[6]);
}

}  // namespace orv::netmail
