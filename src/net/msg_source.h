// A message source: three header lines (to-name, address, subject, each after its first three
// characters, which the callers write as "** ") and the message text, which is every line that
// does not begin with "**". Lines are taken whole, however long.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::netmail {

// Lengths the header fields are cut to.
inline constexpr std::size_t kToNameMax = 30;
inline constexpr std::size_t kAddressMax = 7;
inline constexpr std::size_t kSubjectMax = 30;

struct MsgSource {
  std::string to_name;            // at most 30 characters
  std::string address;            // at most 7 characters: NNN/NNN when well formed
  std::string subject;            // at most 30 characters
  std::vector<std::string> text;  // the lines of the message, in order, without line ends
};

// The source held in `text` (lines separated by "\n"; a last line without one is a line);
// nullopt when it has fewer than three lines.
std::optional<MsgSource> make_msg_source(std::string_view text);

// The whole text of a DOS text file ("\n" for CR LF, up to a Ctrl-Z); nullopt when it cannot
// be read.
std::optional<std::string> read_dos_text(std::string_view path);

// Net and node of a well-formed address (the decimal values before and after the slash).
int address_net(std::string_view address);
int address_node(std::string_view address);

}  // namespace orv::netmail
