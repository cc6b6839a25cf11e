#pragma once
// One thing `check` says of the files, as every part of it reports one.
#include <string>

namespace kestrine::admin {

enum class Severity {
  Note,        // worth knowing, harmless to the door
  Problem,     // a fault: a damaged or impossible value
  Unreadable,  // a file the door needs cannot be read at all
};

struct Finding {
  Severity severity;
  std::string file;  // its name as the sysop knows it: KESTUSER.DAT, ...
  std::string text;
};

}  // namespace kestrine::admin
