/*
 * Pins the byte layout of one player record by decoding and encoding it in memory, without files.
 * A record built by hand with awkward values in its fields is read field by field, then written
 * back and compared whole. Further tests put chosen Real48 patterns and values into the four money
 * fields and check the byte order and sign of the integers. Reading and writing are also checked
 * apart, because a round trip alone would pass if both had the same mistake.
 */
#include "door/players/player_record.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace kestrine::players {
namespace {

// A record as an old or hand-edited file may hold it: a short name with junk after it, a
// negative bank, counters at their limits, a zero largestLoss with junk in its mantissa and an
// odd reserved byte.
PlayerRecordBytes OddRecord() {
  // Starts from zeros, so bytes not set below, such as the mantissa of largestWin, are zero.
  PlayerRecordBytes bytes{};
  bytes[0] = 0xFE, bytes[1] = 0xFF;  // number -2
  bytes[2] = 5;
  const char* alice = "Alice";
  for (int i = 0; i < 5; ++i) bytes[3 + i] = static_cast<uint8_t>(alice[i]);
  // Fills the rest of the 36-character name, bytes 8 to 38, with a changing pattern, so a shifted
  // or cleared byte shows. Each value is cut to its low byte: 8 * 37 = 296 gives 40.
  for (std::size_t i = 8; i < 39; ++i) bytes[i] = static_cast<uint8_t>(i * 37);
  // A Real48 has its exponent in the first byte and its sign in the top bit of the last. 0x9A has
  // that bit set, so the bank is negative.
  const std::array<uint8_t, 6> bank = {0x9F, 0x12, 0x34, 0x56, 0x78, 0x9A};
  std::copy(bank.begin(), bank.end(), bytes.begin() + 39);
  bytes[45] = 0x01, bytes[46] = 0x80;  // minutesLeft -32767
  const std::array<uint8_t, 6> date = {3, '1', '1', '1', 'X', 'Y'};
  std::copy(date.begin(), date.end(), bytes.begin() + 47);
  bytes[53] = 0xFF, bytes[54] = 0xFF;  // gamesPlayed 65535
  bytes[55] = 0x00, bytes[56] = 0x00;  // handsPlayed 0
  bytes[57] = 0xD2, bytes[58] = 0x04;  // handsWon 1234
  bytes[59] = 0x81;                    // largestWin 1.0
  const std::array<uint8_t, 6> junkZero = {0x00, 0xDE, 0xAD, 0xBE, 0xEF, 0x01};
  std::copy(junkZero.begin(), junkZero.end(), bytes.begin() + 65);
  bytes[71] = 0xA5;
  // Exponent 0x7D is 125, and 125 - 129 = -4. The mantissa stands for about 1.6, and 1.6 / 16 =
  // 0.1.
  const std::array<uint8_t, 6> tenth = {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C};
  std::copy(tenth.begin(), tenth.end(), bytes.begin() + 72);
  return bytes;
}

// The offsets that code reading the bytes alone uses come from the one table of fields; here
// they are as the file's format has them.
TEST(PlayerRecordTest, TheFieldTableGivesTheFilesOffsets) {
  // The right-hand numbers are written out rather than computed, so a field that changes its size
  // or place in the table fails here.
  const std::pair<std::size_t, std::size_t> offsets[] = {
      {kNumberOffset, 0},       {kNameOffset, 2},         {kBankOffset, 39},        {kMinutesLeftOffset, 45},
      {kLastDateOffset, 47},    {kGamesPlayedOffset, 53}, {kHandsPlayedOffset, 55}, {kHandsWonOffset, 57},
      {kLargestWinOffset, 59},  {kLargestLossOffset, 65}, {kReservedOffset, 71},    {kChallengeEarningsOffset, 72}};
  for (const auto& [fromTable, inTheFormat] : offsets) EXPECT_EQ(fromTable, inTheFormat);
}

// The text of name and date ends at the length byte, so the junk behind "Alice" and "111" doesn't
// show, though it is still in the record.
TEST(PlayerRecordTest, ReadsEveryFieldAtItsOffset) {
  PlayerRecordBytes bytes = OddRecord();
  PlayerRecord record = DecodePlayerRecord(bytes.data());
  EXPECT_EQ(record.number, -2);
  EXPECT_EQ(record.name.Text(), "Alice");
  EXPECT_LT(record.bank.Value(), 0.0);
  EXPECT_EQ(record.minutesLeft, -32767);
  EXPECT_EQ(record.lastDate.Text(), "111");
  EXPECT_EQ(record.gamesPlayed, 65535);
  EXPECT_EQ(record.handsPlayed, 0);
  EXPECT_EQ(record.handsWon, 1234);
  EXPECT_EQ(record.largestWin.Value(), 1.0);
  EXPECT_EQ(record.largestLoss.Value(), 0.0);
  EXPECT_EQ(record.reserved, 0xA5);
  // Compared as Real48, since 0.1 rounded to its shorter mantissa isn't equal to the double 0.1.
  EXPECT_EQ(record.challengeEarnings, Real48::FromDouble(0.1));
}

// The junk after the name and the date has to come back too, so a decoded record must keep the raw
// bytes and not just the text.
TEST(PlayerRecordTest, WritesBackTheBytesItRead) {
  PlayerRecordBytes bytes = OddRecord();
  PlayerRecordBytes expected = bytes;
  // The one exception: a Real48 with exponent byte 0 is zero, and zero is six zero bytes.
  std::fill(expected.begin() + 65, expected.begin() + 71, 0);
  EXPECT_EQ(EncodePlayerRecord(DecodePlayerRecord(bytes.data())), expected);
}

TEST(PlayerRecordTest, KeepsAnyNonZeroReal48BytesInEveryMoneyField) {
  // Every sign, exponent and mantissa bit pattern with a non-zero exponent is a value.
  const std::vector<std::array<uint8_t, 6>> patterns = {
      {0x01, 0x00, 0x00, 0x00, 0x00, 0x00},  // the smallest magnitude
      {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // the largest negative
      {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},  // the largest
      {0x81, 0x00, 0x00, 0x00, 0x00, 0x80},  // -1.0
      {0xA3, 0x01, 0x02, 0x03, 0x04, 0x05},
  };
  // Four fields times five patterns: each money field must carry the raw bits through, with no
  // rounding or change of range.
  for (std::size_t offset : {kBankOffset, kLargestWinOffset, kLargestLossOffset, kChallengeEarningsOffset}) {
    for (const auto& pattern : patterns) {
      SCOPED_TRACE("offset " + std::to_string(offset) + " exponent " + std::to_string(pattern[0]));
      PlayerRecordBytes bytes = OddRecord();
      std::copy(pattern.begin(), pattern.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
      PlayerRecordBytes back = EncodePlayerRecord(DecodePlayerRecord(bytes.data()));
      EXPECT_TRUE(std::equal(pattern.begin(), pattern.end(), back.begin() + static_cast<std::ptrdiff_t>(offset)));
    }
  }
}

// A value with the six bytes it must be stored as, exponent first.
struct Real48Example {
  const char* name;
  double value;
  std::array<uint8_t, 6> bytes;
};

// The exponent is stored with 129 added and the leading 1 of the mantissa is left out. For a
// million, 0x94 is 148, so the power is 2^19 = 524288, and 1000000 / 524288 is about 1.9073. The
// bytes 0x24 and 0x74 hold the 0.9073.
TEST(PlayerRecordTest, MoneyFieldsHoldTheReal48Layout) {
  const Real48Example examples[] = {
      {"one", 1.0, {0x81, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {"a tenth", 0.1, {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}},
      {"a million", 1e6, {0x94, 0x00, 0x00, 0x00, 0x24, 0x74}},
      {"zero", 0.0, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
  };
  struct Field {
    std::size_t offset;
    // Ties each offset to the member that belongs there. If encoding and decoding swapped two
    // money fields alike, a round trip would pass, but this pairing wouldn't.
    Real48 PlayerRecord::*member;
  };
  const Field fields[] = {{kBankOffset, &PlayerRecord::bank},
                          {kLargestWinOffset, &PlayerRecord::largestWin},
                          {kLargestLossOffset, &PlayerRecord::largestLoss},
                          {kChallengeEarningsOffset, &PlayerRecord::challengeEarnings}};
  for (const Real48Example& example : examples) {
    for (const Field& field : fields) {
      SCOPED_TRACE(std::string(example.name) + " at offset " + std::to_string(field.offset));
      PlayerRecord record;
      record.*field.member = Real48::FromDouble(example.value);
      PlayerRecordBytes bytes = EncodePlayerRecord(record);
      auto at = bytes.begin() + static_cast<std::ptrdiff_t>(field.offset);
      EXPECT_TRUE(std::equal(example.bytes.begin(), example.bytes.end(), at));
      EXPECT_EQ(DecodePlayerRecord(bytes.data()).*field.member, Real48::FromDouble(example.value));
    }
  }
}

// Each value has two different bytes or a set top bit, so swapped bytes or a wrong sign can't
// pass. 0x1234 is stored as 34 12, and -2 as FE FF.
TEST(PlayerRecordTest, IntegersAreLittleEndianAndCountersUnsigned) {
  PlayerRecord record;
  record.number = 0x1234;
  record.minutesLeft = -2;
  record.gamesPlayed = 0xABCD;
  record.handsPlayed = 40;
  record.handsWon = 0x8000;
  PlayerRecordBytes bytes = EncodePlayerRecord(record);
  EXPECT_EQ(bytes[0], 0x34);
  EXPECT_EQ(bytes[1], 0x12);
  EXPECT_EQ(bytes[45], 0xFE);
  EXPECT_EQ(bytes[46], 0xFF);
  EXPECT_EQ(bytes[53], 0xCD);
  EXPECT_EQ(bytes[54], 0xAB);
  EXPECT_EQ(bytes[55], 40);
  EXPECT_EQ(bytes[56], 0);
  // 0x8000 is 32768 as a counter. Read as a signed 16-bit number it would be -32768.
  EXPECT_EQ(DecodePlayerRecord(bytes.data()).handsWon, 0x8000);
}

}  // namespace
}  // namespace kestrine::players
