// The netmail commands over the core writer and batch, with the settings and host locations
// of the run and the "Sending message" window.
#include "net/netmail.h"

#include <stdexcept>

#include "dos/board_lock.h"
#include "dos/fileops.h"
#include "dos/path.h"
#include "kit/session.h"
#include "kit/window.h"
#include "main/dialogs.h"
#include "main/exit.h"
#include "main/glob.h"
#include "main/paths.h"
#include "main/settings.h"
#include "net/gmgq.h"
#include "net/lagmsg.h"

namespace orv {
namespace {

netmail::GmgqBatch& batch() {
  static netmail::GmgqBatch b;
  return b;
}

netmail::NetmailHost host() { return {host_paths().GTPath, host_paths().CbsBbs, Version, {}}; }

// The core writer inside the window that says what is being sent (rows 6-10, columns 3-77).
// A window that cannot be opened ends the program, except at an exit, where the message is
// still written without it.
netmail::MsgSender windowed_sender(bool window_required) {
  return [window_required](const netmail::MsgSource& s) {
    kit::Window w;
    if (kit::Session::find_current()) {
      w = kit::Window::open({6, 3, 10, 77, kit::Border::Single, 0x6F, 0x6F}, add_shadow);
      if (!w && window_required) error_exit(exit_code::Kit);
      if (w) {
        w.printf("\n Sending message %s to\n %s %s", s.subject.c_str(), s.to_name.c_str(),
                 s.address.c_str());
        kit::Session::current().refresh();
      }
    }
    netmail::SendResult r = netmail::write_netmail(host(), s);
    if (w) {
      w.close();
      kit::Session::current().refresh();
    }
    return r;
  };
}

netmail::BatchEnv env(bool window_required = true) {
  return {windowed_sender(window_required), Version, settings().IssueGL == "Y"};
}

bool shown(const netmail::SendResult& r, const char* what) {
  if (!r.ok()) error_msg("\n %s:\n %s", what, r.error.c_str());
  return r.ok();
}

bool queue(std::string_view hub, const std::string& request) {
  netmail::SendResult r = batch().add_request(env(), gmgq_path(), hub, request);
  if (r.ok()) return true;
  // The request line without its leading newline names what was not queued.
  std::string what = "Request " + request.substr(1) + " NOT queued";
  return shown(r, what.c_str());
}

}  // namespace

std::string gmgq_path() { return dos::join(host_paths().GTPath, "GMGQ.ORV"); }

bool send_msg(std::string_view path) {
  return shown(netmail::send_msg(windowed_sender(true), path), "Message NOT sent");
}

bool check_gmgq(std::string_view path, std::string_view hub) {
  return shown(batch().check_gmgq(env(), path, hub), "GM/GQ batch NOT ready");
}

bool send_gmgq(std::string_view path) {
  return shown(netmail::send_gmgq(env(), path), "GM/GQ requests NOT sent");
}

bool queue_gm(std::string_view hub, std::string_view echoref, std::string_view start_day) {
  return queue(hub, netmail::gm_request(echoref, start_day));
}

bool queue_gq(std::string_view hub, std::string_view echoref) {
  return queue(hub, netmail::gq_request(echoref));
}

bool sendLagMsg(std::string_view echoref, std::string_view node, int days) {
  // Add echo, which sends it, takes its whole change back when it fails: one box says both.
  const std::string what =
      "Lag message to " + std::string(node) + " NOT sent, so nothing was changed";
  return shown(netmail::sendLagMsg(windowed_sender(true), host_paths().GTPath, echoref, node, days),
               what.c_str());
}

void send_gmgq_at_exit() {
  if (host_paths().GTPath.empty()) return;
  const std::string path = gmgq_path();
  // The batch becomes a netmail message: MESSAGE.CTL and the message file change. With no
  // batch there is nothing to write, and nothing to wait for.
  if (!dos::exists(path)) return;
  dos::BoardChange change;
  if (!change)
    throw std::runtime_error("The GM/GQ requests were NOT sent: " + change.error() +
                             "\n They stay in " + path + " and go out on the next run.");
  netmail::SendResult r = netmail::send_gmgq(env(false), path);
  if (!r.ok())
    throw std::runtime_error("The GM/GQ requests were NOT sent: " + r.error + "\n They stay in " +
                             path + " and go out on the next run.");
}

void reset_gmgq_batch() { batch() = netmail::GmgqBatch{}; }

}  // namespace orv
