#include "door/core/save_progress.h"

#include "door/core/end_call.h"
#include "door/players/player_file.h"

namespace kestrine::core {

FileError SavePlayerFile(CallState& state) {
  std::filesystem::path backup;
  const int error = players::SavePlayers(state.dataDir, state.players, MinutesToStore(state), &backup);
  if (!backup.empty()) state.log.Write("damaged player file (not whole records) kept as " + backup.string());
  if (error == 0) return {};
  FileError failure{error, players::PlayerFilePath(state.dataDir)};
  state.log.Write("could not save " + failure.Text());
  return failure;
}

}  // namespace kestrine::core
