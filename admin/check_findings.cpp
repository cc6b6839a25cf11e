#include "admin/check_findings.h"

#include <algorithm>
#include <map>
#include <set>

#include "admin/challenge_words.h"
#include "admin/journal_findings.h"
#include "admin/text_output.h"
#include "admin/value_limits.h"
#include "common/dos_names.h"
#include "common/drop_file_search.h"
#include "common/drop_kind.h"
#include "common/money_text.h"
#include "common/file_io.h"
#include "common/path_text.h"
#include "common/text_file.h"
#include "door/challenge/challenge_names.h"
#include "door/challenge/challenge_status.h"
#include "door/players/bank_limits.h"
#include "door/players/player_file.h"
#include "door/players/player_table.h"

namespace kestrine::admin {

namespace {

using players::PlayerRecord;

constexpr const char* kPlayerFile = "KESTUSER.DAT";
constexpr const char* kChallengeFile = "KESTCHAL.POK";
constexpr const char* kConfigFile = "KESTRINE.DAT";
constexpr const char* kWelcomeFile = "OPEN.POK";

// Six bytes whose exponent byte says zero while the rest holds something: no number the door
// ever writes (it writes zero as six zero bytes), read as zero.
bool IsNoNumber(const char* six) {
  // Looks at the first byte and the five after it: 00 00 00 00 00 80 is caught, six zero bytes are
  // not.
  return six[0] == 0 && std::any_of(six + 1, six + 6, [](char c) { return c != 0; });
}

bool IsDropFile(std::string_view file) {
  for (DropKind kind : {DropKind::Dorinfo, DropKind::Door32, DropKind::DoorSys}) {
    if (file == DropKindName(kind)) return true;
  }
  return false;
}

// position counts records from 1, as PlayerTable::At does.
std::string Who(int position, const PlayerRecord& r) {
  return "record " + std::to_string(position) + " (#" + std::to_string(r.number) + " " + ShownPlayerName(r) + ")";
}

// Names a number in the player record and where its six bytes begin, for the test on raw bytes:
// once decoded, a malformed zero looks like any other zero.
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

// Three parts give "a, b and c", two give "a and b", one stands alone and none gives an empty
// string.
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
            "; a repair keeps the first and gives it the others' banks and challenges");
  }
}

// What is wrong with a challenge's stake, in words after "challenge N": nothing when it is an
// amount a bank could have staked.
std::optional<std::string> StakeFault(const challenge::ChallengeRecord& record, std::string_view bytes) {
  if (IsNoNumber(bytes.data() + challenge::kStakeOffset)) return "has a stake that is no number";
  const Real48 stake = record.stake;
  if (stake < Real48()) return "has a stake of " + MoneyText(stake, 0) + ", below zero";
  if (stake > players::BankCeiling()) {
    return "has a stake of " + MoneyText(stake, 0) + ", above " + MoneyText(players::BankCeiling(), 0);
  }
  return std::nullopt;
}

void CheckChallenges(const challenge::ChallengeFile& file, const PlayerFile* players, std::vector<Finding>& out) {
  auto problem = [&](std::string text) { out.push_back({Severity::Problem, kChallengeFile, std::move(text)}); };
  if (std::size_t extra = TrailingBytes(file.bytes().size(), challenge::kChallengeRecordSize)) {
    problem(std::to_string(extra) + " bytes after the last whole record (the file is not whole records)");
  }
  int position = 0;
  for (std::size_t at = 0; at < file.WholeRecordCount(); ++at) {
    ++position;
    const challenge::ChallengeRecord c = file.RecordAt(at);
    const std::string which = "challenge " + std::to_string(position);
    std::vector<std::string> wrong;
    if (players != nullptr) {
      for (int16_t number : {c.challenger, c.challengee}) {
        if (challenge::FindPlayerByNumber(players->table, number) == nullptr) {
          wrong.push_back("names player #" + std::to_string(number) + ", who is not in the player file");
        }
      }
    }
    if (c.challenger == c.challengee) wrong.push_back("is of #" + std::to_string(c.challenger) + " to himself");
    if (!challenge::ChallengeStatus::Decode(c.status).IsValid()) wrong.push_back("has " + StageInWords(c.status));
    if (std::optional<std::string> fault = StakeFault(c, file.RecordBytes(at))) wrong.push_back(*fault);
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
    // The one the door reads without -D; the BBS's command line, and any -D on it, is not here.
    const Result<FoundDropFile> drop = FindDropFile(files, parsed, dir, std::nullopt);
    if (!drop.ok()) {
      // The BBS writes it for each call; between calls it may well be gone. The finding goes by
      // the first name looked for, as one found goes by its kind's.
      out.push_back({Severity::Note, std::string(DropKindName(DropKind::Dorinfo)),
                     "not read (" + drop.status().Text() + "); the BBS writes it for each call"});
    } else {
      const DropKind kind = DropKindOf(drop->lines);
      if (const std::size_t reads = LastLineRead(kind); drop->lines.size() < reads) {
        out.push_back({Severity::Problem, std::string(DropKindName(kind)),
                       PathText(drop->path) + " has " + std::to_string(drop->lines.size()) +
                           " lines where the door reads " + std::to_string(reads)});
      }
    }
  }
  if (Result<std::string> welcome = ReadFileBytes(files, FindDosFile(files, dir, "open.pok")); !welcome.ok()) {
    out.push_back({Severity::Unreadable, kWelcomeFile, welcome.status().Text()});
  }
}

}  // namespace

