#pragma once
// What the caller's record keeps of today's minutes, whenever the call is saved.
#include <cstdint>
#include <optional>

#include "door/core/call_state.h"

namespace kestrine::core {

// The minutes the caller keeps for today when the call ends now; no value keeps what the
// record holds.
std::optional<int32_t> MinutesToStore(const CallState& state);

}  // namespace kestrine::core
