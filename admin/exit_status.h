#pragma once
// What kestrine-admin's exit status tells a script (the manual page lists them).
namespace kestrine::admin {

enum ExitStatus : int {
  kDone = 0,
  kProblemsFound = 1,  // check: the files have faults
  kCannotRead = 2,     // a file the door needs cannot be read, or a change could not be written
  kGameInUse = 3,      // a call is playing: nothing was changed
  kNotFound = 4,       // no player carries that name or number
  kNotConfirmed = 5,   // a destructive command was not confirmed
  kUsage = 6,          // the command line or a value on it is wrong
};

}  // namespace kestrine::admin
