#pragma once
// A contest of five poker hands scored in points ("ODDS ARE POINTS"): the challenger plays it
// right after issuing, the challengee when he accepts, without seeing the score to beat.
#include <cstdint>
#include <functional>
#include <string_view>

#include "door/challenge/challenge_context.h"
#include "door/challenge/challenge_record.h"

namespace kestrine::challenge {

enum class ChallengeRole { Challenger, Challengee };

// The most points a record can hold; a contest's total stops there.
inline constexpr int kMostPoints = 255;

// How far a contest has gone, for a contest that the call's end cuts short.
struct ContestProgress {
  int hands = 0;        // the hands played to their end
  uint8_t points = 0;   // the points they scored
  // Told after each hand.
  std::function<void(const ContestProgress&)> afterHand = {};
};

// Plays the five hands and returns the points scored; nothing of a record changes. The
// progress, when given, follows the contest hand by hand.
uint8_t PlayChallengeHands(ChallengeContext& context, ChallengeRole role, ContestProgress* progress = nullptr);

// What each side is shown once its hands are played: the challenger his points, the
// challengee the outcome of the record settled with his (challengerName as he sees it, 20
// characters). Both rank the caller again for the panel.
void ShowChallengerPoints(ChallengeContext& context, uint8_t points);
void ShowChallengeeOutcome(ChallengeContext& context, const ChallengeRecord& record, std::string_view challengerName);

// The stake's moves for a played challenge, by the challengee's and challenger's points:
// sets the record's status and changes the banks and challenge earnings.
void SettleChallenge(players::PlayerTable& table, players::PlayerRecord& challengee,
                     ChallengeRecord& record);

}  // namespace kestrine::challenge
