// Message sources: header fields by position, "**" lines left out of the text.
#include "net/msg_source.h"

#include <limits>

#include "dos/number.h"
#include "dos/textfile.h"

namespace orv::netmail {
namespace {

// The field of a header line: what follows its first three characters, cut to `max`.
std::string header_field(std::string_view line, std::size_t max) {
  if (line.size() <= 3) return {};
  return std::string(line.substr(3, max));
}

// The net or node number at the start of an address text.
int decimal(std::string_view text) {
  constexpr dos::NumberRule kAddressPart{0, std::numeric_limits<int>::max(), dos::Beyond::Clamp,
                                         false};
  return static_cast<int>(dos::read_number(text, kAddressPart).value);
}

}  // namespace

std::optional<MsgSource> make_msg_source(std::string_view text) {
  const std::vector<std::string_view> lines = dos::text_lines(text);
  if (lines.size() < 3) return std::nullopt;
  MsgSource s;
  s.to_name = header_field(lines[0], kToNameMax);
  s.address = header_field(lines[1], kAddressMax);
  s.subject = header_field(lines[2], kSubjectMax);
  for (std::string_view line : lines)
    if (!line.starts_with("**")) s.text.emplace_back(line);
  return s;
}

std::optional<std::string> read_dos_text(std::string_view path) {
  dos::TextReader in(path);
  if (!in.is_open()) return std::nullopt;
  std::string text;
  while (auto piece = in.read_piece(4096)) text += *piece;
  return text;
}

int address_net(std::string_view address) { return decimal(address); }
int address_node(std::string_view address) {
  return address.size() > 4 ? decimal(address.substr(4)) : 0;
}

}  // namespace orv::netmail
