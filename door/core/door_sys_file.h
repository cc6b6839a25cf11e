#pragma once
// DOOR.SYS, GAP's drop file, in its first form of 31 lines and its later one of 52: the port
// on line 1 ("COM0:" for a local call), the caller's speed on line 2 (0 for a local call), the
// full name on line 10, the minutes left on line 19, the graphics mode on line 20 ("GR", or
// "NG" for no ANSI) and, in the 52-line form, the alias on line 36.
//
// The speed is line 2's, the caller's, as DORINFO1.DEF's line 5 gives it, and not line 5's
// rate between the computer and the modem: in the first form that line is only a Y or an N,
// and a locked port's speed is the configuration's LOCK line in any case.
#include <string>
#include <vector>

#include "common/door_config.h"
#include "common/settings.h"
#include "door/core/drop_values.h"

namespace kestrine::core {

DropFile ParseDoorSys(const std::vector<std::string>& lines, const DoorConfig& config, DropNameRule names);

}  // namespace kestrine::core
