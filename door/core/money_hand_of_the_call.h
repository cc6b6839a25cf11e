#pragma once
// A hand for money in this call: the game's hand, with what the sysop's settings make of a
// hand that the call's end cuts short.
#include "door/core/call_state.h"

namespace kestrine::core {

// Plays one hand from the main menu. With HangUp = settles a hand cut short is settled as it
// stands and logged, and a hand in progress is noted for the next call in case a kill cuts
// this one short.
void PlayMoneyHand(CallState& state);

}  // namespace kestrine::core
