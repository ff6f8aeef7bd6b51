// The two Netmail commands on GCONSOL.CTL ("<MailDrive>:\mailout\gconsol.ctl"): Edit
// GCONSOL turns the records into text for the text editor and the text back into records;
// Tidy GCONSOL drops the records of echoes no longer distributed and those holding 9999 or
// 32767. Both replace the file through safe replacement, so it is never left half written.
#pragma once
#include <string>

#include "main/command_report.h"

namespace orv {

void edit_gconsol();
void tidy_gconsol();
// Tidy GCONSOL told through `report` (the screen's window, or a batch run's lines): the
// records checked one by one as remarks, the count of dropped ones as the summary.
ItemResult tidy_gconsol_with(CommandReport& report);

// "<MailDrive>:\mailout\gconsol.ctl".
std::string gconsol_path();

}  // namespace orv
