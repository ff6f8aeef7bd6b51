// Validation of one file area: directory table, matching, placement, sorting, rewrite.
#include "files/validate_area.h"

#include <algorithm>
#include <unordered_map>

#include "dos/ascii.h"
#include "dos/fileops.h"
#include "dos/path.h"
#include "dos/replace.h"
#include "dos/textfile.h"
#include "files/file_id_diz.h"
#include "files/listing_sort.h"
#include "files/size_date.h"

namespace orv {

namespace {

constexpr std::string_view kSysopUpload = "Uploaded by: Sysop";

bool is_listing_file(std::string_view name) {
  std::string up(name);
  for (char& c : up) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return up == "FILES.BBS" || up == "FILES.CBS" || up == "FILES.BAK";
}

std::string run_date(const std::tm& t) {
  return date_text(t.tm_mon + 1, t.tm_mday, t.tm_year + 1900);
}

// The rows not yet taken, found by name: for each name the rows that carry it in scan
// order, and how many of them are used up. A row is taken only through its own name, so
// the first row not used up of a name is the first of that name still in the table.
class RowIndex {
 public:
  explicit RowIndex(const std::vector<DirRow>& rows) {
    by_name_.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      by_name_[rows[i].name].rows.push_back(i);
      longest_ = std::max(longest_, rows[i].name.size());
    }
  }
  // The first row in scan order whose name is the beginning of `name`; npos when none.
  size_t find(std::string_view name) {
    size_t best = npos;
    size_t top = std::min(name.size(), longest_);
    for (size_t len = 1; len <= top; ++len) {
      key_.assign(name.substr(0, len));
      auto it = by_name_.find(key_);
      if (it == by_name_.end()) continue;
      bucket& b = it->second;
      if (b.used < b.rows.size()) best = std::min(best, b.rows[b.used]);
    }
    return best;
  }
  void take(const std::string& name) { ++by_name_[name].used; }
  static constexpr size_t npos = static_cast<size_t>(-1);

 private:
  struct bucket {
    std::vector<size_t> rows;
    size_t used = 0;
  };
  std::unordered_map<std::string, bucket> by_name_;
  size_t longest_ = 0;
  std::string key_;
};

// The rows not yet taken, scanned in order for every entry.
class RowScan {
 public:
  explicit RowScan(const std::vector<DirRow>& rows) : rows_(rows), taken_(rows.size(), false) {}
  size_t find(std::string_view name) {
    for (size_t i = 0; i < rows_.size(); ++i)
      if (!taken_[i] && name.substr(0, rows_[i].name.size()) == rows_[i].name &&
          name.size() >= rows_[i].name.size())
        return i;
    return npos;
  }
  void take_row(size_t i) { taken_[i] = true; }
  static constexpr size_t npos = static_cast<size_t>(-1);

 private:
  const std::vector<DirRow>& rows_;
  std::vector<bool> taken_;
};

fbbs_entry new_entry(const DirRow& row, const std::string& today) {
  fbbs_entry e = new_fbbs();
  fbbs_alloc_space(e);
  e.name = row.name;
  e.size = size_text(row.size);
  e.ul_date = today;
  e.file_date = row.date;
  e.flag = ' ';
  e.desc = kSysopUpload;
  return e;
}

template <class Finder, class Take>
ValidateCounts run_validation(FbbsListing& listing, const std::vector<DirRow>& rows,
                              const ValidateOptions& opt, Finder& finder, Take take,
                              const DescribeNew& describe) {
  ValidateCounts counts;
  const std::string today = run_date(opt.run_time);
  std::vector<bool> taken(rows.size(), false);
  bool any_entry = false;
  for (FbbsSection& s : listing.sections) {
    for (fbbs_entry& e : s.entries) {
      any_entry = true;
      size_t i = finder.find(e.name);
      if (i == Finder::npos) {
        // An entry offline before is no change, nor is a kept line (written as it stands).
        if (e.flag != '*' && e.kept.empty()) ++counts.offline;
        e.flag = '*';
        continue;
      }
      const DirRow& row = rows[i];
      e.kept.clear();  // written from its fields from now on
      const bool returned = e.flag == '*';
      if (returned) {
        e.flag = ' ';
        e.name = row.name;
        e.ul_date = today;
        e.file_date = row.date;
        e.desc = kSysopUpload;
        ++counts.returned;
      }
      std::string size = size_text(row.size);
      if (!returned && dos::trim(e.size) != dos::trim(size)) ++counts.resized;
      e.size = std::move(size);
      ++counts.matched;
      taken[i] = true;
      take(i);
    }
  }

  char place = opt.placement >= 'a' && opt.placement <= 'z' ? opt.placement - 32 : opt.placement;
  if (!any_entry) place = 'E';
  std::vector<fbbs_entry> added;
  if (place == 'F' || place == 'L' || place == 'E')
    for (size_t i = 0; i < rows.size(); ++i)
      if (!taken[i]) {
        added.push_back(new_entry(rows[i], today));
        if (describe && describe(rows[i], added.back())) ++counts.described;
      }
  counts.added = static_cast<int>(added.size());
  if (!added.empty()) {
    if (place == 'E' || listing.sections.empty()) {
      FbbsSection s;
      s.entries = std::move(added);
      listing.sections.push_back(std::move(s));
    } else {
      auto& target =
          place == 'F' ? listing.sections.front().entries : listing.sections.back().entries;
      std::move(added.begin(), added.end(), std::back_inserter(target));
    }
  }
  if (opt.vSort != 0) sort_fbbs(listing, opt.vSort);
  return counts;
}

}  // namespace

