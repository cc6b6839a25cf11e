#pragma once
// After line noise nobody knows which screen a call stands at. The way out reads what the
// caller has received, answers the latest prompt in it the way that leads back to the main
// menu (Enter, 0 at a name, a bet at a bet prompt, Q in a menu or a list), and quits there.
#include <chrono>

#include <gtest/gtest.h>

#include "tests/support/door_line.h"

namespace kestrine::testing {

// Succeeds once the door has ended with exit code 0, whoever ended the call; fails when it
// ends otherwise or is still running after the limit.
::testing::AssertionResult FindTheWayOutAndQuit(DoorLine& door, std::chrono::milliseconds limit);

}  // namespace kestrine::testing
