#include "admin/check_findings.h"

#include <algorithm>
#include <map>
#include <set>

#include "admin/challenge_words.h"
#include "admin/text_output.h"
#include "admin/value_limits.h"
#include "common/dos_names.h"
#include "common/money_text.h"
#include "common/file_io.h"
#include "common/text_file.h"
#include "door/challenge/challenge_names.h"
#include "door/challenge/challenge_status.h"
#include "door/challenge/step_journal.h"
#include "door/core/drop_file.h"
#include "door/players/player_file.h"
#include "door/players/player_table.h"

namespace kestrine::admin {

namespace {

using players::PlayerRecord;

constexpr const char* kPlayerFile = "KESTUSER.DAT";
constexpr const char* kChallengeFile = "KESTCHAL.POK";
constexpr const char* kConfigFile = "KESTRINE.DAT";
constexpr const char* kDropFile = "DORINFO1.DEF";
constexpr const char* kWelcomeFile = "OPEN.POK";

// Six bytes whose exponent byte says zero while the rest holds something: no number the door
// ever writes (it writes zero as six zero bytes), read as zero.
bool IsNoNumber(const char* six) {
  return six[0] == 0 && std::any_of(six + 1, six + 6, [](char c) { return c != 0; });
}

std::string Who(int position, const PlayerRecord& r) {
  return "record " + std::to_string(position) + " (#" + std::to_string(r.number) + " " + ShownPlayerName(r) + ")";
}

struct RealField {
  const char* name;
  std::size_t offset;
};
constexpr RealField kPlayerReals[] = {{"bank", players::kBankOffset},
                                      {"largest win", players::kLargestWinOffset},
                                      {"largest loss", players::kLargestLossOffset},
                                      {"challenge earnings", players::kChallengeEarningsOffset}};

// The values of one record that the door could never have written.
std::vector<std::string> ImpossibleValues(const PlayerRecord& r, const char* bytes) {
  std::vector<std::string> wrong;
  for (const RealField& field : kPlayerReals) {
    if (IsNoNumber(bytes + field.offset)) wrong.push_back(std::string("its ") + field.name + " is no number");
  }
  if (!BankInLimits(r.bank)) wrong.push_back("a bank of " + MoneyText(r.bank, 0));
  if (!BankInLimits(r.largestWin)) wrong.push_back("a largest win of " + MoneyText(r.largestWin, 0));
  if (!BankInLimits(r.largestLoss)) wrong.push_back("a largest loss of " + MoneyText(r.largestLoss, 0));
  if (!EarningsInLimits(r.challengeEarnings)) {
    wrong.push_back("challenge earnings of " + MoneyText(r.challengeEarnings, 0));
  }
  if (r.handsWon > r.handsPlayed) {
    wrong.push_back(std::to_string(r.handsWon) + " hands won of " + std::to_string(r.handsPlayed) + " played");
  }
  if (r.gamesPlayed == 0 && (r.handsPlayed > 0 || r.handsWon > 0)) wrong.push_back("hands counted in no game");
  if (r.minutesLeft < 0) wrong.push_back(std::to_string(r.minutesLeft) + " minutes left");
  return wrong;
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    text += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
  }
  return text;
}

void CheckPlayers(const PlayerFile& file, std::vector<Finding>& out) {
  auto problem = [&](std::string text) { out.push_back({Severity::Problem, kPlayerFile, std::move(text)}); };
  if (std::size_t extra = TrailingBytes(file.bytes.size(), players::kPlayerRecordSize)) {
    problem(std::to_string(extra) + " bytes after the last whole record, no player (the file is not whole records)");
  }
  const players::PlayerTable& table = file.table;
  if (table.Full()) {
    out.push_back({Severity::Note, kPlayerFile, std::to_string(table.count()) + " players: no room for a new one"});
  }
  std::map<int16_t, std::vector<int>> byNumber;
  std::map<std::string, std::vector<int>> byName;
  for (int i = 1; i <= table.count(); ++i) {
    const PlayerRecord& r = table.At(i);
    byNumber[r.number].push_back(i);
    byName[r.name.Text()].push_back(i);
    const char* bytes = file.bytes.data() + static_cast<std::size_t>(i - 1) * players::kPlayerRecordSize;
    const std::vector<std::string> wrong = ImpossibleValues(r, bytes);
    if (!wrong.empty()) problem(Who(i, r) + ": " + Joined(wrong));
  }
  for (const auto& [number, positions] : byNumber) {
    if (positions.size() < 2) continue;
    std::string list;
    for (int position : positions) list += (list.empty() ? "" : ", ") + std::to_string(position);
    problem("records " + list + " all carry number " + std::to_string(number) +
            "; a repair keeps it for the first and numbers the others anew");
  }
  for (const auto& [name, positions] : byName) {
    if (positions.size() < 2) continue;
    std::string list;
    for (int position : positions) list += (list.empty() ? "" : ", ") + std::to_string(position);
    problem("records " + list + " all carry the name " + ShownPlayerName(table.At(positions.front())) +
            "; a repair keeps the first and gives it the others' challenges");
  }
}

void CheckChallenges(const ChallengeFile& file, const PlayerFile* players, std::vector<Finding>& out) {
  auto problem = [&](std::string text) { out.push_back({Severity::Problem, kChallengeFile, std::move(text)}); };
  if (std::size_t extra = TrailingBytes(file.bytes.size(), challenge::kChallengeRecordSize)) {
    problem(std::to_string(extra) + " bytes after the last whole record (the file is not whole records)");
  }
  int position = 0;
  for (const ChallengeEntry& entry : file.entries) {
    ++position;
    const challenge::ChallengeRecord& c = entry.record;
    const std::string which = "challenge " + std::to_string(position);
    std::vector<std::string> wrong;
    if (players != nullptr) {
      for (int16_t number : {c.challenger, c.challengee}) {
        if (challenge::FindPlayerByNumber(players->table, number) == nullptr) {
          wrong.push_back("names player #" + std::to_string(number) + ", who is not in the player file");
        }
      }
    }
    if (!challenge::ChallengeStatus::Decode(c.status).IsValid()) wrong.push_back("has " + StageInWords(c.status));
    if (IsNoNumber(entry.bytes.data() + challenge::kStakeOffset)) wrong.push_back("its stake is no number");
    if (!wrong.empty()) problem(which + " " + Joined(wrong));
  }
}

void CheckTextFiles(FileSystem& files, const std::filesystem::path& dir, std::vector<Finding>& out) {
  const Result<std::vector<std::string>> config =
      ReadTextLines(files, FindDosFile(files, dir, kConfigFileName), kPStringMax);
  if (!config.ok()) {
    out.push_back({Severity::Unreadable, kConfigFile, config.status().Text()});
  } else if (config->size() < 5) {
    out.push_back({Severity::Problem, kConfigFile,
                   std::to_string(config->size()) + " lines where the door reads 5 (run kestrine-setup)"});
  }
  if (config.ok()) {
    const DoorConfig parsed = ParseDoorConfig(*config);
    const std::filesystem::path drop = core::DropFilePath(files, parsed, dir);
    const Result<std::vector<std::string>> lines = ReadTextLines(files, drop, 255);
    if (!lines.ok()) {
      // The BBS writes it for each call; between calls it may well be gone.
      out.push_back({Severity::Note, kDropFile,
                     "not read (" + lines.status().Text() + "); the BBS writes it for each call"});
    } else if (lines->size() < 12) {
      out.push_back({Severity::Problem, kDropFile,
                     drop.string() + " has " + std::to_string(lines->size()) + " lines where the door reads 12"});
    }
  }
  if (Result<std::string> welcome = ReadFileBytes(files, FindDosFile(files, dir, "open.pok")); !welcome.ok()) {
    out.push_back({Severity::Unreadable, kWelcomeFile, welcome.status().Text()});
  }
}

}  // namespace

