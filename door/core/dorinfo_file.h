#pragma once
// DORINFO1.DEF, as RBBS laid it out and most BBS packages still write it: the speed on line 5
// ("38400 BAUD,N,8,1"), the caller's first and last name on lines 7 and 8, the graphics on
// line 10 (0 for none) and the minutes left on line 12.
#include <string>
#include <vector>

#include "common/door_config.h"
#include "door/core/drop_values.h"

namespace kestrine::core {

DropFile ParseDorinfo(const std::vector<std::string>& lines, const DoorConfig& config);

}  // namespace kestrine::core
