// Data files damaged at random: cut short anywhere, or random bytes throughout, or good
// records with random bytes over some of them, under the real door. The call runs its course
// (the caller finds his way to the end however the screens come out) and the door ends with
// exit code 0; nothing of the files is destroyed: every whole record of the player file comes
// back (as the door writes a record it has read), every unfinished challenge stays in its
// place in the order it had, and a piece of a record at a file's end is kept in a backup.
#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "door/challenge/challenge_record.h"
#include "door/challenge/challenge_status.h"
#include "door/players/player_record.h"
#include "tests/faults/fault_files.h"
#include "tests/faults/fault_trials.h"
#include "tests/faults/way_out.h"
#include "tests/support/door_line.h"

namespace kestrine::testing {
namespace {

using namespace std::chrono_literals;

enum class Damage { CutShort, RandomBytes, Overwritten };
constexpr const char* kDamageNames[] = {"cut short", "random bytes", "overwritten in places"};

std::string Damaged(std::string bytes, Damage damage, std::mt19937& random) {
  switch (damage) {
    case Damage::CutShort:
      bytes.resize(static_cast<std::size_t>(Draw(random, 0, static_cast<int>(bytes.size()))));
      break;
    case Damage::RandomBytes:
      bytes.assign(static_cast<std::size_t>(Draw(random, 1, 4000)), '\0');
      for (char& c : bytes) c = static_cast<char>(Draw(random, 0, 255));
      break;
    case Damage::Overwritten:
      for (int hole = Draw(random, 1, 20); hole > 0 && !bytes.empty(); --hole) {
        bytes[static_cast<std::size_t>(Draw(random, 0, static_cast<int>(bytes.size()) - 1))] =
            static_cast<char>(Draw(random, 0, 255));
      }
      break;
  }
  return bytes;
}

// The whole records of a file, each as the door writes back one it has read.
std::vector<std::string> PlayerRecords(const std::string& file) {
  std::vector<std::string> records;
  for (std::size_t at = 0; at + players::kPlayerRecordSize <= file.size(); at += players::kPlayerRecordSize) {
    const players::PlayerRecordBytes bytes =
        players::EncodePlayerRecord(players::DecodePlayerRecord(reinterpret_cast<const uint8_t*>(file.data() + at)));
    records.emplace_back(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  return records;
}

std::vector<std::string> UnfinishedChallenges(const std::string& file) {
  std::vector<std::string> records;
  for (std::size_t at = 0; at + challenge::kChallengeRecordSize <= file.size(); at += challenge::kChallengeRecordSize) {
    const uint8_t status = static_cast<uint8_t>(file[at + challenge::kStatusOffset]);
    if (!challenge::ChallengeStatus::Decode(status).IsFinished()) {
      records.push_back(file.substr(at, challenge::kChallengeRecordSize));
    }
  }
  return records;
}

TEST(DamagedFiles, TheCallRunsItsCourseAndNothingOfTheFilesIsDestroyed) {
  RunTrials("damaged files", 6000, 4, 150, [](std::mt19937& random, std::string& outcome) {
    std::mt19937 layout(random());
    const std::string goodPlayers = ManyPlayers(Draw(random, 0, 40), {}, layout);
    const std::string goodChallenges = ManyChallenges(Draw(random, 0, 60), 40, layout);
    const auto playerDamage = static_cast<Damage>(Draw(random, 0, 2));
    const auto challengeDamage = static_cast<Damage>(Draw(random, 0, 2));
    const std::string players = Damaged(goodPlayers, playerDamage, random);
    const std::string challenges = Damaged(goodChallenges, challengeDamage, random);
    SCOPED_TRACE(std::string("player file ") + kDamageNames[static_cast<int>(playerDamage)] + ", challenge file " +
                 kDamageNames[static_cast<int>(challengeDamage)]);
    BbsDirectory bbs;
    bbs.Write("KESTUSER.DAT", players);
    bbs.Write("KESTCHAL.POK", challenges);
    if (Draw(random, 0, 3) == 0) bbs.Write("OPEN.POK", Damaged(bbs.Read("OPEN.POK"), Damage::RandomBytes, random));

    DoorLine door(bbs.path());
    EXPECT_TRUE(FindTheWayOutAndQuit(door, 60s));

    const std::string playersAfter = bbs.Read("KESTUSER.DAT");
    std::vector<std::string> before = PlayerRecords(players), after = PlayerRecords(playersAfter);
    EXPECT_EQ(playersAfter.size() % players::kPlayerRecordSize, 0u) << "written back as whole records";
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_TRUE(std::includes(after.begin(), after.end(), before.begin(), before.end()))
        << "a player of the file is missing after the call";
    EXPECT_EQ(UnfinishedChallenges(bbs.Read("KESTCHAL.POK")), UnfinishedChallenges(challenges));
    if (players.size() % players::kPlayerRecordSize != 0) {
      EXPECT_EQ(bbs.Read("KESTUSER.BAK"), players);
    }
    if (challenges.size() % challenge::kChallengeRecordSize != 0) {
      EXPECT_EQ(bbs.Read("KESTCHAL.BAK"), challenges);
    }
    EXPECT_EQ(Temporaries(bbs.path()), std::vector<std::string>{});
    outcome = bbs.Exists("KESTUSER.BAK") || bbs.Exists("KESTCHAL.BAK") ? "played, a backup kept" : "played";
  });
}

}  // namespace
}  // namespace kestrine::testing
