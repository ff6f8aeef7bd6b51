// The help source: plain text, one topic per category, compiled into help-file lines.
// Line numbers are counted from 1 in the file they come from.
//
// Source format (see help/README.md):
//   # comment                       a line beginning with '#' is ignored
//   @topic <number> <name>          starts a topic (number 1-65535, name 1-29 characters)
//   text lines                      shown as written; ^Name^ links to the topic Name
//                                   (any case), ^^ is a caret
//   *P                              ends a page
//   {attr:4F} {bg:1F} {fg:0E}       window control codes with a hex byte
//   {col:12} {row:3}                cursor to a column / row (decimal)
//   {rep:C4:20}                     a character (hex) repeated (decimal count)
//   {bright} {blink} {swap} {+} {-} {eol} {eos} {cls} {tab} {bell}
//   {x:C4}                          one code-page-437 byte (hex)
//   {{                              a literal '{'
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace helpc {

struct Diagnostic {
  std::string file;
  int line = 0;
  std::string message;
  std::string text() const;  // "file:line: message"
};

// One line of a topic as it goes into the help file (control codes as bytes, links with
// their carets), and where it came from. A page break is the line "*P".
struct TopicLine {
  std::string bytes;
  int source_line = 0;
};

struct Topic {
  uint16_t number = 0;
  std::string name;
  std::string file;
  int source_line = 0;  // of the @topic line
  std::vector<TopicLine> lines;
};

// Checks beyond the file format, for texts meant for the 62 x 17 help window.
struct Limits {
  int max_width = 0;  // visible characters on a line (0: no check)
  int max_lines = 0;  // lines on a page (0: no check)
};

// A category that must have a topic: its number, the name the program's code knows it by,
// and the required-list line that names it.
struct Required {
  uint16_t number = 0;
  std::string file;
  int line = 0;
  std::string name;
};

// Parses one source file, appending its topics and any errors.
void parse_source(std::string_view text, const std::string& file, const Limits& limits,
                  std::vector<Topic>& topics, std::vector<Diagnostic>& errors);

// Parses the required list: each line begins with a category number and its name (a C++
// identifier), the rest of the line is free text; '#' lines and blank lines are ignored. A
// name given to two numbers is refused; a number may be listed again under its name.
std::vector<Required> parse_required(std::string_view text, const std::string& file,
                                     std::vector<Diagnostic>& errors);

// Checks the topics as a whole: duplicate numbers and names, link targets, links on a page,
// and a topic for every required category.
void check_topics(const std::vector<Topic>& topics, const std::vector<Required>& required,
                  std::vector<Diagnostic>& errors);

// The C++ header of the required categories: `inline constexpr int <name> = <number>;` for
// each name, in list order, inside namespace orv::help.
std::string categories_header(const std::vector<Required>& required);

// The visible width of a compiled line: control codes and link carets take no place,
// a tab goes to the next multiple of 8, a column code moves the cursor.
int visible_width(std::string_view bytes);

}  // namespace helpc
