// The sysop's edit merged with the host's changes to the same record: untouched when the
// host changed nothing, the host's other changes kept, a field changed on both sides asked.
#include "user/user_merge.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "records.h"

namespace {

using orv::UserForm;
using orv::UserRecord;
using ::testing::ElementsAreArray;

// Gives the bytes of a test user the type that map() and merge_edit() take. The copy has no length
// check, so user_record() must not return more bytes than a UserRecord holds.
UserRecord record_of(const hosttree::User& u) {
  std::string bytes = hosttree::user_record(u);
  UserRecord r{};
  std::copy(bytes.begin(), bytes.end(), r.begin());
  return r;
}

// Turns a form member into its position in user_fields(), which is how merge_edit() names a
// conflict. The -1 for an unlisted member would match no reported field and so fail the test.
int index_of(std::string UserForm::*member) {
  const auto& fields = orv::user_fields();
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i].member == member) return static_cast<int>(i);
  return -1;
}

// Each case maps the opened record to a form, edits a copy of it, changes the record as the host
// would, and merges the three. Conflicts are then answered in the host's favour with
// keep_theirs().
TEST(UserMerge, SysopEditsOnTheRecordAsItIsNowTest) {
  hosttree::User opened_user;
  opened_user.name = "Anna Kowalski";
  opened_user.from = "Krakow";
  opened_user.last_date = "12-01-98";
  opened_user.times_called = 10;
  opened_user.password = "OLDPW";
  opened_user.caller_no = 123456789;  // wider than its field of 8

  struct Case {
    const char* what;
    std::function<void(UserForm&)> sysop;       // the sysop's edit
    std::function<void(hosttree::User&)> host;  // the host's change meanwhile
    // Members in the order of the form's fields, not in the order they were edited: From is
    // expected before the password although the case sets the password first.
    std::vector<std::string UserForm::*> conflicts;
    std::string UserForm::*check;
    std::string expected;
  };
  // Form values are padded with blanks to the width of their field, five for times called and 20
  // for the password. A case without a host change passes nullptr, which makes an empty function.
  const Case cases[] = {
      {"host changed nothing",
       [](UserForm& f) { f.from = "Warsaw"; },
       nullptr,
       {},
       &UserForm::from,
       "Warsaw"},
      {"host's last call kept beside the sysop's edit",
       [](UserForm& f) { f.from = "Warsaw"; },
       [](hosttree::User& u) { u.last_date = "12-24-98"; },
       {},
       &UserForm::last_date,
       "12-24-98"},
      {"host's new password kept when the sysop left it",
       [](UserForm& f) { f.phone = "555"; },
       [](hosttree::User& u) { u.password = "NEWPW"; },
       {},
       &UserForm::password,
       "NEWPW               "},
      {"both changed the same field: asked, the sysop's value first",
       [](UserForm& f) { f.times_called = "11   "; },
       [](hosttree::User& u) { u.times_called = 12; },
       {&UserForm::times_called},
       &UserForm::times_called,
       "11   "},
      {"both changed it to the same value: nothing to ask",
       [](UserForm& f) { f.times_called = "12   "; },
       [](hosttree::User& u) { u.times_called = 12; },
       {},
       &UserForm::times_called,
       "12   "},
      {"host deleted the user meanwhile: kept",
       [](UserForm& f) { f.from = "Lodz"; },
       [](hosttree::User& u) { u.deleted = true; },
       {},
       &UserForm::deleted,
       "Y"},
      {"two conflicts in field order",
       [](UserForm& f) {
         f.password = "MINE                ";
         f.from = "Gdansk";
       },
       [](hosttree::User& u) {
         u.password = "THEIRS";
         u.from = "Poznan";
       },
       {&UserForm::from, &UserForm::password},
       &UserForm::from,
       "Gdansk"},
      {"an unedited wide number keeps its whole text",
       [](UserForm& f) { f.from = "Lodz"; },
       nullptr,
       {},
       &UserForm::caller_no,
       "123456789"},
  };
  for (const Case& c : cases) {
    UserForm opened;
    orv::map(opened, record_of(opened_user));
    // Starts as a copy, so a field the case does not set equals the opened one and counts as not
    // edited.
    UserForm edited = opened;
    c.sysop(edited);
    hosttree::User now_user = opened_user;
    if (c.host) c.host(now_user);
    orv::MergedEdit m = orv::merge_edit(opened, edited, record_of(now_user));
    std::vector<int> want;
    for (auto member : c.conflicts) want.push_back(index_of(member));
    // Compares order as well as content, and an empty list demands that nothing is asked.
    EXPECT_THAT(m.conflicts, ElementsAreArray(want)) << c.what;
    // Checked before any answer is given: until then a field in conflict has the sysop's value.
    EXPECT_EQ(m.form.*c.check, c.expected) << c.what;
    for (int field : m.conflicts) orv::keep_theirs(m, field);
    UserForm now;
    orv::map(now, record_of(now_user));
    // After keep_theirs() the fields in conflict must read exactly as the host's record maps now.
    for (auto member : c.conflicts) EXPECT_EQ(m.form.*member, now.*member) << c.what;
  }
}

}  // namespace
