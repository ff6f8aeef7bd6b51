// orvhlpc: compiles the help source files into the help file, or writes the header of the
// required categories' names.
//   orvhlpc [--required LIST] [--max-width N] [--max-lines N] -o OUT SOURCE...
//   orvhlpc --required LIST --header OUT
// Every problem is reported as "file:line: message"; with any, no file is written and the
// exit status is 1 (2 for a bad command line). A header that would not change is left as it
// is, so that nothing built from it is rebuilt.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "help/compiler/help_layout.h"
#include "help/compiler/topic_source.h"

namespace {

bool read_file(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

int usage() {
  std::cerr << "usage: orvhlpc [--required LIST] [--max-width N] [--max-lines N] -o OUT "
               "SOURCE...\n"
               "       orvhlpc --required LIST --header OUT\n";
  return 2;
}

// Writes `bytes` to `path` through a file beside it renamed over it, so that a failure
// leaves no half file; false after saying why.
bool replace_file(const std::string& path, const std::string& bytes) {
  std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      std::cerr << "orvhlpc: cannot write " << tmp << '\n';
      std::remove(tmp.c_str());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    std::cerr << "orvhlpc: cannot replace " << path << ": " << ec.message() << '\n';
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

int write_header(const std::string& required_path, const std::string& header_path) {
  std::string text;
  if (!read_file(required_path, text)) {
    std::cerr << required_path << ": cannot be read\n";
    return 1;
  }
  std::vector<helpc::Diagnostic> errors;
  std::vector<helpc::Required> required = helpc::parse_required(text, required_path, errors);
  if (!errors.empty()) {
    for (const auto& e : errors) std::cerr << e.text() << '\n';
    std::cerr << "orvhlpc: " << errors.size() << " error(s); " << header_path << " not written\n";
    return 1;
  }
  std::string bytes = helpc::categories_header(required);
  std::string old;
  if (read_file(header_path, old) && old == bytes) return 0;
  return replace_file(header_path, bytes) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out_path, required_path, header_path;
  std::vector<std::string> sources;
  helpc::Limits limits;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (a == "-o" || a == "--required" || a == "--max-width" || a == "--max-lines" ||
        a == "--header") {
      const char* v = value();
      if (!v) return usage();
      if (a == "-o")
        out_path = v;
      else if (a == "--header")
        header_path = v;
      else if (a == "--required")
        required_path = v;
      else if (a == "--max-width")
        limits.max_width = std::atoi(v);
      else
        limits.max_lines = std::atoi(v);
    } else if (!a.empty() && a[0] == '-') {
      return usage();
    } else {
      sources.push_back(a);
    }
  }
  if (!header_path.empty()) {
    if (required_path.empty() || !out_path.empty() || !sources.empty()) return usage();
    return write_header(required_path, header_path);
  }
  if (out_path.empty() || sources.empty()) return usage();

  std::vector<helpc::Diagnostic> errors;
  std::vector<helpc::Topic> topics;
  for (const auto& s : sources) {
    std::string text;
    if (!read_file(s, text)) {
      errors.push_back({s, 0, "cannot be read"});
      continue;
    }
    helpc::parse_source(text, s, limits, topics, errors);
  }
  std::vector<helpc::Required> required;
  if (!required_path.empty()) {
    std::string text;
    if (!read_file(required_path, text))
      errors.push_back({required_path, 0, "cannot be read"});
    else
      required = helpc::parse_required(text, required_path, errors);
  }
  helpc::check_topics(topics, required, errors);
  if (!errors.empty()) {
    for (const auto& e : errors) std::cerr << e.text() << '\n';
    std::cerr << "orvhlpc: " << errors.size() << " error(s); " << out_path << " not written\n";
    return 1;
  }

  // Written beside the target and renamed over it, so a failed build leaves no half file.
  if (!replace_file(out_path, helpc::write_help_file(topics))) return 1;
  return 0;
}
