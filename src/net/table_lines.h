// The line layouts the echo commands write into the section files, the fields read back
// from such lines, and the forms of the echo reference (E01/001) and the node address
// (250/401, checked by netmail::is_node_address). The host's tables are column-sensitive: blanks
// are significant. Lines are built without their line end.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "net/node_address.h"

namespace orv {

// "E", two digits, "/", three digits.
bool is_echo_ref(std::string_view s);
// The group (characters 2-3) and number (5-7) of an echo reference as numbers.
int echo_group(std::string_view ref);
int echo_number(std::string_view ref);

// ROUTING INSTRUCTIONS, echo fed by a hub: "   ACCEPT     E01/001 -> 250/401".
std::string routing_line(std::string_view ref, std::string_view hub);
// ROUTING INSTRUCTIONS, echo sponsored here, with its CRC of eight hex digits:
// "   ACCEPT     E01/001    $1234-ABCD".
std::string sponsored_routing_line(std::string_view ref, std::string_view crc);
// "," and the Retain Bag Days value in two columns when it begins with a digit, else four
// blanks.
std::string bag_field(std::string_view retain_days);
// MESSAGE DISTRIBUTION: "   E01/001,7  -> SKIP" for a pass-through echo (directory SKIP),
// else "   E01/001,7  -> C:\ECHO\E01001 , TEXT" and "(PASSWORD)" after the text when there is
// one. Blanks in the distribution text become underscores.
std::string distribution_line(std::string_view ref, std::string_view bag, std::string_view dir,
                              std::string_view text, std::string_view password);
// A MESSAGE DISTRIBUTION line as the sysop may see it: the echo password, the "(PASSWORD)"
// after the distribution text, has each character shown as "*". Other lines come back as
// they are.
std::string hide_password(std::string_view line);
// BAG CONSOLIDATION: "    250/401,ZQ".
std::string consolidation_line(std::string_view hub);
// INBOUND NODES or OUTBOUND NODES: "    250/401".
std::string node_line(std::string_view hub);

// The echo reference of a MESSAGE DISTRIBUTION line: its first 7 characters after leading
// blanks (fewer when the line is shorter).
std::string_view distribution_ref(std::string_view line);
// The field after the first "->": blanks skipped, up to the next blank, comma or line end.
// The hub of a ROUTING INSTRUCTIONS line, the directory (or SKIP) of a MESSAGE DISTRIBUTION
// line; nullopt for a line without "->" (a sponsored echo's routing line).
std::optional<std::string> arrow_field(std::string_view line);

// The fields of a MESSAGE DISTRIBUTION line, as distribution_line writes them.
struct DistributionFields {
  std::string bag;       // Retain Bag Days: the digits of the bag field, empty without one
  std::string dir;       // the directory, or SKIP
  std::string text;      // the distribution text (underscores for blanks); empty for SKIP
  std::string password;  // the text in "(...)" that ends the line, empty without one
};
// Nullopt for a line without "->".
std::optional<DistributionFields> distribution_fields(std::string_view line);
// The eight hex digits of a sponsored echo's routing line ("$1A2B-3C4D"), without the dash;
// nullopt when the line has none.
std::optional<std::string> routing_crc(std::string_view line);

}  // namespace orv
