// links: orv_net_core
// GMGQ.ORV from outside: any bytes as a batch file. A batch that passes its check is a message
// source to a hub of the form NNN/NNN, whose text lines are blank, .GL or requests of their
// form; a refusal names a line without any control character in it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "net/gmgq.h"
#include "net/msg_source.h"
#include "net/node_address.h"
#include "net/table_lines.h"

namespace nm = orv::netmail;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string why = nm::batch_refusal(text);
  for (char c : why)
    if (static_cast<unsigned char>(c) < 0x20) std::abort();
  if (!why.empty()) return 0;
  const std::optional<nm::MsgSource> source = nm::make_msg_source(text);
  if (!source || !nm::is_node_address(source->address)) std::abort();
  for (const std::string& line : source->text) {
    if (line.empty() || line == ".GL") continue;
    const bool gq = line.size() == 11 && line.starts_with(".GQ ") &&
                    orv::is_echo_ref(std::string_view(line).substr(4));
    const bool gm = line.starts_with(".GM ") && line.size() > 12 &&
                    orv::is_echo_ref(std::string_view(line).substr(4, 7)) && line[11] == ',' &&
                    line.find_first_not_of("0123456789", 12) == std::string::npos;
    if (!gq && !gm) std::abort();
  }
  return 0;
}
