// Adding a bulletin to both lists, and colour twins, through safe replacement.
#include "bull/bull_files.h"

#include <cerrno>
#include <cstring>

#include "bull/bull_block.h"
#include "dos/change_set.h"
#include "dos/fileops.h"
#include "dos/host_lookup.h"
#include "dos/path.h"
#include "dos/replace.h"
#include "dos/textfile.h"

namespace orv {
namespace {

// The whole lines of a DOS text file; an absent file has none. False when it exists but
// cannot be read.
bool read_lines(std::string_view path, std::vector<std::string>& lines, std::string& error) {
  lines.clear();
  if (!dos::exists(path)) return true;
  dos::TextReader in(path);
  if (!in.is_open()) {
    error = "cannot read " + std::string(path) + ": " + dos::file_error_text(errno);
    return false;
  }
  while (auto line = in.read_line()) lines.push_back(std::move(*line));
  return true;
}

dos::ReplaceResult write_lines(std::string_view path, const std::vector<std::string>& first,
                               const std::vector<std::string>& then) {
  return dos::replace_text_file(path, [&](dos::TextWriter& w) {
    for (const auto* part : {&first, &then})
      for (const std::string& line : *part)
        if (!w.write(line) || !w.write("\n")) return false;
    return true;
  });
}

std::string failure_text(const dos::ReplaceResult& r, std::string_view path) {
  return r.error().empty() ? "cannot write " + std::string(path) : r.error();
}

}  // namespace

std::string bulletin_list_refusal(const BullPaths& paths) {
  for (const std::string* path : {&paths.bbs, &paths.cbs})
    if (dos::exists(*path))
      if (std::string why = dos::replace_refusal(*path); !why.empty()) return why;
  return {};
}

std::optional<BullPaths> find_bulletin_list(std::string_view gt_path, std::string_view cbs_bbs) {
  if (auto dir = dos::host_dir_of(gt_path, cbs_bbs, "GTBULLET.BBS", dos::Seek::File))
    return bulletin_list_in(*dir);
  return std::nullopt;
}

BullPaths bulletin_list_in(std::string_view dir) {
  return {dos::join(dir, "GTBULLET.BBS"), dos::join(dir, "GTBULLET.CBS")};
}

BullWriteResult add_bulletin(const BullPaths& paths, const std::vector<std::string>& plain,
                             const std::vector<std::string>& colour) {
  BullWriteResult result;
  std::vector<std::string> old_plain, old_colour;
  if (!read_lines(paths.bbs, old_plain, result.error) ||
      !read_lines(paths.cbs, old_colour, result.error)) {
    result.outcome = BullWriteResult::Outcome::Unchanged;
    return result;
  }
  // A twin that is known to refuse its rewrite stops both before either changes.
  if (std::string why = bulletin_list_refusal(paths); !why.empty()) {
    result.outcome = BullWriteResult::Outcome::Unchanged;
    result.error = why;
    return result;
  }
  // Both lists are one change: a failure of either leaves both as they were.
  dos::ChangeSet change;
  if (auto r = write_lines(paths.bbs, plain, old_plain); !r) {
    result.outcome = BullWriteResult::Outcome::Unchanged;
    result.error = failure_text(r, paths.bbs);
    return result;
  }
  // The list ends with the reset, whatever the colour lines before it left in force.
  std::vector<std::string> first = colour;
  end_with_reset(old_colour.empty() ? first : old_colour);
  if (auto r = write_lines(paths.cbs, first, old_colour); !r) {
    result.outcome = BullWriteResult::Outcome::Unchanged;
    result.error = failure_text(r, paths.cbs);
    return result;
  }
  if (const dos::ChangeOutcome done = change.commit(); !done.ok()) {
    result.error = done.error;
    result.outcome =
        done.state == dos::ChangeOutcome::State::Old   ? BullWriteResult::Outcome::Unchanged
        : done.state == dos::ChangeOutcome::State::New ? BullWriteResult::Outcome::Done
                                                       : BullWriteResult::Outcome::TwinsDiffer;
  }
  return result;
}

BullWriteResult colour_bulletin_file(std::string_view bbs, std::string_view cbs,
                                     const BullColours& c) {
  BullWriteResult result;
  std::vector<std::string> plain;
  if (!read_lines(bbs, plain, result.error)) {
    result.outcome = BullWriteResult::Outcome::Unchanged;
    return result;
  }
  std::vector<std::string> colour = colourise_bulletin(plain, c);
  end_with_reset(colour);
  result.lines = colour.size();
  std::string now, made;
  for (const std::string& line : colour) made += line + "\r\n";
  if (dos::read_all(cbs, now) && now == made) {
    result.changed = false;
    return result;
  }
  if (auto r = write_lines(cbs, colour, {}); !r) {
    result.outcome = BullWriteResult::Outcome::Unchanged;
    result.error = failure_text(r, cbs);
  }
  return result;
}

}  // namespace orv
