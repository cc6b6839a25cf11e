#pragma once
// A write of one challenge record and a save of the player file that neither a crash nor a
// failing write can split: a stake leaves a bank and arrives in a record, or a record is
// settled and the banks paid. The step is journaled (common/file_journal.h) beside the player
// file's real location, where every node that shares the files finds what a killed or failed
// step left.
#include <filesystem>
#include <vector>

#include "common/file_journal.h"
#include "common/file_system.h"
#include "door/challenge/challenge_context.h"
#include "door/challenge/challenge_file.h"
#include "door/challenge/challenge_record.h"

namespace kestrine::challenge {

inline constexpr const char* kStepJournalName = "KESTSTEP.JNL";

// Where the journal of the data directory's files lies: beside the player file's real
// location, where every node of a BBS that shares the files looks for it (and where the
// files' lock is).
std::filesystem::path StepJournalPath(FileSystem& files, const std::filesystem::path& dataDir);

// That journal with the files a step may write, as the door finds them in the journal's
// directory: the player file, the challenge file and the plays in progress. Fails when the
// directory cannot be looked at: a name as the door spells it might then be a second file
// beside the sysop's.
Result<JournalPlace> StepJournalPlace(FileSystem& files, const std::filesystem::path& dataDir);

// Whether a step writes the player file with the record: every step that moves money does; a
// mark that a result has been seen moves none.
enum class WithPlayers { Yes, No };

// Under the files' lock, which the caller holds: writes record at recordNumber of the
// challenge file (one past the last appends it), the writes given (the caller's slot of the
// plays in progress), and the player file as the call would save it now, in one step. Made,
// the file's handle and the call's players take what was written. On a failure, logged,
// none is on the disk (or the journal left for the next holder to undo says how it will not
// be) and nothing of the call has changed.
Status MakeChallengeStep(ChallengeContext& context, ChallengeFile& file, int recordNumber,
                         const ChallengeRecord& record, WithPlayers withPlayers = WithPlayers::Yes,
                         std::vector<StepWrite> alsoWrites = {});

// The same without a challenge record: the writes given and the player file.
Status MakePlayersStep(ChallengeContext& context, std::vector<StepWrite> writes);

// A step that cannot be made because the files' lock cannot be had: logged.
void LogLockNotObtained(ChallengeContext& context, const Status& why);

}  // namespace kestrine::challenge
