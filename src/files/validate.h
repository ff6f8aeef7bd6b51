// Files/Validate: the sort menu, the descending and placement questions, and the area
// action that validates one area in its progress window.
#pragma once
#include <string>
#include <vector>

#include "main/command_report.h"

namespace orv {

// What the sysop chose for one run of the command.
struct ValidateChoice {
  int vSort = 0;        // sort order 0-3, 0x80 descending; -1: the command was abandoned
  char NewFiles = 'E';  // placement answer: 'F', 'L', 'E' (or their lower case), 0 after Esc
  bool remove_missing = false;  // entries of files that are gone are dropped, not marked offline
};

// The command: asks its questions and runs the area picker with "ALL FILE AREAS".
void validate();
// The questions: the sort menu, "Sort into Descending order" after a sort, and, unless the
// sort menu was left, the placement question.
ValidateChoice validate_questions();
// The area picker with "ALL FILE AREAS", validating each chosen area as `choice` says;
// with `preview`, each pick's changes are shown first and written only when the sysop says
// so. The outcome of every area validated.
std::vector<ItemResult> validate_areas(const ValidateChoice& choice, bool preview = false);
// The area action: validates one area and returns 0.
int do_validate(const std::string& dir, const std::string& name, const ValidateChoice& choice);
// One area validated as `choice` says (options and settings as the command uses them), told
// through `report` (which keeps the result too). No screen is needed but the report's.
ItemResult validate_one(const std::string& dir, const std::string& name,
                        const ValidateChoice& choice, CommandReport& report);

// The sort menu: 0-3, or -1 on Esc.
int sort_menu();
// The placement question: the key given ('F', 'l', ...; 'E' for Enter), 0 on Esc.
char placement_question();

}  // namespace orv
