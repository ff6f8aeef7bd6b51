// The sysop's edit of a record laid onto the record as the file holds it now: the host may
// have changed the record on another line while the editor was open. The fields the sysop
// edited take the sysop's values, every other field keeps what the host wrote meanwhile;
// a field both changed (to different values) is a conflict for the sysop to settle.
#pragma once
#include <vector>

#include "user/user_record.h"

namespace orv {

struct MergedEdit {
  UserForm form;               // to be unmapped onto the record as it is now
  UserForm now;                // the record as it is now, mapped
  std::vector<int> conflicts;  // indexes into user_fields(): edited here and changed there
};

// `opened` is the form of the record when the editor opened, `edited` the form the editor
// left (a field the sysop did not change holds exactly its `opened` text), `now` the record
// read again after the editor was confirmed.
MergedEdit merge_edit(const UserForm& opened, const UserForm& edited, const UserRecord& now);

// Settles conflict `field` of `merged` for the host's value.
void keep_theirs(MergedEdit& merged, int field);

}  // namespace orv
