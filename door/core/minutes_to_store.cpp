#include "door/core/minutes_to_store.h"

namespace kestrine::core {

std::optional<int32_t> MinutesToStore(const CallState& state) {
  const terminal::CallClock& clock = state.watchdog.callClock;
  // Before the allowance runs the watchdog counts towards a deadline of zero, which says
  // nothing about the caller's time: keep what the record holds.
  if (!state.allowanceSet) return clock.timeUsedUp() ? std::optional<int32_t>(0) : std::nullopt;
  return (clock.timeUsedUp() ? 0 : clock.remainingMinutes()) + state.minutesAfterThisCall;
}

}  // namespace kestrine::core
