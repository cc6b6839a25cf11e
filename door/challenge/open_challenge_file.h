#pragma once
// A challenge screen's handle on the challenge file.
#include "door/challenge/challenge_context.h"
#include "door/challenge/challenge_file.h"

namespace kestrine::challenge {

// The challenge file of the context's directory, read under the files' lock, or the door
// stopped through the context's stopForMissingFile.
ChallengeFile OpenChallengeFileOrStop(ChallengeContext& context);

}  // namespace kestrine::challenge
