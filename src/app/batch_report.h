// The command report of a batch run: a line on standard output for each area or file that
// changed (none with --quiet, none in a dry run, whose output is the diff), each failure on
// standard error, and a progress bar on standard error only when that is a terminal.
// Text leaves as UTF-8.
#pragma once
#include <cstdio>
#include <string>

#include "main/command_report.h"

namespace orv {

struct BatchOutput {
  std::FILE* out = stdout;
  std::FILE* err = stderr;
  bool quiet = false;         // no lines for changed items, no progress bar
  bool dry_run = false;       // the diff is the output: no lines for changed items
  bool progress_bar = false;  // standard error is a terminal
};

class BatchReport : public CommandReport {
 public:
  // `command` names the failures ("validate"); `total` items are expected, for the bar.
  BatchReport(BatchOutput output, std::string command, size_t total);
  ~BatchReport() override;
  BatchReport(const BatchReport&) = delete;
  BatchReport& operator=(const BatchReport&) = delete;

  void begin(std::string_view title, const std::string& name, const std::string& dir) override;
  void note(std::string_view text) override;
  bool shows_notes() const override { return false; }
  // A failure that belongs to no item (a table that cannot be read).
  void fail(const std::string& text);

 protected:
  void show_end(const ItemResult& result) override;

 private:
  void clear_bar();
  BatchOutput o_;
  std::string command_;
  size_t total_, done_ = 0;
  bool bar_shown_ = false;
};

// "ORV: " and the text as one line of UTF-8 (its "\n " breaks joined) on `err`.
void print_error(std::FILE* err, const std::string& text);
// The same for each line of a text made of lines (the start-up's messages), blank ones left out.
void print_error_lines(std::FILE* err, const std::string& text);

}  // namespace orv
