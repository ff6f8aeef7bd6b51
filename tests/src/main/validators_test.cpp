// The field validators, run by a real form: the hub at row 2, column 23, the directory at
// row 3, column 23, and the field under test below them.
#include "main/validators.h"

#include <gtest/gtest.h>

#include "kit/form.h"
#include "main/orv_fixture.h"

namespace {

namespace keys = kit::keys;

// Each case opens a form of three filled fields, hangs one validator on the last field and sends
// Ctrl-Enter. The validator is handed just the text of its own field, yet the outcome also depends
// on the hub and directory above it: 1A2B passes blank_fld3 with hub 250/401 and fails with
// 250/999. An accepted form ends at once, while a refused one shows its message and stays open
// until Esc.
class ValidatorsTest : public orvtest::OrvTest {};

TEST_F(ValidatorsTest, Rules) {
  using Fn = int (*)(const std::string&);
  struct Case {
    Fn fn;
    const char* name;
    const char* hub;
    const char* dir;
    const char* field;
    const char* message;  // empty: accepted
  } cases[] = {
      {orv::blank_fld, "blank_fld", "250/401", "ECHO", "   ", "Empty Fields are not allowed"},
      {orv::blank_fld, "blank_fld", "250/401", "ECHO", " x ", ""},
      {orv::blank_fld2, "blank_fld2", "250/401", "SKIP", "   ", ""},
      {orv::blank_fld2, "blank_fld2", "250/401", "Skip", "   ", "Empty Fields are not allowed"},
      {orv::blank_fld2, "blank_fld2", "250/401", "ECHO", "abc", ""},
      {orv::blank_fld3, "blank_fld3", "250/401", "ECHO", " - -", "Echo sponsored here - need CRC"},
      {orv::blank_fld3, "blank_fld3", "250/401", "ECHO", "1A2B", ""},
      {orv::blank_fld3, "blank_fld3", "250/999", "ECHO", "1A2B",
       "Echo NOT sponsored here - Cannot include CRC"},
      {orv::blank_fld3, "blank_fld3", "250/999", "ECHO", "    ", ""},
      {orv::blank_fld4, "blank_fld4", "250/401", "SKIP", "x", "Echo sponsored here - cannot SKIP"},
      {orv::blank_fld4, "blank_fld4", "250/999", "SKIP", "x", ""},
      {orv::blank_fld4, "blank_fld4", "250/999", "ECHO", " ", "Empty Fields are not allowed"},
  };
  // The hub equal to this address, 250/401, counts as sponsored here; 250/999 does not.
  orv::settings().myNetNode = "250/401";
  for (const Case& c : cases) {
    std::string label =
        std::string(c.name) + " hub=" + c.hub + " dir=" + c.dir + " [" + c.field + "]";
    kit::Window w = kit::Window::open({5, 0, 12, 60, kit::Border::Double, 0x1B, 0x1B});
    // The form works on these strings through pointers, so they are fresh copies for each case and
    // are declared before the form to outlive it.
    std::string hub = c.hub, dir = c.dir, field = c.field;
    kit::Form form(w, 0x1E, 0x7F);
    form.add({2, 23, &hub, "*******"});
    form.add({3, 23, &dir, "********"});
    // The picture has one asterisk per character of the case's text, so " - -" gets a field four
    // wide.
    kit::FieldSpec under_test{4, 23, &field, std::string(std::string_view(c.field).size(), '*')};
    under_test.validator = c.fn;
    form.add(under_test);
    std::string seen;
    term.key(keys::CtrlEnter);
    bool rejects = *c.message != 0;
    // These steps must be queued before read() starts: look at the message, answer it with Enter,
    // then leave the open form with Esc.
    if (rejects)
      term.action([&] { seen = term.row_text(8, 23, 70); }).key(keys::Enter).key(keys::Esc);
    kit::FormResult r = form.read();
    EXPECT_EQ(r, rejects ? kit::FormResult::Esc : kit::FormResult::Accepted) << label;
    if (rejects) {
      EXPECT_NE(seen.find(c.message), std::string::npos) << label << ": " << seen;
    }
    // Keys left over would mean that the form ended too early, and they would spill into the next
    // case.
    EXPECT_TRUE(term.script_done()) << label;
  }
}

}  // namespace
