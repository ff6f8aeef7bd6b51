// The FILES.BBS listing of a file area in memory: entry lines with their continuation
// text, grouped into sections, each section keeping the header block (blank and header
// lines) that stood before it in the listing, and the footer after the last section.
// Columns are counted from 1 as in the listing's entry lines.
#pragma once
#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// One file line of a listing.
struct fbbs_entry {
  std::string name;       // columns 1-12 as they stand (trailing spaces kept)
  std::string size;       // columns 14-21, or a size text
  std::string ul_date;    // columns 24-31, MM-DD-YY
  std::string file_date;  // columns 34-41, MM-DD-YY
  char flag = ' ';        // column 42: '*' offline, ' ' present, others kept
  std::string desc;       // column 44 to the end of the line, leading/trailing spaces removed
  std::string more;       // continuation texts in file order, each followed by one space
  // A line that begins with white space other than a space (a tab) reads as an entry but
  // names no file; it is kept here whole and written back unchanged.
  std::string kept;
  bool operator==(const fbbs_entry&) const = default;
};

// A run of entry lines. `head` is the block of blank and header lines that stood right
// before it in the old listing (empty for a section appended for new files).
struct FbbsSection {
  std::vector<std::string> head;
  std::vector<fbbs_entry> entries;
  bool operator==(const FbbsSection&) const = default;
};

struct FbbsListing {
  std::vector<FbbsSection> sections;  // old sections first, then any appended one
  std::vector<std::string> footer;    // header lines after the last old section
  size_t old_count = 0;               // sections read from the old listing
  bool existed = false;               // an old listing was read
};

// Whether the line's first character is white space (space, tab, LF, CR, VT or FF).
bool begins_with_white(std::string_view line);

// What a line of a listing is, once its line end is removed.
enum class LineKind { Blank, Continuation, Header, Entry };
LineKind line_kind(std::string_view line);

// The line up to its first line feed.
std::string_view stripnl(std::string_view line);
// Whether the line's first character that is not a space is "|".
bool isorvdesc(std::string_view line);
// Appends a continuation line's text to `more`: the words after its first "|", each
// followed by one space; "No description provided when Uploaded" when there are none.
void add_desc(std::string& more, std::string_view line);

// A new entry with no texts; given a section, a new entry appended to it.
fbbs_entry new_fbbs();
fbbs_entry& new_fbbs(FbbsSection& section);
// Gives an entry empty texts for its six column fields.
void fbbs_alloc_space(fbbs_entry& entry);

// The fields of an entry line. A line shorter than 80 columns reads as padded with spaces;
// a longer one keeps its whole description. A line that begins with white space is also
// kept whole.
fbbs_entry parse_entry_line(std::string_view line);
// The entry line as written (no line end): the kept line, else the fields in their columns.
std::string entry_line(const fbbs_entry& entry);
// The continuation lines of `more` re-flowed at the indent of `start_col` ("|" in that
// column), each line ending in "\n"; no line is longer than 79 columns unless one word is.
void write_more(std::string& out, std::string_view more, int start_col);

// The model of listing text (lines as text mode reads them).
FbbsListing parse_fbbs(std::string_view bytes);
// Reads "<dir>\files.bbs"; a listing that cannot be read gives an empty model.
FbbsListing read_fbbs(std::string_view dir);

struct FbbsWriteOptions {
  int start_col = 24;   // where the "|" of continuation lines stands (setting CSC)
  std::string version;  // the program's version text, for the generated-by heading
  std::tm run_time{};   // heads a section appended for new files
};

// The listing text ("\n" line ends) for the model: the generated-by heading when there was
// no old listing; each old section after its own header block; the footer after the last
// old section; a section appended for new files headed with the run time.
void write_fbbs(std::string& out, const FbbsListing& listing, const FbbsWriteOptions& opt);

// The heading of a section appended for new files.
std::string new_files_heading(const std::tm& run_time);

}  // namespace orv
