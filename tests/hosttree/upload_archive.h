// Archives for the boards and tests: uploads that carry a FILE_ID.DIZ, written with
// libarchive's writer in the formats callers upload.
#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace hosttree {

enum class ArchiveKind { Zip, SevenZip, TarGz };

// Members of an archive: name and bytes, in order.
using Members = std::vector<std::pair<std::string, std::string>>;

// The bytes of an archive holding the members. Throws std::runtime_error when the writer
// fails.
std::string archive_bytes(ArchiveKind kind, const Members& members);
// A ZIP of the members, stored without compression and padded with one more member to
// exactly `size` bytes (a size below that of the members alone throws).
std::string zip_of_size(const Members& members, std::size_t size);

}  // namespace hosttree
