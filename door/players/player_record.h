#pragma once
// One player as the player file holds him: 78 bytes, little-endian, no gaps.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/pstring.h"
#include "common/real48.h"
#include "common/record_layout.h"

namespace kestrine::players {

inline constexpr std::size_t kPlayerNameLength = 36;
inline constexpr std::size_t kLastDateLength = 5;

struct PlayerRecord {
  int16_t number = 0;  // given once at creation; challenges refer to players by it
  PStringField<kPlayerNameLength> name;
  Real48 bank;
  int16_t minutesLeft = 0;  // on the day named by lastDate
  PStringField<kLastDateLength> lastDate;
  uint16_t gamesPlayed = 0;
  uint16_t handsPlayed = 0;
  uint16_t handsWon = 0;
  Real48 largestWin;
  Real48 largestLoss;
  uint8_t reserved = 0;  // never read; carried through as loaded
  Real48 challengeEarnings;
};

// The record as the file holds it: these fields in this order, back to back.
using PlayerRecordLayout =
    RecordLayout<&PlayerRecord::number, &PlayerRecord::name, &PlayerRecord::bank, &PlayerRecord::minutesLeft,
                 &PlayerRecord::lastDate, &PlayerRecord::gamesPlayed, &PlayerRecord::handsPlayed,
                 &PlayerRecord::handsWon, &PlayerRecord::largestWin, &PlayerRecord::largestLoss,
                 &PlayerRecord::reserved, &PlayerRecord::challengeEarnings>;

inline constexpr std::size_t kPlayerRecordSize = 78;
static_assert(PlayerRecordLayout::kSize == kPlayerRecordSize);
using PlayerRecordBytes = std::array<uint8_t, kPlayerRecordSize>;

// Field offsets within the 78 bytes, for the code that reads a field from the bytes alone.
inline constexpr std::size_t kNumberOffset = PlayerRecordLayout::OffsetOf<&PlayerRecord::number>();
inline constexpr std::size_t kNameOffset = PlayerRecordLayout::OffsetOf<&PlayerRecord::name>();
inline constexpr std::size_t kBankOffset = PlayerRecordLayout::OffsetOf<&PlayerRecord::bank>();
inline constexpr std::size_t kMinutesLeftOffset = PlayerRecordLayout::OffsetOf<&PlayerRecord::minutesLeft>();
inline constexpr std::size_t kLastDateOffset = PlayerRecordLayout::OffsetOf<&PlayerRecord::lastDate>();
inline constexpr std::size_t kGamesPlayedOffset = PlayerRecordLayout::OffsetOf<&PlayerRecord::gamesPlayed>();
inline constexpr std::size_t kHandsPlayedOffset = PlayerRecordLayout::OffsetOf<&PlayerRecord::handsPlayed>();
inline constexpr std::size_t kHandsWonOffset = PlayerRecordLayout::OffsetOf<&PlayerRecord::handsWon>();
inline constexpr std::size_t kLargestWinOffset = PlayerRecordLayout::OffsetOf<&PlayerRecord::largestWin>();
inline constexpr std::size_t kLargestLossOffset = PlayerRecordLayout::OffsetOf<&PlayerRecord::largestLoss>();
inline constexpr std::size_t kReservedOffset = PlayerRecordLayout::OffsetOf<&PlayerRecord::reserved>();
inline constexpr std::size_t kChallengeEarningsOffset =
    PlayerRecordLayout::OffsetOf<&PlayerRecord::challengeEarnings>();

// The text fields keep their raw bytes, so a record written back is byte for byte what was
// read, except that a Real48 whose exponent byte is 0 is zero and comes back as six zero bytes.
PlayerRecord DecodePlayerRecord(const uint8_t* bytes);
PlayerRecordBytes EncodePlayerRecord(const PlayerRecord& record);
// Writes to `to` the 78 bytes EncodePlayerRecord(DecodePlayerRecord(from)) gives, without the
// numbers' conversions: a record that nothing changes is copied as it was read.
void CopyPlayerRecordBytes(const uint8_t* from, uint8_t* to);

// A name as a terminal may be sent it: every control byte (1 to 31, and 127) becomes a
// blank, so that a name can never command a caller's terminal (set its title, write its
// clipboard, make it answer). Zero bytes, the padding of a stored name, are left to the
// screens, which show them as blanks; bytes from 128 up are code page 437 letters and stay.
std::string ScreenSafeName(std::string_view name);

// The name as every comparison sees it: the characters its length byte covers, zero bytes
// included, letter case distinct.
bool HasName(const PlayerRecord& record, std::string_view name);

}  // namespace kestrine::players
