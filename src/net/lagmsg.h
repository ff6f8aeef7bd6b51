// Lag messages: a netmail to another connected node about an echo, addressed to "Sysop" at
// the node, with the subject "<echoref> saving <days> day(s)" and the sysop's own LAGMSG.ORV
// (in the host directory) as its text. Without LAGMSG.ORV no lag message is sent.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/send_msg.h"

namespace orv::netmail {

// The lines of the lag message's source: its three header lines, then `lag_text`.
std::vector<std::string> lag_source_lines(std::string_view echoref, std::string_view node, int days,
                                          const std::vector<std::string>& lag_text);

// Sends one lag message through `send`; ok and not sent when "<gtpath>\lagmsg.orv" cannot
// be read.
send_result sendLagMsg(const msg_sender& send, std::string_view gtpath, std::string_view echoref,
                       std::string_view node, int days);

}  // namespace orv::netmail
