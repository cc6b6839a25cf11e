#pragma once
// A call's worth of machinery for the challenge screens: the door's terminal with the caller
// on the fake line under the virtual clock, what he sees, a player table, the poker table
// with its card pictures, and a deck that the test lays out card by card for each contest.
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "door/challenge/challenge_context.h"
#include "door/challenge/challenge_file.h"
#include "door/players/player_file.h"
#include "door/screens/card_pictures.h"
#include "door/screens/menu.h"
#include "door/screens/status_panel.h"
#include "door/terminal/exits.h"
#include "door/terminal/terminal.h"
#include "tests/challenge/challenge_files.h"
#include "tests/players/player_fixtures.h"
#include "tests/poker/poker_text.h"
#include "tests/support/caller_screen.h"
#include "tests/support/door_rig.h"
#include "tests/support/fake_line_device.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/temp_dir.h"

namespace kestrine::challenge::testing {

using players::testing::Player;

// Five hands of five cards each, written as "AS KS QS JS 10S", dealt in order from the top
// of the deck; the rest of the deck holds the unused cards.
inline poker::Deck DeckOf(const std::vector<std::string>& hands) {
  poker::Deck deck;
  std::vector<bool> used(poker::kCardsInDeck + 1, false);
  int next = 0;
  for (const std::string& hand : hands) {
    poker::Hand parsed = poker::testing::MakeHand(hand);
    for (int position = 1; position <= poker::kHandSize; ++position) {
      poker::CardFace face = parsed.At(position);
      poker::Card card = poker::EncodeCard(face.rank, face.suit);
      used[card] = true;
      deck.cards[static_cast<std::size_t>(next++)] = card;
    }
  }
  for (int card = 1; card <= poker::kCardsInDeck; ++card) {
    if (next == poker::kCardsInDeck) break;
    if (!used[static_cast<std::size_t>(card)]) deck.cards[static_cast<std::size_t>(next++)] = static_cast<poker::Card>(card);
  }
  deck.next = 1;
  return deck;
}

// Hands worth known points when every card is held.
inline constexpr const char* kNothing = "2S 4C 6D 8H 10S";           // 0
inline constexpr const char* kJacks = "JS JC 2D 5H 8S";              // 1
inline constexpr const char* kTwoPairs = "3S 3C 9D 9H KS";           // 5
inline constexpr const char* kThreeOfAKind = "4S 4C 4D 9H KC";       // 8
inline constexpr const char* kStraight = "5S 6C 7D 8H 9C";           // 10
inline constexpr const char* kFourOfAKind = "7S 7C 7D 7H 2C";        // 25
inline constexpr const char* kRoyalSpades = "AS KS QS JS 10S";       // 100
inline constexpr const char* kRoyalHearts = "AH KH QH JH 10H";
inline constexpr const char* kRoyalClubs = "AC KC QC JC 10C";

// The five hands of a contest scoring the given hands, padded with nothing-hands.
inline std::vector<std::string> Contest(std::vector<std::string> hands) {
  const char* fillers[] = {"2H 4D 6C 8S QD", "3H 5D 7C 9S KD", "2C 4H 6S 8D QH", "3C 5H 7S 9D KH", kNothing};
  std::size_t filler = 0;
  while (hands.size() < 5) hands.push_back(fillers[filler++]);
  return hands;
}

// Keys that play one contest with every card held: Enter at the hold step and at the prompt
// after each of the five hands, and at the prompt that closes the contest.
inline const std::string kPlayContest(11, '\r');

class ChallengeRig {
 public:
  ChallengeRig() {
    screens::SetMenuItems(menu, screens::MenuKind::Challenge);
    dir.Write("kestchal.pok", "");
  }

  // The players of the call; the caller is the entry named callerName.
  void SetPlayers(std::vector<players::PlayerRecord> records, std::string_view callerName) {
    table = players::PlayerTable(std::move(records));
    players::AppendEndOfList(table);
    for (int index = 1; index <= table.count(); ++index) {
      if (players::HasName(table.At(index), players::testing::Key36(callerName))) table.currentIndex = index;
    }
  }

  void WriteChallenges(const std::vector<ChallengeRecord>& records) {
    std::string bytes;
    for (const ChallengeRecord& record : records) bytes += EncodedBytes(record);
    dir.Write("kestchal.pok", bytes);
  }
  std::vector<ChallengeRecord> Challenges() const {
    std::string bytes = dir.Read("kestchal.pok");
    std::vector<ChallengeRecord> records;
    for (std::size_t at = 0; at + kChallengeRecordSize <= bytes.size(); at += kChallengeRecordSize) {
      records.push_back(DecodeChallengeRecord(reinterpret_cast<const uint8_t*>(bytes.data() + at)));
    }
    return records;
  }
  std::vector<uint8_t> Statuses() const {
    std::vector<uint8_t> statuses;
    for (const ChallengeRecord& record : Challenges()) statuses.push_back(record.status);
    return statuses;
  }

