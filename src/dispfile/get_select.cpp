// get_select: the list, the drive list and file picker, the path form, the variant form and
// the message-area choice.
#include "dispfile/get_select.h"

#include "areas/chosen_areas.h"
#include "areas/sel_file_area.h"
#include "dispfile/notices.h"
#include "dispfile/select_path.h"
#include "dos/ascii.h"
#include "dos/path.h"
#include "help/categories.h"
#include "kit/filepick.h"
#include "kit/form.h"
#include "kit/session.h"
#include "main/dialogs.h"
#include "main/exit.h"
#include "main/paths.h"
#include "main/validators.h"
#include "pktxt/orvpicktxt.h"

namespace orv {
namespace {

constexpr uint8_t kFormField = 0x7A;
constexpr uint8_t kFormEdit = 0x7F;
constexpr uint8_t kFormText = 0x1E;

// A one-shot pick with the look every list of the program has; -1 after Esc. A picker
// that cannot run ends the program.
int pick(int srow, int scol, int erow, int ecol, const std::vector<std::string>& items) {
  TextPicker picker;
  int flags = kPickCloseOnEnd;
  int i = picker.orvpicktxt(srow, scol, erow, ecol, kPickDoubleLine, 0x7E, 0x7F, 0x1F, items,
                            add_shadow, flags);
  if (i < 0 && picker.error() != kPickEsc) error_exit(exit_code::Kit);
  return i;
}

// What a step of the chooser ends in: a file (and the message areas chosen for it), back to
// the list, or giving up.
struct Step {
  enum class Kind { Path, Back, GiveUp } kind;
  FileChoice choice;
  static Step back() { return {Kind::Back, {}}; }
  static Step give_up() { return {Kind::GiveUp, {}}; }
  static Step found(std::string p, std::vector<std::string> areas = {}) {
    return {Kind::Path, {std::move(p), std::move(areas)}};
  }
};

// FILE PICKER: the drive letters A: up to the highest mapped drive, then the file picker
// on the chosen drive's current directory.
Step browse() {
  const int count = dos::drive_count();
  if (count <= 0) {
    error_msg("\n No drive is mapped (ORVDRIVES)");
    return Step::back();
  }
  std::vector<std::string> drives;
  for (int d = 0; d < count; ++d) drives.push_back(std::string(1, char('A' + d)) + ":");
  for (;;) {
    int d = pick(5, 11, 14, 14, drives);
    if (d < 0) return Step::give_up();
    if (!dos::drive_mapped(d)) {
      error_msg("\n Drive %c: is not available", 'A' + d);
      continue;
    }
    kit::FilePickWindow place;
    place.srow = 4;
    place.scol = 10;
    place.erow = 18;
    place.ecol = 64;
    place.open = add_shadow;
    std::optional<std::string> file = kit::pick_file(drives[d] + "*.*", place);
    if (file) return Step::found(*file);
    if (kit::Session::current().error() != kit::Error::Esc) error_exit(exit_code::Kit);
    return Step::back();
  }
}

// ENTER PATH: the path form and its confirmation (default Y); `typed` keeps the text
// between showings within one run of the chooser.
Step enter_path(std::string& typed) {
  DataDialog dialog(5, 8, 8, 51, "[ Enter File Path ]", 30);
  kit::Window& w = dialog.window();
  w.print_at(0, 1, kFormText, "File Path:");
  kit::Form form(w, kFormField, kFormEdit);
  form.add({.row = 1,
            .col = 1,
            .buffer = &typed,
            .templ = std::string(40, '*'),
            .conversion = kit::Conversion::Upper,
            .mode = 1,
            .help = help::ConfFilePaths});
  for (;;) {
    kit::FormResult r = form.read();
    if (r == kit::FormResult::Failure) error_exit(exit_code::Kit);
    if (r == kit::FormResult::Esc) return Step::back();
    std::string path(dos::trim(typed));
    if (path.empty()) continue;
    if (correct_default_yes(9)) return Step::found(path);
  }
}

// The variant of a variable name, or nullopt after Esc. The entry "X" alone names a file
// by its variant only, so an empty variant is refused there.
std::optional<std::string> ask_variant(bool variant_is_name) {
  DataDialog dialog(5, 8, 8, 51, "[ Enter Data ]", 30);
  kit::Window& w = dialog.window();
  w.print_at(0, 1, kFormText, "You have requested a variable file name:");
  w.print_at(1, 1, kFormText, "Enter the file variant required:");
  std::string variant;
  kit::Form form(w, kFormField, kFormEdit);
  kit::FieldSpec field{.row = 1,
                       .col = 34,
                       .buffer = &variant,
                       .templ = "***",
                       .conversion = kit::Conversion::None,
                       .mode = 0,
                       .help = help::FileVariant};
  if (variant_is_name) field.validator = blank_fld;
  form.add(field);
  kit::FormResult r = form.read_confirmed(info_correct);
  if (r == kit::FormResult::Failure) error_exit(exit_code::Kit);
  if (r == kit::FormResult::Esc) return std::nullopt;
  return variant;
}

ScreenDirs host_dirs() {
  const HostPaths& h = host_paths();
  return {std::string(dos::trim(h.GTPath)), std::string(dos::trim(h.CbsBbs)),
          std::string(dos::trim(h.DDbase))};
}

Step named(const std::string& entry, std::string_view ext, bool all_areas) {
  if (!is_variable(entry)) return Step::found(host_screen_path(entry, ext, host_dirs()));
  // Without a DD directory the variant alone would name a file in the current drive's root.
  if (entry == "X" && dos::trim(host_paths().DDbase).empty()) {
    error_msg(
        "\n GT.CNF has no DD entry: there is no directory\n for a file named by its variant alone");
    return Step::back();
  }
  std::vector<std::string> areas;
  if (in_message_area(entry)) {
    int flags = kAreaMessages | (all_areas ? kAreaAll : 0);
    if (sel_file_area(save_dir_list_item(areas), flags) < 0 || areas.empty())
      return Step::give_up();
  }
  std::optional<std::string> variant = ask_variant(entry == "X");
  // The areas chosen belonged to this name only.
  if (!variant) return Step::back();
  std::string area(areas.empty() ? std::string_view() : dos::trim(areas.front()));
  return Step::found(variable_path(entry, *variant, ext, host_dirs(), area), std::move(areas));
}

}  // namespace

std::optional<FileChoice> get_select(const std::vector<std::string>& list, std::string_view ext,
                                     bool all_areas) {
  kit::CategoryScope help(help::ScreenChooser);
  std::string typed;
  for (;;) {
    int i = pick(5, 11, 11, 69, list);
    if (i < 0) return std::nullopt;
    Step s = i == 0   ? browse()
             : i == 1 ? enter_path(typed)
                      : named(list[static_cast<size_t>(i)], ext, all_areas);
    if (s.kind == Step::Kind::Path) return std::move(s.choice);
    if (s.kind == Step::Kind::GiveUp) return std::nullopt;
  }
}

}  // namespace orv
