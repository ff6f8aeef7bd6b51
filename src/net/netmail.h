// The netmail commands of the program on the screen: the writer with its "Sending message"
// window, the GM/GQ batch of the run in "<GTPath>\GMGQ.ORV", lag messages, and the sending of
// a waiting batch at the program's exits. Failures are shown in an error box, except at an
// exit, where the terminal is given back first and the text printed after it.
#pragma once
#include <string>
#include <string_view>

#include "net/send_msg.h"

namespace orv {

// Sends the message of the source file `path` (the file stays). True when it was written;
// otherwise the error box has said why and no file was changed.
bool send_msg(std::string_view path);

// Makes `path` the open batch for `hub`, sending a batch for another hub first. False, after
// an error box, when the batch cannot take a request now (nothing may be appended then).
bool check_gmgq(std::string_view path, std::string_view hub);
// Sends and removes the batch `path` when there is one; false after an error box when it
// could not be sent (it stays).
bool send_gmgq(std::string_view path);

// Queues a GM request ("\n.GM <echoref>,<start_day>") or a GQ request ("\n.GQ <echoref>")
// for `hub` in the batch of the run; false, after an error box naming the request, when it
// could not be queued.
bool queue_gm(std::string_view hub, std::string_view echoref, std::string_view start_day);
bool queue_gq(std::string_view hub, std::string_view echoref);

// Sends a lag message about `echoref` to `node` with the day figure `days` (nothing without
// LAGMSG.ORV); false after an error box when it could not be written, which names the node
// and says that nothing was changed (Add echo takes its change back).
bool sendLagMsg(std::string_view echoref, std::string_view node, int days);

// "<GTPath>\GMGQ.ORV": a new batch gets the upper-case name of the DOS view.
std::string gmgq_path();

// The exit hook: sends a waiting batch. When it cannot be sent, throws std::runtime_error
// with the text for the sysop (the batch stays for the next run), which the exit prints on
// the restored terminal.
void send_gmgq_at_exit();

// The batch hub back at its start value, as at the start of a run (tests).
void reset_gmgq_batch();

}  // namespace orv
