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
  // Absence is success with no lines, which lets add_bulletin create a list that is not there yet.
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
  // Supplies a text when the replacement gives no reason, so a failure does not reach the sysop
  // without words.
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

namespace {

BullWriteResult unchanged(std::string error) {
  BullWriteResult r;
  r.outcome = BullWriteResult::Outcome::Unchanged;
  r.error = std::move(error);
  return r;
}

// Writes both files whole as one change: a failure of either leaves both as they were.
BullWriteResult write_twins(const BullPaths& paths, const std::vector<std::string>& plain,
                            const std::vector<std::string>& colour) {
  // A twin that is known to refuse its rewrite stops both before either changes.
  if (std::string why = bulletin_list_refusal(paths); !why.empty()) return unchanged(why);
  dos::ChangeSet change;
  if (auto r = write_lines(paths.bbs, plain, {}); !r) return unchanged(failure_text(r, paths.bbs));
  if (auto r = write_lines(paths.cbs, colour, {}); !r) return unchanged(failure_text(r, paths.cbs));
  BullWriteResult result;
  if (const dos::ChangeOutcome done = change.commit(); !done.ok()) {
    result.error = done.error;
    result.outcome =
        done.state == dos::ChangeOutcome::State::Old   ? BullWriteResult::Outcome::Unchanged
        : done.state == dos::ChangeOutcome::State::New ? BullWriteResult::Outcome::Done
                                                       : BullWriteResult::Outcome::TwinsDiffer;
  }
  return result;
}

// The colour twin of plain lines, ending with the reset.
std::vector<std::string> remade_twin(const std::vector<std::string>& plain, const BullColours& c) {
  std::vector<std::string> colour = colourise_bulletin(plain, c);
  end_with_reset(colour);
  return colour;
}

constexpr std::string_view kReset = "\x1b[0m";

}  // namespace

BullWriteResult add_bulletin(const BullPaths& paths, const std::vector<std::string>& plain,
                             const std::vector<std::string>& colour, const BullColours& colours) {
  std::string error;
  std::vector<std::string> old_plain, old_colour;
  if (!read_lines(paths.bbs, old_plain, error) || !read_lines(paths.cbs, old_colour, error))
    return unchanged(error);
  // The twin is made when it is missing, so that it lists the older bulletins too.
  if (!dos::exists(paths.cbs) && !old_plain.empty()) old_colour = remade_twin(old_plain, colours);
  std::vector<std::string> new_plain = plain, new_colour = colour;
  new_plain.insert(new_plain.end(), old_plain.begin(), old_plain.end());
  // The list ends with the reset, whatever the colour lines before it left in force.
  end_with_reset(old_colour.empty() ? new_colour : old_colour);
  new_colour.insert(new_colour.end(), old_colour.begin(), old_colour.end());
  return write_twins(paths, new_plain, new_colour);
}

dos::Result<BulletinTwins, std::string> read_bulletin_twins(const BullPaths& paths) {
  BulletinTwins t;
  std::string error;
  if (!dos::exists(paths.bbs) || dos::is_directory(paths.bbs))
    return dos::Failed{paths.bbs + " does not exist"};
  if (!read_lines(paths.bbs, t.plain, error)) return dos::Failed{error};
  t.colour_exists = dos::exists(paths.cbs) && !dos::is_directory(paths.cbs);
  if (t.colour_exists && !read_lines(paths.cbs, t.colour, error)) return dos::Failed{error};
  // The reset that ends the colour file is written again after any change; without it the
  // last bulletin's block or text reads as it was written.
  if (!t.colour.empty() && t.colour.back().ends_with(kReset))
    t.colour.back().resize(t.colour.back().size() - kReset.size());
  t.bulletins = plain_bulletins(t.plain);
  t.colour_bulletins = colour_bulletins(t.colour);
  return t;
}

BullWriteResult edit_bulletin(const BullPaths& paths, size_t index, const BullHeading& seen,
                              BulletinEdit edit, const BullColours& colours, TwinRule rule) {
  dos::Result<BulletinTwins, std::string> read = read_bulletin_twins(paths);
  if (!read) return unchanged(read.error());
  const BulletinTwins& t = *read;
  if (index >= t.bulletins.size() || t.bulletins[index].heading != seen)
    return unchanged(paths.bbs + " was changed meanwhile: its list is shown again");
  if (!edit_possible(edit, index, t.bulletins.size()))
    return unchanged(edit == BulletinEdit::MoveUp ? "the first bulletin moves no higher"
                                                  : "the last bulletin moves no lower");
  if (t.colour_exists && !t.twins_match() && rule == TwinRule::Refuse)
    return unchanged(paths.cbs + " does not hold the same bulletins as " + paths.bbs);
  const std::vector<std::string> plain = edited_lines(t.plain, t.bulletins, index, edit);
  std::vector<std::string> colour;
  if (t.twins_match()) {
    colour = edited_lines(t.colour, t.colour_bulletins, index, edit);
    end_with_reset(colour);
  } else {
    colour = remade_twin(plain, colours);
  }
  return write_twins(paths, plain, colour);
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
