#pragma once
// A step's journal as the programs lay it out (common/file_journal.cpp), naming whatever files
// a test gives: for journals no door of this version writes, left by an earlier one (absolute
// paths) or planted (a file outside the game).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrine::testing {

struct JournalWrite {
  std::string file;  // as the journal names it
  std::optional<uint64_t> offset;
  std::string bytes;
};

inline std::string JournalNumber(uint64_t value) {
  std::string bytes;
  for (int byte = 0; byte < 8; ++byte) bytes.push_back(static_cast<char>((value >> (8 * byte)) & 0xFF));
  return bytes;
}

inline std::string JournalText(std::string_view bytes) { return JournalNumber(bytes.size()) + std::string(bytes); }

// form: "KESTSTP3" (names in the journal's directory) or "KESTSTP2" (absolute paths), each
// to be finished and with nothing before its writes; or "KESTSTEP", the first form.
inline std::string JournalBytes(std::string_view form, const std::vector<JournalWrite>& writes) {
  const bool first = form == "KESTSTEP";
  std::string bytes(form);
  if (!first) bytes += 'F';
  bytes += JournalNumber(writes.size());
  for (const JournalWrite& write : writes) {
    bytes += JournalNumber(write.offset ? 1 : 0);
    if (write.offset) bytes += JournalNumber(*write.offset);
    bytes += JournalText(write.file) + JournalText(write.bytes);
    if (!first) bytes += write.offset ? JournalNumber(0) + JournalText("") : JournalNumber(0);
  }
  return bytes;
}

}  // namespace kestrine::testing