DirTable make_dir_table(const std::vector<dos::FindEntry>& entries, int skipped) {
  DirTable t;
  t.skipped = skipped;
  t.rows.reserve(entries.size());
  for (const dos::FindEntry& f : entries) {
    if (f.attrib & (dos::attr::Directory | dos::attr::Hidden | dos::attr::System)) continue;
    if (is_listing_file(f.name)) continue;
    t.rows.push_back({f.name, f.size, date_text(f.time.month, f.time.day, f.time.year)});
  }
  return t;
}

DirTable scan_area(std::string_view dir) {
  dos::FindResult r = dos::find_files(dos::join(dir, "*.*"), dos::attr::Normal);
  DirTable t = make_dir_table(r.entries, r.skipped);
  t.twins = r.twins;
  t.dir_found = r.dir_found && dos::is_directory(dir);
  return t;
}

ValidateCounts validate_listing(FbbsListing& listing, std::vector<DirRow> rows,
                                const ValidateOptions& opt, const DescribeNew& describe) {
  RowIndex index(rows);
  return run_validation(
      listing, rows, opt, index, [&](size_t i) { index.take(rows[i].name); }, describe);
}

ValidateCounts validate_listing_plain(FbbsListing& listing, std::vector<DirRow> rows,
                                      const ValidateOptions& opt) {
  RowScan scan(rows);
  return run_validation(
      listing, rows, opt, scan, [&](size_t i) { scan.take_row(i); }, DescribeNew{});
}

DescribeNew diz_describer(std::string_view dir, int start_col) {
  return [area = std::string(dir), start_col](const DirRow& row, fbbs_entry& e) {
    std::optional<std::string> path = dos::resolve(dos::join(area, row.name));
    if (!path) return false;
    DizRead diz = read_file_id_diz(*path);
    if (diz.failure != DizFailure::None) return false;
    std::optional<DizDescription> d = diz_description(diz.text, start_col);
    if (!d) return false;
    e.desc = std::move(d->desc);
    e.more = std::move(d->more);
    return true;
  };
}

AreaResult validate_area(std::string_view dir, const ValidateOptions& opt,
                         const FbbsWriteOptions& write_opt) {
  return validate_scanned_area(dir, scan_area(dir), opt, write_opt);
}

AreaResult validate_scanned_area(std::string_view dir, DirTable table, const ValidateOptions& opt,
                                 const FbbsWriteOptions& write_opt) {
  using Failure = AreaError::Failure;
  if (!table.dir_found)
    return dos::Failed{AreaError{Failure::NoDirectory, "no such directory: " + std::string(dir)}};
  AreaValidated done;
  done.no_files = table.rows.empty();
  done.skipped = table.skipped;
  done.twins = table.twins;
  const std::string target = dos::join(dir, "FILES.BBS");
  FbbsListing listing = read_fbbs(dir);
  // A listing that is there but cannot be read is not replaced by a new one.
  if (!listing.existed && dos::exists(target))
    return dos::Failed{AreaError{Failure::Unreadable, "cannot read " + target}};
  done.counts = validate_listing(listing, std::move(table.rows), opt,
                                 opt.diz ? diz_describer(dir, write_opt.start_col) : DescribeNew{});

  FbbsWriteOptions wo = write_opt;
  wo.run_time = opt.run_time;
  std::string text;
  write_fbbs(text, listing, wo);
  std::string bytes;
  dos::append_crlf(bytes, text);
  dos::ReplaceResult r = dos::replace_file_bytes(target, bytes);
  if (!r)
    return dos::Failed{
        AreaError{Failure::NotWritten, r.error().empty() ? "cannot rewrite " + target : r.error()}};
  done.changed = r.changed();
  return done;
}

}  // namespace orv
