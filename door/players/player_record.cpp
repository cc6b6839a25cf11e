#include "door/players/player_record.h"

#include <algorithm>


namespace kestrine::players {

namespace {

constexpr std::size_t kReal48Offsets[] = {kBankOffset, kLargestWinOffset, kLargestLossOffset, kChallengeEarningsOffset};

}  // namespace

void CopyPlayerRecordBytes(const uint8_t* from, uint8_t* to) {
  std::copy_n(from, kPlayerRecordSize, to);
  // The one field whose bytes do not come back as read: a zero, whatever follows its
  // exponent byte, is written as six zero bytes.
  for (std::size_t offset : kReal48Offsets) {
    if (to[offset] == 0) std::fill_n(to + offset, 6, uint8_t{0});
  }
}

PlayerRecord DecodePlayerRecord(const uint8_t* bytes) {
  PlayerRecord record;
  PlayerRecordLayout::Decode(bytes, record);
  return record;
}

PlayerRecordBytes EncodePlayerRecord(const PlayerRecord& record) {
  PlayerRecordBytes bytes{};
  PlayerRecordLayout::Encode(record, bytes.data());
  return bytes;
}

std::string ScreenSafeName(std::string_view name) {
  std::string shown(name);
  for (char& c : shown) {
    // Where char is signed, bytes from 128 up would be negative without this cast, pass the test
    // for below 32 and be blanked.
    const auto byte = static_cast<uint8_t>(c);
    if ((byte != 0 && byte < 32) || byte == 127) c = ' ';
  }
  return shown;
}

// Bytes stored after the counted characters play no part, so fields with different padding can
// match the same name.
bool HasName(const PlayerRecord& record, std::string_view name) { return record.name.Text() == name; }

}  // namespace kestrine::players
