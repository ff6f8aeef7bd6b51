// Forms on the memory terminal: start modes, typing through templates and conversions, the
// reading keys, acceptance and abandon, validators and hooks finding fields by position,
// and reading again with the values just typed.
#include "kit/form.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "kit/input.h"
#include "kit/keys.h"
#include "kit/session.h"
#include "kit/window.h"
#include "term/memory.h"

namespace {

using kit::Conversion;
using kit::FieldSpec;
using kit::FormResult;
namespace keys = kit::keys;

// A dialog window at rows 4 to 12, columns 10 to 60: interior from screen row 5, column 11.
constexpr int kTop = 5, kLeft = 11;

// The members are built in the order they need each other: the terminal takes the clock, the
// session takes both, and the window is opened once the session exists. Destruction runs the other
// way, so the window goes first. Tests queue their keys on `term` before they call read, which
// takes them from there.
class FormTest : public ::testing::Test {
 protected:
  kit::FakeClock clock;
  term::MemoryTerminal term{&clock};
  kit::Session session{term, clock};
  kit::Window win = kit::Window::open({4, 10, 12, 60, kit::Border::Double, 0x1B, 0x1B});
};

// One field, one script of keys: what the buffer holds afterwards.
TEST_F(FormTest, TypingThroughTemplatesConversionsAndModes) {
  // `stored` is the buffer after acceptance, at the full width of the template without its
  // literals. `bells` counts the bells of this row alone, one for each refused character.
  struct Case {
    const char* name;
    std::string templ;
    Conversion conv;
    int mode;
    std::string initial;
    std::vector<kit::Key> script;  // before the closing Enter
    std::string stored;
    int bells;
  };
  const auto K = [](const char* s) {
    std::vector<kit::Key> v;
    for (const char* p = s; *p; ++p) v.push_back(kit::key_for_char(static_cast<uint8_t>(*p)));
    return v;
  };
  // Takes the first list by value and extends that copy, which lets a row join named keys and
  // typed text in one expression.
  auto cat = [](std::vector<kit::Key> a, const std::vector<kit::Key>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // A template position takes one character, and quoted literals take none: "HHHH'-'HHHH" stores 8
  // characters. A `%` accepts a blank as well as a digit. At the last position typing overwrites
  // in place, so "abc" in two positions leaves "ac". End stops after the text, but on the last
  // position of a full field: in ABCDE it goes to E, Left to D, and Backspace removes C, giving
  // "ABDE ".
  const Case cases[] = {
      {"digits blank then 7", "%%", Conversion::None, 0, "", K(" 7"), " 7", 0},
      {"digits 12", "%%", Conversion::None, 0, "", K("12"), "12", 0},
      {"digits refuse a letter", "%%", Conversion::None, 0, "", K("a"), "  ", 1},
      {"upper case", "***", Conversion::Upper, 0, "", K("abc"), "ABC", 0},
      {"numeric width 1 left blank", "%", Conversion::Numeric, 0, "", {}, "0", 0},
      {"numeric moves digits, blanks zeros", "%%%%%", Conversion::Numeric, 0, "", K("07"), "    7",
       0},
      {"numeric all zeros", "%%%", Conversion::Numeric, 1, "000", {}, "  0", 0},
      {"mode 1 cuts a long buffer", "*****", Conversion::None, 1, "ABCDEFGHIJ", {}, "ABCDE", 0},
      {"mode 1 pads a short buffer", "*****", Conversion::None, 1, "AB", {}, "AB   ", 0},
      {"mode 0 clears", "***", Conversion::None, 0, "XYZ", {}, "   ", 0},
      {"mode 1 overwrites", "*****", Conversion::None, 1, "12345", K("9"), "92345", 0},
      {"mode 2 first character clears", "*****", Conversion::None, 2, "12345", K("9"), "9    ", 0},
      {"mode 2 refused character keeps text", "%%%%%", Conversion::None, 2, "12345", K("x"),
       "12345", 1},
      {"quoted literal not stored", "HHHH'-'HHHH", Conversion::Upper, 0, "", K("1234abcd"),
       "1234ABCD", 0},
      {"colon literal", "A':'", Conversion::Upper, 0, "", K("c"), "C", 0},
      {"file name refuses wildcards", "FFFF", Conversion::Upper, 0, "", K("a*b?"), "AB  ", 2},
      {"yes/no", "Y", Conversion::Upper, 1, "N", K("xy"), "Y", 1},
      {"typing stops at the last position", "**", Conversion::None, 0, "", K("abc"), "ac", 0},
      {"insert shifts right", "*****", Conversion::None, 1, "ABC",
       cat({keys::Right, keys::Insert}, K("x")), "AxBC ", 0},
      {"insert into a full field refused", "***", Conversion::None, 1, "ABC",
       cat({keys::Insert}, K("x")), "ABC", 1},
      {"delete shifts left",
       "*****",
       Conversion::None,
       1,
       "ABCDE",
       {keys::Right, keys::Delete},
       "ACDE ",
       0},
      {"backspace deletes left",
       "*****",
       Conversion::None,
       1,
       "ABCDE",
       {keys::End, keys::Left, keys::Backspace},
       "ABDE ",
       0},
      {"end goes past the text", "*****", Conversion::None, 1, "AB", cat({keys::End}, K("c")),
       "ABc  ", 0},
      {"home back to the start", "*****", Conversion::None, 1, "ABC",
       cat({keys::Right, keys::Right, keys::Home}, K("z")), "zBC  ", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The form writes through the pointer it is given, so each row edits its own copy of the
    // initial text.
    std::string buffer = c.initial;
    // The terminal's count runs on through all rows, so only the difference belongs to this one.
    const int bells = term.bells();
    kit::Form form(win, 0x1E, 0x7F);
    form.add({.row = 1,
              .col = 20,
              .buffer = &buffer,
              .templ = c.templ,
              .conversion = c.conv,
              .mode = c.mode});
    for (kit::Key k : c.script) term.key(k);
    // With a single field the cursor is already in the last one, so Enter accepts the form.
    term.key(keys::Enter);
    EXPECT_EQ(form.read(), FormResult::Accepted);
    EXPECT_EQ(buffer, c.stored);
    EXPECT_EQ(term.bells() - bells, c.bells);
  }
}

TEST(NumericConvert, MovesDigitsRight) {
  // The length stays the same while digits close up to the right: " 1 2 " loses its inner blank
  // and becomes "   12". Leading zeros turn into blanks, but the last one stays, so blanks alone
  // give "    0". An empty string has no room for a zero and stays empty.
  const std::pair<std::string, std::string> cases[] = {
      {"12   ", "   12"}, {" 1 2 ", "   12"}, {"00100", "  100"}, {"     ", "    0"},
      {"0", "0"},         {" ", "0"},         {"98765", "98765"}, {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(kit::numeric_convert(in), out) << '"' << in << '"';
}

TEST_F(FormTest, FieldsAreDrawnWithLiteralsAndAttributes) {
  std::string crc = "1234ABCD", pass = "SECRET", other = "xy";
  kit::Form form(win, 0x1E, 0x7F);
  form.add({.row = 2, .col = 23, .buffer = &crc, .templ = "HHHH'-'HHHH", .mode = 1});
  form.add(
      {.row = 3, .col = 23, .buffer = &pass, .templ = "********", .mode = 1, .password = true});
  form.add({.row = 4, .col = 23, .buffer = &other, .templ = "**", .mode = 1});
  // The fields are drawn as they are added, before any read; the refresh brings them to the
  // terminal, where the checks look.
  session.refresh();
  // Eight stored characters fill nine cells, the hyphen coming from the template.
  EXPECT_EQ(term.row_text(kTop + 2, kLeft + 23, kLeft + 31), "1234-ABCD");
  EXPECT_EQ(term.row_text(kTop + 3, kLeft + 23, kLeft + 30), "        ");
  EXPECT_EQ(term.attr_hex(kTop + 2, kLeft + 23, kLeft + 31), "1E1E1E1E1E1E1E1E1E");
  std::string during_attr, during_pass;
  int cursor_row = -1, cursor_col = -1;
  // The active attribute and the cursor exist only while read is running, so they are recorded by
  // an action within the script and checked afterwards.
  term.key(keys::Tab).text("ab").action([&] {
    during_attr = term.attr_hex(kTop + 2, kLeft + 23, kLeft + 24) +
                  term.attr_hex(kTop + 3, kLeft + 23, kLeft + 24);
    during_pass = term.row_text(kTop + 3, kLeft + 23, kLeft + 30);
    cursor_row = term.cursor_row();
    cursor_col = term.cursor_col();
  });
  // Accepts from the second of three fields, without passing through the last as Enter would.
  term.key(keys::CtrlEnter);
  ASSERT_EQ(form.read(), FormResult::Accepted);
  EXPECT_EQ(during_attr, "1E1E7F7F");  // the field being edited stands out
  EXPECT_EQ(during_pass, "        ");  // typed characters show as blanks
  EXPECT_EQ(cursor_row, kTop + 3);
  EXPECT_EQ(cursor_col, kLeft + 25);
  // In mode 1 the two typed characters replace "SE" and the rest stays, padded from 6 to the
  // template's 8 characters. The blank display does not touch the stored text.
  EXPECT_EQ(pass, "abCRET  ");
  session.refresh();
  EXPECT_EQ(term.attr_hex(kTop + 3, kLeft + 23, kLeft + 24), "1E1E");  // inactive after reading
}

TEST_F(FormTest, EscAbandonsWithBuffersAsDefined) {
  std::string a = "LONGER THAN THE FIELD", b = "keep", c = "zz";
  kit::Form form(win, 0x1E, 0x7F);
  form.add({.row = 0, .col = 5, .buffer = &a, .templ = "******", .mode = 1});
  form.add({.row = 1, .col = 5, .buffer = &b, .templ = "***", .mode = 2});
  form.add({.row = 2, .col = 5, .buffer = &c, .templ = "**", .mode = 0});
  term.text("xx").key(keys::Tab).text("yy").key(keys::Tab).text("ww").key(keys::Esc);
  EXPECT_EQ(form.read(), FormResult::Esc);
  // Adding a field already fits its buffer to the template: mode 1 cuts to 6 characters, mode 2 to
  // 3, and mode 0 blanks both positions. Esc leaves exactly these values, since typed text reaches
  // the buffers only on acceptance.
  EXPECT_EQ(a, "LONGER");
  EXPECT_EQ(b, "kee");
  EXPECT_EQ(c, "  ");
  // The form keeps its edited text apart from the buffers: "xx" over "LONGER" is still there after
  // Esc.
  EXPECT_EQ(form.text_at(0, 5), std::optional<std::string>("xxNGER"));  // the edit itself stays
}

// The field (index) the cursor is in after a script of keys, on a form of two columns:
//   field 0 at 0,5  field 1 at 0,20
//   field 2 at 1,5  field 3 at 1,20
//   field 4 at 3,5
TEST_F(FormTest, MovingBetweenFields) {
  struct Case {
    const char* name;
    std::vector<kit::Key> script;
    int field;
    int pos;
  };
  // Each field has positions 0 to 2, so the third Right leaves field 0 and Left from the start of
  // field 1 lands on position 2 of field 0. Row 2 has no field, so Down from field 2 goes on to
  // field 4 in row 3. The first Home or End moves within the field, and only the second one
  // changes field. Shift-Tab on the first field wraps to the last.
  const Case cases[] = {
      {"tab", {keys::Tab}, 1, 0},
      {"tab wraps", {keys::ShiftTab}, 4, 0},
      {"enter moves on", {keys::Enter, keys::Enter}, 2, 0},
      {"shift-tab back", {keys::Tab, keys::Tab, keys::ShiftTab}, 1, 0},
      {"right off the end", {keys::Right, keys::Right, keys::Right}, 1, 0},
      {"left off the start", {keys::Tab, keys::Left}, 0, 2},
      {"down keeps the column", {keys::Tab, keys::Down}, 3, 0},
      {"down to the nearest row", {keys::Down, keys::Down}, 4, 0},
      {"up at the top stays", {keys::Up}, 0, 0},
      {"up from the bottom", {keys::ShiftTab, keys::Up}, 2, 0},
      {"home twice to the first field",
       {keys::Tab, keys::Tab, keys::Right, keys::Home, keys::Home},
       0,
       0},
      {"end twice to the last field", {keys::End, keys::End}, 4, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The trailing blank leaves position 2 free, which is where End stops after two characters of
    // text.
    std::string bufs[5] = {"ab ", "cd ", "ef ", "gh ", "ij "};
    kit::Form form(win, 0x1E, 0x7F);
    const int pos[5][2] = {{0, 5}, {0, 20}, {1, 5}, {1, 20}, {3, 5}};
    for (int i = 0; i < 5; ++i)
      form.add({.row = pos[i][0], .col = pos[i][1], .buffer = &bufs[i], .templ = "***"});
    int field = -1, at = -1;
    for (kit::Key k : c.script) term.key(k);
    // Runs after the row's keys and before Esc, while the form still has a current field.
    term.action([&] {
      field = form.current_field();
      at = form.cursor_position();
    });
    term.key(keys::Esc);
    EXPECT_EQ(form.read(), FormResult::Esc);
    EXPECT_EQ(field, c.field);
    EXPECT_EQ(at, c.pos);
  }
}

TEST_F(FormTest, TemplateFailurePutsCursorOnTheOffendingCharacter) {
  // The `a` falls on a digit position of the second template. Typing would have refused it, but
  // text that comes in with the buffer is checked only on acceptance.
  std::string ok = "12", bad = "1a 4";
  kit::Form form(win, 0x1E, 0x7F);
  form.add({.row = 0, .col = 3, .buffer = &ok, .templ = "%%"});
  form.add({.row = 1, .col = 3, .buffer = &bad, .templ = "%'/'%%%"});
  int field = -1, cursor_col = -1;
  term.key(keys::CtrlEnter).action([&] {
    field = form.current_field();
    cursor_col = term.cursor_col();
  });
  // Delete closes "1a 4" up to "1 4 " with the cursor still on the second character, and the 3
  // then overwrites the blank there: "134 ".
  term.key(keys::Delete).text("3").key(keys::Enter);  // mend it and accept
  ASSERT_EQ(form.read(), FormResult::Accepted);
  EXPECT_EQ(field, 1);
  EXPECT_EQ(cursor_col, kLeft + 3 + 2);  // "1/a": the a stands after the literal slash
  EXPECT_EQ(bad, "134 ");
}

TEST_F(FormTest, ValidatorsKeepTheCursorAndReadFieldsByPosition) {
  // A CRC is needed exactly when the hub at 2,23 equals "250/401".
  std::string hub = "250/401", crc, dir = "SKIP";
  std::vector<std::string> seen;
  // A validator returns 0 to accept and another value to refuse. Equality of the two flags covers
  // both wrong cases: a CRC missing where the hub needs one, and a CRC given where it does not.
  auto crc_check = [&](const std::string& text) {
    // field_text finds a field by the row and column it was added with, so the validator needs no
    // reference to the form. It works only during a read, as the check at the end shows.
    const bool sponsored = kit::field_text(2, 23).substr(0, 7) == "250/401";
    const bool empty = text.find_first_not_of(" -") == std::string::npos;
    seen.push_back(kit::field_text(2, 23));
    return (sponsored == empty) ? 1 : 0;
  };
  kit::Form form(win, 0x1E, 0x7F);
  form.add(
      {.row = 2, .col = 23, .buffer = &hub, .templ = "*******", .conversion = Conversion::Upper});
  form.add({.row = 2,
            .col = 49,
            .buffer = &crc,
            .templ = "HHHH'-'HHHH",
            .conversion = Conversion::Upper,
            .validator = crc_check});
  form.add({.row = 3, .col = 23, .buffer = &dir, .templ = "****"});
  int field_after_refusal = -1;
  // The first Ctrl-Enter comes from field 0, yet the refusal moves the cursor to the field that
  // was refused. The CRC can therefore be typed straight away, without a Tab.
  term.key(keys::CtrlEnter).action([&] { field_after_refusal = form.current_field(); });
  term.text("0badf00d").key(keys::CtrlEnter);
  ASSERT_EQ(form.read(), FormResult::Accepted);
  EXPECT_EQ(field_after_refusal, 1);
  // One call for each attempt to accept; typing the eight characters in between does not run the
  // validator.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], "250/401");
  EXPECT_EQ(crc, "0BADF00D");
  EXPECT_EQ(kit::field_text(2, 23), "");  // no form is being read any more
  EXPECT_EQ(form.text_at(3, 23), std::optional<std::string>("SKIP"));
  // Only the exact starting column names a field; a column inside it finds nothing.
  EXPECT_EQ(form.text_at(3, 24), std::nullopt);
}

TEST_F(FormTest, HooksRunAroundFieldsAndSeeEditedText) {
  std::string access = "10", style = "0", root = "C:\\ECHO";
  std::vector<std::string> log;
  auto show = [&](const char* when) {
    // `when` is a parameter of `show` and gone when the hook runs, so it is captured by value. The
    // log lives as long as the test and can be taken by reference.
    return [&, when] {
      log.push_back(std::string(when) + ":" + kit::field_text(1, 25) + "|" +
                    kit::field_text(2, 25));
    };
  };
  kit::Form form(win, 0x1E, 0x7F);
  form.add({.row = 0, .col = 25, .buffer = &access, .templ = "**", .before = show("before")});
  form.add({.row = 1,
            .col = 25,
            .buffer = &style,
            .templ = "%",
            .conversion = Conversion::Numeric,
            .after = show("after")});
  form.add(
      {.row = 2, .col = 25, .buffer = &root, .templ = "********", .conversion = Conversion::Upper});
  // Starts in the access field, goes forward to the root field and back again, so the style field
  // is left once in each direction. The `d` is stored as `D` over the first character of the path.
  term.key(keys::Tab)
      .text("2")
      .key(keys::Tab)
      .text("d")
      .key(keys::ShiftTab)
      .key(keys::ShiftTab)
      .key(keys::Esc);
  EXPECT_EQ(form.read(), FormResult::Esc);
  // The hooks see the edited text before it is accepted: the 2 shows up although its buffer still
  // holds the old value. The path has 7 characters in 8 positions, hence the trailing blank.
  const std::vector<std::string> expected = {
      "before:0|C:\\ECHO ",  // on entering the first field, as soon as reading starts
      "after:2|C:\\ECHO ",   // leaving the style field
      "after:2|D:\\ECHO ",   // leaving it again, backwards
      "before:2|D:\\ECHO ",  // entering the first field again
  };
  EXPECT_EQ(log, expected);
}

TEST_F(FormTest, ReadingAgainStartsFromTheValuesJustTyped) {
  std::string name, count = "5";
  kit::Form form(win, 0x1E, 0x7F);
  form.add({.row = 0, .col = 3, .buffer = &name, .templ = "*****", .mode = 0});
  form.add({.row = 1,
            .col = 3,
            .buffer = &count,
            .templ = "%%%",
            .conversion = Conversion::Numeric,
            .mode = 2});
  std::string shown_again;
  int asked = 0;
  term.text("abc").key(keys::Enter).text("42").key(keys::Enter);  // first read
  term.action([&] {
    shown_again = term.row_text(kTop, kLeft + 3, kLeft + 7) + "|" +
                  term.row_text(kTop + 1, kLeft + 3, kLeft + 5);
  });
  term.key(keys::Tab).text("7").key(keys::CtrlEnter);  // second read: mode 2 clears on typing again
  // read_confirmed asks the callback after each acceptance and reads again while it returns false.
  // Here the first acceptance is turned down and the second one taken.
  const FormResult r = form.read_confirmed([&] { return ++asked == 2; });
  EXPECT_EQ(r, FormResult::Accepted);
  EXPECT_EQ(asked, 2);
  // The second showing has the converted count, "42 " moved right to " 42". The mode 0 field is
  // not blanked again and still shows what was typed.
  EXPECT_EQ(shown_again, "abc  | 42");
  EXPECT_EQ(name, "abc  ");
  EXPECT_EQ(count, "  7");

  // Esc on the second showing leaves the values of the first acceptance in the buffers.
  term.text("zz").key(keys::Enter).key(keys::Enter).text("x").key(keys::Esc);
  // "zz" over "abc  " gives "zzc  ", which the first acceptance stores. The callback turns it
  // down, and the `x` typed on the next showing is dropped by Esc. The name also survived the
  // start of this new call, so mode 0 clears a field when it is added and not at each read.
  EXPECT_EQ(form.read_confirmed([] { return false; }), FormResult::Esc);
  EXPECT_EQ(name, "zzc  ");
}

TEST_F(FormTest, HelpKeyShowsTheFieldsCategory) {
  std::string a, b;
  std::vector<int> shown;
  // The handler runs in the middle of the read, so it sees the category of the field the cursor is
  // in at that moment, which takes precedence over the screen's own 1.
  session.hot_keys[keys::F1] = [&] { shown.push_back(session.category_in_force()); };
  session.screen_category = 1;
  kit::Form form(win, 0x1E, 0x7F);
  form.add({.row = 0, .col = 3, .buffer = &a, .templ = "*", .help = 69});
  form.add({.row = 1, .col = 3, .buffer = &b, .templ = "*", .help = 68});
  term.key(keys::F1).key(keys::Tab).key(keys::F1).text("q").key(keys::CtrlEnter);
  ASSERT_EQ(form.read(), FormResult::Accepted);
  EXPECT_EQ(shown, (std::vector<int>{69, 68}));
  EXPECT_EQ(b, "q");                          // F1 typed nothing
  EXPECT_EQ(session.category_in_force(), 1);  // the field's category ends with the form
}

TEST_F(FormTest, EmptyFormOrClosedWindowFails) {
  kit::Form empty(win, 0x1E, 0x7F);
  EXPECT_EQ(empty.read(), FormResult::Failure);
  EXPECT_NE(session.error(), kit::Error::None);
  std::string s;
  kit::Form form(win, 0x1E, 0x7F);
  form.add({.row = 0, .col = 0, .buffer = &s, .templ = "*"});
  // The field was added while the window was still open, so it is read alone that meets the closed
  // window, and it has to return Failure without waiting for a key: none is queued.
  win.close();
  EXPECT_EQ(form.read(), FormResult::Failure);
}

}  // namespace
