// Add echo: the echo and its hub, the defaults, the "[ New Echo Data ]" form with its
// sponsorship rules and checks of typed values, lag messages, then the table updates, the GM
// request and the directories.
#include <algorithm>
#include <optional>
#include <vector>

#include "dos/ascii.h"
#include "dos/change_set.h"
#include "dos/fileops.h"
#include "dos/path.h"
#include "dos/textfile.h"
#include "help/categories.h"
#include "kit/form.h"
#include "kit/input.h"
#include "kit/session.h"
#include "main/dialog_form.h"
#include "main/dialogs.h"
#include "main/echoday.h"
#include "main/exit.h"
#include "main/glob.h"
#include "main/paths.h"
#include "main/settings.h"
#include "main/validators.h"
#include "net/echo_commands.h"
#include "net/echo_preview.h"
#include "net/hub_choice.h"
#include "net/netmail.h"
#include "net/pick_echolist.h"
#include "net/section_file.h"
#include "net/section_ui.h"
#include "net/table_lines.h"

namespace orv {
namespace {

int refuse(const char* message) {
  error_msg("%s", message);
  return 1;
}

bool has_control(std::string_view t) {
  for (unsigned char c : t)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

int plain_text(const std::string& t) {
  return has_control(t) ? refuse("\n No control characters, please") : 0;
}

int check_hub(const std::string& t) {
  if (blank_fld(t)) return 1;
  return netmail::is_node_address(dos::trim_right(t)) ? 0
                                                      : refuse("\n Hub Reference must be NNN/NNN");
}

// Whether two separators stand together (an empty name between them).
bool empty_component(std::string_view d) {
  for (size_t i = 1; i < d.size(); ++i)
    if ((d[i] == '\\' || d[i] == '/') && (d[i - 1] == '\\' || d[i - 1] == '/')) return true;
  return false;
}

int check_dir(const std::string& t) {
  if (blank_fld4(t)) return 1;
  std::string_view d = dos::trim_right(t);
  if (d == "SKIP") return 0;
  // "C:\ECHO\" is the root the default was built from, not yet the echo's own directory.
  if (d.size() > 3 && (d.back() == '\\' || d.back() == '/'))
    return refuse("\n Echo Directory ends in a separator:\n name the echo's own directory");
  bool path = d.size() >= 3 && dos::ascii_upper(d[0]) >= 'A' && dos::ascii_upper(d[0]) <= 'Z' &&
              d[1] == ':' && (d[2] == '\\' || d[2] == '/') && d.back() != '\\' && d.back() != '/' &&
              !has_control(d) && d.find_first_of("*?;,=+<>|\"[]") == std::string_view::npos &&
              !empty_component(d) && dos::drive_mapped(dos::ascii_upper(d[0]) - 'A');
  return path ? 0 : refuse("\n Echo Directory must be a full path\n on a mapped drive, or SKIP");
}

// The bag field takes the days only when they start in the first column (" 7" would give no
// retain field at all), so a blank before the digits is refused rather than dropped.
int check_bag_days(const std::string& t) {
  std::string_view d = dos::trim_right(t);
  if (d.empty() || d.find(' ') == std::string_view::npos) return 0;
  return refuse("\n Retain Bag Days must be digits\n from the first column, or empty");
}

int check_desc(const std::string& t) { return blank_fld2(t) ? 1 : plain_text(t); }

int check_start_day(const std::string& t) {
  if (blank_fld2(t)) return 1;
  std::string_view d = dos::trim(t);
  if (d.empty()) return 0;
  for (char c : d)
    if (c < '0' || c > '9') return refuse("\n Starting Echoday must be digits");
  if (std::stol(std::string(d)) > get_echo_day()) {
    error_msg("\n Starting Echoday cannot be after today (%d)", int(get_echo_day()));
    return 1;
  }
  return 0;
}

// The "[ New Echo Data ]" dialog over the form's values.
DialogForm new_echo_dialog(EchoFormValues& v) {
  using C = kit::Conversion;
  using T = DialogText;
  const std::string forty(40, '*');
  DialogForm d{{8, 7, 20, 73, "[ New Echo Data ]", 53}};
  d.texts = {
      T::Heading(0, 1, "Echo Details:"),
      T::Label(1, 3, "Echo Reference:"),
      T::Label(1, 32, "Retain Bag Days:"),
      T::Label(2, 3, "Hub Reference:"),
      T::Label(2, 32, "       Echo CRC:"),
      T::Label(3, 3, "Echo Directory:"),
      T::Heading(4, 1, "Textual Descriptions for:"),
      T::Label(5, 3, "Gtmdir.bbs:"),
      T::Label(6, 3, "Distrib Section:"),
      T::Label(7, 3, "Password:"),
      T::Heading(8, 1, "Other Details:"),
      T::Label(9, 3, "Starting Echoday:"),
      T::Label(10, 3, "Access Level:"),
  };
  d.fields = {
      {1, 23, &v.EchoRef, "*******", C::Upper, 1,
       [](const std::string& t) { return blank_fld(t) ? 1 : check_echo_ref(t); }, help::EchoRef},
      {1, 49, &v.EchoBag, "%%", C::None, 1, check_bag_days, help::RetainBagDays},
      {2, 23, &v.EchoSrc, "*******", C::Upper, 1, check_hub, help::EchoHub},
      {2, 49, &v.EchoCRC, "HHHH'-'HHHH", C::Upper, 1, blank_fld3, help::EchoHub},
      {3, 23, &v.EchoDir, forty, C::Upper, 1, check_dir, help::EchoDir},
      {5, 23, &v.MdirTxt, forty, C::None, 1, check_desc, help::EchoGtmdirDesc},
      {6, 23, &v.DistTxt, forty, C::Upper, 1, check_desc, help::EchoDistribDesc},
      {.row = 7,
       .col = 23,
       .buffer = &v.PassWrd,
       .templ = std::string(16, '*'),
       .conversion = C::None,
       .mode = 1,
       .validator = plain_text,
       .help = help::EchoPassword,
       .password = true},
      {9, 23, &EDayStrt, "%%%%%%", C::None, 1, check_start_day, help::EchoStartDay},
      {10, 23, &v.AccLvl, "**", C::None, 1, blank_fld2, help::EchoAccess},
  };
  return d;
}

// The new-hub question: true for OUTBOUND (Enter), false for INBOUND, nullopt for Esc.
std::optional<bool> new_hub_outbound(const std::string& hub) {
  kit::Window w = kit::Window::open({9, 13, 14, 67, kit::Border::Single, 0x3F, 0x3F}, add_shadow);
  if (!w) error_exit(exit_code::Kit);
  w.printf(
      " Node %s is not in either your INBOUND or \n OUTBOUND section!\n Will this new Hub be an "
      "OUTBOUND call? \x1b"
      "A>Y\x08",
      hub.c_str());
  const char a = read_answer(w, "YyNn", 'Y');
  w.close();
  kit::Session::current().refresh();
  if (a == 0) return std::nullopt;
  return a == 'Y' || a == 'y';
}

// A lag message to send: the node and its day figure.
struct LagNotice {
  std::string node;
  int days = 0;
};

// The other connected nodes whose offers lag behind the chosen one, for lag messages.
std::vector<LagNotice> lag_notices(const HubChoice& choice, const EchoTablePaths& at) {
  const EchoFormValues& v = echo_form();
  std::vector<LagNotice> out;
  if (!choice.picked || choice.offer < 0) return out;
  const HubOffer& chosen = choice.offers[static_cast<size_t>(choice.offer)];
  if (v.EchoSrc != chosen.node) return out;
  auto connected = [&](const std::string& node) {
    return file_update(at.windows, UpdateMode::Find, kWindowsSection, node).match ||
           file_update(at.inbound, UpdateMode::Find, kInboundSection, node).match ||
           file_update(at.outbound, UpdateMode::Find, kOutboundSection, node).match;
  };
  for (const HubOffer& o : choice.offers)
    if (connected(o.node) && chosen.count + 1 < o.count && o.node != v.EchoSrc)
      out.push_back({o.node, o.count - (chosen.count + 1)});
  return out;
}

void trim_values() {
  EchoFormValues& v = echo_form();
  for (std::string* s : {&v.EchoRef, &v.EchoSrc, &v.EchoBag, &v.EchoCRC, &v.EchoDir, &v.MdirTxt,
                         &v.DistTxt, &v.AccLvl, &v.PassWrd, &EDayStrt})
    *s = std::string(dos::trim_right(*s));
  // The host's tables hold DOS paths: a directory typed with slashes is stored with
  // backslashes, as the host and the delete command look for it.
  for (char& c : v.EchoDir)
    if (c == '/') c = '\\';
}

// The empty bag file of the starting day, so that the host counts the echo's days from it.
void make_bag_file(const std::string& ref, int day) {
  const std::string path =
      std::string(1, settings().MailDrive.empty() ? '?' : settings().MailDrive[0]) + ":\\mailin\\" +
      bag_file_name(day, ref);
  if (!dos::exists(path)) dos::TextWriter(path).close();
}

// An update shows the echo's own entries: its bag days, directory, descriptions, password
// and access level (and the CRC of an echo sponsored here) take the place of the defaults.
void start_from(EchoFormValues& v, const NewEcho& now) {
  if (!now.dir.empty()) {
    v.EchoBag = now.bag;
    v.EchoDir = now.dir;
    v.DistTxt = now.dist_txt;
    v.PassWrd = now.password;
  }
  if (!now.mdir_txt.empty()) v.MdirTxt = now.mdir_txt;
  if (!now.acc_lvl.empty()) v.AccLvl = now.acc_lvl;
  v.EchoCRC = now.crc;
  if (now.sponsored) v.EchoSrc = settings().myNetNode;
}

// For an echo typed by hand that is on the system: the fields the sysop left as the form
// showed them take the echo's own values, so an update loses nothing it did not mean to.
void keep_untouched(EchoFormValues& v, const EchoFormValues& shown, const NewEcho& now) {
  auto keep = [](std::string& value, const std::string& was, const std::string& own) {
    if (dos::trim_right(value) == dos::trim_right(was) && !own.empty()) value = own;
  };
  if (!now.dir.empty()) {
    keep(v.EchoBag, shown.EchoBag, now.bag);
    keep(v.DistTxt, shown.DistTxt, now.dist_txt);
    keep(v.PassWrd, shown.PassWrd, now.password);
  }
  keep(v.MdirTxt, shown.MdirTxt, now.mdir_txt);
  keep(v.AccLvl, shown.AccLvl, now.acc_lvl);
}

// A question of several lines (each starting with a blank) in a window that holds them all;
// the last line is the prompt. 'Y', 'N' or 0 for Esc.
char ask_lines(const std::vector<std::string>& lines) {
  int width = 0;
  for (const std::string& l : lines) width = std::max(width, static_cast<int>(l.size()) + 5);
  const int rows = static_cast<int>(lines.size());
  const int left = (80 - width) / 2 - 1;
  kit::Window w =
      open_question({2, left, 4 + rows, left + width + 1, kit::Border::Single, 0x3F, 0x3F});
  std::string text;
  for (size_t i = 0; i + 1 < lines.size(); ++i) text += "\n" + lines[i];
  w.puts(text);
  return close_yes_no(w, "\n" + lines.back(), 'N');
}

// "This echo is already on the system", the fields the update changes, "Update entries".
char ask_update(const std::vector<std::string>& changes) {
  std::vector<std::string> lines = {" This echo is already on the system."};
  if (changes.empty()) lines.push_back(" Nothing in its entries changes.");
  std::string line = " It changes:";
  for (size_t i = 0; i < changes.size(); ++i) {
    const std::string next = " " + changes[i] + (i + 1 < changes.size() ? "," : ".");
    if (line.size() + next.size() > 60) {
      lines.push_back(line);
      line.clear();
    }
    line += next;
  }
  if (!changes.empty()) lines.push_back(line);
  lines.push_back(" Update entries");
  return ask_lines(lines);
}

// The lag messages listed (node, echo, days): 'Y' to send them, 'N' not, 0 for Esc.
char ask_lags(const std::string& ref, const std::vector<LagNotice>& lags) {
  std::vector<std::string> lines = {" Lag messages to the nodes that lag behind:"};
  constexpr size_t kShown = 12;
  for (size_t i = 0; i < lags.size() && i < kShown; ++i)
    lines.push_back("   " + lags[i].node + " " + ref + " saving " + std::to_string(lags[i].days) +
                    " day(s)");
  if (lags.size() > kShown)
    lines.push_back("   and " + std::to_string(lags.size() - kShown) + " more");
  lines.push_back(lags.size() == 1 ? " Send it" : " Send them");
  return ask_lines(lines);
}

// The updates once the form was confirmed (the form window stays open). `shown` holds the
// values the form started with.
void write_echo(const EchoTablePaths& at, bool sponsored, const EchoFormValues& shown,
                std::vector<LagNotice> lags, bool preview) {
  EchoFormValues& v = echo_form();
  // An echo counts as on the system by its distribution line, or by a routing line alone (what
  // an add that stopped part way leaves): either is cleared first, so no table holds it twice.
  const std::optional<NewEcho> now = current_echo(at, v.EchoRef);
  if (now) {
    keep_untouched(v, shown, *now);
    for (char& c : v.DistTxt)
      if (c == ' ') c = '_';
  }
  NewEcho e{v.EchoRef, v.EchoSrc, v.EchoBag, v.EchoCRC, v.EchoDir, v.MdirTxt,
            v.DistTxt, v.PassWrd, v.AccLvl,  sponsored, false};
  // The echo keeps its hub: it goes on coming from there, so the hub is asked for nothing
  // (a GQ and a GM for the same hub would make it send the echo's days again).
  const bool same_hub = now && !sponsored && !now->sponsored && now->hub == e.hub;
  if (now && ask_update(changed_fields(*now, e)) != 'Y') return;
  // Where the hub goes is settled, and every table checked, before anything is written.
  HubPlace place = sponsored ? HubPlace::Windows : hub_place(at, e.hub);
  bool outbound = place != HubPlace::Inbound;
  if (place == HubPlace::New) {
    std::optional<bool> answer = new_hub_outbound(e.hub);
    if (!answer) return;  // Esc: nothing is written
    outbound = *answer;
  }
  if (refusals_shown(add_refusals(at, e, place, outbound))) return;
  // An update that keeps its hub asks nothing new of anyone.
  if (same_hub || sponsored) lags.clear();
  if (!lags.empty()) {
    const char send = ask_lags(e.ref, lags);
    if (send == 0) return;  // Esc: nothing is written
    if (send != 'Y') lags.clear();
  }
  if (e.dir != "SKIP" && !at.mmr_gtmdir.empty()) {
    const char mmr = ask("\n Add Echo to MMR's GTMDIR");
    if (mmr == 0) return;  // Esc: nothing is written
    e.to_mmr = mmr == 'Y';
  }
  // The removal before an update, the tables, the GM request and the lag messages are one
  // change; a preview makes it once with nothing written, and offers no directory.
  const std::string start_day = EDayStrt;
  auto change_tables = [&](bool real) {
    EDayStrt = start_day;  // the removal may take it from a bag file: the same both times
    HubPlace where = place;
    dos::ChangeSet change;
    if (now) {
      const KeptByUpdate kept{same_hub ? e.hub : std::string(), e.dir, real};
      if (!do_delete(e.ref, &kept)) return;
      if (!sponsored && where != HubPlace::Windows) where = hub_place(at, e.hub);
    }
    kit::Window w = kit::Window::open({6, 33, 11, 77, kit::Border::Single, 0x6F, 0x6F}, add_shadow);
    if (!w) error_exit(exit_code::Kit);
    auto progress = [&](std::string_view t) {
      w.puts(t);
      kit::Session::current().refresh();
    };
    progress("\n Updating Files - Please Wait ...");
    TablesOutcome o = add_echo_entries(at, e, where, outbound, progress);
    if (show_failed_update(w, o)) return;
    say_notes(o);
    const int today = get_echo_day();
    int day = EDayStrt.empty() ? today : std::min<int>(std::stoi(EDayStrt), today);
    if (!sponsored && !same_hub) queue_gm(e.hub, e.ref, std::to_string(day));
    // The lag messages go with the tables: a message that cannot be written takes the whole
    // add back, and none goes out for an add that did not happen.
    for (const LagNotice& l : lags) {
      if (!sendLagMsg(e.ref, l.node, l.days)) return;  // its box names the node and the cause
    }
    if (!real) return;
    if (show_failed_change(change.commit())) return;
    if (e.dir != "SKIP") {
      progress("\n Creating Directory ...");
      for (const std::string& err : make_echo_dirs(e.dir)) error_msg("\n %s", err.c_str());
      make_bag_file(e.ref, day);
    }
  };
  if (preview && !previewed_and_wanted([&] { change_tables(false); })) return;
  change_tables(true);
}

}  // namespace

void add_echo() {
  EchoFormValues& v = echo_form();
  const HostPaths& h = host_paths();
  const Settings& s = settings();
  v.EchoRef = "   /   ";
  // The password field shows blanks, so a password kept from the previous add would reach
  // this echo's distribution line unseen: each add starts without one.
  v.PassWrd.clear();
  HubChoice choice;
  if (dos::exists(h.Epath) && pick_echolist(h.Epath, v.EchoRef, v.MdirTxt, v.DistTxt) < 0) return;
  if (v.EchoRef != "   /   ")
    choice = choose_hub(v.EchoRef, v.EchoSrc);
  else if (v.EchoSrc.empty() || v.EchoSrc[0] == ' ')
    v.EchoSrc = s.Hub;
  v.EchoBag = s.defEchoBag;
  v.AccLvl = s.DefAccLvl;
  v.EchoDir = default_echo_dir(dos::trim_right(s.EchoRootDir), v.EchoRef, s.DnStyle, v.EchoDir);
  // Each add starts from today unless a bag file of the echo says otherwise: the day an
  // earlier add left would ask the hub for days of backlog, and date the new bag file back.
  EDayStrt = std::to_string(get_echo_day());
  if (auto four = bag_file_day(s.MailDrive, v.EchoRef))
    EDayStrt = std::to_string(day_from_bag(*four, get_echo_day()));
  const std::string shown_day = EDayStrt;
  const EchoTablePaths at = echo_table_paths();
  if (v.EchoRef != "   /   ")
    if (std::optional<NewEcho> now = current_echo(at, v.EchoRef)) start_from(v, *now);
  const EchoFormValues shown = v;

  DialogForm form = new_echo_dialog(v);
  bool preview = false;
  form.confirm = [&preview] { return info_correct_or_preview(preview); };
  DataDialog d(form.frame);
  kit::FormResult r = read_dialog_form(d, form);
  trim_values();
  // An echo typed by hand is known only now: its bag file gives the day the sysop left.
  if (r == kit::FormResult::Accepted && shown.EchoRef == "   /   " && EDayStrt == shown_day)
    if (auto four = bag_file_day(s.MailDrive, v.EchoRef))
      EDayStrt = std::to_string(day_from_bag(*four, get_echo_day()));
  std::vector<LagNotice> lags = lag_notices(choice, at);
  const bool sponsored = !v.EchoCRC.empty() && v.EchoCRC[0] != ' ';
  for (char& c : v.DistTxt)
    if (c == ' ') c = '_';
  if (r == kit::FormResult::Accepted) write_echo(at, sponsored, shown, std::move(lags), preview);
  d.close();
}

}  // namespace orv
