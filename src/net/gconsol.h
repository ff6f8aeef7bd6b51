// GCONSOL.CTL, the host's bag consolidation control file: 10-byte records without a
// header, five unsigned 16-bit little-endian numbers each (net, node, echo group, echo
// number, value). Its text form, one record a line, is "250/401 E01/001 2650".
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

struct GconsolRecord {
  uint16_t net = 0, node = 0, group = 0, number = 0, value = 0;
  bool operator==(const GconsolRecord&) const = default;
};
inline constexpr size_t kGconsolRecordSize = 10;

// The complete records of the file's bytes; a trailing piece shorter than a record is
// ignored.
std::vector<GconsolRecord> parse_gconsol(std::string_view bytes);
std::string gconsol_bytes(const std::vector<GconsolRecord>& records);

// The node text "250/401" and the echo text "E01/001" of a record (numbers unsigned).
std::string gconsol_node(const GconsolRecord& r);
std::string gconsol_echo(const GconsolRecord& r);
// "250/401 E01/001 2650" (no line end).
std::string gconsol_text(const GconsolRecord& r);

// The edit file: three heading lines and an empty line, then one text line per record
// ("\n" line ends; the writer makes them CR LF).
std::string gconsol_edit_text(const std::vector<GconsolRecord>& records);

// Reads one text line: digits, "/", digits, blanks, "E", digits, "/", digits, blanks,
// digits; each number may have blanks before it, trailing blanks are allowed. Numbers are
// not held to the widths of the layout, so that every line gconsol_text writes (a net of
// 1000 or more too) reads back as its record. False when the line does not fit or a number
// does not fit 16 bits.
bool parse_gconsol_line(std::string_view line, GconsolRecord& out);

struct GconsolText {
  std::vector<GconsolRecord> records;
  int bad = 0;            // lines that do not fit (they would be lost)
  std::string first_bad;  // the first of them
};
// The records of an edited text. Lines beginning with "#" and blank lines are skipped.
GconsolText parse_gconsol_edit(std::string_view text);

// The echoes of the MESSAGE DISTRIBUTION lines, found once for a whole tidy: every echo
// whose text (gconsol_echo, "E01/001") some line contains without regard to case, as a
// case-insensitive substring search of each line would find it. Building costs one pass
// over the lines; a lookup of a group below 100 (the host's own) is one bit, of another a
// binary search.
class DistributedEchoes {
 public:
  explicit DistributedEchoes(const std::vector<std::string_view>& distribution);
  explicit DistributedEchoes(const std::vector<std::string>& distribution);
  bool contains(const GconsolRecord& r) const;

 private:
  void add(uint16_t group, uint16_t number);
  std::vector<std::vector<uint64_t>> low_;  // groups 0-99: a bit for each number, made on need
  std::vector<uint32_t> high_;              // others: group << 16 | number, sorted
};

// The tidy drops a record whose echo no MESSAGE DISTRIBUTION line contains, and a record
// whose value is 9999 or 32767. Its node is not looked at: a record of a node missing
// from BAG CONSOLIDATION is kept.
bool tidy_drops(const GconsolRecord& r, const DistributedEchoes& distribution);

}  // namespace orv
