// The netmail writer without the screen: a message source becomes a message of the host's
// netmail area, its text in gtmsgs (single style NNNNN.MSG, or the next slot of a ten-message
// bundle NNNNN.MES, whichever the area uses) and a record appended to MESSAGE.CTL.
// Everything is checked before anything is written; the text is written first and taken
// back when the record cannot be appended, so a message is either whole or not there.
#pragma once
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

#include "net/msg_source.h"

namespace orv::netmail {

// Where the host is and what the writer puts into messages; the clock gives the local time
// of writing.
struct NetmailHost {
  std::string gtpath;   // the host directory: GTMDIR.BBS is looked for here first
  std::string cbsbbs;   // the BB directory: then here
  std::string version;  // the program's version text ("Orvane <version>" is the from-name)
  std::function<std::tm()> clock;  // empty: the local time of dos::now()
};

// The outcome of sending: `error` says what failed (lines joined by "\n "), and then no file
// was changed unless the error says otherwise.
struct SendResult {
  std::string error;
  bool sent = false;      // a message was written
  uint16_t number = 0;    // its number in MESSAGE.CTL
  std::string text_file;  // the DOS path its text went to
  bool ok() const { return error.empty(); }
};

// The result of a send that did not happen for `error`.
SendResult send_failure(std::string error);

// Writes the message of `source` into the netmail area.
SendResult write_netmail(const NetmailHost& host, const MsgSource& source);
// Makes every check of write_netmail and writes nothing: the result a dry run tells.
SendResult check_netmail(const NetmailHost& host, const MsgSource& source);

// What sends one message; the screen layer shows its window around the core writer.
using MsgSender = std::function<SendResult(const MsgSource&)>;
// The core writer as a sender.
MsgSender plain_sender(NetmailHost host);

// Reads the message source file `path` and sends its message; the file stays as it is.
SendResult send_msg(const MsgSender& send, std::string_view path);

}  // namespace orv::netmail
