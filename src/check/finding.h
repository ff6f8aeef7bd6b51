// One finding of the board check: how grave it is, where (a file and its line or record),
// what is wrong, what to do, and whether the check's repair (--fix) mends it. The text form
// is one line; the JSON form is for monitoring.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace orv::check {

enum class Severity { Error, Warning };

// What a finding says: one name for each kind, stable for scripts ("echo-no-routing").
struct Finding {
  Severity severity = Severity::Error;
  std::string kind;
  std::string file;      // the DOS path of the file that holds it
  int line = 0;          // its line there, from 1; 0 when it is no line of a text
  long record = -1;      // its record there as the program numbers them; -1 for none
  std::string what;      // what is wrong
  std::string todo;      // what to do about it
  bool fixable = false;  // --fix mends it
};

std::string_view severity_word(Severity s);  // "error", "warning"

// "error: C:\GT\DISTRIB.BBS:5: <what>; <todo> [--fix]" (code page 437 text, no line end).
std::string finding_line(const Finding& f);

// The findings as one JSON document (UTF-8): {"clean":..,"errors":..,"warnings":..,
// "findings":[{"severity","kind","file","line","record","what","todo","fixable"}, ...]}.
std::string findings_json(const std::vector<Finding>& findings);

}  // namespace orv::check
