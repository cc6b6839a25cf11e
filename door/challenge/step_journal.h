#pragma once
// A write of one challenge record and a save of the player file that neither a crash nor a
// failing write can split: a stake leaves a bank and arrives in a record, or a record is
// settled and the banks paid. The step is journaled (common/file_journal.h) beside the player
// file's real location, where every node that shares the files finds what a killed or failed
// step left.
#include <filesystem>
#include <string>
#include <vector>

#include "common/clock.h"
#include "common/file_journal.h"
#include "common/file_system.h"
#include "door/challenge/challenge_context.h"
#include "door/challenge/challenge_file.h"
#include "door/challenge/challenge_record.h"

namespace kestrine::challenge {

inline constexpr const char* kStepJournalName = "KESTSTEP.JNL";
// An unsound journal is kept under this name, or when one is there already under a dated one
// (KESTSTEP.2026-12-22-1148.BAD, then ...-1148-2.BAD), for the sysop to read.
inline constexpr const char* kSetAsideJournalName = "KESTSTEP.BAD";

// Where the journal of the data directory's files lies: beside the player file's real
// location, where every node of a BBS that shares the files looks for it (and where the
// files' lock is).
std::filesystem::path StepJournalPath(FileSystem& files, const std::filesystem::path& dataDir);
// The same in the player file's real directory (PlayerFileRealDirectory) as already found.
std::filesystem::path StepJournalIn(FileSystem& files, const std::filesystem::path& playersDir);

// That journal with the files a step may write, as the door finds them in the journal's
// directory: the player file, the challenge file and the plays in progress. Fails when the
// directory cannot be looked at: a name as the door spells it might then be a second file
// beside the sysop's.
Result<JournalPlace> StepJournalPlace(FileSystem& files, const std::filesystem::path& dataDir);

// What finishing the journal of a killed or failed step came to.
struct StepJournalOutcome {
  JournalOutcome outcome = JournalOutcome::None;  // Unsound: set aside
  std::filesystem::path journal;
  std::filesystem::path setAsideAs;  // where an unsound one went
  Status unsound;                    // why it was unsound
};

// Under the files' lock, before the files are read: finishes or undoes the step that a killed
// or failed call (or run of kestrine-admin) left in the data directory's journal; an unsound
// one (common/file_journal.h) is renamed to kSetAsideJournalName, never over another, with
// none of its writes made, so that the call goes on. Fails when the journal cannot be read now
// for a reason of the disk, when its writes cannot be made, or when it cannot be set aside:
// it then stays for a later run, and the files, which may disagree, are not to be read.
Result<StepJournalOutcome> FinishStepJournal(FileSystem& files, const std::filesystem::path& dataDir,
                                             const DateTime& now);

// The line that tells what FinishStepJournal did, for the door's log and kestrine-admin's
// output alike; empty when there was no journal.
std::string StepJournalOutcomeText(const StepJournalOutcome& outcome);

// The journals set aside beside the data directory's journal, by name.
Result<std::vector<std::filesystem::path>> SetAsideJournals(FileSystem& files, const std::filesystem::path& dataDir);

// Whether a step writes the player file with the record: every step that moves money does; a
// mark that a result has been seen moves none.
enum class WithPlayers { Yes, No };

// Under the files' lock, which the caller holds: writes record at recordNumber of the
// challenge file (one past the last appends it), the writes given (the caller's slot of the
// plays in progress), and the player file as the call would save it now, in one step. Made,
// the file's handle and the call's players take what was written. On a failure, logged,
// none is on the disk (or the journal left for the next holder to undo says how it will not
// be) and nothing of the call has changed. A step to a file that is not one of the journal's
// directory (a node's own challenge file beside a shared player file) is refused so, since no
// other node could finish it.
Status MakeChallengeStep(ChallengeContext& context, ChallengeFile& file, int recordNumber,
                         const ChallengeRecord& record, WithPlayers withPlayers = WithPlayers::Yes,
                         std::vector<StepWrite> alsoWrites = {});

// The same without a challenge record: the writes given and the player file.
Status MakePlayersStep(ChallengeContext& context, std::vector<StepWrite> writes);

// A step that cannot be made because the files' lock cannot be had: logged.
void LogLockNotObtained(ChallengeContext& context, const Status& why);

}  // namespace kestrine::challenge
