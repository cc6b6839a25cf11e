#pragma once
// The door's log as a test reads it.
#include <string>
#include <string_view>
#include <vector>

namespace kestrine::testing {

// Each line of kestrine.log's text without its date, time and node ("date time [node]
// caller: event" gives "caller: event").
std::vector<std::string> LogEventsIn(std::string_view log);

}  // namespace kestrine::testing
