// The netmail writer: checks, text, record, and the text taken back when the record fails.
#include "net/send_msg.h"

#include <cerrno>
#include <optional>

#include "dos/change_set.h"
#include "dos/clock.h"
#include "dos/fileops.h"
#include "dos/find.h"
#include "dos/path.h"
#include "dos/record_file.h"
#include "dos/textfile.h"
#include "net/append.h"
#include "net/message_ctl.h"
#include "net/netmail_area.h"
#include "net/node_address.h"

namespace orv::netmail {

// Turns a message source into a netmail message. prepare gathers the paths, the open MESSAGE.CTL,
// its last record and the next number into a Prepared; check_netmail stops there, while
// write_netmail goes on to store the text and then append the record. send_msg reads a source file
// and hands it to whichever MsgSender it is given, and plain_sender wraps write_netmail as one.
// Failures travel back as a SendResult with a non-empty error.
SendResult send_failure(std::string error) {
  SendResult r;
  r.error = std::move(error);
  return r;
}

namespace {

// The netmail area's directory from GTMDIR.BBS, or what is missing.
SendResult find_area(const NetmailHost& host, std::string& dir) {
  auto gtmdir = find_gtmdir(host.gtpath, host.cbsbbs);
  if (!gtmdir) {
    std::string where = dos::join(host.gtpath, "gtmdir.bbs");
    if (host.cbsbbs != host.gtpath) where += "\n nor " + dos::join(host.cbsbbs, "gtmdir.bbs");
    return send_failure("GTMDIR.BBS cannot be found:\n " + where);
  }
  auto text = read_dos_text(*gtmdir);
  if (!text) return send_failure("GTMDIR.BBS cannot be read:\n " + *gtmdir);
  auto found = netmail_dir_in(dos::text_lines(*text));
  if (!found) return send_failure("GTMDIR.BBS names no netmail area (no ~ line):\n " + *gtmdir);
  if (!dos::is_directory(*found)) return send_failure("Netmail directory not found:\n " + *found);
  dir = *found;
  return {};
}

// The message text as the host's files hold it: CR LF after every line.
std::string dos_lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) dos::append_text_line(out, line);
  return out;
}

// What writing a message needs, found and checked before anything is written.
struct Prepared {
  std::string ctl_path;
  std::optional<dos::RecordFile> ctl;  // MESSAGE.CTL, open for the append
  uint64_t ctl_size = 0;
  std::string last;  // its last record
  unsigned number = 0;
  bool single = false;  // one NNNNN.MSG per message, else the bundles
  TextPlace place;
  std::string text_path;
};

SendResult prepare(const NetmailHost& host, const MsgSource& source, Prepared& p) {
  if (!is_node_address(source.address))
    return send_failure("The address \"" + source.address + "\" is not of the form NNN/NNN");
  std::string dir;
  if (SendResult r = find_area(host, dir); !r.ok()) return r;

  p.ctl_path = dos::join(dir, "MESSAGE.CTL");
  const std::string& ctl_path = p.ctl_path;
  dos::RecordFile& ctl = p.ctl.emplace(ctl_path);
  if (!ctl.is_open()) return send_failure(os_error("Cannot open\n", ctl_path, ctl.error_code()));
  auto ctl_size = ctl.size();
  if (!ctl_size) return send_failure(os_error("Cannot read\n", ctl_path, ctl.error_code()));
  if (*ctl_size < kRecordSize)
    return send_failure("MESSAGE.CTL holds no whole message record:\n " + ctl_path);
  if (*ctl_size % kRecordSize != 0)
    return send_failure("MESSAGE.CTL is not a whole number of 128-byte records:\n " + ctl_path);
  p.ctl_size = *ctl_size;
  if (!ctl.read_at(*ctl_size - kRecordSize, kRecordSize, p.last))
    return send_failure(os_error("Cannot read\n", ctl_path, ctl.error_code()));
  if (record_number(p.last) == 0xFFFF)
    return send_failure("MESSAGE.CTL has no message number left after 65535:\n " + ctl_path);
  p.number = record_number(p.last) + 1u;

  const std::string msgs = dos::join(dir, "GTMSGS");
  if (!dos::is_directory(msgs)) return send_failure("Message directory not found:\n " + msgs);
  p.single = !dos::find_files(dos::join(msgs, "*.msg")).entries.empty();
  p.place = p.single ? single_place(p.number) : bundle_place(p.number);
  p.text_path = dos::join(msgs, p.place.file);
  if (p.single && dos::exists(p.text_path))
    return send_failure("The message file already exists:\n " + p.text_path);
  return {};
}

// "cannot write X: why" as "X: why".
std::string without_verb(const std::string& error) {
  constexpr std::string_view verb = "cannot write ";
  return error.starts_with(verb) ? error.substr(verb.size()) : error;
}

}  // namespace

// Shares prepare with write_netmail, so a dry run refuses for the same reasons with the same
// wording.
SendResult check_netmail(const NetmailHost& host, const MsgSource& source) {
  Prepared p;
  return prepare(host, source, p);
}

SendResult write_netmail(const NetmailHost& host, const MsgSource& source) {
  // The text and its record are one change (dos/change_set.h): a failure or a kill between
  // the two leaves neither, so no message file without its record blocks the next send.
  // Inside a command's own change the message is part of that one.
  dos::ChangeSet change;
  Prepared p;
  if (SendResult r = prepare(host, source, p); !r.ok()) return r;
  const std::string& ctl_path = p.ctl_path;
  const std::string& text_path = p.text_path;
  const bool single = p.single;

  std::string text = dos_lines(source.text);
  if (!single) text = "\x18SOM" + std::to_string(p.place.slot) + "\r\n" + text;
  AppendMark text_mark;
  std::string error =
      append_bytes(text_path, text, single ? AppendTo::fresh : AppendTo::any, true, text_mark);
  if (!error.empty()) return send_failure(error);

  RecordFields fields;
  fields.from = "Orvane " + host.version;
  fields.to_name = source.to_name;
  fields.subject = source.subject;
  fields.dest_net = uint16_t(address_net(source.address));
  fields.dest_node = uint16_t(address_node(source.address));
  const std::tm when = host.clock ? host.clock() : dos::local_now();
  p.ctl.reset();
  if (dos::ReplaceResult a = change.stage_append(ctl_path, next_record(p.last, fields, when)); !a)
    return send_failure("Cannot add the message record to\n " + without_verb(a.error()) +
                        "\n The message text was taken back.");
  if (dos::ChangeOutcome done = change.commit(); !done.ok())
    return send_failure("The message was NOT written: " + done.error + "\n " + done.state_text());
  SendResult r;
  r.sent = true;
  r.number = uint16_t(p.number);
  r.text_file = text_path;
  return r;
}

SendResult send_msg(const MsgSender& send, std::string_view path) {
  auto text = read_dos_text(path);
  if (!text) return send_failure("The message source cannot be read:\n " + std::string(path));
  auto source = make_msg_source(*text);
  if (!source)
    return send_failure("The message source has fewer than three lines:\n " + std::string(path));
  // The sender is called only once the source has been read and parsed.
  return send(*source);
}

MsgSender plain_sender(NetmailHost host) {
  // The lambda owns its host, so the sender can outlive the caller's copy.
  return [host = std::move(host)](const MsgSource& s) { return write_netmail(host, s); };
}

}  // namespace orv::netmail
