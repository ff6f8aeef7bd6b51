// The table of batch commands: the only place that names them.
//
// Adding a command is one entry here and the function that runs it:
//  - write `int my_command(const BatchArgs& a, std::FILE* out, std::FILE* err)` in the file of
//    its concept (declared in that file's header, as restore_command is): its operands are
//    a.operands, its options a.option("name"); it prints changes on `out`, each failure with
//    print_error on `err`, and returns a batch_status. Wrap its writes in with_dry_run
//    (batch.h) so --dry-run shows the diff and changes nothing.
//  - add its entry below: the word (lower case), operand counts and how the usage shows them,
//    its options (a flag; a word of choices; a free value with its name), its summary, and
//    whether it changes the board. The parser, the --help text, the board lock and the
//    dispatch follow from the entry; ORV.1's COMMANDS section must then describe it (the man
//    page test reads the commands from --help).
//  - rules across its options, or a free value that must be checked before anything runs
//    (a usage error, status 2), go into its `finish`.
// Options are parsed the same way for every command: "--name" or "--name=value", before or
// after the command word, "--" ending them; -n/--dry-run, -q/--quiet, --help and --version
// belong to every command.
#include <array>

#include "app/allfiles_command.h"
#include "app/batch.h"
#include "app/batch_command.h"
#include "app/batch_echo.h"
#include "app/board_check_command.h"
#include "app/bulletin_commands.h"
#include "app/duplicates_command.h"
#include "app/restore.h"
#include "app/users_command.h"
#include "files/listing_sort.h"

