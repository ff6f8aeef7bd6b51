// The echo list (ECHOLIST.BBS, the echoes the hubs make available) and the distribution
// list (the lines of MESSAGE DISTRIBUTION) as the add and delete commands offer them.
// An echo line is at least 50 characters long counting its line end, with "/" as its
// fourth character; of it the first 38 characters count: the reference (columns 1-7) and
// the description (columns 10-38).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// The first entry of the echo list: typing an echo by hand.
inline constexpr std::string_view kNotInEcholist = " NOT IN ECHOLIST";

// The characters of an echo line the list shows: with its marker and the picker's border and
// margins, the width of the screen. Only the first 38 count for the chosen echo.
inline constexpr size_t kEchoShownWidth = 74;

// The echo list, sorted by reference. Echo i has its text (the line cut to kEchoShownWidth
// characters, blanks removed at both ends) and a mark: whether it is on the system, that is,
// whether its reference starts a distribution line. The texts are kept one after another in one
// string, so that a list of thousands of echoes is a handful of allocations.
struct EchoList {
  std::string texts;              // every echo's text, in list order
  std::vector<size_t> ends;       // echo i's text ends at ends[i] (and starts at ends[i - 1])
  std::vector<uint32_t> numbers;  // numbers[i]: echo i's reference as group * 1000 + echo
  std::vector<char> marks;        // marks[i]: echo i is on the system
  int passed_over = 0;            // echo lines whose reference is not E##/###

  size_t size() const { return numbers.size(); }
  std::string_view text(size_t echo) const {
    const size_t start = echo == 0 ? 0 : ends[echo - 1];
    return std::string_view(texts).substr(start, ends[echo] - start);
  }
  bool marked(size_t echo) const { return marks[echo] != 0; }
  // The lines the picker shows: kNotInEcholist, then for echo i (line i + 1) its marker,
  // "*" when it is on the system or a blank, and its text.
  std::vector<std::string> picker_lines() const;
};

// Whether a line (its text without line end, and whether one followed) is an echo line.
bool is_echo_line(std::string_view text, bool ended);

// The order of echo list entries and the key of the marking: leading blanks removed, the
// first 7 characters compared without regard to case. Negative, 0 or positive.
int echocomp(std::string_view a, std::string_view b);

// The echoes of ECHOLIST.BBS bytes, sorted; every echo line is kept (no cap). A line whose
// reference is not E##/### is passed over and counted.
EchoList parse_echolist(std::string_view bytes);
// Marks each echo whose reference starts (after leading blanks, without regard to case)
// the distribution line. Entries with the same reference are all marked. `hint` carries the place
// of the last line's echo from call to call, so that a distribution section in order (the usual
// case) is marked in one pass; any order gives the same marks.
void mark_echo(EchoList& list, std::string_view distribution_line, size_t& hint);
template <class Lines>
void mark_echoes(EchoList& list, const Lines& distribution_lines) {
  size_t hint = 0;
  for (const auto& l : distribution_lines) mark_echo(list, l, hint);
}

// What a chosen echo fills in: the reference, the entry text (at most 38 characters) and
// the description (from the tenth character, at most 29, trailing blanks removed).
struct ChosenEcho {
  std::string ref, mdirtxt, disttxt;
};
ChosenEcho chosen_echo(std::string_view text);

// The distribution list of a distribution file's bytes: after the first line that does
// not begin with ";" and contains MESSAGE DISTRIBUTION (without regard to case), each
// line up to an end line or the end of the file, blanks removed at both ends. Blank lines
// are left out: they name no echo.
std::vector<std::string> parse_distribution_list(std::string_view bytes);

}  // namespace orv
