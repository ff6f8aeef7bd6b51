// Validation of one file area: directory table, matching, placement, sorting, rewrite.
#include "files/validate_area.h"

#include <algorithm>
#include <cstdint>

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

// Keeps the listing and its sibling files from being listed as files of the area. Letters are
// folded by their ASCII codes, so the result does not depend on the locale.
bool is_listing_file(std::string_view name) {
  std::string up(name);
  for (char& c : up) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return up == "FILES.BBS" || up == "FILES.CBS" || up == "FILES.BAK";
}

// std::tm counts months from 0 and years from 1900: tm_mon 0, tm_mday 5, tm_year 124 gives
// "01-05-24".
std::string run_date(const std::tm& t) {
  return date_text(t.tm_mon + 1, t.tm_mday, t.tm_year + 1900);
}

// The rows not yet taken, found by name: for each name the rows that carry it in scan
// order, and how many of them are used up. A row is taken only through its own name, so
// the first row not used up of a name is the first of that name still in the table.
// The names live in one open-addressed table of hashes, their rows in one array, so that a
// lookup costs a few memory reads however large the area. An entry's candidates are the
// names that begin it: the longest is found first (a name longer than the entry's text
// without its trailing blanks can begin it only if it ends in a blank itself), and each
// name knows the longest other name that begins it, which gives the rest.
class RowIndex {
 public:
  explicit RowIndex(const std::vector<DirRow>& rows) : group_of_(rows.size()) {
    size_t cap = 16;
    while (cap < rows.size() * 2) cap <<= 1;
    slots_.assign(cap, 0);
    mask_ = cap - 1;
    filter_.assign(cap / 16, 0);  // eight bits for each name
    for (filter_shift_ = 64; (size_t{1} << (64 - filter_shift_)) < cap * 4;) --filter_shift_;
    for (const DirRow& r : rows) longest_ = std::max(longest_, r.name.size());
    lengths_.assign(longest_ + 1, 0);
    for (size_t i = 0; i < rows.size(); ++i) {
      const std::string_view name = rows[i].name;
      const uint64_t h = hash_of(name);
      int32_t g = probe(name, h);
      if (g < 0) {
        g = static_cast<int32_t>(groups_.size());
        groups_.push_back({name, 0, 0, 0, -1});
        insert(h, g);
        const uint64_t bit = filter_bit(h);
        filter_[bit / 64] |= uint64_t{1} << (bit % 64);
        lengths_[name.size()] |= kPresent;
        if (!name.empty() && name.back() == ' ') lengths_[name.size()] |= kBlankEnded;
      }
      group_of_[i] = static_cast<uint32_t>(g);
      ++groups_[static_cast<size_t>(g)].count;
    }
    uint32_t at = 0;
    for (Group& g : groups_) {
      g.first = at;
      at += g.count;
    }
    rows_.resize(rows.size());
    std::vector<uint32_t> filled(groups_.size(), 0);
    for (size_t i = 0; i < rows.size(); ++i) {
      const uint32_t g = group_of_[i];
      rows_[groups_[g].first + filled[g]++] = static_cast<uint32_t>(i);
    }
    for (Group& g : groups_) {
      prefix_hashes(g.name, g.name.size());
      for (size_t len = g.name.size(); len-- > 1;)
        if (lengths_[len] & kPresent)
          if (int32_t p = probe(g.name.substr(0, len), hashes_[len]); p >= 0) {
            g.parent = p;
            break;
          }
    }
  }
  // The first row in scan order whose name is the beginning of `name`; npos when none.
  size_t find(std::string_view name) {
    const size_t top = std::min(name.size(), longest_);
    size_t text = name.size();
    while (text > 0 && name[text - 1] == ' ') --text;
    prefix_hashes(name, top);
    for (size_t len = top; len >= 1; --len) {
      const uint8_t f = lengths_[len];
      if (!(f & kPresent) || (len > text && !(f & kBlankEnded))) continue;
      int32_t g = probe(name.substr(0, len), hashes_[len]);
      if (g < 0) continue;
      size_t best = npos;
      for (; g >= 0; g = groups_[static_cast<size_t>(g)].parent) {
        const Group& k = groups_[static_cast<size_t>(g)];
        if (k.used < k.count) best = std::min<size_t>(best, rows_[k.first + k.used]);
      }
      return best;
    }
    return npos;
  }
  void take_row(size_t row) { ++groups_[group_of_[row]].used; }
  static constexpr size_t npos = static_cast<size_t>(-1);

