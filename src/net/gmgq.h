// The GM/GQ request batch: the requests of a run for one hub, collected in GMGQ.ORV (a
// message source addressed to "Netmail System" at the hub) and sent as one message when a
// request for another hub comes or the program ends. The batch file is removed only once its
// message was written; a batch that could not be sent stays for the next try, unchanged.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/append.h"
#include "net/send_msg.h"

namespace orv::netmail {

// The batch hub before the first request of a run: no real address looks like it.
inline constexpr std::string_view kNoHub = "   /   ";

// The request lines as they are appended to the batch file.
std::string gm_request(std::string_view echoref, std::string_view start_day);  // "\n.GM %s,%s"
std::string gq_request(std::string_view echoref);                              // "\n.GQ %s"

// Why the text of a batch file is not one this program would send, or an empty text: its
// three opening lines ("** Netmail System", "** " and the hub's NNN/NNN, "** GM and GQ
// Requests"), then only blank lines, ".GL" and requests (".GM E##/###,<digits>", ".GQ
// E##/###"). The reason names the line (control characters shown as "?").
std::string batch_refusal(std::string_view text);

// The hub a batch file is addressed to (its second line, after "** "); empty when the file
// holds fewer than three lines, nullopt when it cannot be read.
std::optional<std::string> batch_hub(std::string_view path);

// A waiting batch as the sysop sees it: its hub and its request lines (".GM E01/001,14600").
struct WaitingBatch {
  std::string hub;
  std::vector<std::string> requests;
};
// Nullopt when there is no batch file or it cannot be read.
std::optional<WaitingBatch> read_batch(std::string_view path);

// What sending a batch needs.
struct BatchEnv {
  MsgSender send;         // writes the message
  std::string version;    // for the generated-by line
  bool issue_gl = false;  // IssueGL is "Y": every batch ends its requests with .GL
};

// Sends the batch file `path` and removes it; nothing happens (ok, not sent) when there is
// none. The closing lines (.GL by the setting, the generated-by line) go into the message,
// not into the file, so a batch that fails stays as it was.
SendResult send_gmgq(const BatchEnv& env, std::string_view path);

// The open batch of a run.
class GmgqBatch {
 public:
  const std::string& hub() const { return hub_; }

  // Makes `path` the open batch for `hub`: a batch file whose hub line names another hub is
  // sent first (whoever wrote it); a missing file is created with the three opening lines. On
  // an error nothing may be appended: the batch hub then stays as it was.
  SendResult check_gmgq(const BatchEnv& env, std::string_view path, std::string_view hub);

  // check_gmgq, then `request` (gm_request or gq_request) appended to the file. On an error
  // the request is in no batch and the file is as it was.
  SendResult add_request(const BatchEnv& env, std::string_view path, std::string_view hub,
                         std::string_view request);

 private:
  // Opens the batch for `hub`; `first` (a request as DOS text, or empty) goes into a batch
  // this call starts, and `written` then says it is in.
  SendResult open_batch(const BatchEnv& env, std::string_view path, std::string_view hub,
                        std::string_view first, bool& written);
  std::string hub_{kNoHub};
  AppendMark opened_;  // how the batch file was created, to take it back
};

}  // namespace orv::netmail
