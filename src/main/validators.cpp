// blank_fld .. blank_fld4, over the form being read (kit::field_text).
#include "main/validators.h"

#include <string_view>

#include "kit/form.h"
#include "main/dialogs.h"
#include "main/settings.h"

namespace orv {
namespace {

// Checks a form field's text, in part against the hub and directory fields of the same form. Those
// two are read by position at each call, so the answer follows what the form holds then, and
// moving either field means changing these constants.
constexpr int kHubRow = 2, kDirRow = 3, kFieldCol = 23;

bool is_blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

bool dir_is_skip() {
  // Only the first four characters count, and in capitals: "SKIPPED" matches, "skip" does not.
  return std::string_view(kit::field_text(kDirRow, kFieldCol)).substr(0, 4) == "SKIP";
}

// The echo's hub is this board: the first 7 characters of the hub field and of myNetNode.
bool sponsored_here() {
  std::string hub = kit::field_text(kHubRow, kFieldCol);
  // Seven characters are all that myNetNode can hold (size::NetNode less one), so a longer hub
  // text is compared by its beginning.
  return std::string_view(hub).substr(0, 7) == std::string_view(settings().myNetNode).substr(0, 7);
}

int reject(const char* message) {
  // Passed through "%s" so that a percent sign in a message is not taken as a format.
  error_msg("%s", message);
  return 1;
}

constexpr const char* kEmpty = "\n Empty Fields are not allowed";

}  // namespace

int blank_fld(const std::string& text) { return is_blank(text) ? reject(kEmpty) : 0; }

int blank_fld2(const std::string& text) {
  if (dir_is_skip()) return 0;
  return blank_fld(text);
}

int blank_fld3(const std::string& text) {
  bool empty = text.find_first_not_of(" -") == std::string::npos;
  bool sponsored = sponsored_here();
  if (sponsored && empty) return reject("\n Echo sponsored here - need CRC");
  if (!sponsored && !empty) return reject("\n Echo NOT sponsored here - Cannot include CRC");
  return 0;
}

int blank_fld4(const std::string& text) {
  if (sponsored_here() && dir_is_skip()) return reject("\n Echo sponsored here - cannot SKIP");
  return blank_fld(text);
}

}  // namespace orv
