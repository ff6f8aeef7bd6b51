// links: orv_net_core
// Section files from outside: any bytes as a section file. Finding never changes the file;
// adding a line to a section, removing it and adding it again gives back the same bytes;
// the section list holds the added line once in a file with one header of the section.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "dos/textfile.h"
#include "net/contains_nocase.h"
#include "net/section_file.h"

namespace {

// A directory of its own, removed when the fuzzer ends (kept in a plain array, which
// outlives every exit handler).
char scratch_dir[] = "/tmp/orvfuzzXXXXXX";

const std::string& scratch() {
  static const std::string path = [] {
    if (!mkdtemp(scratch_dir)) std::abort();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(scratch_dir, ec);
    });
    return std::string(scratch_dir) + "/SECTION.BBS";
  }();
  return path;
}

void put(const std::string& bytes) { std::ofstream(scratch(), std::ios::binary) << bytes; }
std::string get() {
  std::ifstream in(scratch(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

constexpr std::string_view kSections[] = {"MESSAGE DISTRIBUTION", "BAG CONSOLIDATION",
                                          "ROUTING INSTRUCTIONS", "CALL WINDOWS"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view section = kSections[data[0] % 4];
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  // The search text: the input's first few bytes after the selector.
  const std::string text = bytes.substr(0, size > 2 ? data[1] % 8 : 0);

  put(bytes);
  (void)orv::build_list(scratch(), section);
  orv::file_update(scratch(), orv::UpdateMode::Find, section, text);
  orv::file_update(scratch(), orv::UpdateMode::Find, std::nullopt, text);
  if (get() != bytes) std::abort();

  // A data line the input cannot hold: NUL never reaches this text.
  const std::string line = "   E99/999 -> ZZFUZZ";
  if (orv::contains_nocase(bytes, "E99/999 -> ZZFUZZ")) return 0;
  orv::UpdateResult a = orv::file_update(scratch(), orv::UpdateMode::Add, section, line);
  if (a.status != orv::UpdateResult::Status::Ok) {
    if (get() != bytes) std::abort();  // no section: nothing written
    return 0;
  }
  const std::string after_add = get();
  orv::file_update(scratch(), orv::UpdateMode::Remove, section, line);
  if (orv::file_update(scratch(), orv::UpdateMode::Find, section, line).match) std::abort();
  orv::file_update(scratch(), orv::UpdateMode::Add, section, line);
  if (get() != after_add) std::abort();

  int headers = 0;
  for (const dos::TextLine& l : dos::split_text_lines(bytes))
    headers += orv::is_section_header(l.text, section);
  if (headers == 1) {
    int held = 0;
    const std::optional<std::vector<std::string>> list = orv::build_list(scratch(), section);
    for (const std::string& l : *list) held += (l == line);
    if (held != 1) std::abort();
  }
  return 0;
}
