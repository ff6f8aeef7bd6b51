// Files/Validate: the sort menu, the descending and placement questions, and the area
// action that validates one area in its progress window.
#pragma once
#include <string>

namespace orv {

// The sort order chosen for this run of the command (0-3, 0x80 descending, -1 abandoned).
extern int vSort;
// The placement answer of this run: 'F', 'L', 'E' (or their lower case), 0 after Esc.
extern char NewFiles;

// The command: asks its questions and runs the area picker with "ALL FILE AREAS".
void validate();
// The area action: validates one area and returns 0.
int do_validate(const std::string& dir, const std::string& name);

// The sort menu: 0-3, or -1 on Esc.
int sort_menu();
// The placement question: the key given ('F', 'l', ...; 'E' for Enter), 0 on Esc.
char placement_question();

}  // namespace orv
