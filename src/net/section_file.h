// The host's routing section files: plain text holding named sections. A section starts at
// its header (a line beginning with a letter that contains the section's name, without
// regard to case) and runs up to and including its end line (a line beginning with one of
// the nine end words); a section that reaches the end of the file has no end line. Data
// lines begin with blanks. Lines are read whole, however long.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// The section names this program works on.
inline constexpr std::string_view kRoutingSection = "ROUTING INSTRUCTIONS";
inline constexpr std::string_view kDistributionSection = "MESSAGE DISTRIBUTION";
inline constexpr std::string_view kConsolidationSection = "BAG CONSOLIDATION";
inline constexpr std::string_view kInboundSection = "INBOUND NODES";
inline constexpr std::string_view kOutboundSection = "OUTBOUND NODES";
inline constexpr std::string_view kWindowsSection = "CALL WINDOWS";

// Whether `line` is an end line: it begins, without regard to case, with END, INBOUND,
// OUTBOUND, CALL, ROUTING, BAG, REQUEST, MESSAGE or PREFIXES.
bool endOfSection(std::string_view line);
// Whether `line` is a header of `section`. An end line that is a header of the section
// (the next section's header of the same name) also opens it again; a line beginning with
// END ("END OF ROUTING INSTRUCTIONS") closes the section it names and opens none.
bool is_section_header(std::string_view line, std::string_view section);

enum class UpdateMode { Add = 1, Remove = 2, Find = 3 };

struct UpdateResult {
  enum class Status {
    Ok,
    NoFile,       // the file could not be read: nothing changed
    NoSection,    // mode 1 with a section the file holds no header of: nothing changed
    WriteFailed,  // appending or replacing failed: the file is as it was
  };
  Status status = Status::Ok;
  std::optional<std::string> match;  // modes 2 and 3: the last matching line, no line end
  int inserted = 0;                  // mode 1 with a section: 1 when the line went in
  std::string error;                 // what failed, naming the file, for the sysop
  bool ok() const { return status == Status::Ok; }
};

// Adds, removes or finds one line in `section` of the file at the DOS path `path`, or in
// the whole file without a section.
// - Add: `line` is the line to write (a closing "\n" is optional). Without a section it is
//   appended (the file is made when missing; a last line without line end gets one); with
//   one it goes, once, just before the end line of the first section of that name, or at
//   the end of the file when that section reaches it.
// - Remove: every line of the section's body (end line included), or of the file, that
//   contains `line` (without regard to case; an empty text matches every line) is left out.
// - Find: the same test; the file is only read.
// Every change (an append too) goes through safe replacement beside the file, so a failure
// leaves the file byte for byte as it was; a removal that matched nothing does not rewrite.
// Text after a Ctrl-Z end mark is dropped by a rewrite, as DOS text mode reads it.
UpdateResult file_update(std::string_view path, UpdateMode mode,
                         std::optional<std::string_view> section, std::string_view line);

// Removes from the file at `path` every line for which `drop(line)` holds (the line without
// its line end); the last one removed is the match. Safe replacement, only when something
// was removed.
UpdateResult file_remove_if(std::string_view path,
                            const std::function<bool(std::string_view)>& drop);

// The body lines (without line ends, end lines left out) of every section `section` of
// the file at `path`, in file order; nullopt when the file cannot be read.
std::optional<std::vector<std::string>> build_list(std::string_view path, std::string_view section);
// The same over text already in memory, as views into `bytes`.
std::vector<std::string_view> section_lines(std::string_view bytes, std::string_view section);

// Whether some line of `list` contains `text` (without regard to case).
bool find_list(const std::vector<std::string>& list, std::string_view text);

}  // namespace orv
