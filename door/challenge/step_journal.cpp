/*
 * Puts both writes of a step into a journal before its owner makes them, and takes the journal
 * away when the owner's scope ends. The banks must already be changed in memory when it is
 * constructed, because the player file's bytes are taken then.
 */
#include "door/challenge/step_journal.h"

#include <vector>

#include "common/dos_names.h"
#include "common/file_journal.h"
#include "common/file_replace.h"
#include "door/players/player_file.h"

namespace kestrine::challenge {

std::filesystem::path StepJournalPath(const std::filesystem::path& dataDir) {
  return FindDosFile(players::PlayerFileRealDirectory(dataDir), kStepJournalName);
}

// hold_ is the first member, so it is taken before the journal is written and released last, after
// the destructor has removed it.
StepJournal::StepJournal(ChallengeContext& context, ChallengeFile& file, int recordNumber, const ChallengeRecord& record)
    : hold_(context.holdFiles()), context_(context), file_(file), journal_(StepJournalPath(context.dataDir)) {
  const ChallengeRecordBytes bytes = EncodeChallengeRecord(record);
  // Record numbers count from 0, so record 3 starts three record sizes into the file.
  const std::vector<JournalWrite> writes = {
      {RealPath(FindDosFile(context.dataDir, kChallengeFileName)),
       static_cast<uint64_t>(recordNumber) * kChallengeRecordSize,
       std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size())},
      {RealPath(players::PlayerFilePath(context.dataDir)), std::nullopt, context.playerFileBytes()},
  };
  if (FileError failed = WriteJournal(journal_, writes)) {
    context_.log("could not write " + failed.Text() + "; a crash now could split a challenge from its stake");
    return;
  }
  written_ = true;
}

StepJournal::~StepJournal() {
  if (!written_) return;
  // The journal may go only once what it would write again is on the disk.
  file_.Flush();
  if (FileError failed = RemoveFileDurably(journal_)) {
    context_.log("could not remove " + failed.Text() + "; remove it by hand, or the next call makes its writes again");
  }
}

}  // namespace kestrine::challenge
