// The lag message, built in memory from its header lines and LAGMSG.ORV.
#include "net/lagmsg.h"

namespace orv::netmail {

std::vector<std::string> lag_source_lines(std::string_view echoref, std::string_view node, int days,
                                          const std::vector<std::string>& lag_text) {
  std::vector<std::string> lines = {
      "** Sysop",
      "** " + std::string(node),
      "** " + std::string(echoref) + " saving " + std::to_string(days) + " day(s)",
  };
  lines.insert(lines.end(), lag_text.begin(), lag_text.end());
  return lines;
}

send_result sendLagMsg(const msg_sender& send, std::string_view gtpath, std::string_view echoref,
                       std::string_view node, int days) {
  auto text = read_dos_text(std::string(gtpath) + "\\lagmsg.orv");
  if (!text) return {};
  auto source = make_msg_source(lag_source_lines(echoref, node, days, split_lines(*text)));
  return send(*source);
}

}  // namespace orv::netmail