// The worst finding decides, whatever the order: an unreadable file gives 2, and a problem after
// it leaves max(2, 1) = 2. Notes alone give 0.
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
  CheckStepJournals(files, dir, report.findings);
  Result<PlayerFile> players = ReadPlayerFile(files, dir);
  if (players.ok()) {
    report.players = std::move(*players);
    CheckPlayers(*report.players, report.findings);
  } else {
    report.findings.push_back({Severity::Unreadable, kPlayerFile, players.status().Text()});
  }
  Result<challenge::ChallengeFile> challenges = challenge::ChallengeFile::ReadAsItIs(files, dir);
  if (challenges.ok()) {
    report.challenges = std::move(*challenges);
    CheckChallenges(*report.challenges, report.players ? &*report.players : nullptr, report.findings);
  } else {
    report.findings.push_back({Severity::Unreadable, kChallengeFile, challenges.status().Text()});
  }
  CheckTextFiles(files, dir, report.findings);
  return report;
}

namespace {

// Brings every value of one record into its limits; the original's bytes tell a number that
// was no number (read as zero) from a zero.
void BringIntoLimits(PlayerRecord& r, std::string_view original, std::vector<std::string>& done) {
  r.bank = ClampBank(r.bank);
  r.largestWin = ClampBank(r.largestWin);
  r.largestLoss = ClampBank(r.largestLoss);
  r.challengeEarnings = ClampEarnings(r.challengeEarnings);
  if (r.handsWon > r.handsPlayed) r.handsWon = r.handsPlayed;
  if (r.gamesPlayed == 0 && r.handsPlayed > 0) r.gamesPlayed = 1;
  if (r.minutesLeft < 0) r.minutesLeft = 0;
  const players::PlayerRecordBytes mended = players::EncodePlayerRecord(r);
  if (std::string_view(reinterpret_cast<const char*>(mended.data()), mended.size()) != original) {
    done.push_back("brought the values of #" + std::to_string(r.number) + " " + ShownPlayerName(r) +
                   " into their limits");
  }
}

// Adds money that is the player's (a merged bank, a stake given back) to his bank, held at the
// ceiling; the words for what the ceiling took, if anything.
std::string Credit(PlayerRecord& r, Real48 amount) {
  const Real48 sum = r.bank + amount;
  r.bank = std::min(sum, players::BankCeiling());
  if (sum <= players::BankCeiling()) return "";
  return "; his bank is held at the ceiling, " + MoneyText(players::BankCeiling(), 0) + ", and the " +
         MoneyText(sum - players::BankCeiling(), 0) + " above it is gone";
}

std::string Number(int16_t number) { return "#" + std::to_string(number); }

std::string EncodedBytes(const challenge::ChallengeRecord& record) {
  const challenge::ChallengeRecordBytes encoded = challenge::EncodeChallengeRecord(record);
  return std::string(reinterpret_cast<const char*>(encoded.data()), encoded.size());
}

}  // namespace

