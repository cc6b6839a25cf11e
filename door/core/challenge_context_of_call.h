#pragma once
// What the challenge screens work with in a call.
#include "door/challenge/call_services.h"
#include "door/challenge/challenge_context.h"
#include "door/core/call_state.h"

namespace kestrine::core {

// The call's redraws (the main screen's status panel, the challenge menu's panel), its deck,
// saves and log, for the challenge screens.
class CallServicesOfCall final : public challenge::CallServices {
 public:
  explicit CallServicesOfCall(CallState& state) : state_(state) {}
  void RefreshStatusPanel() override;
  void RedrawMenuTitle() override;
  void Shuffle(poker::Deck& deck) override;
  [[noreturn]] void StopForMissingFile(const Status& error) override;
  Result<std::string> PlayerFileBytes() override;
  void PlayerFileSaved(std::string_view bytes) override;
  void Log(const std::string& line) override;
  Result<players::FilesLock::Hold> HoldFiles() override;
  void ReadPlayersAgain() override;

 private:
  CallState& state_;
};

// The call's terminal, players and files, with services (which must outlive it) for what the
// screens ask of the call, and the sysop's settings.
challenge::ChallengeContext MakeChallengeContext(CallState& state, CallServicesOfCall& services);

}  // namespace kestrine::core
