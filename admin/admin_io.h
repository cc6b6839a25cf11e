#pragma once
// Where a run of kestrine-admin talks: its output, its messages, the sysop's answers and
// the clock. main gives the process's own; tests give strings and a fixed clock.
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "common/clock.h"

namespace kestrine::admin {

struct AdminIo {
  std::ostream& out;
  std::ostream& err;
  Clock& clock;
  // Standard input is a terminal, where a sysop can answer a question.
  bool inputIsTerminal = false;
  // One line the sysop typed; no value at the end of input.
  std::function<std::optional<std::string>()> readLine;
};

}  // namespace kestrine::admin