int CheckReport::ExitStatus() const {
  int status = 0;
  for (const Finding& finding : findings) {
    if (finding.severity == Severity::Unreadable) status = 2;
    if (finding.severity == Severity::Problem) status = std::max(status, 1);
  }
  return status;
}

CheckReport CheckFiles(FileSystem& files, const std::filesystem::path& dir) {
  CheckReport report;
  if (Result<bool> none = NothingThere(files, challenge::StepJournalPath(files, dir)); !none.ok() || !*none) {
    report.findings.push_back({Severity::Problem, challenge::kStepJournalName,
                               "a call was killed, or could not save, in the middle of a challenge step; the next "
                               "call, or a repair, finishes or undoes it"});
  }
  Result<PlayerFile> players = ReadPlayerFile(files, dir);
  if (players.ok()) {
    report.players = std::move(*players);
    CheckPlayers(*report.players, report.findings);
  } else {
    report.findings.push_back({Severity::Unreadable, kPlayerFile, players.status().Text()});
  }
  Result<ChallengeFile> challenges = ReadChallengeFile(files, dir);
  if (challenges.ok()) {
    report.challenges = std::move(*challenges);
    CheckChallenges(*report.challenges, report.players ? &*report.players : nullptr, report.findings);
  } else {
    report.findings.push_back({Severity::Unreadable, kChallengeFile, challenges.status().Text()});
  }
  CheckTextFiles(files, dir, report.findings);
  return report;
}

