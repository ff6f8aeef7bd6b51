// links: orv_net_core
// The netmail writer on any message source and any MESSAGE.CTL, in either style, with a write
// failure injected anywhere: it never crashes, and it writes either a whole message (one more
// record numbered after the last, the text where that number puts it, no "**" line in it) or
// nothing at all.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "dos/path.h"
#include "dos/replace.h"
#include "net/message_ctl.h"
#include "net/send_msg.h"

namespace fs = std::filesystem;
namespace nm = orv::netmail;

namespace {

// A directory of its own, removed when the fuzzer ends (kept in a plain array, which
// outlives every exit handler).
char scratch[] = "/tmp/orvfuzzXXXXXX";

const fs::path& drive_c() {
  static const fs::path c = [] {
    if (!mkdtemp(scratch)) std::abort();
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(scratch, ec);
    });
    fs::path p = fs::path(scratch) / "c";
    fs::create_directories(p);
    dos::init_drives("C=" + p.string(), p.string());
    return p;
  }();
  return c;
}

void write_bytes(const fs::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
  if (!out) std::abort();
}

std::string read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::map<std::string, std::string> files_in(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    files[e.path().string()] = e.is_regular_file() ? read_bytes(e.path()) : "/";
  return files;
}

}  // namespace

// Input: a flags byte (bit 0: single style; bit 1: a bundle ending in Ctrl-Z is there; bit 2:
// inject a write failure), the byte count the failure comes after, the length of MESSAGE.CTL
// in two bytes, MESSAGE.CTL, then the message source.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const fs::path& c = drive_c();
  const unsigned flags = data[0];
  const long fail_after = data[1];
  size_t ctl_len = std::min(size - 4, size_t(data[2] | data[3] << 8));
  std::string_view ctl(reinterpret_cast<const char*>(data) + 4, ctl_len);
  std::string_view src(reinterpret_cast<const char*>(data) + 4 + ctl_len, size - 4 - ctl_len);

  fs::remove_all(c / "GT");
  fs::create_directories(c / "GT" / "NET" / "GTMSGS");
  write_bytes(c / "GT" / "GTMDIR.BBS", "10 ~C:\\GT\\NET Netmail\r\n");
  write_bytes(c / "GT" / "NET" / "MESSAGE.CTL", ctl);
  if (flags & 1) write_bytes(c / "GT" / "NET" / "GTMSGS" / "00001.MSG", "one\r\n");
  if (flags & 2) write_bytes(c / "GT" / "NET" / "GTMSGS" / "00001.MES", "\x18SOM0\r\none\r\n\x1a");
  write_bytes(c / "SRC.TXT", src);
  const auto before = files_in(c / "GT");

  nm::NetmailHost host{"C:\\GT", "C:\\GT", "V1.12\xE1", {}};
  if (flags & 4) dos::inject_write_failure_after(fail_after);
  nm::SendResult r = nm::send_msg(nm::plain_sender(host), "C:\\SRC.TXT");
  dos::inject_write_failure_after(-1);

  auto after = files_in(c / "GT");
  if (!r.ok()) {
    if (r.sent || after != before) std::abort();  // nothing, when it failed
    return 0;
  }
  // A whole message: one record more, numbered after the last, the rest of the file kept.
  const std::string new_ctl = read_bytes(c / "GT" / "NET" / "MESSAGE.CTL");
  if (!r.sent || new_ctl.size() != ctl.size() + nm::kRecordSize) std::abort();
  if (new_ctl.compare(0, ctl.size(), ctl) != 0) std::abort();
  const std::string_view record = std::string_view(new_ctl).substr(ctl.size());
  const std::string_view last = ctl.substr(ctl.size() - nm::kRecordSize);
  if (nm::record_number(record) != uint16_t(nm::record_number(last) + 1)) std::abort();
  if (record[118] != 1) std::abort();
  // Its text where its number puts it, every line ended, no "**" line.
  const bool single = flags & 1;
  nm::TextPlace place = single ? nm::single_place(r.number) : nm::bundle_place(r.number);
  const fs::path text_file = c / "GT" / "NET" / "GTMSGS" / place.file;
  std::string text = read_bytes(text_file);
  const std::string old = before.count(text_file.string()) ? before.at(text_file.string()) : "";
  const std::string kept_text = old.substr(0, old.size() - old.ends_with('\x1a'));
  if (!text.starts_with(kept_text)) std::abort();
  std::string added = text.substr(kept_text.size());
  if (!single) {
    std::string start = "\x18SOM" + std::to_string(place.slot) + "\r\n";
    if (!added.starts_with(start)) std::abort();
    added.erase(0, start.size());
  }
  if (!added.empty() && !added.ends_with("\r\n")) std::abort();
  if (added.starts_with("**") || added.find("\n**") != std::string::npos) std::abort();
  // Nothing else changed.
  after.erase(c.string() + "/GT/NET/MESSAGE.CTL");
  after.erase(text_file.string());
  auto kept = before;
  kept.erase(c.string() + "/GT/NET/MESSAGE.CTL");
  kept.erase(text_file.string());
  if (after != kept) std::abort();
  return 0;
}
