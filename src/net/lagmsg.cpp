// The lag message, built in memory from its header lines and LAGMSG.ORV.
#include "net/lagmsg.h"

#include "dos/path.h"

namespace orv::netmail {

// Composes a message source as text and runs it through the parser used for source files, so no
// temporary file is needed. Lines of the sysop's text that begin with "**" are therefore dropped
// too.
std::string lag_source(std::string_view echoref, std::string_view node, int days,
                       std::string_view lag_text) {
  return "** Sysop\n** " + std::string(node) + "\n** " + std::string(echoref) + " saving " +
         std::to_string(days) + " day(s)\n" + std::string(lag_text);
}

SendResult sendLagMsg(const MsgSender& send, std::string_view gtpath, std::string_view echoref,
                      std::string_view node, int days) {
  auto text = read_dos_text(dos::join(gtpath, "lagmsg.orv"));
  if (!text) return {};
  // The result is dereferenced unchecked: the three header lines meet make_msg_source's minimum
  // even when the text is empty.
  auto source = make_msg_source(lag_source(echoref, node, days, *text));
  return send(*source);
}

}  // namespace orv::netmail
