// Merging the sysop's edit with the host's changes, field by field.
#include "user/user_merge.h"

namespace orv {

// Starts from the record as just read and lays over it only the fields whose edited text differs
// from the opened one, listing those that also changed in the file; keep_theirs can then take back
// a single field.
MergedEdit merge_edit(const UserForm& opened, const UserForm& edited, const UserRecord& now) {
  MergedEdit m;
  map(m.now, now);
  m.form = m.now;
  const auto& fields = user_fields();
  for (int i = 0; i < static_cast<int>(fields.size()); ++i) {
    const UserField& f = fields[static_cast<std::size_t>(i)];
    if (f.kind == UserFieldKind::Name) continue;
    const std::string& mine = edited.*f.member;
    const std::string& before = opened.*f.member;
    const std::string& theirs = m.now.*f.member;
    if (mine == before) continue;
    m.form.*f.member = mine;
    // Opened 10, edited 20, now 30 is a conflict; now 20 is not, as both agree. The sysop's value
    // stands meanwhile.
    if (theirs != before && theirs != mine) m.conflicts.push_back(i);
  }
  return m;
}

// Changes only the form; the entry in `conflicts` stays.
void keep_theirs(MergedEdit& merged, int field) {
  const UserField& f = user_fields()[static_cast<std::size_t>(field)];
  merged.form.*f.member = merged.now.*f.member;
}

}  // namespace orv
