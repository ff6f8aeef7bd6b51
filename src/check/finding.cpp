// The text and JSON forms of the board check's findings.
#include "check/finding.h"

#include <cstdio>

#include "dos/cp437.h"

namespace orv::check {

std::string_view severity_word(Severity s) { return s == Severity::Error ? "error" : "warning"; }

// Builds the one-line form. A line of 0 and a record of -1 mean that there is none and are left
// out, so a record finding reads like "warning: C:\GT\GCONSOL.CTL record 3: ...".
std::string finding_line(const Finding& f) {
  std::string out(severity_word(f.severity));
  out += ": ";
  out += f.file;
  if (f.line > 0) out += ":" + std::to_string(f.line);
  if (f.record >= 0) out += " record " + std::to_string(f.record);
  out += ": " + f.what;
  if (!f.todo.empty()) out += "; " + f.todo;
  if (f.fixable) out += " [--fix]";
  return out;
}

namespace {

// A JSON string of code page 437 text.
void json_string(std::string& out, std::string_view cp437) {
  // Converted before escaping, since JSON text is UTF-8. The bytes of a multi-byte character are
  // all 0x80 or more and pass through the loop unchanged.
  const std::string text = dos::cp437_to_utf8(cp437);
  out += '"';
  // The unsigned type matters: as signed char those bytes would be negative and be taken for
  // control characters.
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
}

}  // namespace

std::string findings_json(const std::vector<Finding>& findings) {
  int errors = 0, warnings = 0;
  for (const Finding& f : findings) (f.severity == Severity::Error ? errors : warnings)++;
  std::string out = "{\"clean\":";
  // Warnings count too: clean is true only when there is no finding of either severity.
  out += findings.empty() ? "true" : "false";
  out += ",\"errors\":" + std::to_string(errors) + ",\"warnings\":" + std::to_string(warnings);
  out += ",\"findings\":[";
  for (size_t i = 0; i < findings.size(); ++i) {
    const Finding& f = findings[i];
    if (i) out += ',';
    out += "\n{\"severity\":\"";
    out += severity_word(f.severity);
    out += "\",\"kind\":";
    json_string(out, f.kind);
    out += ",\"file\":";
    json_string(out, f.file);
    // The same "none" values become null here, so that a reader need not know 0 and -1.
    out += ",\"line\":" + (f.line > 0 ? std::to_string(f.line) : std::string("null"));
    out += ",\"record\":" + (f.record >= 0 ? std::to_string(f.record) : std::string("null"));
    out += ",\"what\":";
    json_string(out, f.what);
    out += ",\"todo\":";
    json_string(out, f.todo);
    out += ",\"fixable\":";
    out += f.fixable ? "true" : "false";
    out += '}';
  }
  out += "]}\n";
  return out;
}

}  // namespace orv::check
