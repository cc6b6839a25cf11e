#pragma once
// DOOR32.SYS, the drop file of the 32-bit BBS packages (Mystic, ENiGMA, Synchronet and
// others): the comm type on line 1 and its handle on line 2 (a Windows socket, of no use here:
// the line is the one the configuration names), the speed on line 3 (0 for a local or telnet
// call), the real name on line 6 and the alias on line 7, the minutes left on line 9 and the
// emulation on line 10 (0 for no ANSI).
#include <string>
#include <vector>

#include "common/door_config.h"
#include "common/settings.h"
#include "door/core/drop_values.h"

namespace kestrine::core {

DropFile ParseDoor32(const std::vector<std::string>& lines, const DoorConfig& config, DropNameRule names);

}  // namespace kestrine::core
