// The help file's binary layout.
#include "help/compiler/help_layout.h"

#include <algorithm>
#include <cstdint>

namespace helpc {
namespace {

// 2 bytes of number, 30 of name and 4 of offset.
constexpr size_t kRecordSize = 36;
constexpr size_t kNameSize = 30;

void put_u16(std::string& out, uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}

void put_u32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::string topic_text(const Topic& t) {
  std::string text;
  for (const auto& l : t.lines) text += l.bytes + "\r\n";
  text += "*E\r\n";
  return text;
}

}  // namespace

std::string write_help_file(std::vector<Topic> topics) {
  // Stable, so topics with equal numbers keep the order they came in.
  std::stable_sort(topics.begin(), topics.end(),
                   [](const Topic& a, const Topic& b) { return a.number < b.number; });
  std::string index, texts;
  // Offsets count from the start of the file: the 4-byte "*I" line, then the records with the end
  // record. Two topics give 4 + 36 * 3 = 112.
  const size_t text_start = 4 + kRecordSize * (topics.size() + 1);
  for (const auto& t : topics) {
    put_u16(index, t.number);
    // Cut to 29 bytes so that a NUL always ends the name.
    std::string name = t.name.substr(0, kNameSize - 1);
    name.resize(kNameSize, '\0');
    index += name;
    // Taken before this topic's text is appended, so it points at its first line.
    put_u32(index, static_cast<uint32_t>(text_start + texts.size()));
    texts += topic_text(t);
  }
  put_u16(index, 0);
  index.append(kNameSize, '\0');
  put_u32(index, 0xFFFFFFFFu);
  return "*I\r\n" + index + texts;
}

}  // namespace helpc
