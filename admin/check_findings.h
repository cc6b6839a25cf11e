#pragma once
// What `check` finds in the files the door reads, and the sound form `check --repair` writes.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "admin/data_files.h"

namespace kestrine::admin {

enum class Severity {
  Note,        // worth knowing, harmless to the door
  Problem,     // a fault: a damaged or impossible value
  Unreadable,  // a file the door needs cannot be read at all
};

struct Finding {
  Severity severity;
  std::string file;  // its name as the sysop knows it: KESTUSER.DAT, ...
  std::string text;
};

struct CheckReport {
  std::vector<Finding> findings;
  std::optional<PlayerFile> players;        // no value when unreadable
  std::optional<ChallengeFile> challenges;  // the same
  // 0 sound, 1 problems, 2 a file cannot be read.
  int ExitStatus() const;
};

// Reads every file the door reads in dir and reports on each.
CheckReport CheckFiles(FileSystem& files, const std::filesystem::path& dir);

// The two files in their sound form: whole records only; of several records with one name the
// first stays and the challenges of the others name it; a number carried twice is given anew
// to the later records; impossible values clamped into the limits (value_limits.h); a number
// that is no number becomes zero; challenges naming a player who is not there are dropped, a
// waiting one's stake going back to a challenger who is. What was done goes into done, one
// line each.
struct Repaired {
  std::string players;
  std::string challenges;
  std::vector<std::string> done;
};
Repaired RepairFiles(const PlayerFile& players, const ChallengeFile& challenges);

}  // namespace kestrine::admin
