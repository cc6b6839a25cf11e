#pragma once
// Journals of a challenge step that a game directory may hold besides the ones its door
// writes: one left by an earlier door (absolute paths), one copied in with the directory from
// elsewhere, one planted to have a file outside the game replaced, and ones that are no
// journal at all. The door and kestrine-admin each meet them all (tests/faults and tests/admin).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/journal_bytes.h"

namespace kestrine::testing {

// What the step writes: the challenge file's first record and the whole player file.
struct PlantedStep {
  std::string challenges;
  std::string players;
};

struct PlantedJournal {
  const char* name;
  // Puts KESTSTEP.JNL (and whatever it needs beside it) in game, the game's directory, whose
  // data files are KESTUSER.DAT and KESTCHAL.POK. outside is a directory beside it that is no
  // part of the game: it holds the same two files, as the directory the game was copied from
  // would.
  std::function<void(const std::filesystem::path& game, const std::filesystem::path& outside, const PlantedStep& step)>
      plant;
  bool sound;  // finished; otherwise set aside
  // Why it is set aside, as the door's log and kestrine-admin tell it, GAME and OUTSIDE standing
  // for the two directories.
  std::string why;
};

inline void PlantJournal(const std::filesystem::path& game, std::string_view form,
                         const std::vector<JournalWrite>& writes) {
  std::ofstream(game / "KESTSTEP.JNL", std::ios::binary) << JournalBytes(form, writes);
}

inline std::vector<JournalWrite> StepTo(const std::string& challenges, const std::string& players,
                                        const PlantedStep& step) {
  return {{challenges, 0, step.challenges}, {players, std::nullopt, step.players}};
}

inline std::vector<PlantedJournal> PlantedJournals() {
  namespace fs = std::filesystem;
  const std::string notOurs = ": named in the journal: not a data file of the game's directory";
  return {
      {"NamesInTheDirectory",
       [](const fs::path& game, const fs::path&, const PlantedStep& step) {
         PlantJournal(game, "KESTSTP3", StepTo("KESTCHAL.POK", "KESTUSER.DAT", step));
       },
       true, ""},
      // As a door of the earlier version wrote it.
      {"AbsolutePathsToThisDirectory",
       [](const fs::path& game, const fs::path&, const PlantedStep& step) {
         PlantJournal(game, "KESTSTP2",
                      StepTo((game / "KESTCHAL.POK").string(), (game / "KESTUSER.DAT").string(), step));
       },
       true, ""},
      // The game copied here from outside, the journal with it.
      {"AbsolutePathsOutside",
       [](const fs::path& game, const fs::path& outside, const PlantedStep& step) {
         PlantJournal(game, "KESTSTP2",
                      StepTo((outside / "KESTCHAL.POK").string(), (outside / "KESTUSER.DAT").string(), step));
       },
       false, "OUTSIDE/KESTCHAL.POK" + notOurs},
      {"ANameWithDotDot",
       [](const fs::path& game, const fs::path& outside, const PlantedStep& step) {
         PlantJournal(game, "KESTSTP3",
                      StepTo("KESTCHAL.POK", "../" + outside.filename().string() + "/KESTUSER.DAT", step));
       },
       false, "../OUTSIDE_NAME/KESTUSER.DAT" + notOurs},
      {"ALinkOutOfTheDirectory",
       [](const fs::path& game, const fs::path& outside, const PlantedStep& step) {
         fs::create_symlink(outside / "KESTUSER.DAT", game / "escape");
         PlantJournal(game, "KESTSTP3", StepTo("KESTCHAL.POK", "escape", step));
       },
       false, "escape" + notOurs},
      {"ControlBytesInAPath",
       [](const fs::path& game, const fs::path& outside, const PlantedStep& step) {
         fs::create_directory(outside / "\x1b[2J\x07");
         PlantJournal(
             game, "KESTSTP2",
             StepTo((game / "KESTCHAL.POK").string(), (outside / "\x1b[2J\x07" / "KESTUSER.DAT").string(), step));
       },
       false, "OUTSIDE/\\x1b[2J\\x07/KESTUSER.DAT" + notOurs},
      {"JunkBytes",
       [](const fs::path& game, const fs::path&, const PlantedStep&) {
         std::ofstream(game / "KESTSTEP.JNL", std::ios::binary) << "KESTSTP3\x1b[2J not a journal at all";
       },
       false, "GAME/KESTSTEP.JNL: read: Bad message"},
      {"Truncated",
       [](const fs::path& game, const fs::path&, const PlantedStep& step) {
         const std::string whole = JournalBytes("KESTSTP3", StepTo("KESTCHAL.POK", "KESTUSER.DAT", step));
         std::ofstream(game / "KESTSTEP.JNL", std::ios::binary) << whole.substr(0, whole.size() / 2);
       },
       false, "GAME/KESTSTEP.JNL: read: Bad message"},
      {"ADirectory",
       [](const fs::path& game, const fs::path&, const PlantedStep&) { fs::create_directory(game / "KESTSTEP.JNL"); },
       false, "GAME/KESTSTEP.JNL: read: Is a directory"},
  };
}

// why with the directories put in.
inline std::string PlantedWhy(const PlantedJournal& journal, const std::filesystem::path& game,
                              const std::filesystem::path& outside) {
  std::string why = journal.why;
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"OUTSIDE_NAME", outside.filename().string()},
                                 {"OUTSIDE", outside.string()},
                                 {"GAME", game.string()}}) {
    for (std::size_t at = why.find(from); at != std::string::npos; at = why.find(from, at + to.size())) {
      why.replace(at, from.size(), to);
    }
  }
  return why;
}

// Every name under dir, in order, with where a link leads and a regular file's bytes: two
// that are equal are the same files byte for byte.
inline std::string TreeText(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  std::vector<std::string> lines;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
    std::string line = entry.path().string();
    if (entry.is_symlink()) {
      line += " -> " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_regular_file()) {
      std::ifstream in(entry.path(), std::ios::binary);
      line += ": " + std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    lines.push_back(std::move(line));
  }
  std::sort(lines.begin(), lines.end());
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

inline void PrintTo(const PlantedJournal& journal, std::ostream* out) { *out << journal.name; }

}  // namespace kestrine::testing