namespace {

// Several records of one name: the door plays only one of them. The first stays, with the
// others' banks added to his and their challenges his; keptOf says which kept record each
// record of the file became.
std::vector<PlayerRecord> MergeRecordsOfOneName(const std::vector<PlayerRecord>& mended,
                                                std::vector<std::size_t>& keptOf, std::vector<std::string>& done) {
  std::vector<PlayerRecord> kept;
  keptOf.assign(mended.size(), 0);
  std::map<std::string, std::size_t> firstOfName;
  for (std::size_t i = 0; i < mended.size(); ++i) {
    const PlayerRecord& r = mended[i];
    auto [at, added] = firstOfName.emplace(r.name.Text(), kept.size());
    keptOf[i] = at->second;
    if (added) {
      kept.push_back(r);
      continue;
    }
    PlayerRecord& first = kept[at->second];
    const std::string ceiling = Credit(first, r.bank);
    done.push_back("merged record " + std::to_string(i + 1) + " (" + Number(r.number) + " " + ShownPlayerName(r) +
                   ") into " + Number(first.number) + ", the first of the name: its bank of " + MoneyText(r.bank, 0) +
                   " is added to his, " + MoneyText(first.bank, 0) + " now" + ceiling);
  }
  return kept;
}

// A number carried twice: the later records get new ones.
void NumberRepeatsAnew(players::PlayerTable& table, std::vector<std::string>& done) {
  std::set<int16_t> seen;
  for (int i = 1; i <= table.count(); ++i) {
    PlayerRecord& r = table.At(i);
    if (seen.insert(r.number).second) continue;
    const int16_t old = r.number;
    r.number = players::NextPlayerNumber(table);
    seen.insert(r.number);
    done.push_back("numbered " + ShownPlayerName(r) + " " + std::to_string(r.number) + " (was " + Number(old) +
                   ", which the first keeps)");
  }
}

// The challenges that stay, as bytes, each naming the players as the mended file has them;
// what is dropped or changed is told in done, with any stake that goes back.
// One challenge of the file, its players as the mended file has them (null for one it lacks):
// the bytes it stays with, or nothing when it is dropped; either way told in done.
std::optional<std::string> RepairChallenge(const challenge::ChallengeRecord& c, std::string_view bytes, int position,
                                           PlayerRecord* challenger, PlayerRecord* challengee,
                                           std::vector<std::string>& done) {
  const std::string which =
      "challenge " + std::to_string(position) + " (" + Number(c.challenger) + " to " + Number(c.challengee) + ")";
  const std::optional<std::string> stakeFault = StakeFault(c, bytes);
  // A waiting stake left its challenger's bank; any other has been paid out already.
  const bool waiting = HoldsStake(c);
  auto giveBack = [&](PlayerRecord& to) {
    return ", its stake of " + MoneyText(c.stake, 0) + " back to " + Number(to.number) + Credit(to, c.stake);
  };
  if (!challenge::ChallengeStatus::Decode(c.status).IsValid()) {
    // No call answers or settles it; whether its stake still waited cannot be told, and
    // giving it back might pay it twice.
    const std::string stake = stakeFault ? "its stake" : "its stake of " + MoneyText(c.stake, 0);
    done.push_back("dropped " + which + ": its status " + std::to_string(c.status) +
                   " is none the door knows, so whether " + stake +
                   " still waited cannot be told; nothing goes back");
    return std::nullopt;
  }
  if (challenger == nullptr || challengee == nullptr || challenger == challengee) {
    std::string line = "dropped " + which + ": ";
    if (challenger == nullptr || challengee == nullptr) {
      line += Number(challenger == nullptr ? c.challenger : c.challengee) + " is not in the player file";
    } else {
      line += "a challenge of " + Number(challenger->number) + " to himself";
    }
    if (waiting && stakeFault) {
      line += "; it " + *stakeFault + ", so nothing goes back";
    } else if (waiting && challenger != nullptr) {
      line += giveBack(*challenger);
    } else if (waiting) {
      line += ", its stake of " + MoneyText(c.stake, 0) + " with nobody to go back to";
    }
    done.push_back(line);
    return std::nullopt;
  }
  if (waiting && stakeFault) {
    // What it took from its challenger's bank cannot be known: no sound bank stakes that.
    done.push_back("dropped " + which + ", still waiting: it " + *stakeFault + ", so nothing goes back");
    return std::nullopt;
  }
  challenge::ChallengeRecord sound = c;
  sound.challenger = challenger->number;
  sound.challengee = challengee->number;
  if (stakeFault) {
    sound.stake = Real48();
    done.push_back("made the stake of " + which + " zero: it " + *stakeFault + " (paid out already)");
  }
  const bool changed = stakeFault || sound.challenger != c.challenger || sound.challengee != c.challengee;
  return changed ? EncodedBytes(sound) : std::string(bytes);
}

std::string RepairChallenges(const challenge::ChallengeFile& challenges, const std::vector<PlayerRecord>& mended,
                             const std::vector<std::size_t>& keptOf, players::PlayerTable& table,
                             std::vector<std::string>& done) {
  // A challenge names the first record that carries the number, and so whoever that record
  // became.
  std::map<int16_t, std::size_t> firstOfNumber;
  for (std::size_t i = 0; i < mended.size(); ++i) firstOfNumber.emplace(mended[i].number, i);
  auto playerOf = [&](int16_t number) -> PlayerRecord* {
    const auto found = firstOfNumber.find(number);
    return found == firstOfNumber.end() ? nullptr : &table.At(static_cast<int>(keptOf[found->second]) + 1);
  };
  std::string stay;
  int position = 0;
  for (std::size_t at = 0; at < challenges.WholeRecordCount(); ++at) {
    ++position;
    const challenge::ChallengeRecord c = challenges.RecordAt(at);
    const std::optional<std::string> kept =
        RepairChallenge(c, challenges.RecordBytes(at), position, playerOf(c.challenger), playerOf(c.challengee), done);
    if (kept) stay += *kept;
  }
  return stay;
}

}  // namespace

