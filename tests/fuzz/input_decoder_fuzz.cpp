// links: term_input
// Fuzz target for the input decoder: any bytes, cut into reads anywhere, with or without
// pauses, must decode without fault, consume everything, and give mouse positions that
// on the screen side of the origin (never negative).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "term/input_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t chunk = static_cast<uint8_t>(data[0] % 7 + 1);
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  term::InputDecoder d;
  for (size_t i = 0; i < bytes.size(); i += chunk) {
    d.feed(bytes.substr(i, chunk));
    const bool paused = (bytes[i] & 1) != 0;
    while (auto ev = d.next(paused)) {
      if (ev->kind == kit::InputEvent::Kind::Mouse && (ev->mouse.row < 0 || ev->mouse.col < 0))
        std::abort();
    }
  }
  while (d.pending()) {
    if (!d.next(true) && d.pending()) std::abort();  // a pause must always make progress
  }
  return 0;
}
