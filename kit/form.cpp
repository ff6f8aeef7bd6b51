// Forms: field definition, drawing, the reading keys, acceptance and the numeric conversion.
// Positions are window-relative; a field's cells run from its column to the right.
#include "kit/form.h"

#include <algorithm>
#include <cstdlib>

#include "dos/ascii.h"
#include "kit/input.h"
#include "kit/keys.h"
#include "kit/session.h"

namespace kit {

namespace {

// The innermost form whose read() is running. A hook or validator may start another read, so each
// form keeps the previous one in outer_, and read() pushes and pops this chain like a stack.
Form* g_reading = nullptr;

// Ctrl-J as a PC keyboard reports it; terminals send keys::CtrlEnter for it.
constexpr Key kCtrlJ = 0x240A;

// Cuts or pads to exactly width characters: "ABC" becomes "AB" for width 2 and "ABC  " for width
// 5. Drawing and editing index the text by input position and rely on that length.
std::string fit(const std::string& text, int width) {
  std::string out = text.substr(0, static_cast<size_t>(width));
  out.resize(static_cast<size_t>(width), ' ');
  return out;
}

}  // namespace

// The result keeps the input's length: "0 50 " loses its leading zero and its blanks, leaving
// "50", and three blanks go in front to give "   50". A zero after any kept character stays, so
// "105" is unchanged.
std::string numeric_convert(const std::string& text) {
  const size_t width = text.size();
  std::string digits;
  for (char c : text) {
    if (c != ' ' && (c != '0' || !digits.empty())) digits.push_back(c);  // leading zeros go
  }
  if (digits.empty()) digits.push_back('0');  // empty, or zeros only
  // The digits can outnumber the width only when the width is 0; the "0" added above is then cut
  // off again and the result is empty.
  if (digits.size() >= width) return digits.substr(0, width);
  std::string out(width - digits.size(), ' ');
  out += digits;
  return out;
}

Form::Form(Window& window, uint8_t field_attr, uint8_t edit_attr)
    : window_(window), field_attr_(field_attr), edit_attr_(edit_attr) {}

Form::~Form() {
  // A form destroyed before its read() could unlink it, as when an exception passes through, must
  // not leave g_reading pointing at it.
  if (g_reading == this) g_reading = outer_;
}

int Form::add(FieldSpec spec) {
  Field f;
  f.tmpl = Template(spec.templ);
  const int width = f.tmpl.width();
  if (spec.buffer != nullptr) {
    if (spec.mode == 0) {
      *spec.buffer = std::string(static_cast<size_t>(width), ' ');
    } else {
      *spec.buffer = fit(*spec.buffer, width);
    }
    f.text = *spec.buffer;
  } else {
    f.text = std::string(static_cast<size_t>(width), ' ');
  }
  f.spec = std::move(spec);
  fields_.push_back(std::move(f));
  const int index = static_cast<int>(fields_.size()) - 1;
  draw(index, false);
  return index;
}

// Walks screen cells and input positions side by side: a zero in the cell literals marks an input
// cell, which takes the next character of the text. With HHHH'-'HHHH and the text 12345678, cell 4
// shows the dash and cell 5 shows text[4], the 5.
void Form::draw(int index, bool active) {
  if (!window_.is_open()) return;
  const Field& f = fields_[static_cast<size_t>(index)];
  const uint8_t attr = active ? edit_attr_ : field_attr_;
  const std::string& cells = f.tmpl.cell_literals();
  int pos = 0;
  for (int c = 0; c < f.tmpl.cells(); ++c) {
    uint8_t ch = static_cast<uint8_t>(cells[static_cast<size_t>(c)]);
    if (ch == 0) {
      ch = f.spec.password ? ' ' : static_cast<uint8_t>(f.text[static_cast<size_t>(pos)]);
      ++pos;
    }
    window_.put_cell(f.spec.row, f.spec.col + c, ch, attr);
  }
}

void Form::place_cursor() {
  const Field& f = fields_[static_cast<size_t>(cur_)];
  const int cell = f.tmpl.width() > 0 ? f.tmpl.cell_of(pos_) : 0;
  window_.gotoxy(f.spec.row, f.spec.col + cell);
  window_.place_cursor();
  Session::current().show_cursor(true);
}

// The old field's after hook runs while cur_ still names that field. The new field's before hook
// runs ahead of the active redraw, so text it sets appears at once. A call with the current index
// only moves the cursor and runs no hooks.
void Form::enter(int index, int pos) {
  if (index != cur_) {
    if (cur_ >= 0) {
      draw(cur_, false);
      Field& old = fields_[static_cast<size_t>(cur_)];
      if (old.spec.after) old.spec.after();
    }
    cur_ = index;
    Field& f = fields_[static_cast<size_t>(cur_)];
    if (f.spec.before) f.spec.before();
    draw(cur_, true);
    Session::current().item_category = f.spec.help;
  }
  const int width = fields_[static_cast<size_t>(cur_)].tmpl.width();
  // Callers may pass a position past the end, as End does for a full last field; a field without
  // input positions gets 0.
  pos_ = std::clamp(pos, 0, std::max(width - 1, 0));
}

void Form::delete_at(int pos) {
  Field& f = fields_[static_cast<size_t>(cur_)];
  const int width = f.tmpl.width();
  if (pos < 0 || pos >= width) return;
  f.text.erase(static_cast<size_t>(pos), 1);
  f.text.push_back(' ');
  f.fresh = false;
  draw(cur_, true);
}

bool Form::type_char(uint8_t ch) {
  Field& f = fields_[static_cast<size_t>(cur_)];
  const int width = f.tmpl.width();
  if (f.spec.conversion == Conversion::Upper) ch = dos::ascii_upper(ch);
  // Up and Down can enter a fresh field away from its start, yet the first character typed must go
  // to position 0. The template is asked before the text is cleared, so a refused key leaves the
  // old text in place.
  const int target = f.fresh ? 0 : pos_;
  if (!f.tmpl.accepts(target, ch)) {
    beep();
    return false;
  }
  if (f.fresh) {
    f.text.assign(static_cast<size_t>(width), ' ');
    f.fresh = false;
  }
  if (insert_) {
    if (f.text.back() != ' ') {  // a full field loses nothing by inserting
      beep();
      return false;
    }
    f.text.pop_back();
    f.text.insert(f.text.begin() + target, static_cast<char>(ch));
  } else {
    f.text[static_cast<size_t>(target)] = static_cast<char>(ch);
  }
  pos_ = std::min(target + 1, width - 1);
  draw(cur_, true);
  return true;
}

// The nearest row wins whatever its horizontal distance; within it the smallest gap to the cursor
// column wins. From column 10, a field over 12-15 (gap 2) beats one over 2-6 (gap 4). On a tie the
// field defined first stays; -1 means no field lies that way.
int Form::field_above_below(int dir) const {
  const Field& f = fields_[static_cast<size_t>(cur_)];
  const int row = f.spec.row;
  const int col = f.spec.col + (f.tmpl.width() > 0 ? f.tmpl.cell_of(pos_) : 0);
  int best = -1, best_row = 0, best_dist = 0;
  for (int i = 0; i < field_count(); ++i) {
    const Field& g = fields_[static_cast<size_t>(i)];
    const int r = g.spec.row;
    if ((dir < 0 && r >= row) || (dir > 0 && r <= row)) continue;
    const int left = g.spec.col, right = g.spec.col + std::max(g.tmpl.cells(), 1) - 1;
    const int dist = col < left ? left - col : (col > right ? col - right : 0);
    const bool nearer_row = best < 0 || (dir < 0 ? r > best_row : r < best_row);
    if (nearer_row || (r == best_row && dist < best_dist)) {
      best = i;
      best_row = r;
      best_dist = dist;
    }
  }
  return best;
}

// The order of the three passes matters. All numeric fields are converted before the first check,
// so a validator reading another field sees its converted text. Buffers are written only after all
// fields pass, so a refusal changes none of them.
bool Form::accept() {
  for (int i = 0; i < field_count(); ++i) {
    Field& f = fields_[static_cast<size_t>(i)];
    if (f.spec.conversion == Conversion::Numeric) {
      f.text = numeric_convert(f.text);
      draw(i, i == cur_);
    }
  }
  for (int i = 0; i < field_count(); ++i) {
    Field& f = fields_[static_cast<size_t>(i)];
    const int bad = f.tmpl.first_mismatch(f.text, f.spec.conversion == Conversion::Numeric);
    if (bad >= 0) {
      enter(i, bad);
      beep();
      return false;
    }
    if (f.spec.validator && f.spec.validator(f.text) != 0) {
      enter(i, 0);
      return false;
    }
  }
  for (Field& f : fields_) {
    if (f.spec.buffer != nullptr) *f.spec.buffer = f.text;
  }
  return true;
}

FormResult Form::read() {
  Session& session = Session::current();
  if (fields_.empty() || !window_.is_open()) {
    session.set_error(Error::KitFailure, "Form has no fields or no window");
    return FormResult::Failure;
  }
  const int saved_category = session.item_category;
  const bool saved_cursor = session.cursor_visible();
  outer_ = g_reading;
  g_reading = this;
  for (int i = 0; i < field_count(); ++i) {
    Field& f = fields_[static_cast<size_t>(i)];
    f.fresh = f.spec.mode == 2;
    draw(i, false);
  }
  // With no current field, enter() treats field 0 as newly entered and runs its before hook on
  // each read, without an after hook for the field where the last read ended.
  cur_ = -1;
  enter(0, 0);

  FormResult result = FormResult::Esc;
  bool finished = false;
  while (!finished) {
    place_cursor();
    session.refresh();
    const Key key = get_key();
    Field& f = fields_[static_cast<size_t>(cur_)];
    const int width = f.tmpl.width();
    const int last = field_count() - 1;
    if (key == keys::None) continue;
    if (key == keys::Esc) {
      result = FormResult::Esc;
      break;
    }
    if (key == keys::CtrlEnter || key == kCtrlJ) {
      if (accept()) {
        result = FormResult::Accepted;
        break;
      }
      continue;
    }
    switch (key) {
      case keys::Enter:
        // Converted before enter(), so this field's after hook sees the final text. Tab and the
        // arrows leave the text as typed until accept().
        if (f.spec.conversion == Conversion::Numeric) {
          f.text = numeric_convert(f.text);
          draw(cur_, true);
        }
        if (cur_ == last) {
          if (accept()) {
            result = FormResult::Accepted;
            finished = true;
          }
        } else {
          enter(cur_ + 1, 0);
        }
        break;
      case keys::Tab:
        enter(cur_ == last ? 0 : cur_ + 1, 0);
        break;
      case keys::ShiftTab:
        enter(cur_ == 0 ? last : cur_ - 1, 0);
        break;
      case keys::Left:
        if (pos_ > 0) {
          --pos_;
          // Moving within the text keeps it: the next typed character edits a mode 2 field instead
          // of clearing it.
          f.fresh = false;
        } else if (cur_ > 0) {
          enter(cur_ - 1, fields_[static_cast<size_t>(cur_ - 1)].tmpl.width() - 1);
        }
        break;
      case keys::Right:
        if (pos_ < width - 1) {
          ++pos_;
          f.fresh = false;
        } else if (cur_ < last) {
          enter(cur_ + 1, 0);
        }
        break;
      case keys::Home:
        if (pos_ > 0) {
          pos_ = 0;
          f.fresh = false;
        } else {
          enter(0, 0);
        }
        break;
      case keys::End: {
        const size_t nb = f.text.find_last_not_of(' ');
        // One past the last non-blank, but within the field: "AB" in a width of 8 gives 2, a full
        // field gives 7. Pressing End again there goes on to the last field.
        const int end = nb == std::string::npos ? 0 : std::min(static_cast<int>(nb) + 1, width - 1);
        if (pos_ != end) {
          pos_ = end;
          f.fresh = false;
        } else {
          const Field& l = fields_[static_cast<size_t>(last)];
          const size_t lnb = l.text.find_last_not_of(' ');
          enter(last, lnb == std::string::npos ? 0 : static_cast<int>(lnb) + 1);
        }
        break;
      }
      case keys::Up:
      case keys::Down: {
        const int target = field_above_below(key == keys::Up ? -1 : 1);
        if (target >= 0) {
          const Field& t = fields_[static_cast<size_t>(target)];
          const int col = f.spec.col + (width > 0 ? f.tmpl.cell_of(pos_) : 0);
          int pos = 0;
          // Picks the last input position whose cell is at or left of the cursor's column, so the
          // cursor holds its column or slides left over quoted cells. It stays 0 when the target
          // starts further right.
          for (int p = 0; p < t.tmpl.width(); ++p) {
            if (t.spec.col + t.tmpl.cell_of(p) <= col) pos = p;
          }
          enter(target, pos);
        }
        break;
      }
      case keys::Insert:
        insert_ = !insert_;
        break;
      case keys::Delete:
        delete_at(pos_);
        break;
      case keys::Backspace:
        if (pos_ > 0) {
          --pos_;
          delete_at(pos_);
        }
        break;
      default: {
        const uint8_t ch = key_char(key);
        if (ch >= 0x20 && ch != 0x7F) type_char(ch);
        break;
      }
    }
  }
  // Ending the read runs no after hook, since the cursor does not go to another field.
  draw(cur_, false);
  g_reading = outer_;
  outer_ = nullptr;
  session.item_category = saved_category;
  session.show_cursor(saved_cursor);
  return result;
}

// The buffers already hold the accepted values when confirm runs, and Esc in a later round leaves
// those values in them. An empty confirm counts as yes.
FormResult Form::read_confirmed(const std::function<bool()>& confirm) {
  for (;;) {
    const FormResult r = read();
    if (r != FormResult::Accepted) return r;
    if (!confirm || confirm()) return r;
  }
}

int Form::find(int row, int col) const {
  for (int i = 0; i < field_count(); ++i) {
    const Field& f = fields_[static_cast<size_t>(i)];
    if (f.spec.row == row && f.spec.col == col) return i;
  }
  return -1;
}

std::optional<std::string> Form::text_at(int row, int col) const {
  const int i = find(row, col);
  if (i < 0) return std::nullopt;
  return fields_[static_cast<size_t>(i)].text;
}

bool Form::set_text_at(int row, int col, const std::string& text) {
  const int i = find(row, col);
  if (i < 0) return false;
  Field& f = fields_[static_cast<size_t>(i)];
  f.text = fit(text, f.tmpl.width());
  // cur_ keeps its last value after a read, so the active colour also requires that this form is
  // the one being read.
  draw(i, i == cur_ && g_reading == this);
  return true;
}

std::string field_text(int row, int col) {
  if (g_reading == nullptr) return {};
  return g_reading->text_at(row, col).value_or(std::string{});
}

Form* reading_form() { return g_reading; }

}  // namespace kit
