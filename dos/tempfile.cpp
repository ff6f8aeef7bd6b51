// Temporary files from mkstemp with the prefix "orv": in TMP, else TEMP, when that names an
// existing directory (a DOS or Linux path), else /tmp.
#include "dos/tempfile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "dos/handles.h"
#include "dos/path.h"

namespace dos {
namespace {

std::optional<std::string> dir_from_env(const char* var) {
  const char* v = std::getenv(var);
  if (!v || !*v) return std::nullopt;
  auto p = resolve(v);
  struct stat st {};
  if (!p || ::stat(p->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  return p;
}

}  // namespace

std::string temp_dir() {
  for (const char* var : {"TMP", "TEMP"})
    if (auto d = dir_from_env(var)) return *d;
  return "/tmp";
}

std::optional<std::string> make_temp_file_in(const std::string& linux_dir) {
  std::string templ = linux_dir;
  if (templ.empty() || templ.back() != '/') templ += '/';
  templ += "orvXXXXXX";
  UniqueFd fd(::mkstemp(templ.data()));
  if (!fd) return std::nullopt;
  return templ;
}

std::optional<std::string> make_temp_file() { return make_temp_file_in(temp_dir()); }

std::optional<std::string> make_temp_dir() {
  std::string templ = temp_dir();
  if (templ.back() != '/') templ += '/';
  templ += "orvXXXXXX";
  if (!::mkdtemp(templ.data())) return std::nullopt;
  return templ;
}

}  // namespace dos
