// orv-mkboard: makes a fresh demo board in a directory and prints the environment that
// points ORV at it, as shell export lines (GTPATH, ORVDRIVES, TMP, ORVBACKUP, and PATH with the
// board's host directory in front).
//   orv-mkboard [--editor CMD] [--ansi-editor CMD] [--mmr CMD] [--first-run] [--dos-delren] <dir>
// --dos-delren: the board's DELREN.EXE is a DOS program, run through the DOS emulator.
#include <cstdio>
#include <exception>
#include <string>

#include "hosttree.h"

namespace {

std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

int usage() {
  std::fprintf(stderr,
               "usage: orv-mkboard [--editor CMD] [--ansi-editor CMD] [--mmr CMD] "
               "[--first-run] [--dos-delren] <dir>\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  hosttree::Options options;
  std::string dir;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    if (a == "--editor") {
      if (!value(options.editor)) return usage();
    } else if (a == "--ansi-editor") {
      if (!value(options.ansi_editor)) return usage();
    } else if (a == "--mmr") {
      if (!value(options.mmr)) return usage();
    } else if (a == "--first-run") {
      options.orv_cnf = false;
    } else if (a == "--dos-delren") {
      options.dos_delren = true;
    } else if (!a.empty() && a[0] == '-') {
      return usage();
    } else if (dir.empty()) {
      dir = a;
    } else {
      return usage();
    }
  }
  if (dir.empty()) return usage();
  try {
    hosttree::Board board = hosttree::make_board(dir, options);
    for (const auto& [name, value] : board.env()) {
      if (name == "PATH")  // the host directory ahead of the caller's own PATH
        std::printf("export PATH=%s:\"$PATH\"\n", quote(board.gt.string()).c_str());
      else
        std::printf("export %s=%s\n", name.c_str(), quote(value).c_str());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "orv-mkboard: %s\n", e.what());
    return 1;
  }
  return 0;
}