  // The next contests deal these hands, one deck per contest.
  void LayOut(const std::vector<std::string>& hands) { decks.push_back(DeckOf(Contest(hands))); }

  void Type(std::string_view keys) { line.Send(keys); }
  // At the door's next wait for the caller, once the keys before it are used up: look at
  // the screen, then type.
  void LookThenType(std::function<void()> look, std::string_view keys) {
    std::string copy(keys);
    line.AddStep(0, [this, look = std::move(look), copy] {
      look();
      line.SendNow(copy);
    });
  }
  // The caller hangs up once the keys before it are used up.
  void HangUp() { line.HangUpAfter(0); }

  // What the caller sees now.
  kestrine::testing::CallerScreen& Screen() { return door.CallerView(); }
  std::string Text(int column, int row, int count) { return Screen().Text(column, row, count); }
  bool ScreenShows(std::string_view text) { return Screen().Dump().find(text) != std::string::npos; }
  bool Sent(std::string_view bytes) { return door.Sent().find(bytes) != std::string::npos; }
  std::size_t TimesSent(std::string_view bytes) {
    door.Sent();
    std::size_t times = 0;
    for (std::size_t at = line.sent.find(bytes); at != std::string::npos; at = line.sent.find(bytes, at + 1)) ++times;
    return times;
  }

  players::PlayerRecord& Named(std::string_view name) {
    for (int index = 1; index <= table.count(); ++index) {
      if (players::HasName(table.At(index), players::testing::Key36(name))) return table.At(index);
    }
    ADD_FAILURE() << "no player " << name;
    return table.At(table.count() + 1);
  }
  double Bank(std::string_view name) { return Named(name).bank.Value(); }
  double Earnings(std::string_view name) { return Named(name).challengeEarnings.Value(); }

  kestrine::testing::TempDir dir;
  kestrine::testing::DoorRig door;  // the caller on the fake line, in remote mode
  terminal::Terminal& terminal = door.terminal;
  kestrine::testing::FakeLineDevice& line = door.line;
  players::PlayerTable table;
  poker::PokerTable poker;
  screens::Menu menu;
  std::deque<poker::Deck> decks;
  int statusRefreshes = 0;
  int titleRedraws = 0;
  int shuffles = 0;
  Status missingFileError;  // what stopped the door
  int playerSaves = 0;      // steps that put the player file on the disk
  std::vector<std::string> logged;  // the lines for the door's log
  // The files the screens work through: the real ones, failing where a test says.
  kestrine::testing::FaultyFileSystem files;

  players::FilesLock filesLock{files, dir.path(), door.clock};

  // What the screens ask of the call, counted and kept for the tests.
  class Services final : public CallServices {
   public:
    explicit Services(ChallengeRig& rig) : rig_(rig) {}
    void RefreshStatusPanel() override {
      ++rig_.statusRefreshes;
      screens::DrawStatusPanel(rig_.terminal, rig_.door.watchdog, rig_.table.currentIndex, rig_.table.Current().bank,
                               rig_.poker.currentBet);
    }
    void RedrawMenuTitle() override {
      ++rig_.titleRedraws;
      screens::DrawMenuPanel(rig_.terminal, rig_.menu, screens::kChallengeMenuTitle);
    }
    void Shuffle(poker::Deck& deck) override {
      ++rig_.shuffles;
      if (rig_.decks.empty()) {
        deck = DeckOf(Contest({}));
        return;
      }
      deck = rig_.decks.front();
      rig_.decks.pop_front();
    }
    [[noreturn]] void StopForMissingFile(const Status& error) override {
      rig_.missingFileError = error;
      throw terminal::ProgramExit{0};
    }
    Result<std::string> PlayerFileBytes() override { return players::EncodePlayerFile(rig_.table); }
    void PlayerFileSaved(std::string_view) override { ++rig_.playerSaves; }
    void Log(const std::string& line) override { rig_.logged.push_back(line); }
    Result<players::FilesLock::Hold> HoldFiles() override { return rig_.filesLock.Take(); }
    void ReadPlayersAgain() override {}

   private:
    ChallengeRig& rig_;
  };
  Services services{*this};
  ChallengeContext context{
      terminal, door.watchdog, table, poker, files, dir.path(), Real48::FromDouble(500.0), services,
  };
};

}  // namespace kestrine::challenge::testing
