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

// Plays the five hands and shows the outcome; returns the points scored. The challenger's
// contest changes no record. The challengee's settles the record it is given: its
// challengeePoints and status (15, 16 or 17) are set, and the stake moves between the caller
// and every entry carrying the challenger's number; the record is not written to the file.
// challengerName is the challenger's name as the challengee sees it (20 characters). The
// progress, when given, follows the contest hand by hand.
uint8_t PlayChallengeHands(ChallengeContext& context, ChallengeRole role,
                           ChallengeRecord* record = nullptr,
                           std::string_view challengerName = {}, ContestProgress* progress = nullptr);

// The stake's moves for a played challenge, by the challengee's and challenger's points:
// sets the record's status and changes the banks and challenge earnings.
void SettleChallenge(players::PlayerTable& table, players::PlayerRecord& challengee,
                     ChallengeRecord& record);

}  // namespace kestrine::challenge
