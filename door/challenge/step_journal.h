#pragma once
// A write of one challenge record and a save of the player file that a crash cannot split:
// a stake leaves a bank and arrives in a record, or a record is settled and the banks paid.
// While the step runs, a journal (common/file_journal.h) beside the player file's real
// location holds both writes; a call that finds it there finishes what a killed call began.
#include <filesystem>

#include "door/challenge/challenge_context.h"
#include "door/challenge/challenge_file.h"
#include "door/challenge/challenge_record.h"

namespace kestrine::challenge {

inline constexpr const char* kStepJournalName = "KESTSTEP.JNL";

// Where the journal of the data directory's files lies: beside the player file's real
// location, where every node of a BBS that shares the files looks for it.
std::filesystem::path StepJournalPath(const std::filesystem::path& dataDir);

// Held while the step makes its two writes, in whichever order, with the files' lock held
// all that time, so that no other node sees the journal of a step that is still being made.
// Made, it writes the journal:
// record at recordNumber of the challenge file, and the player file as the context's
// playerFileBytes gives it. Gone, it flushes the record to disk and removes the journal;
// from then on a crash no longer matters to the step. A journal that cannot be written or
// removed is logged; the step's writes are made all the same.
class StepJournal {
 public:
  StepJournal(ChallengeContext& context, ChallengeFile& file, int recordNumber, const ChallengeRecord& record);
  ~StepJournal();
  StepJournal(const StepJournal&) = delete;
  StepJournal& operator=(const StepJournal&) = delete;

 private:
  players::FilesLock::Hold hold_;
  ChallengeContext& context_;
  ChallengeFile& file_;
  std::filesystem::path journal_;
  bool written_ = false;
};

}  // namespace kestrine::challenge
