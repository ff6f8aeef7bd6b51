// Colourisation of a listing: the ANSI sequences for the colour settings (PC colour
// numbers given as text), and FILES.CBS built line by line from FILES.BBS. Columns are
// counted from 1 as in the listing's entry lines.
#pragma once
#include <string>
#include <string_view>

#include "dos/result.h"

namespace orv {

// The ANSI colour number 0-7 of a PC colour number given as text (its low three bits).
int gtmap(std::string_view setting);

// "\x1b[<1;>3f;4bm" for a foreground/background pair of PC colour numbers as text; "1;"
// when bit 3 of the foreground is set; bit 3 of the background has no effect.
std::string colour_sequence(std::string_view fg, std::string_view bg);

// The seven sequences of a listing's columns and line kinds.
struct ColourSet {
  std::string name, size, ul_date, file_date, offline, desc, heading;
};

// The FILES.CBS line (without line end) for one FILES.BBS line (without line end).
// An entry line shorter than 43 columns reads as padded with spaces, so every field keeps
// its width and the mark is a space.
void colourise_line(std::string& out, std::string_view line, const ColourSet& c);

// The whole FILES.CBS text for FILES.BBS bytes: one line per listing line, then the final
// reset line; CR LF line ends. Lines are taken whole whatever their length.
std::string colourise_text(std::string_view bbs_bytes, const ColourSet& c);

// FILES.CBS in place.
struct Colourised {
  bool changed = false;  // it got other content (or would, in a preview)
  size_t lines = 0;      // lines of FILES.BBS coloured
};
struct ColouriseError {
  enum class Failure {
    NoListing,   // FILES.BBS could not be read
    NotWritten,  // FILES.CBS could not be written: the old one stays
  };
  Failure failure;
  std::string text;  // what failed (for NotWritten)
};
using ColouriseResult = dos::Result<Colourised, ColouriseError>;

// Builds "<dir>\files.cbs" from "<dir>\files.bbs"; the old FILES.CBS stays until the new
// one is complete.
ColouriseResult colourise_area(std::string_view dir, const ColourSet& c);

}  // namespace orv
