// A save merges in the file's bytes, copying the records nobody changed as they are on disk:
// it must give the bytes and records the merge of decoded records gives, whatever another
// node did to the file meanwhile.
#include "door/players/player_merge.h"

#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "door/players/player_file.h"
#include "tests/players/player_fixtures.h"

namespace kestrine::players {
namespace {

using testing::FileBytes;
using testing::Player;

constexpr int16_t kCaller = 1;

std::vector<PlayerRecord> Read() {
  PlayerRecord caller = Player("CALLER", 500, kCaller);
  caller.handsPlayed = 10;
  caller.minutesLeft = 20;
  return {caller, Player("ANNE", 700, 2), Player("BERT", 300, 3), Player("CARL", 100, 4)};
}

struct BytesCase {
  std::string name;
  std::function<void(std::vector<PlayerRecord>&)> mine;    // the call's own changes, in rank order
  std::function<void(std::string&)> others;                // another node's save, as bytes
  std::function<void(std::string&)> asRead = [](std::string&) {};  // the file as the call read it
};

void PrintTo(const BytesCase& c, std::ostream* out) { *out << c.name; }

uint8_t* RecordOf(std::string& bytes, std::size_t index) {
  return reinterpret_cast<uint8_t*>(bytes.data()) + index * kPlayerRecordSize;
}

void SetRecord(std::string& bytes, std::size_t index, const PlayerRecord& record) {
  const PlayerRecordBytes encoded = EncodePlayerRecord(record);
  std::copy(encoded.begin(), encoded.end(), RecordOf(bytes, index));
}

PlayerRecord Changed(const std::string& bytes, std::size_t index, const std::function<void(PlayerRecord&)>& change) {
  PlayerRecord record = DecodePlayerRecord(RecordOf(const_cast<std::string&>(bytes), index));
  change(record);
  return record;
}

class MergeBytesTest : public ::testing::TestWithParam<BytesCase> {
 protected:
  // The same merge as records: the bytes written and the records the call then holds.
  void ExpectAsRecordsMerge() {
    std::string asRead = FileBytes(Read());
    GetParam().asRead(asRead);
    std::string onDisk = asRead;
    GetParam().others(onDisk);
    const std::vector<PlayerRecord> base = DecodePlayerFile(asRead).players();
    std::vector<PlayerRecord> mine = base;
    std::swap(mine[0], mine[1]);  // ranked: not the file's order
    GetParam().mine(mine);
    const std::vector<PlayerRecord> expected =
        MergePlayers(DecodePlayerFile(onDisk).players(), base, mine, kCaller);

    std::string bytes;
    std::vector<PlayerRecord> merged;
    // Twice through one kept merge: what the first left in its index must not show.
    for (int round = 0; round < 2; ++round) {
      merge_.MergeBytes(onDisk, asRead, base, mine, kCaller, bytes, &merged);
      EXPECT_EQ(bytes, EncodePlayerFile(expected)) << "round " << round;
      EXPECT_EQ(FileBytes(merged), EncodePlayerFile(expected)) << "round " << round;
    }
    // A save asks for the bytes alone and decodes its records from them after the lock.
    std::string alone;
    merge_.MergeBytes(onDisk, asRead, base, mine, kCaller, alone, nullptr);
    EXPECT_EQ(alone, bytes);
    EXPECT_EQ(FileBytes(DecodePlayerFile(alone).players()), EncodePlayerFile(expected));
  }
  PlayerMerge merge_;
};

TEST_P(MergeBytesTest, GivesWhatTheRecordsMergeGives) { ExpectAsRecordsMerge(); }

INSTANTIATE_TEST_SUITE_P(
    Files, MergeBytesTest,
    ::testing::Values(
        BytesCase{"NobodyChangedAnything", [](auto&) {}, [](std::string&) {}},
        BytesCase{"AnotherNodeChangedARecordTheCallLeftAlone", [](auto& p) { p[0].handsPlayed += 5; },
                  [](std::string& f) {
                    SetRecord(f, 1, Changed(f, 1, [](PlayerRecord& r) {
                                r.bank = Real48::FromDouble(950);
                                r.handsPlayed = 77;
                              }));
                  }},
        BytesCase{"BothChangedOneRecord",
                  [](auto& p) {
                    p[3].bank += Real48::FromDouble(50);  // a challenge paid Carl
                    p[3].challengeEarnings = Real48::FromDouble(50);
                  },
                  [](std::string& f) {
                    SetRecord(f, 3, Changed(f, 3, [](PlayerRecord& r) { r.bank = Real48::FromDouble(130); }));
                  }},
        BytesCase{"BothChangedTheCaller", [](auto& p) { p[1].bank = Real48::FromDouble(450); },
                  [](std::string& f) {
                    SetRecord(f, 0, Changed(f, 0, [](PlayerRecord& r) {
                                r.bank = Real48::FromDouble(520);
                                r.minutesLeft = 3;
                              }));
                  }},
        BytesCase{"AnotherNodeAddedAPlayer", [](auto&) {},
                  [](std::string& f) {
                    const PlayerRecordBytes added = EncodePlayerRecord(Player("DORA", 900, 5));
                    f.append(added.begin(), added.end());
                  }},
        BytesCase{"AnotherNodeRemovedOneAndTheCallAddedOne",
                  [](auto& p) { p.push_back(Player("ERIC", 500, 5)); },
                  [](std::string& f) { f.erase(2 * kPlayerRecordSize, kPlayerRecordSize); }},
        BytesCase{"AZeroWithStrayBytesOnDisk", [](auto&) {},
                  [](std::string& f) {
                    uint8_t* bank = RecordOf(f, 2) + kBankOffset;
                    bank[0] = 0;  // the exponent: zero, whatever follows
                    bank[3] = 0x5A;
                  }},
        BytesCase{"ANumberRepeatedByHand", [](auto& p) { p[3].bank = Real48::FromDouble(5); },
                  [](std::string& f) {
                    SetRecord(f, 2, Changed(f, 2, [](PlayerRecord& r) { r.bank = Real48::FromDouble(1); }));
                  },
                  [](std::string& f) { SetRecord(f, 3, Changed(f, 3, [](PlayerRecord& r) { r.number = 3; })); }},
        BytesCase{"ATrailingPieceOnDisk", [](auto&) {}, [](std::string& f) { f.append(10, 'x'); }}),
    [](const ::testing::TestParamInfo<BytesCase>& param) { return param.param.name; });

// The record another node changed comes out as that node left it, not as the call read it.
TEST(MergeBytes, KeepsAnotherNodesChangeToARecordTheCallLeftAlone) {
  const std::string asRead = FileBytes(Read());
  std::string onDisk = asRead;
  PlayerRecord anne = Read()[1];
  anne.bank = Real48::FromDouble(950);
  SetRecord(onDisk, 1, anne);
  PlayerMerge merge;
  std::string bytes;
  std::vector<PlayerRecord> merged;
  merge.MergeBytes(onDisk, asRead, Read(), Read(), kCaller, bytes, &merged);
  EXPECT_EQ(bytes, onDisk);
  EXPECT_EQ(merged[1].bank, Real48::FromDouble(950));
}

TEST(CopyPlayerRecordBytes, GivesWhatDecodingAndEncodingGive) {
  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int trial = 0; trial < 20000; ++trial) {
    PlayerRecordBytes from{};
    for (uint8_t& b : from) b = static_cast<uint8_t>(byte(random));
    // Often a zero exponent, the one case whose bytes change.
    for (std::size_t offset : {kBankOffset, kLargestWinOffset, kLargestLossOffset, kChallengeEarningsOffset}) {
      if (byte(random) < 64) from[offset] = 0;
    }
    PlayerRecordBytes copied{};
    CopyPlayerRecordBytes(from.data(), copied.data());
    ASSERT_EQ(copied, EncodePlayerRecord(DecodePlayerRecord(from.data()))) << "trial " << trial;
  }
}

}  // namespace
}  // namespace kestrine::players
