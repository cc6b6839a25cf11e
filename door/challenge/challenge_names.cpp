#include "door/challenge/challenge_names.h"

#include "common/log_text.h"

#include <algorithm>

namespace kestrine::challenge {

players::PlayerRecord* FindPlayerByNumber(players::PlayerTable& table, int16_t number) {
  // The cast to const picks the other overload; without it this one would call itself without end.
  // Casting the const away again is sound because the table came in non-const.
  return const_cast<players::PlayerRecord*>(
      FindPlayerByNumber(static_cast<const players::PlayerTable&>(table), number));
}

const players::PlayerRecord* FindPlayerByNumber(const players::PlayerTable& table,
                                                int16_t number) {
  const players::PlayerRecord* found = nullptr;
  for (const players::PlayerRecord& record : table.players()) {
    // No break here: with number 7 in entries 2 and 5, entry 5 is returned.
    if (record.number == number) found = &record;
  }
  return found;
}

void CreditPlayer(players::PlayerTable& table, int16_t number, Real48 bank, Real48 earnings) {
  for (int index = 1; index <= table.count(); ++index) {
    players::PlayerRecord& entry = table.At(index);
    if (entry.number != number) continue;
    entry.bank += bank;
    entry.challengeEarnings += earnings;
  }
}

std::string ChallengeName(const players::PlayerTable& table, int16_t number) {
  const players::PlayerRecord* player = FindPlayerByNumber(table, number);
  if (player == nullptr) {
    std::string standIn(kUnknownPlayerName);
    standIn.resize(kChallengeNameLength, ' ');
    return standIn;
  }
  return players::ScreenSafeName(player->name.Text().substr(0, kChallengeNameLength));
}

std::string ZerosAsBlanks(std::string_view text) {
  std::string shown(text);
  std::replace(shown.begin(), shown.end(), '\0', ' ');
  return shown;
}

std::string LoggedName(const players::PlayerTable& table, int16_t number) {
  const players::PlayerRecord* player = FindPlayerByNumber(table, number);
  if (player == nullptr) return "player #" + std::to_string(number);
  std::string name = LogText(player->name.Text());
  // For a name of blanks alone the search gives npos, and npos + 1 wraps to 0, so the whole name
  // is erased.
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}

}  // namespace kestrine::challenge