namespace orv {
namespace {

constexpr BatchChoice kSortOrders[] = {
    {"none", kSortNone}, {"name", kSortAlpha}, {"upload", kSortUlDate}, {"date", kSortFileDate}};
constexpr BatchChoice kNewFilesPlaces[] = {
    {"end", 'E'}, {"first", 'F'}, {"last", 'L'}, {"none", 0}};

constexpr BatchOption kValidateOptions[] = {
    {.name = "sort", .choices = kSortOrders},
    {.name = "descending"},
    {.name = "new", .choices = kNewFilesPlaces},
    {.name = "remove-missing"},
};

// The order and the place of new files as the validation takes them.
bool finish_validate(BatchArgs& a, std::string& error) {
  a.vSort = a.choice("sort", kSortNone);
  if (a.option("descending")) {
    if (a.vSort == kSortNone) {
      error = "--descending needs a --sort order";
      return false;
    }
    a.vSort |= kSortDescending;
  }
  a.NewFiles = static_cast<char>(a.choice("new", 'E'));
  return true;
}

constexpr BatchChoice kYesNo[] = {{"yes", 1}, {"no", 0}};
constexpr BatchOption kPurgeOptions[] = {
    {.name = "keep", .value_name = "N"},
    {.name = "age", .value_name = "DAYS"},
    {.name = "received", .choices = kYesNo},
};
constexpr BatchOption kRenumberOptions[] = {{.name = "start", .value_name = "N"}};
constexpr BatchChoice kListFormats[] = {{"text", 0}, {"csv", 1}};
constexpr BatchOption kUsersOptions[] = {
    {.name = "inactive-days", .value_name = "N"},
    {.name = "find", .value_name = "TEXT"},
    {.name = "format", .choices = kListFormats},
    {.name = "mark-deleted"},
};
constexpr BatchChoice kCheckFormats[] = {{"text", 0}, {"json", 1}};
constexpr BatchOption kCheckOptions[] = {
    {.name = "fix"},
    {.name = "format", .choices = kCheckFormats},
};

// A repair's dry run prints a diff, which is no JSON: monitoring asks for the findings alone.
bool finish_check(BatchArgs& a, std::string& error) {
  if (a.choice("format", 0) == 1 && a.option("fix") && a.dry_run) {
    error = "--format=json does not go with --fix --dry-run (the dry run prints a diff)";
    return false;
  }
  return true;
}

constexpr BatchChoice kNewHubPlaces[] = {{"outbound", 1}, {"inbound", 0}};
constexpr BatchOption kAddEchoOptions[] = {
    {.name = "hub", .value_name = "NNN/NNN"},   {.name = "dir", .value_name = "PATH"},
    {.name = "bag", .value_name = "DAYS"},      {.name = "crc", .value_name = "HEX8"},
    {.name = "desc", .value_name = "TEXT"},     {.name = "dist", .value_name = "TEXT"},
    {.name = "password", .value_name = "TEXT"}, {.name = "access", .value_name = "LEVEL"},
    {.name = "day", .value_name = "ECHODAY"},   {.name = "new-hub", .choices = kNewHubPlaces},
    {.name = "mmr", .choices = kYesNo},         {.name = "update"},
};
constexpr BatchOption kDeleteEchoOptions[] = {{.name = "delete-dir"}};
constexpr BatchChoice kCharsets[] = {{"utf-8", 1}, {"cp437", 2}};  // TextCharset's values
constexpr BatchOption kBulletinAddOptions[] = {
    {.name = "subject", .value_name = "TEXT"},
    {.name = "list", .value_name = "FILE"},
    {.name = "charset", .choices = kCharsets},
};
constexpr BatchOption kBulletinListOptions[] = {{.name = "list", .value_name = "FILE"}};

constexpr BatchOption kAllFilesOptions[] = {
    {.name = "html", .value_name = "DIR"},
    {.name = "new-days", .value_name = "N"},
};
constexpr BatchOption kDuplicatesOptions[] = {{.name = "format", .choices = kListFormats}};

constexpr std::string_view kNameTheAreas = "name the areas (ALL, a number or a directory)";
constexpr int kAnyNumber = 1 << 20;

const std::array kCommands = {
    BatchCommand{
        .word = "validate",
        .min_operands = 1,
        .max_operands = kAnyNumber,
        .operands = "AREA...",
        .too_few = kNameTheAreas,
        .options = kValidateOptions,
        .summary = "bring FILES.BBS in line with the files of each area\n"
                   "(--remove-missing: drop the entries of files that are gone)",
        .run = validate_command,
        .finish = finish_validate,
    },
    BatchCommand{
        .word = "colourise",
        .alias = "colorize",  // the spelling many sysops type
        .min_operands = 1,
        .max_operands = kAnyNumber,
        .operands = "AREA...",
        .too_few = kNameTheAreas,
        .summary = "write FILES.CBS, the colour copy of FILES.BBS",
        .run = colourise_command,
    },
    BatchCommand{
        .word = "duplicates",
        .options = kDuplicatesOptions,
        .summary = "list the files that stand more than once in the file areas:\n"
                   "one name in several areas, or the same size and content",
        .changes = BatchChanges::Nothing,
        .run = duplicates_command,
    },
    BatchCommand{
        .word = "allfiles",
        .options = kAllFilesOptions,
        .summary = "write the list of every file area and its colour twin into\n"
                   "the display directory (OFA, OFC), or with --html web pages\n"
                   "into DIR; uploads of the last N days (7) are marked new",
        .run = allfiles_command,
        .finish = finish_allfiles,
    },
    BatchCommand{
        .word = "tidy-gconsol",
        .summary = "drop the GCONSOL.CTL records of echoes no longer distributed",
        .run = tidy_command,
    },
    BatchCommand{
        .word = "send-requests",
        .summary = "send the waiting GM/GQ request batch (GMGQ.ORV)",
        .run = send_requests_command,
    },
    BatchCommand{
        .word = "add-echo",
        .min_operands = 1,
        .max_operands = 1,
        .operands = "E##/###",
        .too_few = "name the echo (E##/###)",
        .options = kAddEchoOptions,
        .summary = "Add echo's tables, GM request and directories for the echo, the\n"
                   "form's values as options (hub, dir, bag, crc, desc, dist,\n"
                   "password, access, day; a new hub --new-hub=outbound|inbound,\n"
                   "MMR's GTMDIR --mmr=yes); --update changes an echo on the system,\n"
                   "keeping what is not given",
        .run = add_echo_command,
        .finish = finish_add_echo,
    },
    BatchCommand{
        .word = "delete-echo",
        .min_operands = 1,
        .max_operands = 1,
        .operands = "E##/###",
        .too_few = "name the echo (E##/###)",
        .options = kDeleteEchoOptions,
        .summary = "Delete echo: the echo's lines, its hub's when no other echo uses it,\n"
                   "and a GQ request; --delete-dir deletes its directory too when no\n"
                   "area or the host uses it",
        .run = delete_echo_command,
        .finish = finish_delete_echo,
    },
    BatchCommand{
        .word = "purge-messages",
        .max_operands = kAnyNumber,
        .operands = "[AREA...]",
        .options = kPurgeOptions,
        .summary = "DELREN's Delete in every message area of GTMDIR.BBS, or in those\n"
                   "named: keep N messages (MMM), none older than DAYS (MMA),\n"
                   "received ones deleted too with --received=yes (MRX)",
        .run = purge_messages_command,
        .finish = finish_purge_messages,
    },
    BatchCommand{
        .word = "renumber-messages",
        .max_operands = kAnyNumber,
        .operands = "[AREA...]",
        .options = kRenumberOptions,
        .summary = "DELREN's Renumber in every message area, or in those named,\n"
                   "from the number N (MMS)",
        .run = renumber_messages_command,
        .finish = finish_renumber_messages,
    },
    BatchCommand{
        .word = "check",
        .options = kCheckOptions,
        .summary = "report what makes the board's tables disagree, one finding a\n"
                   "line (status 1 when there is one); --fix mends those with one\n"
                   "safe answer as one change; --format=json for monitoring",
        .changes = BatchChanges::BoardWithOption,
        .changing_option = "fix",
        .run = check_command,
        .finish = finish_check,
    },
    BatchCommand{
        .word = "bulletin-add",
        .max_operands = 1,
        .operands = "[TEXTFILE]",
        .options = kBulletinAddOptions,
        .summary = "add a bulletin on top of GTBULLET (or FILE) and its colour\n"
                   "twin, its text from TEXTFILE or standard input (UTF-8 or\n"
                   "code page 437)",
        .run = bulletin_add_command,
        .finish = finish_bulletin_add,
    },
    BatchCommand{
        .word = "bulletin-list",
        .options = kBulletinListOptions,
        .summary = "list the bulletins of GTBULLET (or FILE): number, date,\n"
                   "time and subject, newest first",
        .changes = BatchChanges::Nothing,
        .run = bulletin_list_command,
    },
    BatchCommand{
        .word = "restore",
        .max_operands = 2,
        .operands = "[FILE [N]]",
        .summary = "list the backup copies (of FILE), or put copy N back\n"
                   "(1 is the newest; N may also be a copy's date stamp, or\n"
                   "the path of an edit kept when it could not be written)",
        // It lists without changing anything, and may be what puts a good ORV.CNF back.
        .changes = BatchChanges::BoardWithAllOperands,
        .needs_settings = false,
        .run = restore_command,
    },
    BatchCommand{
        .word = "users",
        .options = kUsersOptions,
        .summary = "list the callers whose last call is older than N days\n"
                   "(--mark-deleted sets their deleted flag), or those whose\n"
                   "name, from or phone holds TEXT",
        .changes = BatchChanges::BoardWithOption,
        .changing_option = "mark-deleted",
        .run = users_command,
        .finish = finish_users,
    },
};

}  // namespace

BatchTable batch_commands() { return kCommands; }

}  // namespace orv
