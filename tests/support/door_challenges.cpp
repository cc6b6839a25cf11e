/*
 * Walks a caller through the challenge screens of a running door and adds up the money in its data
 * files. The playing helpers wait on a DoorLine with ReadUntil for a text or a screen state, send
 * the next key, and hand the first failure straight back. They build on one another:
 * IssueChallenge and AnswerTheChallenge both play through PlayFiveHands, which is PlayContestHands
 * with five hands. Each starts from the screen where an earlier step stopped, so the order of
 * calls matters. SavedPlayer and MoneyOnDisk decode the files and never touch the line.
 */
#include "tests/support/door_challenges.h"

#include "door/challenge/challenge_record.h"
#include "door/challenge/challenge_status.h"
#include "door/screens/hold_step.h"

#include <fstream>
#include <iterator>

namespace kestrine::testing {

bool AtHoldStep(const CallerScreen& screen) {
  return screen.Text(6, screens::kHoldMarkerRow, 6) == " Hold " && screen.Text(42, 9, 7) == "<SPACE>";
}

std::string RightPanel(const CallerScreen& screen) {
  std::string rows;
  for (int row = 2; row <= 10; ++row) {
    std::string text = screen.Text(32, row, 47);
    // On a row of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
    // text goes and the row stays as an empty line in the result.
    text.erase(text.find_last_not_of(' ') + 1);
    rows += (row > 2 ? "\n" : "") + text;
  }
  return rows;
}

::testing::AssertionResult PlayFiveHands(DoorLine& door, std::vector<int>& points, const StakeKeySender& sendLastEnter) {
  return PlayContestHands(door, 5, points, sendLastEnter);
}

::testing::AssertionResult PlayContestHands(DoorLine& door, int hands, std::vector<int>& points,
                                            const StakeKeySender& sendLastEnter) {
  for (int hand = 1; hand <= hands; ++hand) {
    if (auto seen = door.ReadUntil(AtHoldStep, "the hold step of hand " + std::to_string(hand)); !seen) return seen;
    door.Send("\r");
    auto announced = [](const CallerScreen& screen) {
      return screen.Text(27, 12, 12) == "--- YOU WON " && screen.Text(45, 9, 23) == "Press Enter to Continue";
    };
    if (auto seen = door.ReadUntil(announced, "the points of hand " + std::to_string(hand)); !seen) return seen;
    // stoi skips the blanks before the number, so "  45" gives 45; it throws when no number stands
    // in the four cells. Points are appended and never cleared here, so a caller that wants one
    // contest's points passes an empty vector.
    points.push_back(std::stoi(door.screen().Text(39, 12, 4)));
    if (hand == hands && sendLastEnter) {
      sendLastEnter(door, "\r");
    } else {
      door.Send("\r");
    }
    // The prompt wiped. What the last Enter starts may wait for the files' lock first (twice the
    // door's five seconds, when another node holds it), and the wipe goes out after.
    const bool stepAfter = hand == hands && sendLastEnter;
    // The wait before this one left the mark at the end of all that had been received, so blanks
    // drawn earlier cannot satisfy it.
    if (auto seen = door.ReadUntil(std::string(26, ' '), stepAfter ? 2 * DoorLine::kTimeout : DoorLine::kTimeout);
        !seen) {
      return seen;
    }
  }
  return ::testing::AssertionSuccess();
}

int SumOfPoints(const std::vector<int>& points) {
  int total = 0;
  for (int p : points) total += p;
  // Five hands of 60 points add up to 300 and give 255; five of 30 give 150 unchanged.
  return total > 255 ? 255 : total;
}

::testing::AssertionResult ChooseChallengeItem(DoorLine& door, std::string_view hotKey) {
  door.Send("+");
  if (auto seen = door.ReadUntil(kChallengeMenuReady); !seen) return seen;
  door.Send(hotKey);
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult LeaveChallengeMenuAndQuit(DoorLine& door) {
  if (auto seen = door.ReadUntil(kChallengeMenuReady); !seen) return seen;
  door.Send("Q");
  if (auto seen = door.ReadUntil(kMainMenuReady); !seen) return seen;
  return QuitFromMainMenu(door);
}

::testing::AssertionResult PassClosingLine(DoorLine& door) {
  if (auto seen = door.ReadUntil("NO MORE CHALLENGES FOUND"); !seen) return seen;
  if (auto seen = door.ReadUntil("Press Enter to Continue"); !seen) return seen;
  door.Send("\r");
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult IssueChallenge(DoorLine& door, std::string_view name, std::string_view stake,
                                          std::vector<int>& points) {
  if (auto chosen = ChooseChallengeItem(door, "c"); !chosen) return chosen;
  if (auto seen = door.ReadUntil("Enter Person's Name to Challenge (0->Quit)"); !seen) return seen;
  door.Send(std::string(name) + "\r");
  if (auto seen = door.ReadUntil("Enter the Amount of Money to Bet."); !seen) return seen;
  door.Send(std::string(stake) + "\r");
  if (auto played = PlayFiveHands(door, points); !played) return played;
  // The door's own total must equal the sum of the points read hand by hand. Points left in the
  // vector from an earlier contest would be added too, and the text would then not be found.
  if (auto seen = door.ReadUntil(" YOU RECIEVED " + std::to_string(SumOfPoints(points)) + " POINTS "); !seen) {
    return seen;
  }
  return door.ReadUntil("Press Enter to Continue");
}

::testing::AssertionResult OnToTheChallengeQuestion(DoorLine& door) {
  if (auto seen = PassAnsiNoticeAndTitle(door); !seen) return seen;
  door.Send("\r");
  if (auto seen = door.ReadUntil("has Challenged you for"); !seen) return seen;
  if (auto seen = door.ReadUntil("Press Enter to Continue"); !seen) return seen;
  door.Send("\r");
  if (auto seen = door.ReadUntil(" -> "); !seen) return seen;
  door.Send("10\r");
  if (auto seen = door.ReadUntil(kMainMenuReady); !seen) return seen;
  if (auto chosen = ChooseChallengeItem(door, "A"); !chosen) return chosen;
  if (auto seen = door.ReadUntil("DO YOU WISH TO ACCEPT THIS CHALLENGE?"); !seen) return seen;
  return door.ReadUntil(" Y)es N)o S)kip it for now  ->");
}

::testing::AssertionResult AnswerTheChallenge(DoorLine& door, char key, std::vector<int>& points,
                                              const StakeKeySender& sendStakeKey) {
  // Every key that moves the stake goes through here, so a test that passes a sender can do
  // something of its own around that one key.
  const auto send = [&](std::string_view stakeKey) {
    if (sendStakeKey) {
      sendStakeKey(door, stakeKey);
    } else {
      door.Send(stakeKey);
    }
  };
  if (key == 'y') {
    door.Send("y");
    // The record is saved as the last hand is left, before the outcome is shown.
    if (auto played = PlayFiveHands(door, points, [&](DoorLine&, std::string_view enter) { send(enter); }); !played) {
      return played;
    }
    if (auto seen = door.ReadUntil(" POINTS"); !seen) return seen;
    if (auto seen = door.ReadUntil("Press Enter to Continue"); !seen) return seen;
    door.Send("\r");
  } else {
    // Only a lower-case 'y' plays the hands. Any other key is sent as it is, and the closing line
    // is awaited at once.
    send(std::string(1, key));
  }
  return PassClosingLine(door);
}

std::optional<players::PlayerRecord> SavedPlayer(const BbsDirectory& bbs, std::string_view name) {
  const std::string bytes = bbs.Read("KESTUSER.DAT");
  // Steps by whole records: bytes at the end that do not fill a record are not decoded.
  for (std::size_t at = 0; at + players::kPlayerRecordSize <= bytes.size(); at += players::kPlayerRecordSize) {
    players::PlayerRecord record = players::DecodePlayerRecord(reinterpret_cast<const uint8_t*>(bytes.data() + at));
    // The first match in file order wins, so a short name can pick an earlier player: "ANN" also
    // matches "ANNA".
    if (record.name.Text().starts_with(name)) return record;
  }
  return std::nullopt;
}

double MoneyOnDisk(const std::filesystem::path& dir) {
  using challenge::ChallengeOutcome;
  // A file that cannot be opened reads as an empty string, so it holds no records and adds nothing
  // to the total.
  const auto read = [&dir](const char* name) {
    std::ifstream in(dir / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  double money = 0;
  const std::string players = read("KESTUSER.DAT");
  for (std::size_t at = 0; at + players::kPlayerRecordSize <= players.size(); at += players::kPlayerRecordSize) {
    money += players::DecodePlayerRecord(reinterpret_cast<const uint8_t*>(players.data() + at)).bank.Value();
  }
  const std::string challenges = read("KESTCHAL.POK");
  for (std::size_t at = 0; at + challenge::kChallengeRecordSize <= challenges.size();
       at += challenge::kChallengeRecordSize) {
    const challenge::ChallengeRecord record =
        challenge::DecodeChallengeRecord(reinterpret_cast<const uint8_t*>(challenges.data() + at));
    // Banks of 900 and 1000 with one waiting stake of 100 make 2000. Once the status decodes to
    // another outcome, that 100 counts only if it stands in a bank.
    if (challenge::ChallengeStatus::Decode(record.status).Outcome() == ChallengeOutcome::Waiting) {
      money += record.stake.Value();
    }
  }
  return money;
}

}  // namespace kestrine::testing
