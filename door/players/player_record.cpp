#include "door/players/player_record.h"

#include <algorithm>

#include "common/little_endian.h"

namespace kestrine::players {

namespace {

template <std::size_t N>
void ReadField(const uint8_t* bytes, PStringField<N>& field) {
  std::copy_n(bytes, field.raw.size(), field.raw.begin());
}

template <std::size_t N>
void WriteField(uint8_t* bytes, const PStringField<N>& field) {
  std::copy(field.raw.begin(), field.raw.end(), bytes);
}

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
  record.number = ReadInt16(bytes + kNumberOffset);
  ReadField(bytes + kNameOffset, record.name);
  record.bank = Real48::FromBytes(bytes + kBankOffset);
  record.minutesLeft = ReadInt16(bytes + kMinutesLeftOffset);
  ReadField(bytes + kLastDateOffset, record.lastDate);
  record.gamesPlayed = ReadUint16(bytes + kGamesPlayedOffset);
  record.handsPlayed = ReadUint16(bytes + kHandsPlayedOffset);
  record.handsWon = ReadUint16(bytes + kHandsWonOffset);
  record.largestWin = Real48::FromBytes(bytes + kLargestWinOffset);
  record.largestLoss = Real48::FromBytes(bytes + kLargestLossOffset);
  record.reserved = bytes[kReservedOffset];
  record.challengeEarnings = Real48::FromBytes(bytes + kChallengeEarningsOffset);
  return record;
}

PlayerRecordBytes EncodePlayerRecord(const PlayerRecord& record) {
  PlayerRecordBytes bytes{};
  WriteInt16(bytes.data() + kNumberOffset, record.number);
  WriteField(bytes.data() + kNameOffset, record.name);
  record.bank.ToBytes(bytes.data() + kBankOffset);
  WriteInt16(bytes.data() + kMinutesLeftOffset, record.minutesLeft);
  WriteField(bytes.data() + kLastDateOffset, record.lastDate);
  WriteUint16(bytes.data() + kGamesPlayedOffset, record.gamesPlayed);
  WriteUint16(bytes.data() + kHandsPlayedOffset, record.handsPlayed);
  WriteUint16(bytes.data() + kHandsWonOffset, record.handsWon);
  record.largestWin.ToBytes(bytes.data() + kLargestWinOffset);
  record.largestLoss.ToBytes(bytes.data() + kLargestLossOffset);
  bytes[kReservedOffset] = record.reserved;
  record.challengeEarnings.ToBytes(bytes.data() + kChallengeEarningsOffset);
  return bytes;
}

std::string ScreenSafeName(std::string_view name) {
  std::string shown(name);
  for (char& c : shown) {
    const auto byte = static_cast<uint8_t>(c);
    if ((byte != 0 && byte < 32) || byte == 127) c = ' ';
  }
  return shown;
}

bool HasName(const PlayerRecord& record, std::string_view name) { return record.name.Text() == name; }

}  // namespace kestrine::players
