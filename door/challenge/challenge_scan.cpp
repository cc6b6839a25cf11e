/*
 * Reports at start-up which challenges the caller has still to answer, reading the challenge file
 * once from start to end and marking nothing. It ends with a hint to the menu command that answers
 * them, or with a suggestion to challenge others when none was found.
 */
#include "door/challenge/challenge_scan.h"

#include <optional>
#include <string>

#include "door/challenge/challenge_file.h"
#include "door/challenge/challenge_names.h"
#include "common/money_text.h"

namespace kestrine::challenge {

Status ScanWaitingChallenges(terminal::Terminal& terminal, FileSystem& files, const std::filesystem::path& dataDir,
                             const players::PlayerTable& table, players::FilesLock* lock) {
  terminal.WriteText("\x1b[2J");
  terminal.WriteText("\x1b[1;35m   Checking for any waiting challenges.....\x1b[2B \r");
  // The lambda limits the lock to the opening of the file; it is given back before the list is
  // written to the terminal. Without a lock passed in, the file is opened all the same.
  Result<ChallengeFile> file = [&] {
    // Read unlocked when the lock cannot be had: what is read may be a moment old, no more.
    std::optional<Result<players::FilesLock::Hold>> hold;
    if (lock != nullptr) hold.emplace(lock->Take());
    return ChallengeFile::Open(files, dataDir);
  }();
  if (!file.ok()) return file.status();
  terminal.WriteText("\x1b[3B");

  const int16_t caller = table.Current().number;
  bool found = false;
  ChallengeRecord record;
  while (file->ReadNext(record)) {
    // Status 9 and 19 both pass, so a challenge already looked at in the results list is still
    // reported until it is answered.
    if (!IsWaitingFor(record, caller)) continue;
    found = true;
    terminal.WriteText("\x1b[5;33m FOUND -> ");
    terminal.WriteText("\x1b[0;1;31m" + ChallengeName(table, record.challenger) +
                       " has Challenged you for \x1b[34m$" + MoneyText(record.stake, 15) +
                       "\x1b[2B" + "\r");
  }
  if (!found) {
    terminal.WriteText("\x1b[1;32m No Challenges have been found for you....\x1b[2B\r");
    terminal.WriteText(" Why not challenge other people ....");
  } else {
    terminal.MoveCursor(10, 21);
    terminal.WriteText("\x1b[1;36m Use A)ccept Chall command from the Challenge Menu.");
  }
  return {};
}

}  // namespace kestrine::challenge
