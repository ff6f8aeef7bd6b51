// The bulletin block: the heading lines a new bulletin gets at the top of GTBULLET.BBS and,
// in colour, of GTBULLET.CBS; and the colour sequences of the bulletin colour settings.
// Lines are code page 437 text without line ends.
#pragma once
#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// "\x1b[<1;>3fm;40m" for a PC colour number given as text: "1;" when its bit 3 is set, the
// foreground 30 plus its ANSI colour, the background always black.
std::string bull_sequence(std::string_view setting);

// The six sequences of a bulletin.
struct BullColours {
  std::string outline, subject, date, time, text, heading;
};

// The date as "<English month> <day>, <year>" ("March 5, 1993"), whatever the locale.
std::string bull_date(const std::tm& t);
// The time as "HH:MM:SS".
std::string bull_time(const std::tm& t);

// What stands in a bulletin's heading. The subject is shown right-aligned in 40 columns, the
// date in 16; both are cut to fit (a form's blank padding is dropped by the caller).
struct BullHeading {
  std::string version, date, subject, time;
  bool operator==(const BullHeading&) const = default;
};

// A block's heading is seven lines, in either form.
constexpr size_t kBlockLines = 7;

// The seven lines of the plain block.
std::vector<std::string> plain_block(const BullHeading& h);
// The seven lines of the colour block.
std::vector<std::string> colour_block(const BullHeading& h, const BullColours& c);
// A text line of the colour list: the Text sequence, then the line.
std::string colour_text_line(std::string_view line, const BullColours& c);

// The heading of the plain block that starts at lines[i] (as plain_block writes it), or
// nullopt. The date and time come without their padding, the subject as its 40-column field.
std::optional<BullHeading> plain_heading_at(const std::vector<std::string>& lines, size_t i);
// The same for a colour block, whatever colour sequences it was written with.
std::optional<BullHeading> colour_heading_at(const std::vector<std::string>& lines, size_t i);

// A new bulletin in both forms: the block, then each text line (code page 437, without line
// ends), in the colour form after the Text sequence.
struct BulletinLines {
  std::vector<std::string> plain, colour;
};
BulletinLines bulletin_lines(const BullHeading& h, const std::vector<std::string>& text,
                             const BullColours& c);

// Ends colour lines with the reset sequence ESC[0m (on the last line, or as the only line),
// unless it is there: a caller's terminal is left in its own colours after the file.
void end_with_reset(std::vector<std::string>& lines);

// The colour twin of plain bulletin lines: every plain block (two empty lines, the
// "== Orvane" line, the date line, the SUBJECT line, the rule and an empty line) becomes the
// colour block of the same heading; every other line becomes a colour text line.
std::vector<std::string> colourise_bulletin(const std::vector<std::string>& plain,
                                            const BullColours& c);

}  // namespace orv
