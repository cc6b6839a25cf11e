#pragma once
// Where a run of kestrine-admin talks: its output, its messages, the sysop's answers, the
// clock and the files. main gives the process's own; tests give strings, a fixed clock and
// files that fail where they are told to.
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "common/clock.h"
#include "common/file_system.h"

namespace kestrine::admin {

struct AdminIo {
  std::ostream& out;
  std::ostream& err;
  Clock& clock;
  FileSystem& files;
  // Standard input is a terminal, where a sysop can answer a question.
  bool inputIsTerminal = false;
  // One line the sysop typed; no value at the end of input.
  std::function<std::optional<std::string>()> readLine;
};

}  // namespace kestrine::admin
