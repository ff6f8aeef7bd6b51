// DELREN's command lines.
#include "msg/delren.h"

#include <cstdio>

#include "dos/fileops.h"
#include "dos/number.h"
#include "dos/path.h"
#include "dos/spawn.h"

namespace orv {

// Turns form text into DELREN argument vectors, runs such a vector and words the outcome. The
// program word chosen here becomes the first argument in either builder. The result of a run goes
// to delren_problem, where an empty string means success. No state is kept between the calls.
std::string delren_program(std::string_view host_dir, std::string_view word) {
  std::string in_host = dos::join(host_dir, word);
  if (!host_dir.empty() && dos::find_program(in_host)) return in_host;
  return std::string(word);
}

long form_value(std::string_view text) {
  // The upper bound fits a 32-bit long, so the cast loses nothing.
  constexpr dos::NumberRule kFormValue{0, 999'999'999, dos::Beyond::Clamp, false};
  return static_cast<long>(dos::read_number(text, kFormValue).value);
}

bool whole_number(std::string_view text) {
  // " 12 " is scanned from index 1 to 2 and passes, while "1 2" fails at its inner blank. An
  // all-blank text leaves here, before the positions are used.
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  const std::size_t last = text.find_last_not_of(' ');
  for (std::size_t i = first; i <= last; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

std::vector<std::string> delete_command(const std::string& program, const std::string& dir,
                                        std::string_view retain, std::string_view age,
                                        std::string_view received) {
  char age_word[24];
  // An age of 7 gives "/D0007" and 12345 gives "/D12345"; nine digits, the longest value, still
  // fit the buffer.
  std::snprintf(age_word, sizeof age_word, "/D%04ld", form_value(age));
  std::vector<std::string> argv = {program, "/D", dir, std::to_string(form_value(retain)),
                                   age_word};
  // The empty test must come first, since received[0] is read after it.
  if (!received.empty() && (received[0] == 'Y' || received[0] == 'y')) argv.push_back("/RX");
  return argv;
}

std::vector<std::string> renumber_command(const std::string& program, const std::string& dir,
                                          std::string_view start) {
  std::vector<std::string> argv = {program, "/R", dir};
  for (std::string& w : dos::split_words(start)) argv.push_back(std::move(w));
  return argv;
}

dos::SpawnResult run_delren(const std::vector<std::string>& argv, std::string_view host_dir,
                            bool show_output) {
  dos::SpawnOptions o;
  o.null_stdout = o.null_stderr = !show_output;
  o.headless = true;
  const std::string workdir = dos::child_dir(host_dir);
  // Without a usable host directory the run still goes ahead, with the working directory left
  // unset.
  if (!host_dir.empty() && dos::is_directory(workdir)) o.workdir = workdir;
  return dos::spawn(argv, o);
}

std::string delren_problem(const dos::SpawnResult& r, const std::string& word) {
  using Status = dos::SpawnResult::Status;
  // The exit code counts only for a program that ran; the other outcomes are told by status or
  // detail.
  switch (r.status) {
    case Status::Ran:
      return r.exit_code == 0 ? "" : word + " ended with errorlevel " + std::to_string(r.exit_code);
    case Status::NotFound:
      return "<" + word + "> could not be found";
    case Status::NotExecutable:
      return "<" + word + "> is not an executable";
    case Status::NoMemory:
      return "insufficient memory to run <" + word + ">";
    case Status::Failed:
      return "<" + word + "> could not be started: " + r.detail;
    case Status::NeedsEmulator:
      return r.detail;
  }
  // Reached only by a status outside the cases above, as each of them returns.
  return r.detail;
}

}  // namespace orv
