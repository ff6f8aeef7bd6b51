// Appends through dos/ record files, remembered so that they can be taken back.
#include "net/append.h"

#include <cerrno>
#include <cstring>

#include "dos/change_set.h"
#include "dos/fileops.h"
#include "dos/record_file.h"
#include "dos/textfile.h"

namespace orv::netmail {
namespace {

// Cuts an open file back to where `mark` says it stood, its end mark again in its place.
bool restore(dos::RecordFile& f, const AppendMark& mark) {
  // mark.length leaves out a dropped end mark, so that case keeps one byte more and writes Ctrl-Z
  // over it. A 100-byte file ending in Ctrl-Z has length 99: it is cut to 100 and offset 99 is
  // overwritten.
  if (!mark.had_eof_mark) return f.truncate(mark.length);
  return f.truncate(mark.length + 1) && f.overwrite(mark.length, std::string_view(&dos::kCtrlZ, 1));
}

// The append as part of an open change set: the file's whole new version is staged (or the
// new file, when the append creates it), and `mark` keeps the content before.
std::string stage_append(std::string_view path, std::string_view bytes, bool create, bool text,
                         AppendMark& mark) {
  dos::ChangeSet joined;  // joins the open one
  std::string before;
  if (!create && !dos::read_all(path, before)) return os_error("Cannot open", path, errno);
  mark.created = create;
  mark.staged = true;
  if (text && !before.empty() && before.back() == dos::kCtrlZ) {
    mark.had_eof_mark = true;
    before.pop_back();
  }
  mark.length = before.size();
  mark.before = before + (mark.had_eof_mark ? std::string(1, dos::kCtrlZ) : std::string());
  const dos::ReplaceResult r = create ? joined.stage_new_file(path, bytes)
                                      : joined.stage_bytes(path, before + std::string(bytes));
  if (r) return {};
  if (r.error().ends_with("the file already exists")) return std::string(path) + " already exists";
  // "cannot write X: why" as the other appends say it.
  return r.error().starts_with("cannot") ? "C" + r.error().substr(1) : r.error();
}

}  // namespace

std::string os_error(std::string_view what, std::string_view path, int error) {
  return std::string(what) + " " + std::string(path) + ": " + dos::file_error_text(error);
}

std::string append_bytes(std::string_view path, std::string_view bytes, AppendTo where, bool text,
                         AppendMark& mark) {
  mark = AppendMark{};
  mark.path = std::string(path);
  bool create = where == AppendTo::fresh || (where == AppendTo::any && !dos::exists(path));
  if (dos::change_set_open()) return stage_append(path, bytes, create, text, mark);
  dos::RecordFile f(path, create ? dos::RecordFile::Open::New : dos::RecordFile::Open::Existing);
  if (!f.is_open()) {
    if (f.error_code() == EEXIST) return std::string(path) + " already exists";
    return os_error(create ? "Cannot create" : "Cannot open", path, f.error_code());
  }
  mark.created = create;
  auto size = f.size();
  if (!size) return os_error("Cannot read", path, f.error_code());
  mark.length = *size;
  if (text && mark.length > 0) {
    std::string last;
    if (!f.read_at(mark.length - 1, 1, last)) return os_error("Cannot read", path, f.error_code());
    if (last[0] == dos::kCtrlZ) {
      mark.had_eof_mark = true;
      --mark.length;
      if (!f.truncate(mark.length)) return os_error("Cannot write", path, f.error_code());
    }
  }
  if (f.append(bytes)) return {};
  std::string error = os_error("Cannot write", path, f.error_code());
  if (mark.created) {
    if (!dos::remove_file(path)) error += "\n and it could not be removed again";
  } else if (!restore(f, mark)) {
    error += "\n and it could not be cut back to its old length";
  }
  return error;
}

std::string take_back(const AppendMark& mark) {
  if (mark.staged) {
    dos::ChangeSet joined;
    const dos::ReplaceResult r =
        mark.created ? joined.stage_removal(mark.path) : joined.stage_bytes(mark.path, mark.before);
    return r ? std::string() : r.error();
  }
  if (mark.created) {
    if (dos::remove_file(mark.path)) return {};
    return os_error("Cannot remove", mark.path, errno);
  }
  dos::RecordFile f(mark.path);
  if (f.is_open() && restore(f, mark)) return {};
  return os_error("Cannot cut back", mark.path, f.error_code());
}

}  // namespace orv::netmail
