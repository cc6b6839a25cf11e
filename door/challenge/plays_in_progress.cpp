/*
 * Keeps a fixed 32-byte slot for each player and converts between its bytes and a PlayInProgress.
 * EncodePlay and DecodePlay work from the same offsets and must change together. WritePlay puts a
 * slot in the file directly, while PlayWrite only describes the same write so that a journaled
 * step can make it along with others. ReadPlay answers with an empty play when the slot is absent
 * or its bytes make no sense, and with a failure when the file cannot be read.
 */
#include "door/challenge/plays_in_progress.h"

#include <fcntl.h>

#include <string>

#include "common/dos_names.h"
#include "common/file_io.h"
#include "common/file_replace.h"
#include "common/little_endian.h"
#include "door/players/player_file.h"

namespace kestrine::challenge {

namespace {

// The kind, the hand's number, its bet, its five cards (a card's byte each), the challenge's
// 13 bytes, the points, the hands played; the rest of the 32 bytes zero.
constexpr std::size_t kKindOffset = 0;
constexpr std::size_t kHandNumberOffset = 1;
constexpr std::size_t kBetOffset = 3;
constexpr std::size_t kCardsOffset = 9;
// With five cards and a 13-byte record the cards take bytes 9 to 13, the challenge 14 to 26, the
// points 27 and the hands 28, which leaves 29 to 31 zero.
constexpr std::size_t kChallengeOffset = kCardsOffset + poker::kHandSize;
constexpr std::size_t kPointsOffset = kChallengeOffset + kChallengeRecordSize;
constexpr std::size_t kHandsOffset = kPointsOffset + 1;
static_assert(kHandsOffset < kPlaySize);

std::string EncodePlay(const PlayInProgress& play) {
  std::array<uint8_t, kPlaySize> bytes{};
  bytes[kKindOffset] = static_cast<uint8_t>(play.kind);
  WriteUint16(bytes.data() + kHandNumberOffset, play.handNumber);
  play.bet.ToBytes(bytes.data() + kBetOffset);
  // A contest has no cards, so their bytes stay zero; DecodePlay has the same condition, or it
  // would reject those zeros as cards out of range.
  for (std::size_t i = 0; play.kind == PlayKind::MoneyHand && i < play.cards.size(); ++i) {
    bytes[kCardsOffset + i] = poker::EncodeCard(play.cards[i].rank, play.cards[i].suit);
  }
  const ChallengeRecordBytes challenge = EncodeChallengeRecord(play.challenge);
  std::copy(challenge.begin(), challenge.end(), bytes.begin() + kChallengeOffset);
  bytes[kPointsOffset] = play.points;
  bytes[kHandsOffset] = play.hands;
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

PlayInProgress DecodePlay(const uint8_t* bytes) {
  PlayInProgress play;
  const uint8_t kind = bytes[kKindOffset];
  if (kind > static_cast<uint8_t>(PlayKind::ChallengeeContest)) return play;  // no play the door writes
  play.kind = static_cast<PlayKind>(kind);
  play.handNumber = ReadUint16(bytes + kHandNumberOffset);
  play.bet = Real48::FromBytes(bytes + kBetOffset);
  for (std::size_t i = 0; play.kind == PlayKind::MoneyHand && i < play.cards.size(); ++i) {
    const poker::Card card = bytes[kCardsOffset + i];
    // Returns a fresh play, not the one being filled, whose kind already says MoneyHand.
    if (card < 1 || card > poker::kCardsInDeck) return PlayInProgress{};  // no hand the door dealt
    play.cards[i] = poker::DecodeCard(card);
  }
  play.challenge = DecodeChallengeRecord(bytes + kChallengeOffset);
  play.points = bytes[kPointsOffset];
  play.hands = bytes[kHandsOffset];
  return play;
}

// Player 3 has bytes 96 to 127. The step through uint16_t keeps a negative number from widening to
// a huge offset: -1 becomes 65535.
uint64_t SlotOffset(int16_t player) { return static_cast<uint64_t>(static_cast<uint16_t>(player)) * kPlaySize; }

}  // namespace

std::filesystem::path PlaysPath(FileSystem& files, const std::filesystem::path& dataDir) {
  return FindDosFile(files, players::PlayerFileRealDirectory(files, dataDir), kPlaysFileName);
}

StepWrite PlayWrite(const std::filesystem::path& plays, int16_t player, const PlayInProgress& play) {
  return {RealPath(plays), SlotOffset(player), EncodePlay(play)};
}

Status WritePlay(FileSystem& files, const std::filesystem::path& dataDir, int16_t player, const PlayInProgress& play) {
  const std::filesystem::path path = PlaysPath(files, dataDir);
  // There is no O_TRUNC, since the other players' slots must survive. A write past the end leaves
  // a gap that reads as zeros, which decode as no play.
  Result<OpenFile> file = files.Open(path, O_WRONLY | O_CREAT);
  if (!file.ok()) return file.status();
  // The file is closed even when the write failed, and the first failure is the one returned.
  Status written = WriteAllAt(files, *file, EncodePlay(play), SlotOffset(player));
  // No flush: the slot is there for a kill, which the page cache outlives.
  if (Status closed = files.Close(*file); written.ok()) written = closed;
  return written;
}

Result<PlayInProgress> ReadPlay(FileSystem& files, const std::filesystem::path& dataDir, int16_t player) {
  Result<OpenFile> file = files.Open(PlaysPath(files, dataDir), O_RDONLY);
  if (!file.ok()) {
    if (file.status().code() == StatusCode::NotFound) return PlayInProgress{};
    return file.status();
  }
  Result<FileInfo> info = files.Info(*file);
  if (!info.ok()) return info.status();
  // A file ending before the slot does has none for this player: player 3 needs at least 128
  // bytes.
  if (info->size < SlotOffset(player) + kPlaySize) return PlayInProgress{};
  std::array<uint8_t, kPlaySize> bytes{};
  if (Status read = ReadAllAt(files, *file, bytes.data(), bytes.size(), SlotOffset(player)); !read.ok()) return read;
  return DecodePlay(bytes.data());
}

}  // namespace kestrine::challenge
