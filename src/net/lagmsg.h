// Lag messages: a netmail to another connected node about an echo, addressed to "Sysop" at
// the node, with the subject "<echoref> saving <days> day(s)" and the sysop's own LAGMSG.ORV
// (in the host directory) as its text. Without LAGMSG.ORV no lag message is sent.
#pragma once
#include <string>
#include <string_view>

#include "net/send_msg.h"

namespace orv::netmail {

// The lag message's source: its three header lines, then `lag_text` as it is.
std::string lag_source(std::string_view echoref, std::string_view node, int days,
                       std::string_view lag_text);

// Sends one lag message through `send`; ok and not sent when "<gtpath>\lagmsg.orv" cannot
// be read.
SendResult sendLagMsg(const MsgSender& send, std::string_view gtpath, std::string_view echoref,
                      std::string_view node, int days);

}  // namespace orv::netmail
