// A small board for the netmail tests: drive C: in a scratch directory, the host directory
// C:\GT with GTMDIR.BBS naming the netmail area C:\GT\NET (a comment line and a local area
// first), its MESSAGE.CTL of numbered records and its GTMSGS directory, a BB directory
// C:\GT\BBS, and the writer's host at 9:05 on 3 May 1994 (local time).
#pragma once
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <string>

#include "dos/clock.h"
#include "dos/path.h"
#include "dos/replace.h"
#include "main/orv_fixture.h"
#include "net/send_msg.h"
#include "records.h"

namespace nettest {

namespace fs = std::filesystem;
using orvtest::read_file;
using orvtest::write_file;

inline constexpr const char* kVersion = "V1.12\xE1";

// 9:05 on 3 May 1994, local time.
inline std::tm may_3_1994() {
  const std::time_t when = dos::local_time(1994, 5, 3, 9, 5);
  std::tm local{};
  localtime_r(&when, &local);
  return local;
}

// MESSAGE.CTL records numbered first..last; every byte but the number holds a value other
// than zero (its offset + 0x80 where the record had a zero), so a byte that is not copied,
// or not set, shows.
inline std::string ctl_records(int first, int last) {
  std::string ctl;
  for (int n = first; n <= last; ++n) {
    hosttree::MessageHeader h;
    h.number = uint16_t(n);
    h.from = "The Sysop";
    h.to = "Anna Kowalski of the north";
    h.subject = "Old subject";
    h.date = " 1- 2-93";
    h.time = "12:30";
    h.weekday = 5;
    h.byte115 = 0x5A;
    h.word122 = uint16_t(0xA5C3);
    h.netmail = true;
    h.dest_net = 111;
    h.dest_node = 222;
    std::string r = hosttree::message_record(h);
    for (size_t i = 3; i < r.size(); ++i)
      if (r[i] == '\0') r[i] = char(0x80 + i);
    r[0] = char(0x80);
    ctl += r;
  }
  return ctl;
}

// Makes the board on drive C: at the Linux directory `c` (anything there before goes).
inline void make_netmail_board(const fs::path& c) {
  fs::remove_all(c);
  fs::create_directories(c / "GT" / "NET" / "GTMSGS");
  fs::create_directories(c / "GT" / "BBS");
  write_file(c / "GT" / "GTMDIR.BBS",
             " Message areas of the test board\r\n10 C:\\GT\\LOCAL Local Chat\r\n"
             "10 ~C:\\GT\\NET Netmail\r\n10 ^C:\\ECHO\\E01001 An echo\r\n");
  write_file(c / "GT" / "NET" / "MESSAGE.CTL", ctl_records(1, 41));
  dos::init_drives("C=" + c.string(), c.string());
}

class NetmailBoard : public ::testing::Test {
 protected:
  // Called again by a test that walks a table of cases: the board is made afresh.
  void SetUp() override {
    c = scratch.path() / "c";
    gt = c / "GT";
    net = gt / "NET";
    msgs = net / "GTMSGS";
    make_netmail_board(c);
    host.gtpath = "C:\\GT";
    host.cbsbbs = "C:\\GT\\BBS";
    host.version = kVersion;
    host.clock = may_3_1994;
  }
  void TearDown() override { dos::inject_write_failure_after(-1); }

  // Every file below drive C: with its bytes, to show that nothing changed.
  std::map<std::string, std::string> snapshot() const {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(c))
      files[fs::relative(e.path(), c).string()] = e.is_regular_file() ? read_file(e.path()) : "/";
    return files;
  }
  std::string ctl() const { return read_file(net / "MESSAGE.CTL"); }
  std::string last_record() const {
    std::string all = ctl();
    return all.substr(all.size() - 128);
  }

  orvtest::ScratchDir scratch;
  fs::path c, gt, net, msgs;
  orv::netmail::NetmailHost host;
};

// The fields of a MESSAGE.CTL record as the host reads them (texts up to their zero byte).
struct ReadRecord {
  unsigned number, net, node, weekday, netmail;
  std::string from, to, subject, date, time;
};
inline ReadRecord read_fields(const std::string& r) {
  auto u16 = [&](size_t at) {
    return unsigned(uint8_t(r[at])) | unsigned(uint8_t(r[at + 1])) << 8;
  };
  auto text = [&](size_t at, size_t size) {
    std::string f = r.substr(at, size);
    return f.substr(0, f.find('\0'));
  };
  return {u16(1),           u16(105),    u16(116),     unsigned(uint8_t(r[113])),
          unsigned(r[118]), text(3, 31), text(34, 31), text(65, 31),
          text(96, 9),      text(107, 6)};
}

}  // namespace nettest
