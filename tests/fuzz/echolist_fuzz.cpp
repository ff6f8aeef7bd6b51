// links: orv_net_core
// ECHOLIST.BBS and .ECO files from hubs: any bytes as an echo list (marked against the same
// bytes read as a distribution list) come out sorted, every entry an E##/### echo of at most
// 38 characters; any bytes as a .ECO file and any name give offers without a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "net/echo_list.h"
#include "net/hub_offers.h"
#include "net/table_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);

  orv::EchoList list = orv::parse_echolist(bytes);
  orv::mark_echoes(list, orv::parse_distribution_list(bytes));
  if (list.picker_lines().size() != list.size() + 1) std::abort();
  for (size_t i = 0; i < list.size(); ++i) {
    std::string_view e = list.text(i);
    if (e.size() > 38 || !orv::is_echo_ref(e.substr(0, 7))) std::abort();
    if (i > 0 && orv::echocomp(list.text(i - 1), e) > 0) std::abort();
    orv::ChosenEcho c = orv::chosen_echo(e);
    if (c.ref.size() != 7 || c.disttxt.size() > 29) std::abort();
  }

  if (auto eco = orv::parse_eco(bytes)) {
    if (eco->records.size() != (size - 6) / 6) std::abort();
  }
  std::string name(bytes.substr(0, 12));
  if (auto node = orv::eco_node(name)) {
    if (!orv::netmail::is_node_address(*node)) std::abort();
  }
  return 0;
}
