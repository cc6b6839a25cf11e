#pragma once
// The caller's side of the challenge screens on the real door (tests/support/door_line.h),
// and the money the data files hold afterwards.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "door/players/player_record.h"
#include "tests/support/door_line.h"

namespace kestrine::testing {

inline const std::string kMainMenuReady = "\x1b[31;1;42m\x1b[36mD";       // light bar on Deal Hand
inline const std::string kChallengeMenuReady = "\x1b[31;1;42m\x1b[36mR";  // on Results of Chall

// The right panel, columns 32 to 78 of rows 2 to 10, each row's trailing blanks cut.
std::string RightPanel(const CallerScreen& screen);

// The first hold cursor of a hand: the hold step waits for keys.
bool AtHoldStep(const CallerScreen& screen);

using StakeKeySender = std::function<void(DoorLine& door, std::string_view key)>;

// Plays the five hands of a challenge holding every card; the points each hand was
// announced with. The Enter that leaves the last hand goes through sendLastEnter when one is
// given.
::testing::AssertionResult PlayFiveHands(DoorLine& door, std::vector<int>& points,
                                         const StakeKeySender& sendLastEnter = nullptr);
// The same for the first hands of the five only; done with the last of them announced and
// its prompt answered.
::testing::AssertionResult PlayContestHands(DoorLine& door, int hands, std::vector<int>& points,
                                            const StakeKeySender& sendLastEnter = nullptr);
// The points of five hands as a record holds them (at most 255).
int SumOfPoints(const std::vector<int>& points);

// From the main menu into the challenge menu, then the item's hot key.
::testing::AssertionResult ChooseChallengeItem(DoorLine& door, std::string_view hotKey);
// Back from the challenge menu to the main menu, and the call ended there.
::testing::AssertionResult LeaveChallengeMenuAndQuit(DoorLine& door);
// The closing line of a list of challenges and its prompt, answered.
::testing::AssertionResult PassClosingLine(DoorLine& door);

// From the main menu: challenges the player typed as name for the stake typed and plays the
// five hands; done at the prompt under the points (its Enter issues the challenge).
::testing::AssertionResult IssueChallenge(DoorLine& door, std::string_view name, std::string_view stake,
                                          std::vector<int>& points);
// A known caller with a challenge waiting for him signs on and chooses to answer it; done at
// the question.
::testing::AssertionResult OnToTheChallengeQuestion(DoorLine& door);
// At the question: answers y, n or s; after a y plays the five hands (their points in
// points) and the outcome shown after them, and its Enter. The key that moves the stake (the
// n, the s, the Enter that leaves the last hand) goes through sendStakeKey when one is given.
// Done past the closing line, back in the challenge menu.
::testing::AssertionResult AnswerTheChallenge(DoorLine& door, char key, std::vector<int>& points,
                                              const StakeKeySender& sendStakeKey = nullptr);

// The first player in the directory's player file whose name starts with name.
std::optional<players::PlayerRecord> SavedPlayer(const BbsDirectory& bbs, std::string_view name);
// The money on disk: every bank plus the stakes the waiting challenges hold.
double MoneyOnDisk(const std::filesystem::path& dir);
inline double MoneyOnDisk(const BbsDirectory& bbs) { return MoneyOnDisk(bbs.path()); }

}  // namespace kestrine::testing
