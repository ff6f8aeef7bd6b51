// The echo list in the text-line picker (rows from 4, centred, double line, 0x7E/0x7F/0x1F).
#include "net/pick_echolist.h"

#include "dos/fileops.h"
#include "main/dialogs.h"
#include "main/settings.h"
#include "net/echo_list.h"
#include "net/section_ui.h"

namespace orv {

// Parses the echo list, marks echoes found in the distribution section and lets the sysop pick
// one. The output strings are set only after the last check, so -1 leaves them unchanged; so does
// the fixed first row, although it returns 0.
int pick_echolist(std::string_view path, std::string& echoref, std::string& mdirtxt,
                  std::string& disttxt) {
  EchoList list;
  {
    // The block limits the window's lifetime to the loading; the error path closes it before its
    // own box opens.
    kit::Window msg = orvMessage("\n Reading EchoList - Please Wait ...");
    std::string bytes;
    if (!dos::read_all(path, bytes)) {
      msg.close();
      error_msg("\n Cannot read %.*s", int(path.size()), path.data());
      return -1;
    }
    const std::optional<std::string> dist = section_file(kDistributionSection, settings().Distrib);
    list = parse_echolist(bytes);
    // Without a readable distribution file this marking is skipped and the list is still offered.
    if (dist) mark_echoes(list, section_lines(*dist, kDistributionSection));
    if (list.passed_over > 0)
      message_and_wait("\n " + std::to_string(list.passed_over) +
                       (list.passed_over == 1 ? " echo line" : " echo lines") +
                       " passed over: not E##/###");
  }

  // Every entry fits, the fixed first one too.
  const std::vector<std::string> items = list.picker_lines();
  const int w = widest(items);
  // A width of 40 gives columns 20 and 62.
  const int scol = (80 - w) / 2;
  const int chosen = pick_from_list(items, scol, scol + w + 2);
  if (chosen < 0) return -1;
  if (chosen == 0) return 0;
  // Row 0 is the fixed entry, so row 5 is echo 4.
  const size_t echo = static_cast<size_t>(chosen - 1);
  if (list.marked(echo) && ask("\n That echo is already on the system.\n Proceed") != 'Y')
    return -1;
  ChosenEcho c = chosen_echo(list.text(echo));
  echoref = c.ref;
  mdirtxt = c.mdirtxt;
  disttxt = c.disttxt;
  return 0;
}

}  // namespace orv
