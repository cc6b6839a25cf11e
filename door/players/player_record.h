#pragma once
// One player as the player file holds him: 78 bytes, little-endian, no gaps.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/pstring.h"
#include "common/real48.h"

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

inline constexpr std::size_t kPlayerRecordSize = 78;
using PlayerRecordBytes = std::array<uint8_t, kPlayerRecordSize>;

// Field offsets within the 78 bytes.
inline constexpr std::size_t kNumberOffset = 0;
inline constexpr std::size_t kNameOffset = 2;
inline constexpr std::size_t kBankOffset = 39;
inline constexpr std::size_t kMinutesLeftOffset = 45;
inline constexpr std::size_t kLastDateOffset = 47;
inline constexpr std::size_t kGamesPlayedOffset = 53;
inline constexpr std::size_t kHandsPlayedOffset = 55;
inline constexpr std::size_t kHandsWonOffset = 57;
inline constexpr std::size_t kLargestWinOffset = 59;
inline constexpr std::size_t kLargestLossOffset = 65;
inline constexpr std::size_t kReservedOffset = 71;
inline constexpr std::size_t kChallengeEarningsOffset = 72;

static_assert(kNumberOffset + 2 == kNameOffset);
static_assert(kNameOffset + kPlayerNameLength + 1 == kBankOffset);
static_assert(kBankOffset + 6 == kMinutesLeftOffset);
static_assert(kMinutesLeftOffset + 2 == kLastDateOffset);
static_assert(kLastDateOffset + kLastDateLength + 1 == kGamesPlayedOffset);
static_assert(kGamesPlayedOffset + 2 == kHandsPlayedOffset);
static_assert(kHandsPlayedOffset + 2 == kHandsWonOffset);
static_assert(kHandsWonOffset + 2 == kLargestWinOffset);
static_assert(kLargestWinOffset + 6 == kLargestLossOffset);
static_assert(kLargestLossOffset + 6 == kReservedOffset);
static_assert(kReservedOffset + 1 == kChallengeEarningsOffset);
static_assert(kChallengeEarningsOffset + 6 == kPlayerRecordSize);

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