Repaired RepairFiles(const PlayerFile& players, const ChallengeFile& challenges) {
  Repaired repaired;
  std::vector<PlayerRecord> kept;
  std::vector<ChallengeEntry> entries = challenges.entries;
  // Several records of one name: the door plays only one of them; the first stays and the
  // challenges of the others are his.
  std::map<std::string, int16_t> firstOfName;
  for (const PlayerRecord& r : players.table.players()) {
    auto [at, added] = firstOfName.emplace(r.name.Text(), r.number);
    if (added) {
      kept.push_back(r);
      continue;
    }
    repaired.done.push_back("dropped #" + std::to_string(r.number) + " " + ShownPlayerName(r) + " (bank " +
                            MoneyText(r.bank, 0) + "), a second record of #" + std::to_string(at->second));
    for (ChallengeEntry& entry : entries) {
      challenge::ChallengeRecord c = entry.record;
      if (c.challenger == r.number) c.challenger = at->second;
      if (c.challengee == r.number) c.challengee = at->second;
      if (c.challenger != entry.record.challenger || c.challengee != entry.record.challengee) {
        entry = MakeChallengeEntry(c);
      }
    }
  }
  // A number carried twice: the later records get new ones.
  players::PlayerTable table(kept);
  std::set<int16_t> seen;
  for (int i = 1; i <= table.count(); ++i) {
    PlayerRecord& r = table.At(i);
    if (seen.insert(r.number).second) continue;
    const int16_t old = r.number;
    r.number = players::NextPlayerNumber(table);
    seen.insert(r.number);
    repaired.done.push_back("numbered " + ShownPlayerName(r) + " " + std::to_string(r.number) + " (was #" +
                            std::to_string(old) + ", which the first keeps)");
  }
  for (int i = 1; i <= table.count(); ++i) {
    PlayerRecord& r = table.At(i);
    const PlayerRecord before = r;
    r.bank = ClampBank(r.bank);
    r.largestWin = ClampBank(r.largestWin);
    r.largestLoss = ClampBank(r.largestLoss);
    r.challengeEarnings = ClampEarnings(r.challengeEarnings);
    if (r.handsWon > r.handsPlayed) r.handsWon = r.handsPlayed;
    if (r.gamesPlayed == 0 && r.handsPlayed > 0) r.gamesPlayed = 1;
    if (r.minutesLeft < 0) r.minutesLeft = 0;
    const players::PlayerRecordBytes a = players::EncodePlayerRecord(before), b = players::EncodePlayerRecord(r);
    if (a != b) {
      repaired.done.push_back("brought the values of #" + std::to_string(r.number) + " " + ShownPlayerName(r) +
                              " into their limits");
    }
  }
  // Challenges naming a player who is not there: no call can ever answer or settle them.
  std::vector<ChallengeEntry> stay;
  for (const ChallengeEntry& entry : entries) {
    const challenge::ChallengeRecord& c = entry.record;
    const bool challengerThere = challenge::FindPlayerByNumber(table, c.challenger) != nullptr;
    if (challengerThere && challenge::FindPlayerByNumber(table, c.challengee) != nullptr) {
      stay.push_back(entry);
      continue;
    }
    std::string line =
        "dropped the challenge of #" + std::to_string(c.challenger) + " to #" + std::to_string(c.challengee);
    if (HoldsStake(c) && challengerThere) {
      challenge::CreditPlayer(table, c.challenger, c.stake, Real48());
      line += ", the stake of " + MoneyText(c.stake, 0) + " back to its challenger";
    }
    repaired.done.push_back(line);
  }
  if (TrailingBytes(players.bytes.size(), players::kPlayerRecordSize) != 0) {
    repaired.done.push_back("left out the piece of a record at the end of the player file");
  }
  if (TrailingBytes(challenges.bytes.size(), challenge::kChallengeRecordSize) != 0) {
    repaired.done.push_back("left out the piece of a record at the end of the challenge file");
  }
  repaired.players = players::EncodePlayerFile(table);
  repaired.challenges = ChallengeFileBytes(stay);
  return repaired;
}

}  // namespace kestrine::admin
