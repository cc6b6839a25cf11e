#include "door/challenge/open_challenge_file.h"

#include <stdexcept>

namespace kestrine::challenge {

ChallengeFile OpenChallengeFileOrStop(ChallengeContext& context) {
  Result<ChallengeFile> file = [&context] {
    // Read unlocked when the lock cannot be had: what is read may be a moment old, no more,
    // and every step finds its record again under the lock.
    const Result<players::FilesLock::Hold> hold = context.call.HoldFiles();
    return ChallengeFile::Open(context.files, context.dataDir);
  }();
  if (!file.ok()) {
    context.call.StopForMissingFile(file.status());
    // A stop that returned would leave the screens without their file: end the program.
    throw std::logic_error("the missing challenge file did not stop the door");
  }
  return std::move(*file);
}

}  // namespace kestrine::challenge
