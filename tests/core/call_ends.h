#pragma once
// The ends of a call that a whole call on the virtual clock (tests/support/call_rig.h) can
// bring about while the door waits for the caller in the middle of a play.
#include <functional>
#include <ostream>
#include <vector>

#include "tests/support/call_rig.h"

namespace kestrine::testing {

struct CallEnd {
  const char* name;
  const char* reason;      // as the log names the end
  const char* bbsMinutes;  // the drop file's: one minute runs out while the door waits
  std::function<void(CallRig&)> end;  // run at the wait; nothing for an end that waiting brings
};

inline void PrintTo(const CallEnd& c, std::ostream* os) { *os << c.name; }

inline const std::vector<CallEnd> kCallEnds = {
    {"LostCarrier", "lost carrier", "60", [](CallRig& rig) { rig.line.carrier = false; }},
    {"SysopsCtrlX", "sysop's Ctrl-X", "60", [](CallRig& rig) { rig.Sysop("\x18"); }},
    {"Inactivity", "inactivity", "60", [](CallRig&) {}},
    {"TimeUsedUp", "time used up", "1", [](CallRig&) {}},
};

}  // namespace kestrine::testing
