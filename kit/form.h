// Data-entry forms: fields defined one after another in an open window, then read as a
// whole. Field positions are window-relative (from 0, inside the border).
//
// Contract
// - A field edits a caller-owned std::string. Its width is the number of input positions of
//   its template (quoted text in the template is shown but neither typed nor stored). When
//   the field is defined the buffer is set to what an abandoned form leaves in it: blanks in
//   start mode 0; cut or blank-padded to the width in modes 1 and 2. The field is drawn at
//   once in the form's field attribute.
// - read() edits copies of the texts. On acceptance every field's edited text (exactly the
//   width, blank-padded) is copied into its buffer and read() gives FormResult::Accepted; on
//   Esc the buffers are left alone and it gives FormResult::Esc.
// - Keys: printable characters are typed (refused with a beep when the template position
//   does not accept them after the case conversion); Insert toggles insert/overwrite;
//   Delete and Backspace delete; Left/Right/Home/End move within and between fields,
//   Up/Down to the nearest field above/below; Enter or Tab to the next field, Shift-Tab to
//   the previous one; Enter on the last field or Ctrl-Enter (Ctrl-J) accepts; Esc abandons.
//   F1 is the session's hot key: while a field is edited the session's item category is
//   that field's help category.
// - Acceptance: numeric ("9") fields are converted first; then each field in turn must
//   match its template at every position (a blank field always matches, blanks match in
//   numeric fields) and pass its validator (0 = accept). The first failing field gets the
//   cursor (on the offending character for a template failure) and reading goes on.
// - Numeric conversion (on Enter in the field and on acceptance): the non-blank characters
//   move to the right end, leading zeros are blanked, an empty field becomes "0".
// - Start mode 2: the first character typed into the field during a read clears it.
// - Hooks: `before` runs just before the cursor enters a field (also the first field when
//   reading starts), `after` just after it leaves it for another field.
// - Validators and hooks read any field's edited text by the field's row and column with
//   field_text() (the form being read) or Form::text_at().
// - Confirmation pattern: read() may be called again; it starts from the texts as last
//   edited (after acceptance: the values just typed), not from the start modes.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/template.h"
#include "kit/window.h"

namespace kit {

enum class Conversion { None, Upper, Numeric };  // none, "U", "9"

struct FieldSpec {
  int row = 0, col = 0;  // window position of the field's first cell
  std::string* buffer = nullptr;
  std::string templ{};  // template, e.g. "FFFFFFFFFFFF", "HHHH'-'HHHH", "A':'"
  Conversion conversion = Conversion::None;
  int mode = 1;                                             // start mode 0, 1 or 2
  std::function<int(const std::string& text)> validator{};  // 0 accepts
  int help = 0;                                             // help category
  std::function<void()> before{};                           // before the cursor enters the field
  std::function<void()> after{};                            // after the cursor leaves the field
  bool password = false;                                    // typed characters are shown as blanks
};

enum class FormResult { Accepted = 0, Esc = 1, Failure = 2 };

class Form {
 public:
  // A form in `window` (which must stay open while the form is used), with inactive fields
  // in `field_attr` and the field being edited in `edit_attr`.
  Form(Window& window, uint8_t field_attr, uint8_t edit_attr);
  ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  // Defines a field (see the contract above) and returns its index.
  int add(FieldSpec spec);

  // Reads the form; Failure when it has no fields or the window is closed.
  FormResult read();

  // Reads, and on acceptance asks `confirm`; a false answer reads again with the values
  // just typed. Ends with Accepted once confirmed, or Esc/Failure.
  FormResult read_confirmed(const std::function<bool()>& confirm);

  // The edited text of the field defined at row, col (nullopt when there is none).
  std::optional<std::string> text_at(int row, int col) const;
  // Sets a field's edited text (cut or blank-padded to its width) and redraws it.
  bool set_text_at(int row, int col, const std::string& text);

  int field_count() const { return static_cast<int>(fields_.size()); }
  Window& window() { return window_; }

  // While reading: the field being edited and the cursor's input position in it.
  int current_field() const { return cur_; }
  int cursor_position() const { return pos_; }
  bool insert_mode() const { return insert_; }

 private:
  struct Field {
    FieldSpec spec;
    Template tmpl;
    std::string text;    // edited text, tmpl.width() characters
    bool fresh = false;  // mode 2: not typed into yet during this read
  };

  void draw(int index, bool active);
  void place_cursor();
  void enter(int index, int pos);
  bool type_char(uint8_t ch);
  void delete_at(int pos);
  int field_above_below(int dir) const;
  bool accept();
  int find(int row, int col) const;

  Window& window_;
  uint8_t field_attr_, edit_attr_;
  std::vector<Field> fields_;
  int cur_ = -1;
  int pos_ = 0;
  bool insert_ = false;
  Form* outer_ = nullptr;  // form read before this one (nested reads)
};

// The edited text of the field at row, col of the form being read (empty when no form is
// being read or it has no field there). Meant for validators and hooks.
std::string field_text(int row, int col);
// The form being read, or null.
Form* reading_form();

// The numeric conversion of a field text (same width).
std::string numeric_convert(const std::string& text);

}  // namespace kit
