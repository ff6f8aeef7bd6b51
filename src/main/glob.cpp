// The global settings, host locations and flags, with their start-up values.
#include "main/glob.h"

namespace orv {

std::string Routing, Consol, Distrib, Inbound, Outbound, Windows;
std::string EditPath, MMRPath, AnsiiEdit;
std::string MailDrive, Hub;
std::string CNF = " 3", CNB = " 0", CSF = "14", CSB = " 0", CUF = " 1", CUB = " 0", CDF = "12",
            CDB = " 0", COF = " 6", COB = " 0", CPF = " 4", CPB = " 0", CHF = " 2", CHB = " 0",
            CTF = "15", CTB = " 0", CSC = "24";
std::string CBB = " 1", CBS = "14", CBD = " 2", CBT = " 2", CBX = "15", CBH = " 3";
std::string myNetNode;
std::string MaxAge = "00028", MaxMsgs = "01000", DelRx = "N", MsgStart = "00001";
std::string defEchoBag, DefAccLvl, IssueGL, DnStyle, EchoRootDir;
std::array<UserExecRec, kUserExecCount> UserExec;

std::string MyPath, MyHelpPath, GTPath, GT_cnf, CbsBbs, DDbase, EDayStrt;
std::string Rpath, Cpath, Dpath, Ipath, Opath, Wpath, Mpath, Epath;
int sysopMenu = 0;
int messageMenu = 0;
bool ignoreDV = false;

bool exec_in_use(const UserExecRec& rec) { return rec.name != kEmptyItem; }

void reset_settings() {
  for (auto* s :
       {&Routing, &Consol, &Distrib, &Inbound, &Outbound, &Windows, &EditPath, &MMRPath, &AnsiiEdit,
        &MailDrive, &Hub, &myNetNode, &defEchoBag, &DefAccLvl, &IssueGL, &DnStyle, &EchoRootDir})
    s->clear();
  CNF = " 3";
  CNB = " 0";
  CSF = "14";
  CSB = " 0";
  CUF = " 1";
  CUB = " 0";
  CDF = "12";
  CDB = " 0";
  COF = " 6";
  COB = " 0";
  CPF = " 4";
  CPB = " 0";
  CHF = " 2";
  CHB = " 0";
  CTF = "15";
  CTB = " 0";
  CSC = "24";
  CBB = " 1";
  CBS = "14";
  CBD = " 2";
  CBT = " 2";
  CBX = "15";
  CBH = " 3";
  MaxAge = "00028";
  MaxMsgs = "01000";
  DelRx = "N";
  MsgStart = "00001";
  UserExec.fill(UserExecRec{});
}

void reset_locations() {
  for (auto* s : {&MyPath, &MyHelpPath, &GTPath, &GT_cnf, &CbsBbs, &DDbase, &EDayStrt, &Rpath,
                  &Cpath, &Dpath, &Ipath, &Opath, &Wpath, &Mpath, &Epath})
    s->clear();
  sysopMenu = 0;
  messageMenu = 0;
  ignoreDV = false;
}

std::string cut_to(std::string_view value, std::size_t size) {
  std::size_t max = size == 0 ? 0 : size - 1;
  return std::string(value.substr(0, max));
}

std::string strip_leading(std::string_view value) {
  std::size_t p = value.find_first_not_of(' ');
  return p == std::string_view::npos ? std::string() : std::string(value.substr(p));
}

std::string trimmed(std::string_view value) {
  std::size_t b = value.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  std::size_t e = value.find_last_not_of(' ');
  return std::string(value.substr(b, e - b + 1));
}

}  // namespace orv