Repaired RepairFiles(const PlayerFile& players, const challenge::ChallengeFile& challenges) {
  Repaired repaired;
  std::vector<std::string>& done = repaired.done;
  const std::vector<PlayerRecord>& records = players.table.players();
  // Every value into its limits first: a bank below zero adds nothing to a merge below.
  std::vector<PlayerRecord> mended = records;
  for (std::size_t i = 0; i < mended.size(); ++i) {
    BringIntoLimits(mended[i], std::string_view(players.bytes).substr(i * players::kPlayerRecordSize,
                                                                      players::kPlayerRecordSize),
                    done);
  }
  std::vector<std::size_t> keptOf;
  players::PlayerTable table(MergeRecordsOfOneName(mended, keptOf, done));
  NumberRepeatsAnew(table, done);
  std::string stay = RepairChallenges(challenges, mended, keptOf, table, done);
  if (TrailingBytes(players.bytes.size(), players::kPlayerRecordSize) != 0) {
    done.push_back("left out the piece of a record at the end of the player file");
  }
  if (TrailingBytes(challenges.bytes().size(), challenge::kChallengeRecordSize) != 0) {
    done.push_back("left out the piece of a record at the end of the challenge file");
  }
  repaired.players = players::EncodePlayerFile(table);
  repaired.challenges = std::move(stay);
  return repaired;
}

std::vector<Left> LeftByRepair(const CheckReport& report, const Repaired& repaired) {
  std::vector<Left> left;
  for (const Finding& finding : report.findings) {
    if (finding.severity == Severity::Note || finding.file == kPlayerFile || finding.file == kChallengeFile) continue;
    const std::string file = finding.file;
    const char* why = file == kConfigFile    ? "a repair writes only the data files, and kestrine-setup writes this one"
                      : IsDropFile(file)     ? "a repair writes only the data files, and the BBS writes this one"
                      : file == kWelcomeFile ? "a repair writes only the data files, and this text is the sysop's own"
                                             : "a repair cannot mend it";
    left.push_back({finding, why});
  }
  // The repaired files as the next check reads them.
  PlayerFile players{report.players->path, repaired.players, players::DecodePlayerFile(repaired.players)};
  const challenge::ChallengeFile challenges = report.challenges->WithBytes(repaired.challenges);
  std::vector<Finding> still;
  CheckPlayers(players, still);
  CheckChallenges(challenges, &players, still);
  for (const Finding& finding : still) {
    if (finding.severity != Severity::Note) left.push_back({finding, "a repair cannot mend it"});
  }
  return left;
}

}  // namespace kestrine::admin