 private:
  struct Group {
    std::string_view name;
    uint32_t first, count, used;  // its rows: rows_[first .. first + count), `used` taken
    int32_t parent;               // the longest other name that begins it, or -1
  };
  static constexpr uint8_t kPresent = 1, kBlankEnded = 2;
  static constexpr uint64_t kSeed = 0xcbf29ce484222325ULL;
  static uint64_t step(uint64_t h, char c) {
    return (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
  }
  static uint64_t hash_of(std::string_view s) {
    uint64_t h = kSeed;
    for (char c : s) h = step(h, c);
    return h;
  }
  // hashes_[len]: the hash of the first `len` characters, for len 1 .. n.
  void prefix_hashes(std::string_view s, size_t n) {
    hashes_.resize(n + 1);
    uint64_t h = kSeed;
    for (size_t i = 0; i < n; ++i) hashes_[i + 1] = h = step(h, s[i]);
  }
  static size_t home(uint64_t h, size_t mask) {
    return ((h ^ (h >> 29)) * 0xbf58476d1ce4e5b9ULL >> 20) & mask;
  }
  // A bit of a small table that every name sets: most names that are not there are told
  // by it without a read of the large one.
  size_t filter_bit(uint64_t h) const {
    return static_cast<size_t>((h * 0x9e3779b97f4a7c15ULL) >> filter_shift_);
  }
  int32_t probe(std::string_view key, uint64_t h) const {
    const size_t bit = filter_bit(h);
    if (!(filter_[bit / 64] >> (bit % 64) & 1)) return -1;
    const uint32_t tag = static_cast<uint32_t>(h >> 32);
    for (size_t i = home(h, mask_);; i = (i + 1) & mask_) {
      const uint64_t slot = slots_[i];
      if (slot == 0) return -1;
      if (static_cast<uint32_t>(slot >> 32) == tag) {
        const int32_t g = static_cast<int32_t>(static_cast<uint32_t>(slot) - 1);
        if (groups_[static_cast<size_t>(g)].name == key) return g;
      }
    }
  }
  void insert(uint64_t h, int32_t g) {
    size_t i = home(h, mask_);
    while (slots_[i] != 0) i = (i + 1) & mask_;
    slots_[i] = (h >> 32 << 32) | (static_cast<uint64_t>(g) + 1);
  }

  std::vector<Group> groups_;
  std::vector<uint32_t> rows_;      // row numbers, name by name, each name's in scan order
  std::vector<uint32_t> group_of_;  // the name of each row
  std::vector<uint64_t> slots_;     // hash's upper half << 32 | name + 1; 0 is empty
  size_t mask_ = 0;
  std::vector<uint64_t> filter_;
  int filter_shift_ = 64;
  std::vector<uint8_t> lengths_;  // per name length: kPresent, kBlankEnded
  size_t longest_ = 0;
  std::vector<uint64_t> hashes_;
};

// The rows not yet taken, scanned in order for every entry.
class RowScan {
 public:
  // Keeps a reference to the rows, which must outlive the scan and stay unchanged.
  explicit RowScan(const std::vector<DirRow>& rows) : rows_(rows), taken_(rows.size(), false) {}
  size_t find(std::string_view name) {
    // The first hit is the lowest free row, the same choice RowIndex makes by lookup, but the work
    // grows with entries times rows.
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

// The blank flag marks the file as present, against '*' for offline. The description is a default
// that the describe callback may replace.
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
    std::vector<bool> gone(s.entries.size(), false);
    for (size_t at = 0; at < s.entries.size(); ++at) {
      fbbs_entry& e = s.entries[at];
      any_entry = true;
      size_t i = finder.find(e.name);
      if (i == Finder::npos) {
        if (opt.remove_missing && e.kept.empty()) {
          gone[at] = true;
          ++counts.removed;
          continue;
        }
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
    if (counts.removed > 0) {
      size_t keep = 0;
      for (size_t at = 0; at < s.entries.size(); ++at)
        if (!gone[at]) {
          if (keep != at) s.entries[keep] = std::move(s.entries[at]);
          ++keep;
        }
      s.entries.resize(keep);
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
      listing, rows, opt, index, [&](size_t i) { index.take_row(i); }, describe);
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
