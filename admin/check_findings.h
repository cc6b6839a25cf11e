#pragma once
// What `check` finds in the files the door reads, and the sound form `check --repair` writes.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "admin/data_files.h"
#include "admin/finding.h"
#include "door/challenge/challenge_file.h"

namespace kestrine::admin {

struct CheckReport {
  std::vector<Finding> findings;
  std::optional<PlayerFile> players;                   // no value when unreadable
  std::optional<challenge::ChallengeFile> challenges;  // the same
  // 0 sound, 1 problems, 2 a file cannot be read.
  int ExitStatus() const;
};

// Reads every file the door reads in dir and reports on each.
CheckReport CheckFiles(FileSystem& files, const std::filesystem::path& dir);

// The two files in their sound form: whole records only; every value brought into its limits
// (value_limits.h), a number that is no number becoming zero; of several records with one
// name the first stays, the others' banks added to its own (held at the ceiling) and their
// challenges its; a number carried twice is given anew to the later records; a challenge with
// an unknown status is dropped and nothing given back; one naming a player who is not there,
// or a player to himself, is dropped, a waiting stake going back to its challenger (when he is
// there); a waiting challenge whose stake is no number, below zero or above the ceiling is
// dropped and nothing given back, and such a stake of any other challenge becomes zero. What
// was done goes into done, one line each.
struct Repaired {
  std::string players;
  std::string challenges;
  std::vector<std::string> done;
};
Repaired RepairFiles(const PlayerFile& players, const challenge::ChallengeFile& challenges);

// What a repair leaves: the problems of the files it does not write, and any that its player
// and challenge files would still show; each with why it was left.
struct Left {
  Finding finding;
  std::string why;
};
std::vector<Left> LeftByRepair(const CheckReport& report, const Repaired& repaired);

}  // namespace kestrine::admin
