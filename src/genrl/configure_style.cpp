// The sample echo directory name of the Options dialog: the Echo Root Directory field's
// text with one of the four directory layouts that new echoes are given under it.
#include <string>

#include "genrl/configure.h"
#include "kit/form.h"

namespace orv {

std::optional<std::string> dir_style_sample(std::string_view root, char style) {
  static const char* const layouts[] = {"\\Exxxxx ", "\\Exx-xxx", "\\Exx_xxx", "\\Exx\\xxx"};
  if (style < '0' || style > '3') return std::nullopt;
  return std::string(root) + layouts[style - '0'];
}

void disp_style() {
  kit::Form* form = kit::reading_form();
  if (form == nullptr) return;
  std::string root = kit::field_text(3, 25);
  root = root.substr(0, root.find(' '));
  const std::string style = kit::field_text(2, 25);
  const auto sample = dir_style_sample(root, style.empty() ? '\0' : style[0]);
  if (!sample) return;  // an unknown style leaves the sample as it was
  constexpr uint8_t attr = 0x12;
  kit::Window& w = form->window();
  w.print_at(2, 28, attr, std::string(32, ' '));
  w.print_at(2, 28, attr, *sample);
}

}  // namespace orv
