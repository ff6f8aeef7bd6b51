// links: dos
// DOS text and editor text: any DOS bytes come back byte for byte from an edit that changes
// nothing; any bytes an editor leaves give DOS text whose "?" count covers what had no DOS
// form, and an unchanged head of lines comes back as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "dos/linux_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The input is a DOS file, then (after the first 0xFF 0xFF, if any) what an editor left.
  size_t cut = bytes.find("\xFF\xFF");
  std::string_view dos = bytes.substr(0, cut);
  std::string_view edited = cut == std::string_view::npos ? bytes : bytes.substr(cut + 2);

  const dos::LinuxText t = dos::to_linux_text(dos);
  const dos::DosText same = dos::to_dos_text(t, t.utf8);
  if (same.bytes != dos || same.unmappable != 0) std::abort();

  const dos::DosText back = dos::to_dos_text(t, edited);
  if ((back.unmappable == 0) != (back.first_unmappable == 0)) std::abort();
  // What the editor appended after the whole text leaves the file's bytes in front (up to
  // its Ctrl-Z end mark, which is written back after the new text).
  const dos::DosText appended = dos::to_dos_text(t, t.utf8 + std::string(edited));
  const std::string_view front = dos.substr(0, dos.size() - t.end_mark.size());
  if (!t.utf8.empty() && t.utf8.back() == '\n' && !appended.bytes.starts_with(front)) std::abort();
  return 0;
}
