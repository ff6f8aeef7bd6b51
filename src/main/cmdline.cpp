// parse_cmd_line: the switches -m -b -c -d.
#include "main/cmdline.h"

#include "dos/ascii.h"
#include "kit/session.h"
#include "main/exit.h"
#include "main/glob.h"

namespace orv {

// Turns the arguments into a Switches value without side effects; parse_cmd_line then ends the
// program on a syntax error or applies m and d to the session and the global flag.
std::optional<Switches> parse_switches(const std::vector<std::string>& args, bool cga_adapter) {
  Switches sw;
  for (const std::string& arg : args) {
    if (arg.empty() || (arg[0] != '-' && arg[0] != '/')) return std::nullopt;
    for (size_t i = 1; i < arg.size(); ++i) {
      switch (dos::ascii_lower(arg[i])) {
        case 'm':
          sw.monochrome = true;
          break;
        case 'b':
          // b and c clear each other: on a CGA "-bc" ends with snow set and bios clear, "-cb" the
          // other way round.
          sw.bios = true;
          sw.snow = false;
          break;
        case 'c':
          if (cga_adapter) {
            sw.snow = true;
            sw.bios = false;
          }
          break;
        case 'd':
          sw.ignore_dv = true;
          break;
        default:
          return std::nullopt;
      }
    }
  }
  return sw;
}

Switches parse_cmd_line(int argc, char** argv) {
  // With argc 0 there is no program name to skip and the list is empty.
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::optional<Switches> sw = parse_switches(args);
  if (!sw) error_exit(exit_code::Syntax);
  if (sw->monochrome) kit::Session::current().set_monochrome(true);
  if (sw->ignore_dv) ignoreDV = true;
  return *sw;
}

}  // namespace orv
