// Batch output: lines on standard output, failures and the bar on standard error.
#include "app/batch_report.h"

#include "dos/cp437.h"

namespace orv {

// Prints errors and item results as UTF-8, each flushed at once. For each item begin may draw the
// bar, and show_end then counts the item and prints its outcome. The bar has no newline, so
// BatchReport calls clear_bar before it prints a line.
void print_error(std::FILE* err, const std::string& text) {
  std::fprintf(err, "ORV: %s\n", dos::cp437_to_utf8(plain_text(text)).c_str());
  std::fflush(err);
}

void print_error_lines(std::FILE* err, const std::string& text) {
  size_t start = 0;
  // With "a\n\nb" the starts are 0, 2, 3 and then 5, which ends the loop; the empty line at 2 is
  // skipped.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    if (line.find_first_not_of(' ') != std::string::npos) print_error(err, line);
    start = end + 1;
  }
}

BatchReport::BatchReport(BatchOutput output, std::string command, size_t total)
    : o_(output), command_(std::move(command)), total_(total) {}

BatchReport::~BatchReport() { clear_bar(); }

void BatchReport::clear_bar() {
  // Keeps escape sequences out of standard error when no bar was drawn.
  if (!bar_shown_) return;
  std::fputs("\r\x1b[K", o_.err);
  std::fflush(o_.err);
  bar_shown_ = false;
}

void BatchReport::begin(std::string_view, const std::string& name, const std::string&) {
  // A total of 0 would divide by zero below.
  if (!o_.progress_bar || o_.quiet || total_ == 0) return;
  constexpr size_t kWidth = 30;
  // Multiplied before dividing to keep the fraction: 3 done of 12 fills 7 of 30 cells, labelled
  // 4/12.
  size_t filled = done_ * kWidth / total_;
  std::string bar = "[" + std::string(filled, '#') + std::string(kWidth - filled, '.') + "]";
  // Cut while still one byte per character, so no UTF-8 sequence is split.
  std::string shown = dos::cp437_to_utf8(name.substr(0, 30));
  std::fprintf(o_.err, "\r\x1b[K%s %zu/%zu %s", bar.c_str(), done_ + 1, total_, shown.c_str());
  std::fflush(o_.err);
  bar_shown_ = true;
}

void BatchReport::note(std::string_view) {
  // Remarks go with the item's line when it is printed (ItemResult::notes).
}

void BatchReport::fail(const std::string& text) {
  clear_bar();
  print_error(o_.err, command_ + ": " + text);
}

void BatchReport::show_end(const ItemResult& r) {
  // Counted before the early returns, so failed and unchanged items move the bar too.
  ++done_;
  if (r.failed()) {
    clear_bar();
    std::string what = r.dir.empty() ? r.name : r.name + " (" + r.dir + ")";
    print_error(o_.err, command_ + ": " + what + ": " + r.error);
    return;
  }
  if (!r.changed || o_.quiet || o_.dry_run) return;
  clear_bar();
  std::string line = r.file + ": " + r.summary;
  for (const std::string& n : r.notes) line += "; " + n;
  std::fprintf(o_.out, "%s\n", dos::cp437_to_utf8(line).c_str());
  std::fflush(o_.out);
}

}  // namespace orv
